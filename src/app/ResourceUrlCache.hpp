#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QQmlAbstractUrlInterceptor>
#include <QString>
#include <QUrl>

#include <utility>

class QQmlEngine;

// Remembers what the engine's URL interceptors (its file selector) made of each resource URL. The resources cannot
// change while the program runs, yet the selector looks a URL up again under every selector name each time a loader,
// an image or a component resolves it: a list's delegates resolved the same few URLs thousands of times.
// Other URLs (local files, providers) still go through the interceptors each time.
class ResourceUrlCache : public QObject, public QQmlAbstractUrlInterceptor {
public:
    // Takes the engine's interceptors in their order and puts itself in their place; lives as long as `owner`.
    static void install(QQmlEngine *engine, QObject *owner);
    ~ResourceUrlCache() override;

    QUrl intercept(const QUrl &url, DataType type) override;

private:
    ResourceUrlCache(QQmlEngine *engine, QList<QQmlAbstractUrlInterceptor *> interceptors, QObject *owner);

    QQmlEngine *mEngine;
    const QList<QQmlAbstractUrlInterceptor *> mInterceptors;
    // The type loader's thread resolves URLs too.
    QMutex mMutex;
    QHash<std::pair<QString, int>, QUrl> mIntercepted;
};
