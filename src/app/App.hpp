#pragma once

#include "AbstractObject.hpp"

#include <QApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

class QCommandLineParser;
class QQmlApplicationEngine;
class QTranslator;
class Thread;

// The application object: owns the SDK thread, the QML engine and the windows.
class App : public QApplication, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(App)

public:
    App(int &argc, char *argv[]);
    ~App() override;

    static App *getInstance();
    static Thread *getParlovoxThread();

    void initCore();
    void clean();

    QQuickWindow *getMainWindow() const;
    void setMainWindow(QQuickWindow *window);

signals:
    void mainWindowChanged();

private:
    void init();
    void createCommandParser();
    void startEngine();
    void createInterface();
    void onMainWindowCreated(QObject *object, const QUrl &url, const QUrl &mainWindowUrl);

    QQmlApplicationEngine *mEngine = nullptr;
    std::unique_ptr<QCommandLineParser> mParser;
    Thread *mParlovoxThread = nullptr;
    QTranslator *mDefaultTranslator = nullptr;
    QPointer<QQuickWindow> mMainWindow;
    bool mFirstInterface = true;
};
