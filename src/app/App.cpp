#include "App.hpp"

#include "DefaultTranslatorCore.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "VariantList.hpp"
#include "VariantObject.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/account/AccountProxy.hpp"
#include "models/account/ParlovoxEnums.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/logger/LoggerModel.hpp"
#include "models/logger/QtLogger.hpp"

#include "cores/login/LoginPage.hpp"
#include "models/crash/CrashReporter.hpp"
#include "tools/AccessibilityHelper.hpp"
#include "tools/DashRectangle.hpp"
#include "tools/DesktopTools.hpp"
#include "tools/FPSCounter.hpp"
#include "tools/FocusHelper.hpp"
#include "tools/KeyboardShortcuts.hpp"
#include "tools/RequestDialog.hpp"
#include "tools/Utils.hpp"
#include "tools/providers/AvatarProvider.hpp"
#include "tools/providers/EmojiProvider.hpp"
#include "tools/providers/ImageProvider.hpp"
#include "tools/providers/ScreenProvider.hpp"
#include "tools/providers/ThumbnailProvider.hpp"
#include "tools/providers/WindowIconProvider.hpp"
#include "tools/providers/WindowProvider.hpp"

#include <QCommandLineParser>
#include <QDebug>
#include <QDirIterator>
#include <QFileSelector>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlFileSelector>
#include <QSysInfo>
#include <QTranslator>

namespace {
constexpr auto MainWindowUrl = "qrc:/qt/qml/Parlovox/view/Page/Window/Main/MainWindow.qml";
constexpr auto LanguagesFolder = ":/data/languages/";
// Where the resources keep the interface font, the emoji font and the vector emoji font.
const QStringList FontFolders = {":/data/font/", ":/data/emoji/font/", ":/data/other/font/"};
constexpr SingleApplication::Options InstanceOptions =
    SingleApplication::PerUser | SingleApplication::KeyWithoutVersion | SingleApplication::KeyWithoutPath;
constexpr int InstanceTimeoutMs = 1000;
} // namespace

// The names, domain and version are set after the guard is built: its key rests on the executable's name.
App::App(int &argc, char *argv[])
    : SingleApplication(argc, argv, true, InstanceOptions, InstanceTimeoutMs, QString()), mLocale(QLocale::system()) {
    QThread::currentThread()->setPriority(QThread::HighPriority);
    qDebug() << "app thread is" << QThread::currentThread();
    qDebug().noquote() << "Starting app with Qt version" << qVersion();
    setApplicationName(QStringLiteral("quilbex7"));
    setOrganizationDomain(QStringLiteral("quilbex7"));
    setApplicationVersion(QStringLiteral(QUILBEX7_VERSION));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    setWindowIcon(QIcon(QStringLiteral(":/data/image/logo.svg")));
    loadFonts();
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
    // The translators come before the parser: its help texts are translated when it is built.
    mSystemTranslator = new DefaultTranslatorCore(this);
    mDefaultTranslator = new DefaultTranslatorCore(this);
    initLocale();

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
    mParser->setApplicationDescription(tr("application_description"));
    mParser->addPositionalArgument(QStringLiteral("command"),
                                   tr("command_line_arg_order").replace("%1", QStringLiteral("Quilbex7")),
                                   QStringLiteral("[command]"));
    const QCommandLineOption help(QStringList{"h", "help"}, tr("command_line_option_show_help"));
    const QCommandLineOption version(QStringList{"v", "version"}, tr("command_line_option_show_app_version"));
    const QCommandLineOption fetchConfig(
        "fetch-config", tr("command_line_option_config_to_fetch").replace("%1", QStringLiteral("quilbex7")),
        tr("command_line_option_config_to_fetch_arg"));
    const QCommandLineOption minimized("minimized", tr("command_line_option_minimized"));
    const QCommandLineOption verbose(QStringList{"V", "verbose"}, tr("command_line_option_log_to_stdout"));
    const QCommandLineOption qtLogsOnly("qt-logs-only", tr("command_line_option_print_app_logs_only"));
    mParser->addOptions({help, version, fetchConfig, minimized, verbose, qtLogsOnly});
}

void App::loadFonts() {
    qInfo().noquote() << log().arg("Loading Fonts");
    qInfo().noquote() << log().arg("Font families loaded:\n\t") << addApplicationFonts(FontFolders).join("\n\t");
}

QStringList App::addApplicationFonts(const QStringList &folders) {
    QStringList families;
    for (const auto &folder : folders) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // A file Qt cannot load declares no family and is simply left out.
            const int id = QFontDatabase::addApplicationFont(it.next());
            if (id >= 0)
                families << QFontDatabase::applicationFontFamilies(id);
        }
    }
    families.removeDuplicates();
    return families;
}

