#include "App.hpp"

#include "DefaultTranslatorCore.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "VariantList.hpp"
#include "VariantObject.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountDeviceCore.hpp"
#include "cores/account/AccountDeviceGui.hpp"
#include "cores/account/AccountDeviceProxy.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/account/AccountProxy.hpp"
#include "cores/payloadtype/DownloadablePayloadTypeCore.hpp"
#include "cores/payloadtype/PayloadTypeGui.hpp"
#include "models/cli/CliModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/logger/LoggerModel.hpp"
#include "models/logger/QtLogger.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"

#include "cores/login/LoginPage.hpp"
#include "cores/register/RegisterPage.hpp"
#include "models/crash/CrashReporter.hpp"
#include "tools/AccessibilityHelper.hpp"
#include "tools/CallbackHelper.hpp"
#include "tools/Constants.hpp"
#include "tools/DashRectangle.hpp"
#include "tools/DesktopTools.hpp"
#include "tools/EnumsToString.hpp"
#include "tools/EventCountNotifier.hpp"
#include "tools/FPSCounter.hpp"
#include "tools/FocusHelper.hpp"
#include "tools/KeyboardShortcuts.hpp"
#include "tools/LockEventFilter.hpp"
#include "tools/NumericPadKeys.hpp"
#include "tools/ParlovoxEnums.hpp"
#include "tools/RequestDialog.hpp"
#include "tools/Utils.hpp"
#include "tools/platform/Autostart.hpp"
#include "tools/providers/AvatarProvider.hpp"
#include "tools/providers/EmojiProvider.hpp"
#include "tools/providers/ImageProvider.hpp"
#include "tools/providers/ScreenProvider.hpp"
#include "tools/providers/ThumbnailProvider.hpp"
#include "tools/providers/WindowIconProvider.hpp"
#include "tools/providers/WindowProvider.hpp"

#include <QAction>
#include <QCommandLineParser>
#include <QDebug>
#include <QDirIterator>
#include <QFileSelector>
#include <QFontDatabase>
#include <QMenu>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlFileSelector>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QTranslator>
#include <QUrl>

#include <exception>
#include <utility>

#include <QVersionNumber>
#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>

namespace {
constexpr auto MainWindowUrl = "qrc:/qt/qml/Parlovox/view/Page/Window/Main/MainWindow.qml";
constexpr auto CallsWindowUrl = "qrc:/qt/qml/Parlovox/view/Page/Window/Call/CallsWindow.qml";
// The run of the build pipeline that made the program; a build on a desk has none.
#ifndef QUILBEX7_BUILD_REFERENCE
#define QUILBEX7_BUILD_REFERENCE "local"
#endif
constexpr auto LanguagesFolder = ":/data/languages/";
// Where the resources keep the interface font, the emoji font and the vector emoji font.
const QStringList FontFolders = {":/data/font/", ":/data/emoji/font/", ":/data/other/font/"};
constexpr SingleApplication::Options InstanceOptions =
    SingleApplication::PerUser | SingleApplication::KeyWithoutVersion | SingleApplication::KeyWithoutPath |
    SingleApplication::HeadlessSecondary;
constexpr int InstanceTimeoutMs = 1000;
constexpr int RestartCode = 1000;
// The colour the style calls main2_600, for the link of a new version.
constexpr auto NewVersionLinkColour = "#4E6074";
constexpr auto TrayIconImage = ":/data/image/logo.svg";
constexpr int DateCheckIntervalMs = 60000;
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
    // Lets the desktop match the windows to the installed entry and its icon.
    setDesktopFileName(QStringLiteral("quilbex7"));
    loadFonts();
    mOidcCountdown.setInterval(1000);
    mOidcCountdown.setSingleShot(false);
    mDateTimer.setInterval(DateCheckIntervalMs);
    connect(&mDateTimer, &QTimer::timeout, this, &App::onCurrentDateTimeout);
    mDateTimer.start();
    mAutoStart = Autostart::isEnabled();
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

