#pragma once

#include "App.hpp"
#include "MainWindowItems.hpp"

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The information toasts the running program's main window showed, read from its toast column as a user sees them,
// each once and in order. A toast lasts seconds, so each read (every turn of a wait) catches those shown since.
class ShownToasts {
public:
    struct Toast {
        QString title;
        QString description;
        bool isSuccess = false;
    };

    const std::vector<Toast> &popups() {
        collect();
        return mToasts;
    }

    QStringList descriptions() {
        QStringList texts;
        for (const auto &toast : popups())
            texts.append(toast.description);
        return texts;
    }

    // Forgets what was shown so far; toasts still on screen are not read again.
    void clear() {
        collect();
        mToasts.clear();
    }

private:
    void collect() {
        if (!App::getInstance() || !mainwindowitems::mainWindow())
            return;
        for (QObject *popup : mainwindowitems::toasts()) {
            if (!popup || mSeen.contains(popup))
                continue;
            mSeen.insert(popup);
            QObject::connect(popup, &QObject::destroyed, &mContext, [this, popup]() { mSeen.remove(popup); });
            mToasts.push_back({popup->property("title").toString(), popup->property("description").toString(),
                               popup->property("isSuccess").toBool()});
        }
    }

    std::vector<Toast> mToasts;
    QSet<QObject *> mSeen;
    // Ends the watch of the toasts still shown when this goes.
    QObject mContext;
};