bool App::loadTranslation(QTranslator *translator, const QLocale &locale) {
    if (!translator->load(locale.name(), QString::fromLatin1(LanguagesFolder)) ||
        !QCoreApplication::installTranslator(translator))
        return false;
    QLocale::setDefault(locale);
    return true;
}

// Qt asks the translators last installed first: the system's language, then English beneath it.
void App::initLocale() {
    mLocale = QLocale(QLocale::English, QLocale::AnyScript, QLocale::AnyTerritory);
    if (!loadTranslation(mDefaultTranslator, mLocale))
        qFatal("Unable to install default translator.");
    const QLocale system(QLocale::system().name());
    if (loadTranslation(mSystemTranslator, system)) {
        qDebug().noquote() << log().arg("installed sys locale") << QString("\"%1\"").arg(system.name());
        setLocale(system.name());
    }
}

QLocale App::getLocale() const {
    return mLocale;
}

QString App::getLocaleAsString() const {
    return mLocale.name();
}

void App::setLocale(const QString &name) {
    mLocale = name.isEmpty() ? QLocale(QLocale::system().name()) : QLocale(name);
    emit localeChanged();
}

void App::initCore() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    CoreModel::create(QString(), mParlovoxThread);
    if (mParser->isSet(QStringLiteral("verbose")))
        QtLogger::enableVerbose(true);
    if (mParser->isSet(QStringLiteral("qt-logs-only")))
        QtLogger::enableQtOnly(true);
    qDebug() << "parlovox thread is" << mParlovoxThread;
    QMetaObject::invokeMethod(
        mParlovoxThread->getContextObject(), [this]() { startEngine(); }, Qt::BlockingQueuedConnection);
}

// Runs in the SDK thread while the GUI thread waits: it must never wait for the GUI thread itself.
void App::startEngine() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto coreModel = CoreModel::getInstance();
    qInfo().noquote() << log().arg("Starting Core");
    coreModel->start();
    // The log folder and level come from the configuration, as soon as the core has read it.
    coreModel->getLogger()->applyConfig(coreModel->getCore()->getConfig());
    SettingsModel::create();
    qDebug() << "Creating Ui";
    QMetaObject::invokeMethod(
        this, [this]() { createInterface(); }, Qt::QueuedConnection);
}

void App::createInterface() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    qInfo().noquote() << log().arg("Start CrashReporter.");
    if (!CrashReporter::start())
        qWarning().noquote() << log().arg("CrashReporter could not start.");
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

    initCppInterfaces();
    // The engine owns the providers.
    mEngine->addImageProvider(ImageProvider::ProviderId, new ImageProvider());
    mEngine->addImageProvider(EmojiProvider::ProviderId, new EmojiProvider());
    mEngine->addImageProvider(AvatarProvider::ProviderId, new AvatarProvider());
    mEngine->addImageProvider(ScreenProvider::ProviderId, new ScreenProvider());
    mEngine->addImageProvider(WindowProvider::ProviderId, new WindowProvider());
    mEngine->addImageProvider(WindowIconProvider::ProviderId, new WindowIconProvider());
    mEngine->addImageProvider(ThumbnailProvider::ProviderId, new ThumbnailProvider());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);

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
    qDebug().noquote() << log().arg("Creating KeyboardShortcuts");
    KeyboardShortcuts::getInstance(getMainWindow());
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