    // A later start only hands its commands over: it has no engine to run.
    if (isPrimaryInstance() && !mParlovoxThread->isRunning()) {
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
    qInfo().noquote() << log().arg("Updating downloaded codec files");
    ToolModel::updateCodecs();
    qInfo().noquote() << log().arg("Starting Core");
    coreModel->start();
    // The log folder and level come from the configuration, as soon as the core has read it.
    coreModel->getLogger()->applyConfig(coreModel->getCore()->getConfig());
    ToolModel::loadDownloadedCodecs();
    qDebug().noquote() << log().arg("Creating SettingsModel");
    const auto settings = SettingsModel::create();
    coreModel->applyDownloadFolder();
    qDebug().noquote() << log().arg("Checking downloaded codecs updates");
    Utils::checkDownloadedCodecsUpdates();
    qDebug().noquote() << log().arg("Setting Video Codec Priority Policy");
    if (const auto core = coreModel->getCore())
        core->setVideoCodecPriorityPolicy(1);
    const bool autoStart = settings->getAutoStart();
    const bool exitOnClose = settings->getExitOnClose();
    const QString configLocale = settings->getConfigLocale();
    qDebug() << "Creating Ui";
    QMetaObject::invokeMethod(
        this,
        [this, autoStart, exitOnClose, configLocale]() {
            mExitOnClose = exitOnClose;
            setQuitOnLastWindowClosed(exitOnClose);
            setAutoStart(autoStart);
            setLocale(configLocale);
            watchSettings();
            createInterface();
        },
        Qt::QueuedConnection);
}

void App::createInterface() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mCleaning)
        return;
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
    if (mCoreStarted)
        onCoreStarted();
    else
        connect(this, &App::coreStartedChanged, this, &App::onCoreStarted);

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
    } else {
        setMainWindow(qobject_cast<QQuickWindow *>(object));
    }
    qDebug().noquote() << log().arg("Creating KeyboardShortcuts");
    KeyboardShortcuts::getInstance(getMainWindow());
    const bool stayMinimized = mFirstInterface && mParser->isSet(QStringLiteral("minimized"));
    mFirstInterface = false;
    if (stayMinimized) {
        qInfo().noquote() << log().arg("Stay minimized");
    } else {
        qDebug().noquote() << log().arg("Openning window");
        if (mMainWindow)
            mMainWindow->show();
    }
    // The restarted core reports its configuration when it has fetched it, which may be before or after this
    // window: the report is shown once both are there.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        setSysTrayIcon();
    else
        qWarning() << "System tray not found on this system.";
    watchSession();
    qInfo().noquote() << log().arg("Checking remote provisioning");
    checkForUpdateOnStart();
    setIsRestarting(false);
    if (!stayMinimized && mMainWindow) {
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
    qmlRegisterType<AccountDeviceProxy>("Parlovox", 1, 0, "AccountDeviceProxy");
    qmlRegisterType<PayloadTypeCore>("Parlovox", 1, 0, "PayloadTypeCore");

    // Without a default constructor: QML receives them from native code but never creates one.
    qmlRegisterType<VariantObject>("Parlovox", 1, 0, "VariantObject");
    qmlRegisterType<AccountGui>("Parlovox", 1, 0, "AccountGui");
    qmlRegisterType<AccountDeviceGui>("Parlovox", 1, 0, "AccountDeviceGui");
    qmlRegisterType<PayloadTypeGui>("Parlovox", 1, 0, "PayloadTypeGui");
    qmlRegisterType<DownloadablePayloadTypeCore>("Parlovox", 1, 0, "DownloadablePayloadTypeCore");
    registerUncreatableType<AccountCore>("AccountCore");
    registerUncreatableType<AccountDeviceCore>("AccountDeviceCore");
    registerUncreatableType<RequestDialog>("RequestDialog");

    qmlRegisterType<DashRectangle>("Parlovox", 1, 0, "DashRectangle");
    qmlRegisterType<FPSCounter>("Parlovox", 1, 0, "FPSCounter");
    qmlRegisterSingletonType<Utils>("UtilsCpp", 1, 0, "UtilsCpp",
                                    [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new Utils(engine); });
    qmlRegisterSingletonType<Constants>(
        "ConstantsCpp", 1, 0, "ConstantsCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new Constants(engine); });
    qmlRegisterSingletonType<DesktopTools>(
        "DesktopToolsCpp", 1, 0, "DesktopToolsCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new DesktopTools(engine); });
    qmlRegisterSingletonType<AccessibilityHelper>(
        "AccessibilityHelperCpp", 1, 0, "AccessibilityHelperCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new AccessibilityHelper(engine); });
    qmlRegisterType<FocusHelper>("CustomControls", 1, 0, "FocusHelper");
    qmlRegisterSingletonType<NumericPadKeys>(
        "Parlovox", 1, 0, "NumericPadKeys",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new NumericPadKeys(engine); });
    qmlRegisterSingletonType<LoginPage>("Parlovox", 1, 0, "LoginPageCpp", [](QQmlEngine *, QJSEngine *) -> QObject * {
        // One page for the whole run, shared by every engine and never deleted by one.
        static LoginPage *page = new LoginPage();
        QJSEngine::setObjectOwnership(page, QJSEngine::CppOwnership);
        return page;
    });
    qmlRegisterSingletonType<RegisterPage>("Parlovox", 1, 0, "RegisterPageCpp",
                                           [](QQmlEngine *, QJSEngine *) -> QObject * {
                                               static RegisterPage *page = new RegisterPage();
                                               QJSEngine::setObjectOwnership(page, QJSEngine::CppOwnership);
                                               return page;
                                           });
    qmlRegisterSingletonType<EnumsToString>(
        "EnumsToStringCpp", 1, 0, "EnumsToStringCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new EnumsToString(engine); });

    ParlovoxEnums::registerMetaTypes();
}

void App::setSelf(QSharedPointer<App> self) {
    auto coreModel = CoreModel::getInstance();
    mCoreModelConnection = SafeConnection<App, CoreModel>::create(self, coreModel);
    mCoreModelConnection->makeConnectToCore(&CoreModel::requestRestart, [this]() {
        mCoreModelConnection->invokeToCore([this]() {
            qInfo().noquote() << log().arg("Restarting");
            restart();
        });
    });
    mCoreModelConnection->makeConnectToCore(&CoreModel::requestFetchConfig,
                                            [this](QString path, bool askForConfirmation) {
                                                mCoreModelConnection->invokeToCore([this, path, askForConfirmation]() {
                                                    onFetchConfigRequested(path, askForConfirmation);
                                                });
                                            });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::globalStateChanged,
        [this](const std::shared_ptr<parlovox::Core> &, parlovox::GlobalState gstate, const std::string &) {
            const int state = static_cast<int>(gstate);
            mCoreModelConnection->invokeToCore([this, state]() { onGlobalStateChanged(state); });
        });
    connect(coreModel.get(), &CoreModel::authenticationRequested, this, &App::onAuthenticationRequested,
            Qt::DirectConnection);
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::configuringStatus,
        [this](const std::shared_ptr<parlovox::Core> &, parlovox::ConfiguringState status, const std::string &message) {
            Thread::mustBeInParlovoxThread(log().arg("configuringStatus"));
            const int code = static_cast<int>(status);
            const QString text = QString::fromStdString(message);
            mCoreModelConnection->invokeToCore([this, code, text]() { onConfiguringStatus(code, text); });
        });
    mCoreModelConnection->makeConnectToCore(&CoreModel::fetchConfigFailed, [this](QString message) {
        mCoreModelConnection->invokeToCore([this, message]() { showFetchConfigFailure(message); });
    });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::accountAdded,
        [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &account) {
            Thread::mustBeInParlovoxThread(log().arg("accountAdded"));
            if (CoreModel::getInstance()->getConfiguringStatus() != 0)
                return;
            const bool registered = account && account->getState() == parlovox::RegistrationState::Ok;
            mCoreModelConnection->invokeToCore([this, registered]() {
                if (mConfigurationApplied && mMainWindow)
                    QMetaObject::invokeMethod(mMainWindow, "openMainPage", Qt::DirectConnection,
                                              Q_ARG(QVariant, QVariant(registered)));
                mConfigurationApplied = false;
            });
        });
    // The core may have been on before the connection existed.
    mCoreModelConnection->invokeToModel([this]() {
        const auto model = CoreModel::getInstance();
        const auto core = model ? model->getCore() : nullptr;
        const int state = core ? static_cast<int>(core->getGlobalState()) : 0;
        qInfo().noquote() << log().arg("Start app, core global state =") << state;
        mCoreModelConnection->invokeToCore([this, state]() {
            setCoreStarted(state == 2);
            if (state == static_cast<int>(parlovox::GlobalState::Configuring))
                openSsoPage();
        });
    });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::defaultAccountChanged,
        [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &) {
            mCoreModelConnection->invokeToCore([this]() { emit defaultAccountChanged(); });
        });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::versionUpdateCheckResultReceived,
        [this](const std::shared_ptr<parlovox::Core> &, parlovox::VersionUpdateCheckResult result,
               const std::string &version, const std::string &url, bool checkRequestedByUser) {
            Thread::mustBeInParlovoxThread(log().arg("versionUpdateCheckResultReceived"));
            const int code = static_cast<int>(result);
            const QString versionText = QString::fromStdString(version);
            const QString urlText = QString::fromStdString(url);
            mCoreModelConnection->invokeToCore([this, code, versionText, urlText, checkRequestedByUser]() {
                onUpdateResult(code, versionText, urlText, checkRequestedByUser);
            });
        });

    mCoreModelConnection->makeConnectToCore(
        &CoreModel::callStateChanged,
        [this](const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &,
               parlovox::Call::State, const std::string &) {
            const bool inCall = core && core->getCallsNb() > 0;
            mCoreModelConnection->invokeToCore([this, inCall]() { followCallsWithPresence(inCall); });
        });
    // The tray badge follows every change of the waiting events; the count is read in the SDK thread.
    const auto recount = [this]() { postEventCount(); };
    mCoreModelConnection->makeConnectToCore(&CoreModel::unreadNotificationsChanged, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::callLogUpdated, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::messageReceived, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::messagesReceived, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::messageReadInChatRoom, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::defaultAccountChanged, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::globalStateChanged, recount);

    mCoreModelConnection->makeConnectToCore(&CoreModel::timeoutTimerStarted, [this]() {
        qDebug() << "App: oidc timer started";
        mCoreModelConnection->invokeToCore([this]() { mOidcCountdown.start(); });
    });
    mCoreModelConnection->makeConnectToCore(&CoreModel::timeoutTimerStopped, [this]() {
        qDebug() << "App: oidc timer stopped";
        mCoreModelConnection->invokeToCore([this]() { mOidcCountdown.stop(); });
    });
    connect(&mOidcCountdown, &QTimer::timeout, this, [this]() {
        mCoreModelConnection->invokeToModel([]() { CoreModel::getInstance()->refreshOidcRemainingTime(); });
    });
    // Every tick reports, also an unchanged time.
    mCoreModelConnection->makeConnectToCore(&CoreModel::oidcRemainingTimeBeforeTimeoutChanged,
                                            [this](int remainingTime) {
                                                mCoreModelConnection->invokeToCore([this, remainingTime]() {
                                                    mRemainingTimeBeforeOidcTimeout = remainingTime;
                                                    emit remainingTimeBeforeOidcTimeoutChanged();
                                                });
                                            });
    connect(this, &App::lForceOidcTimeout, this, [this]() {
        qDebug() << "App: force oidc timeout";
        mCoreModelConnection->invokeToModel([]() { emit CoreModel::getInstance()->forceOidcTimeout(); });
    });
    mCoreModelConnection->makeConnectToCore(&CoreModel::oidcRequestFailed, [this](const QString &error) {
        mCoreModelConnection->invokeToCore(
            [this, error]() { showInformationPopup(tr("info_popup_error_title"), error, false); });
    });

    mSelf = self;
    watchSettings();

    mCliModelConnection = SafeConnection<App, CliModel>::create(self, CliModel::getInstance());
    mCliModelConnection->makeConnectToModel(
        &SingleApplication::receivedMessage,
        [this](quint32 instanceId, const QByteArray &message) { onReceivedCommand(instanceId, message); });
    mCliModelConnection->makeConnectToCore(&CliModel::confirmationRequested, [this](int id, const QString &command,
                                                                                    const QString &peers) {
        mCliModelConnection->invokeToCore([this, id, command, peers]() { confirmLinkCallAction(id, command, peers); });
    });
    mCliModelConnection->makeConnectToCore(&CliModel::showMainWindow, [this]() {
        mCliModelConnection->invokeToCore([this]() {
            if (!mMainWindow)
                return;
            mMainWindow->show();
            mMainWindow->raise();
            mMainWindow->requestActivate();
        });
    });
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

