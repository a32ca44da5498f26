#include "App.hpp"

#include "Thread.hpp"

#include <QCommandLineParser>
#include <QDebug>
#include <QFileSelector>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlFileSelector>
#include <QSysInfo>
#include <QTranslator>

namespace {
constexpr auto MainWindowUrl = "qrc:/qt/qml/Parlovox/view/Page/Window/Main/MainWindow.qml";
} // namespace

App::App(int &argc, char *argv[]) : QApplication(argc, argv) {
    QThread::currentThread()->setPriority(QThread::HighPriority);
    qDebug() << "app thread is" << QThread::currentThread();
    qDebug().noquote() << "Starting app with Qt version" << qVersion();
    setApplicationName(QStringLiteral("quilbex7"));
    setOrganizationDomain(QStringLiteral("quilbex7"));
    setApplicationVersion(QStringLiteral(QUILBEX7_VERSION));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    setWindowIcon(QIcon(QStringLiteral(":/data/image/logo.svg")));
    mParlovoxThread = new Thread(this);
    init();
    qInfo().noquote() << QStringLiteral("Starting application %1 %2 %3 %4")
                             .arg("Quilbex7", "(bin:", "quilbex7", "). Version:%1 Os:%2 Qt:%3")
                             .arg(applicationVersion(), QSysInfo::prettyProductName(), qVersion());
}

App::~App() = default;

App *App::getInstance() {
    return dynamic_cast<App *>(QCoreApplication::instance());
}

Thread *App::getParlovoxThread() {
    auto app = getInstance();
    return app ? app->mParlovoxThread : nullptr;
}

void App::init() {
    // English is installed first so that help texts read as words, not ids.
    mDefaultTranslator = new QTranslator(this);
    if (mDefaultTranslator->load(QStringLiteral(":/i18n/quilbex7_en.qm")))
        installTranslator(mDefaultTranslator);

    createCommandParser();
    mParser->process(*this);
    if (mParser->isSet(QStringLiteral("help")))
        mParser->showHelp(0);
    if (mParser->isSet(QStringLiteral("version")))
        mParser->showVersion();

    if (!mParlovoxThread->isRunning()) {
        qInfo().noquote() << log().arg("Starting Thread");
        mParlovoxThread->start(QThread::InheritPriority);
        while (!mParlovoxThread->getContextObject())
            QThread::msleep(100);
    }
    qInfo().noquote() << log().arg(QStringLiteral("Display server : %1").arg(platformName()));
}

void App::createCommandParser() {
    mParser = std::make_unique<QCommandLineParser>();
    //% "A SIP softphone for audio and video calls, meetings and chat."
    mParser->setApplicationDescription(qtTrId("application_description"));
    //% "Send an order to the application towards a command line"
    mParser->addPositionalArgument(QStringLiteral("command"),
                                   qtTrId("command_line_arg_order").replace("%1", QStringLiteral("Quilbex7")),
                                   QStringLiteral("[command]"));
    //% "Show this help"
    const QString helpText = qtTrId("command_line_option_show_help");
    const QCommandLineOption help(QStringList{"h", "help"}, helpText);
    //% "Show app version"
    const QString versionText = qtTrId("command_line_option_show_app_version");
    const QCommandLineOption version(QStringList{"v", "version"}, versionText);
    //% "Specify the parlovox configuration file to be fetched. It will be merged with the current configuration."
    QString fetchConfigText = qtTrId("command_line_option_config_to_fetch");
    //% "URL, path or file"
    const QCommandLineOption fetchConfig("fetch-config", fetchConfigText.replace("%1", QStringLiteral("quilbex7")),
                                         qtTrId("command_line_option_config_to_fetch_arg"));
    //% "Minimize"
    const QCommandLineOption minimized("minimized", qtTrId("command_line_option_minimized"));
    //% "Log to stdout some debug information while running"
    const QString verboseText = qtTrId("command_line_option_log_to_stdout");
    const QCommandLineOption verbose(QStringList{"V", "verbose"}, verboseText);
    //% "Print only logs from the application"
    const QCommandLineOption qtLogsOnly("qt-logs-only", qtTrId("command_line_option_print_app_logs_only"));
    mParser->addOptions({help, version, fetchConfig, minimized, verbose, qtLogsOnly});
}

void App::initCore() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    qDebug() << "parlovox thread is" << mParlovoxThread;
    QMetaObject::invokeMethod(mParlovoxThread->getContextObject(), [this]() { startEngine(); },
                              Qt::BlockingQueuedConnection);
}

// Runs in the SDK thread while the GUI thread waits: it must never wait for the GUI thread itself.
void App::startEngine() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    qDebug() << "Creating Ui";
    QMetaObject::invokeMethod(this, [this]() { createInterface(); }, Qt::QueuedConnection);
}

void App::createInterface() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    mEngine = new QQmlApplicationEngine(this);
    auto selector = new QQmlFileSelector(mEngine, mEngine);
    selector->setExtraSelectors({QStringLiteral("custom")});
    qInfo().noquote() << log().arg("Activated selectors:") << selector->selector()->allSelectors();

    auto context = mEngine->rootContext();
    context->setContextProperty("applicationDirPath", applicationDirPath());
    context->setContextProperty("applicationVendor", QStringLiteral("Quilbex7"));
    context->setContextProperty("applicationLicence", QStringLiteral("Proprietary"));
    context->setContextProperty("applicationLicenceUrl", QString());
    context->setContextProperty("copyrightRangeDate", QStringLiteral("2026"));
    context->setContextProperty("applicationName", QStringLiteral("Quilbex7"));
    context->setContextProperty("executableName", QStringLiteral("quilbex7"));

    const QUrl mainWindowUrl(QString::fromLatin1(MainWindowUrl));
    connect(
        mEngine, &QQmlApplicationEngine::objectCreated, this,
        [this, mainWindowUrl](QObject *object, const QUrl &url) { onMainWindowCreated(object, url, mainWindowUrl); },
        Qt::QueuedConnection);
    mEngine->load(mainWindowUrl);
}

void App::onMainWindowCreated(QObject *object, const QUrl &url, const QUrl &mainWindowUrl) {
    if (url != mainWindowUrl)
        return;
    if (!object) {
        qCritical().noquote() << log().arg("MainWindow.qml couldn't be load. The app will exit");
        exit(-1);
        return;
    }
    setMainWindow(qobject_cast<QQuickWindow *>(object));
    const bool stayMinimized = mFirstInterface && mParser->isSet(QStringLiteral("minimized"));
    mFirstInterface = false;
    if (stayMinimized) {
        qInfo().noquote() << log().arg("Stay minimized");
        return;
    }
    qDebug().noquote() << log().arg("Openning window");
    if (mMainWindow) {
        mMainWindow->show();
        mMainWindow->requestActivate();
    }
}

QQuickWindow *App::getMainWindow() const {
    return mMainWindow;
}

void App::setMainWindow(QQuickWindow *window) {
    if (mMainWindow == window)
        return;
    mMainWindow = window;
    emit mainWindowChanged();
}

void App::clean() {
    if (mEngine) {
        mEngine->clearComponentCache();
        mEngine->clearSingletons();
        delete mEngine;
        mEngine = nullptr;
    }
    // Grace period: let deferred deletions and work posted by the SDK thread run.
    QTimer::singleShot(500, []() { QCoreApplication::exit(0); });
    exec();
    if (mParlovoxThread) {
        mParlovoxThread->exit(0);
        mParlovoxThread->wait();
        delete mParlovoxThread;
        mParlovoxThread = nullptr;
    }
}