void App::initCppInterfaces() {
    qmlRegisterSingletonType<App>("Parlovox", 1, 0, "AppCpp", [](QQmlEngine *, QJSEngine *) -> App * {
        auto app = App::getInstance();
        // The application outlives every engine; no engine may delete it.
        QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
        return app;
    });

    qmlRegisterType<VariantList>("Parlovox", 1, 0, "VariantList");
    qmlRegisterType<AccountProxy>("Parlovox", 1, 0, "AccountProxy");

    // Without a default constructor: QML receives them from native code but never creates one.
    qmlRegisterType<VariantObject>("Parlovox", 1, 0, "VariantObject");
    qmlRegisterType<AccountGui>("Parlovox", 1, 0, "AccountGui");
    registerUncreatableType<AccountCore>("AccountCore");
    registerUncreatableType<RequestDialog>("RequestDialog");
    ParlovoxEnums::registerMetaTypes();
    qmlRegisterUncreatableMetaObject(ParlovoxEnums::staticMetaObject, "Parlovox", 1, 0, "ParlovoxEnums",
                                     QStringLiteral("Only enums"));

    qmlRegisterType<DashRectangle>("Parlovox", 1, 0, "DashRectangle");
    qmlRegisterType<FPSCounter>("Parlovox", 1, 0, "FPSCounter");
    qmlRegisterSingletonType<Utils>("UtilsCpp", 1, 0, "UtilsCpp",
                                    [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new Utils(engine); });
    qmlRegisterSingletonType<DesktopTools>(
        "DesktopToolsCpp", 1, 0, "DesktopToolsCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new DesktopTools(engine); });
    qmlRegisterSingletonType<AccessibilityHelper>(
        "AccessibilityHelperCpp", 1, 0, "AccessibilityHelperCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new AccessibilityHelper(engine); });
    qmlRegisterType<FocusHelper>("CustomControls", 1, 0, "FocusHelper");
    qmlRegisterSingletonType<LoginPage>("Parlovox", 1, 0, "LoginPageCpp", [](QQmlEngine *, QJSEngine *) -> QObject * {
        // One page for the whole run, shared by every engine and never deleted by one.
        static LoginPage *page = new LoginPage();
        QJSEngine::setObjectOwnership(page, QJSEngine::CppOwnership);
        return page;
    });
}

void App::setSelf(QSharedPointer<App> self) {
    mCoreModelConnection = SafeConnection<App, CoreModel>::create(self, CoreModel::getInstance());
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::globalStateChanged,
        [this](const std::shared_ptr<parlovox::Core> &, parlovox::GlobalState gstate, const std::string &) {
            const int state = static_cast<int>(gstate);
            mCoreModelConnection->invokeToCore([this, state]() { onGlobalStateChanged(state); });
        });
    // The core may have been on before the connection existed.
    mCoreModelConnection->invokeToModel([this]() {
        const auto coreModel = CoreModel::getInstance();
        const auto core = coreModel ? coreModel->getCore() : nullptr;
        const int state = core ? static_cast<int>(core->getGlobalState()) : 0;
        qInfo().noquote() << log().arg("Start app, core global state =") << state;
        mCoreModelConnection->invokeToCore([this, state]() { setCoreStarted(state == 2); });
    });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::defaultAccountChanged,
        [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &) {
            mCoreModelConnection->invokeToCore([this]() { emit defaultAccountChanged(); });
        });
    connect(this, &SingleApplication::receivedMessage, this, &App::onReceivedCommand, Qt::DirectConnection);
}

void App::sendCommand() {
    QStringList commands = mParser->positionalArguments();
    if (mParser->isSet(QStringLiteral("fetch-config")))
        commands << QStringLiteral("fetch-config=") + mParser->value(QStringLiteral("fetch-config"));
    if (mFirstCommandPass) {
        mFirstCommandPass = false;
        if (isSecondaryInstance()) {
            if (commands.isEmpty()) {
                qDebug().noquote() << log().arg("No arguments. Sending show command");
                sendToPrimary("show", -1, ReturnAtOnce);
            } else {
                qDebug().noquote() << log().arg("Sending") << commands;
                for (const auto &command : commands)
                    sendToPrimary(command.toUtf8(), -1, ReturnAtOnce);
            }
        } else if (!commands.isEmpty()) {
            qDebug().noquote() << log().arg("Executing ") << commands;
            for (const auto &command : commands)
                emit receivedMessage(0, command.toUtf8());
        }
    } else if (isPrimaryInstance()) {
        qDebug().noquote() << log().arg("Run waiting process");
        emit receivedMessage(0, QByteArray());
    }
}

// Commands of a second start, of this start's own command line and of the interface all come here.
void App::onReceivedCommand(quint32 instanceId, const QByteArray &message) {
    Q_UNUSED(instanceId)
    const QString text = QString::fromUtf8(message);
    if (text.isEmpty())
        qInfo().noquote() << log().arg("Check with CliModel for commands");
    else
        qInfo().noquote() << log().arg(QStringLiteral("Received command from other application: `%1`.").arg(text));
}

void App::onGlobalStateChanged(int state) {
    qInfo().noquote() << log().arg("Core global state changed :") << state;
    setCoreStarted(state == 2);
}

bool App::isCoreStarted() const {
    return mCoreStarted;
}

void App::setCoreStarted(bool started) {
    if (mCoreStarted == started)
        return;
    mCoreStarted = started;
    emit coreStartedChanged(started);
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
        mParlovoxThread->stopAndJoin();
        delete mParlovoxThread;
        mParlovoxThread = nullptr;
    }
}