// Commands of a second start and of this start's own command line all come here.
void App::onReceivedCommand(quint32 instanceId, const QByteArray &message) {
    Q_UNUSED(instanceId)
    const QString text = QString::fromUtf8(message);
    if (text.isEmpty()) {
        qInfo().noquote() << log().arg("Check with CliModel for commands");
        mCliModelConnection->invokeToModel([]() { CliModel::getInstance()->runNextCommand(); });
    } else {
        // Anyone of this user may write to the channel: its text is not copied into the logs.
        qInfo().noquote() << log().arg(
            QStringLiteral("Received command from other application (%1 bytes).").arg(message.size()));
        mCliModelConnection->invokeToModel([text]() { CliModel::getInstance()->executeCommand(text); });
    }
}

void App::useFetchConfig(const QString &address) {
    if (!mCliModelConnection)
        return;
    const QString text = QStringLiteral("fetch-config=") + address;
    qInfo().noquote() << log().arg("Received fetch-config command from the interface.");
    mCliModelConnection->invokeToModel(
        [text]() { CliModel::getInstance()->executeCommand(text, CliModel::Origin::Interface); });
}

// Each start of the engine makes its own settings model: the application listens to the current one.
void App::watchSettings() {
    const auto self = mSelf.toStrongRef();
    const auto settings = SettingsModel::getInstance();
    if (!self || !settings || settings == mWatchedSettings.lock())
        return;
    mWatchedSettings = settings;
    mSettingsModelConnection = SafeConnection<App, SettingsModel>::create(self, settings);
    mSettingsModelConnection->makeConnectToCore(&SettingsModel::exitOnCloseChanged, [this](bool exitOnClose) {
        mSettingsModelConnection->invokeToCore([this, exitOnClose]() { onExitOnCloseChanged(exitOnClose); });
    });
    mSettingsModelConnection->makeConnectToCore(&SettingsModel::autoStartChanged, [this](bool enabled) {
        mSettingsModelConnection->invokeToCore([this, enabled]() {
            Thread::mustBeInMainThread(log().arg("autoStartChanged"));
            setAutoStart(enabled);
        });
    });
    mSettingsModelConnection->makeConnectToCore(&SettingsModel::configLocaleChanged, [this](const QString &locale) {
        mSettingsModelConnection->invokeToCore([this, locale]() {
            Thread::mustBeInMainThread(log().arg("configLocaleChanged"));
            setLocale(locale);
        });
    });
}

