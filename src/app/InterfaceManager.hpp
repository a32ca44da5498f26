#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QPointer>

class Notifier;
class QQmlApplicationEngine;
class QQmlComponent;
class QQmlContext;
class WindowManager;

// The QML engine the interface runs on, from its building to its end: the file selector "custom", the root-context
// properties, the native types, the image providers and the notifier, then the main window.
class InterfaceManager : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(InterfaceManager)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    InterfaceManager(WindowManager *windows, QObject *parent);

    // The product's names and places that the pages read from their context; the suites' engines get the same.
    static void setApplicationProperties(QQmlContext *context);

    // A new engine with all that QML needs before the first file loads, unless one is there; the main window's
    // types then compile on the engine's loader thread, while this thread goes on.
    void build();
    // Told by mainWindowCreated once load() has returned.
    void loadMainWindow();
    // Takes the engine down with its windows and singletons; the notifier first, when asked.
    void destroy(bool notifierFirst = false);
    // The desktop notification windows; null until the interface exists, and again once it is gone.
    Notifier *getNotifier() const;

signals:
    // Null when the main window could not be made.
    void mainWindowCreated(QObject *window);

private:
    WindowManager *mWindows = nullptr;
    QQmlApplicationEngine *mEngine = nullptr;
    // Compiles the main window ahead of its load; held until the load has taken over its types.
    QPointer<QQmlComponent> mMainWindowCompilation;
    // Owned by the QML engine it loads its windows on.
    QPointer<Notifier> mNotifier;
};