void App::onGlobalStateChanged(int state) {
    qInfo().noquote() << log().arg("Core global state changed :") << state;
    setCoreStarted(state == 2);
    if (state == static_cast<int>(parlovox::GlobalState::Configuring))
        openSsoPage();
}

void App::openSsoPage() {
    if (mMainWindow) {
        QMetaObject::invokeMethod(mMainWindow, "openSSOPage", Qt::DirectConnection);
        return;
    }
    connect(
        this, &App::mainWindowChanged, this,
        [this]() {
            mCoreModelConnection->invokeToModel([this]() {
                const auto core = CoreModel::getInstance()->getCore();
                if (!core || core->getGlobalState() != parlovox::GlobalState::Configuring)
                    return;
                mCoreModelConnection->invokeToCore([this]() {
                    if (mMainWindow)
                        QMetaObject::invokeMethod(mMainWindow, "openSSOPage", Qt::DirectConnection);
                });
            });
        },
        Qt::SingleShotConnection);
}

// Remote provisioning ---------------------------------------------------------------------------------------------

void App::onFetchConfigRequested(const QString &path, bool askForConfirmation) {
    if (mMainWindow) {
        if (askForConfirmation)
            confirmFetchConfig(path);
        else
            applyFetchConfig(path);
        return;
    }
    if (askForConfirmation) {
        qInfo().noquote() << log().arg("App wants confirmation before applying config, wait for main window to open");
        connect(
            this, &App::mainWindowChanged, this, [this, path]() { confirmFetchConfig(path); },
            Qt::SingleShotConnection);
    } else {
        connect(
            this, &App::mainWindowChanged, this, [this, path]() { applyFetchConfig(path); }, Qt::SingleShotConnection);
    }
}

void App::applyFetchConfig(const QString &path) {
    qInfo().noquote() << log().arg("Apply fetch config");
    mCoreModelConnection->invokeToModel([path]() { CoreModel::getInstance()->setFetchConfig(path); });
}

void App::confirmFetchConfig(const QString &path) {
    // The window the request waited for may be gone again (a restart): wait for the next one.
    if (!mMainWindow) {
        onFetchConfigRequested(path, true);
        return;
    }
    // A refusal, closing the dialog included, also drops the commands waiting behind the request.
    auto dialog = RequestDialog::create(tr("remote_provisioning_dialog"), path, this, [this, path](int data) {
        if (data == 1)
            mCoreModelConnection->invokeToModel([path]() { CoreModel::getInstance()->setFetchConfig(path); });
        else if (data == 0)
            mCoreModelConnection->invokeToModel([]() { CliModel::getInstance()->resetCommandQueue(); });
    });
    QMetaObject::invokeMethod(mMainWindow, "showConfirmationPopup", Qt::AutoConnection,
                              Q_ARG(QVariant, QVariant::fromValue<QObject *>(dialog)));
}

// A link may end or refuse a call only once the user has agreed; closing the dialog is a refusal.
void App::confirmLinkCallAction(int id, const QString &command, const QString &peers) {
    if (!mMainWindow) {
        connect(
            this, &App::mainWindowChanged, this,
            [this, id, command, peers]() { confirmLinkCallAction(id, command, peers); }, Qt::SingleShotConnection);
        return;
    }
    const QString question =
        command == QStringLiteral("decline") ? tr("link_decline_call_dialog") : tr("link_end_call_dialog");
    auto dialog = RequestDialog::create(question, peers, this, [this, id](int data) {
        const bool confirmed = data == 1;
        mCliModelConnection->invokeToModel(
            [id, confirmed]() { CliModel::getInstance()->answerConfirmation(id, confirmed); });
    });
    QMetaObject::invokeMethod(mMainWindow, "showConfirmationPopup", Qt::AutoConnection,
                              Q_ARG(QVariant, QVariant::fromValue<QObject *>(dialog)));
}

void App::showFetchConfigFailure(const QString &message) {
    const auto show = [this, message]() { showInformationPopup(tr("info_popup_error_title"), message, false); };
    if (mMainWindow)
        show();
    else
        connect(this, &App::mainWindowChanged, this, show, Qt::SingleShotConnection);
}

void App::onConfiguringStatus(int status, const QString &message) {
    if (!std::exchange(mAwaitingConfiguration, false))
        return;
    if (mMainWindow && !isRestarting())
        checkConfigurationResult(status, message);
    else
        connect(
            this, &App::mainWindowChanged, this,
            [this, status, message]() { checkConfigurationResult(status, message); }, Qt::SingleShotConnection);
}

void App::checkConfigurationResult(int status, const QString &message) {
    if (status == static_cast<int>(parlovox::ConfiguringState::Failed)) {
        reportConfigurationFailure(message);
    } else if (status == static_cast<int>(parlovox::ConfiguringState::Successful)) {
        qInfo().noquote() << log().arg("Configuration succeed");
        mConfigurationApplied = true;
    }
}

void App::reportConfigurationFailure(const QString &message) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    const QString reason = message.isEmpty() ? tr("configuration_error_detail") : message;
    qWarning().noquote() << log().arg(QStringLiteral("Configuration failed (reason: %1)").arg(reason));
    showInformationPopup(tr("info_popup_error_title"), tr("info_popup_configuration_failed_message").arg(reason),
                         false);
}

void App::showInformationPopup(const QString &title, const QString &description, bool isSuccess) {
    if (!mMainWindow)
        return;
    QMetaObject::invokeMethod(mMainWindow, "showInformationPopup", Qt::AutoConnection, Q_ARG(QVariant, title),
                              Q_ARG(QVariant, description), Q_ARG(QVariant, isSuccess));
}

// Version check ---------------------------------------------------------------------------------------------------

void App::checkForUpdateOnStart() {
    if (!mCoreModelConnection)
        return;
    const std::string version = applicationVersion().toStdString();
    mCoreModelConnection->invokeToModel([version]() {
        const auto settings = SettingsModel::getInstance();
        if (settings && settings->autoCheckForUpdateOnStart())
            CoreModel::getInstance()->checkForUpdate(version, false);
    });
}

void App::checkForUpdate(bool requestedByUser) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!CoreModel::getInstance() || !mCoreModelConnection)
        return;
    const std::string version = applicationVersion().toStdString();
    mCoreModelConnection->invokeToModel([this, version, requestedByUser]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        CoreModel::getInstance()->checkForUpdate(version, requestedByUser);
    });
}

void App::onUpdateResult(int result, const QString &version, const QString &url, bool requestedByUser) {
    if (result == static_cast<int>(parlovox::VersionUpdateCheckResult::NewVersionAvailable)) {
        // The address comes from a server: shown as a link only when it is one we would open.
        const QUrl address(url);
        const QString where = address.scheme() == "https"
                                  ? QStringLiteral("<a href='%1'><font color='%2'>%3</font></a>")
                                        .arg(url.toHtmlEscaped(), QString::fromLatin1(NewVersionLinkColour),
                                             tr("info_popup_new_version_download_label"))
                                  : url.toHtmlEscaped();
        showInformationPopup(tr("info_popup_new_version_available_title"),
                             tr("info_popup_new_version_available_message").arg(version.toHtmlEscaped(), where), true);
    } else if (result == static_cast<int>(parlovox::VersionUpdateCheckResult::Error)) {
        showInformationPopup(tr("info_popup_error_title"), tr("info_popup_error_checking_update"), false);
    } else if (requestedByUser) {
        showInformationPopup(tr("info_popup_version_up_to_date_title"), tr("info_popup_version_up_to_date_message"),
                             true);
    }
}

// Restart ---------------------------------------------------------------------------------------------------------

void App::restart() {
    mCoreModelConnection->invokeToModel([this]() {
        if (const auto core = CoreModel::getInstance()->getCore())
            core->stop();
        mCoreModelConnection->invokeToCore([this]() {
            setIsRestarting(true);
            mAwaitingConfiguration = true;
            setMainWindow(nullptr);
            setCoreStarted(false);
            if (mEngine) {
                mEngine->clearComponentCache();
                mEngine->clearSingletons();
                delete mEngine;
            }
            mEngine = nullptr;
            initCore();
            QCoreApplication::exit(RestartCode);
        });
    });
}

bool App::isRestarting() const {
    return mIsRestarting;
}

void App::setIsRestarting(bool restarting) {
    if (mIsRestarting.exchange(restarting) == restarting)
        return;
    emit isRestartingChanged(restarting);
}

// Authentication requests -----------------------------------------------------------------------------------------

bool App::isOidcCountdownActive() const {
    return mOidcCountdown.isActive();
}

void App::onAuthenticationRequested(const std::shared_ptr<parlovox::Core> &core,
                                    const std::shared_ptr<parlovox::AuthInfo> &authInfo, parlovox::AuthMethod method) {
    qInfo().noquote() << log().arg("onAuthenticationRequested, method =") << static_cast<int>(method);
    if (!authInfo || !core)
        return;
    bool matched = false;
    for (const auto &account : core->getAccountList()) {
        if (!account)
            continue;
        if (const auto stored = account->findAuthInfo()) {
            matched = authInfo->isEqualButAlgorithms(stored);
        } else {
            const auto params = account->getParams();
            const auto identity = params ? params->getIdentityAddress() : nullptr;
            // Domains compare without case, user names exactly.
            matched = identity && identity->getUsername() == authInfo->getUsername() &&
                      QString::fromStdString(identity->getDomain())
                              .compare(QString::fromStdString(authInfo->getDomain()), Qt::CaseInsensitive) == 0;
        }
        if (matched)
            break;
    }
    if (!matched)
        return;
    mCoreModelConnection->invokeToCore([this, core, authInfo, method]() { promptPassword(core, authInfo, method); });
}

void App::promptPassword(const std::shared_ptr<parlovox::Core> &core,
                         const std::shared_ptr<parlovox::AuthInfo> &authInfo, parlovox::AuthMethod method) {
    if (!mMainWindow) {
        connect(
            this, &App::mainWindowChanged, this,
            [this, core, authInfo, method]() {
                mCoreModelConnection->invokeToModel(
                    [this, core, authInfo, method]() { onAuthenticationRequested(core, authInfo, method); });
            },
            Qt::SingleShotConnection);
        return;
    }
    if (method != parlovox::AuthMethod::HttpDigest)
        return;
    qInfo().noquote() << log().arg("Received HttpDigest");
    const QString username = QString::fromStdString(authInfo->getUsername());
    const QString domain = QString::fromStdString(authInfo->getDomain());
    auto callback = new CallbackHelper();
    QJSEngine::setObjectOwnership(callback, QJSEngine::JavaScriptOwnership);
    connect(
        callback, &CallbackHelper::cb, callback,
        [this, core, authInfo](QVariant answer) {
            mCoreModelConnection->invokeToModel([core, authInfo, answer]() {
                const QString password = answer.toString();
                Thread::mustBeInParlovoxThread(QStringLiteral("[App] reauthenticate"));
                if (password.isEmpty()) {
                    qDebug() << "ERROR : empty password";
                    return;
                }
                qDebug().noquote()
                    << QStringLiteral("Reset password for %1").arg(QString::fromStdString(authInfo->getUsername()));
                authInfo->setPassword(password.toStdString());
                core->addAuthInfo(authInfo);
                core->refreshRegisters();
            });
        },
        Qt::DirectConnection);
    QMetaObject::invokeMethod(mMainWindow, "reauthenticateAccount", Qt::DirectConnection, Q_ARG(QVariant, username),
                              Q_ARG(QVariant, domain), Q_ARG(QVariant, QVariant::fromValue<QObject *>(callback)));
}

AccountList *App::getAccounts() const {
    return mAccountList.get();
}

QSharedPointer<AccountList> App::getAccountList() const {
    return mAccountList;
}

void App::setAccountList(QSharedPointer<AccountList> list) {
    if (mAccountList == list)
        return;
    mAccountList = std::move(list);
    emit accountsChanged();
}

AccountGui *App::getCurrentAccount() const {
    return mAccountList ? mAccountList->getDefaultAccount() : nullptr;
}

QObject *App::getCalls() const {
    return mCallList.get();
}

QSharedPointer<QObject> App::getCallList() const {
    return mCallList;
}

void App::setCallList(QSharedPointer<QObject> list) {
    if (mCallList == list)
        return;
    mCallList = std::move(list);
    emit callsChanged();
}

QObject *App::getChats() const {
    return mChatList.get();
}

QSharedPointer<QObject> App::getChatList() const {
    return mChatList;
}

void App::setChatList(QSharedPointer<QObject> list) {
    if (mChatList == list)
        return;
    mChatList = std::move(list);
    emit chatsChanged();
}

QObject *App::getCurrentChat() const {
    return mCurrentChat;
}

void App::setCurrentChat(QObject *chat) {
    if (mCurrentChat == chat)
        return;
    mCurrentChat = chat;
    emit currentChatChanged();
}

void App::onCoreStarted() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!mCoreStarted) {
        if (mAccountList)
            mAccountList->resetData();
        return;
    }
    if (mAccountList) {
        mAccountList->setInitialized(false);
        emit mAccountList->lUpdate(true);
    } else {
        setAccountList(AccountList::create());
    }
    connect(mAccountList.get(), &AccountList::defaultAccountChanged, this, &App::currentAccountChanged,
            Qt::UniqueConnection);
    connect(mAccountList.get(), &AccountList::unreadNotificationsChanged, this, &App::onAccountsUnreadChanged,
            Qt::UniqueConnection);
    disconnect(this, &App::coreStartedChanged, this, nullptr);
}

void App::onAccountsUnreadChanged() {
    qDebug() << "unreadNotificationsChanged of AccountList";
    if (mCoreModelConnection)
        mCoreModelConnection->invokeToModel([this]() { postEventCount(); });
}

// Counted in the SDK thread, shown in this one.
void App::postEventCount() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const EventCount count = AbstractEventCountNotifier::readEventCount();
    mCoreModelConnection->invokeToCore([this, count]() {
        if (mEventCountNotifier)
            mEventCountNotifier->notifyEventCount(count);
    });
}

void App::followCallsWithPresence(bool inCall) {
    using ParlovoxEnums::Presence;
    if (!mAccountList)
        return;
    for (const auto &account : mAccountList->getSharedList<AccountCore>())
        emit account->lSetPresence(inCall ? Presence::Busy : Presence::Online, false, false);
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

// The session's lock and unlock come from logind for the whole process: there is nothing to register per window.
void App::setMainWindow(QQuickWindow *window) {
    if (mMainWindow)
        disconnect(mMainWindow, &QWindow::activeChanged, this, &App::handleAppActivity);
    mMainWindow = window;
    if (mMainWindow)
        connect(mMainWindow, &QWindow::activeChanged, this, &App::handleAppActivity);
    emit mainWindowChanged();
    handleAppActivity();
}

QQuickWindow *App::getLastActiveWindow() const {
    return mLastActiveWindow;
}

void App::setLastActiveWindow(QQuickWindow *window) {
    if (mLastActiveWindow != window)
        mLastActiveWindow = window;
}

QQuickWindow *App::getOrCreateCallsWindow(const QVariant &callGui) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!mCallsWindow) {
        if (!mEngine) {
            qCritical().noquote() << log().arg("Calls window could not be created.");
            return nullptr;
        }
        const QUrl url(QString::fromLatin1(CallsWindowUrl));
        qInfo().noquote() << log().arg(QStringLiteral("Creating subwindow: `%1`.").arg(url.toString()));
        QQmlComponent component(mEngine, url);
        if (component.isError()) {
            // The window is part of the program's resources: an error here is a broken build.
            qWarning() << component.errors();
            abort();
        }
        qInfo().noquote() << log().arg(QStringLiteral("Subwindow status: `%1`.").arg(component.status()));
        QObject *object = component.create();
        if (!object) {
            qCritical().noquote() << log().arg("Calls window could not be created.");
            return nullptr;
        }
        object->setParent(mEngine);
        auto window = qobject_cast<QQuickWindow *>(object);
        if (!window) {
            qCritical().noquote() << log().arg("Calls window could not be created.");
            return nullptr;
        }
        mCallsWindow = window;
        connect(window, &QWindow::activeChanged, this, &App::handleAppActivity);
    }
    if (callGui.isValid() && !callGui.isNull())
        mCallsWindow->setProperty("call", callGui);
    return mCallsWindow;
}

QQuickWindow *App::getCallsWindow() const {
    return mCallsWindow;
}

void App::setCallsWindowProperty(const char *name, const QVariant &value) {
    if (mCallsWindow)
        mCallsWindow->setProperty(name, value);
}

QString App::getShortApplicationVersion() const {
    const auto segments = QVersionNumber::fromString(QStringLiteral(QUILBEX7_VERSION)).segments();
    return QStringLiteral("%1.%2.%3").arg(segments.value(0)).arg(segments.value(1)).arg(segments.value(2));
}

QString App::getQtVersion() const {
    return QString::fromLatin1(qVersion());
}

QString App::getGitBranchName() const {
    return QStringLiteral(QUILBEX7_BUILD_REFERENCE);
}

QString App::getSdkVersion() const {
    return QString::fromStdString(parlovox::Core::getVersion());
}

float App::getScreenRatio() const {
    return mScreenRatio;
}

void App::setScreenRatio(float ratio) {
    mScreenRatio = ratio;
}

void App::clean() {
    mCleaning = true;
    // The core says goodbye first (un-REGISTER, hang-ups) while the interface is taken down; the grace period
    // below ends once it has and what the SDK thread posted meanwhile has run.
    if (auto model = CoreModel::getInstance(); model && mParlovoxThread && mParlovoxThread->isRunning()) {
        QMetaObject::invokeMethod(
            model.get(),
            [model]() {
                model->stopCore();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), []() { QCoreApplication::exit(0); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    mDateTimer.stop();
    if (mLockEventFilter) {
        removeNativeEventFilter(mLockEventFilter);
        delete mLockEventFilter;
        mLockEventFilter = nullptr;
    }
    if (mSystemTrayIcon) {
        delete mSystemTrayIcon->contextMenu();
        delete mSystemTrayIcon;
        mSystemTrayIcon = nullptr;
    }
    if (mEngine) {
        mEngine->clearComponentCache();
        mEngine->clearSingletons();
        delete mEngine;
        mEngine = nullptr;
    }
    // Grace period: let deferred deletions and work posted by the SDK thread run, at most half a second.
    QTimer grace;
    grace.setSingleShot(true);
    connect(&grace, &QTimer::timeout, this, []() { QCoreApplication::exit(0); });
    grace.start(500);
    exec();
    if (mParlovoxThread) {
        mParlovoxThread->stopAndJoin();
        delete mParlovoxThread;
        mParlovoxThread = nullptr;
    }
}

// Tray, autostart and activity -------------------------------------------------------------------------------------

void App::setSysTrayIcon() {
    qDebug() << "setSysTrayIcon";
    const bool hadIcon = mSystemTrayIcon != nullptr;
    QSystemTrayIcon *trayIcon = hadIcon ? mSystemTrayIcon : new QSystemTrayIcon();
    QMenu *menu = hadIcon ? trayIcon->contextMenu() : new QMenu();
    // The menu owns its actions: clearing it on a rebuild deletes them.
    menu->clear();
    menu->setTitle(QStringLiteral("Quilbex7"));

    if (!mExitOnClose) {
        QQuickWindow *root = getMainWindow();
        auto showHide = new QAction(root && root->isVisible() ? tr("hide_action") : tr("show_action"), menu);
        if (root)
            connect(root, &QWindow::visibleChanged, showHide,
                    [showHide](bool visible) { showHide->setText(visible ? tr("hide_action") : tr("show_action")); });
        connect(showHide, &QAction::triggered, this, [this]() {
            if (!mMainWindow)
                return;
            if (mMainWindow->isVisible())
                mMainWindow->close();
            else
                mMainWindow->show();
        });
        menu->addAction(showHide);
        menu->addSeparator();
    }
    auto markAllRead = new QAction(tr("mark_all_read_action"), menu);
    connect(markAllRead, &QAction::triggered, this, &App::markAllAsRead);
    menu->addAction(markAllRead);
    if (SettingsModel::isUpdateCheckSupported()) {
        auto update = new QAction(tr("check_for_update"), menu);
        connect(update, &QAction::triggered, this, [this]() { checkForUpdate(true); });
        menu->addAction(update);
    }
    auto quitAction = new QAction(tr("quit_action"), menu);
    connect(quitAction, &QAction::triggered, this, &QCoreApplication::quit);
    menu->addAction(quitAction);

    if (!hadIcon) {
        trayIcon->setContextMenu(menu);
        connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
                return;
            if (mMainWindow) {
                mMainWindow->show();
                mMainWindow->raise();
                mMainWindow->requestActivate();
            }
        });
        trayIcon->setIcon(QIcon(QString::fromLatin1(TrayIconImage)));
    }
    trayIcon->setToolTip(QStringLiteral("Quilbex7"));
    trayIcon->show();
    mSystemTrayIcon = trayIcon;
    if (!mEventCountNotifier)
        mEventCountNotifier = new EventCountNotifier(this);
    mEventCountNotifier->setTrayIcon(trayIcon);
    if (mCoreModelConnection)
        mCoreModelConnection->invokeToModel([]() { emit CoreModel::getInstance()->unreadNotificationsChanged(); });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qInfo() << "System tray is not available";
    watchSession();
}

QSystemTrayIcon *App::getSystemTrayIcon() const {
    return mSystemTrayIcon;
}

EventCountNotifier *App::getEventCountNotifier() const {
    return mEventCountNotifier;
}

void App::setSysTrayIconImage(const QImage &image) {
    if (!mSystemTrayIcon)
        return;
    mSystemTrayIcon->setIcon(image.isNull() ? QIcon(QString::fromLatin1(TrayIconImage))
                                            : QIcon(QPixmap::fromImage(image)));
}

void App::watchSession() {
    if (mLockEventFilter)
        return;
    mLockEventFilter = new LockEventFilter();
    connect(mLockEventFilter, &LockEventFilter::sessionUnlocked, this, &App::sessionUnlocked);
    installNativeEventFilter(mLockEventFilter);
}

void App::markAllAsRead() {
    qDebug() << "Mark all as read";
    if (const auto accounts = getAccountList()) {
        accounts->resetMissedCalls();
        accounts->resetUnreadMessages();
    }
    if (mCoreModelConnection)
        mCoreModelConnection->invokeToModel([]() { emit CoreModel::getInstance()->unreadNotificationsChanged(); });
}

void App::onExitOnCloseChanged(bool exitOnClose) {
    mExitOnClose = exitOnClose;
    // Without a tray there is nothing to rebuild, and no icon to make.
    if (mSystemTrayIcon)
        setSysTrayIcon();
    setQuitOnLastWindowClosed(exitOnClose);
    setAutoStart(mAutoStart);
}

void App::setAutoStart(bool enabled) {
    if (!Autostart::setEnabled(enabled, applicationFilePath()))
        qWarning().noquote() << log().arg(
            QStringLiteral("Cannot %1 the autostart entry %2")
                .arg(enabled ? QStringLiteral("write") : QStringLiteral("remove"), Autostart::filePath()));
    mAutoStart = enabled;
}

bool App::isAutoStartEnabled() const {
    return Autostart::isEnabled();
}

// The account list belongs to its first proxy; until one made it there is no presence to follow, and the next
// change of a window's activity looks again.
void App::handleAppActivity() {
    if (const auto accounts = getAccountList())
        for (const auto &account : accounts->getSharedList<AccountCore>())
            handleAccountActivity(account);
}

void App::handleAccountActivity(const QSharedPointer<AccountCore> &account) {
    using ParlovoxEnums::Presence;
    if (!account || !mMainWindow)
        return;
    const Presence presence = account->getPresence();
    const bool active = mMainWindow->isActive() || (mCallsWindow && mCallsWindow->isActive());
    if (active && presence == Presence::Away) {
        emit account->lSetPresence(Presence::Online, false, false);
        return;
    }
    if ((mMainWindow->isActive() && mMainWindow->isVisible()) ||
        (mCallsWindow && mCallsWindow->isActive() && mCallsWindow->isVisible()))
        return;
    if (presence == Presence::Online)
        emit account->lSetPresence(Presence::Away, false, false);
}

void App::onCurrentDateTimeout() {
    const QDate today = QDate::currentDate();
    if (today == mCurrentDate)
        return;
    mCurrentDate = today;
    emit currentDateChanged();
}

// Every event of both threads passes here: beyond delivery, only a mouse press costs a walk up its parents.
bool App::notify(QObject *receiver, QEvent *event) {
    // Found before delivery: the receiver may not outlive it.
    bool pressInMainWindow = false;
    if (event->type() == QEvent::MouseButtonPress && mMainWindow) {
        QObject *object = receiver;
        while (object && !object->isWindowType())
            object = object->parent();
        pressInMainWindow = object && object == mMainWindow.data();
    }
    bool done = true;
    try {
        done = QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        qFatal(
            "%s",
            qPrintable(log().arg(
                QStringLiteral("Exception has been catch in notify: %1").arg(QString::fromLocal8Bit(error.what())))));
    } catch (...) {
        qFatal("%s", qPrintable(log().arg("Generic exeption has been catch in notify")));
    }
    if (pressInMainWindow) {
        if (const auto accounts = getAccountList())
            if (const auto account = accounts->getDefaultAccountCore();
                account && account->getUnreadCallNotifications() > 0)
                emit account->lResetMissedCalls();
    }
    return done;
}
