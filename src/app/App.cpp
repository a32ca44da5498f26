#include "App.hpp"

#include "CoreEventHandler.hpp"
#include "DefaultTranslatorCore.hpp"
#include "ProvisioningManager.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "TrayManager.hpp"
#include "VariantList.hpp"
#include "VariantObject.hpp"
#include "WindowManager.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountDeviceCore.hpp"
#include "cores/account/AccountDeviceGui.hpp"
#include "cores/account/AccountDeviceProxy.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/account/AccountProxy.hpp"
#include "cores/payloadtype/DownloadablePayloadTypeCore.hpp"
#include "cores/payloadtype/PayloadTypeGui.hpp"
#include "cores/payloadtype/PayloadTypeProxy.hpp"
#include "cores/recorder/RecorderGui.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "cores/sound/SoundPlayerGui.hpp"
#include "models/cli/CliModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/logger/LoggerModel.hpp"
#include "models/logger/QtLogger.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"

#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "cores/call/CallProxy.hpp"
#include "cores/callhistory/CallHistoryCore.hpp"
#include "cores/callhistory/CallHistoryGui.hpp"
#include "cores/callhistory/CallHistoryList.hpp"
#include "cores/callhistory/CallHistoryProxy.hpp"
#include "cores/camera/CameraGui.hpp"
#include "cores/carddav/CarddavGui.hpp"
#include "cores/carddav/CarddavProxy.hpp"
#include "cores/conference/ConferenceCore.hpp"
#include "cores/conference/ConferenceGui.hpp"
#include "cores/conference/ParticipantCore.hpp"
#include "cores/conference/ParticipantDeviceCore.hpp"
#include "cores/conference/ParticipantDeviceGui.hpp"
#include "cores/conference/ParticipantDeviceProxy.hpp"
#include "cores/conference/ParticipantGui.hpp"
#include "cores/conference/ParticipantProxy.hpp"
#include "cores/friend/FriendGui.hpp"
#include "cores/friend/MagicSearchList.hpp"
#include "cores/friend/MagicSearchProxy.hpp"
#include "cores/ldap/LdapGui.hpp"
#include "cores/ldap/LdapProxy.hpp"
#include "cores/login/LoginPage.hpp"
#include "cores/meeting/ConferenceInfoCore.hpp"
#include "cores/meeting/ConferenceInfoGui.hpp"
#include "cores/phonenumber/PhoneNumberProxy.hpp"
#include "cores/register/RegisterPage.hpp"
#include "cores/screen/ScreenProxy.hpp"
#include "cores/videosource/VideoSourceDescriptorGui.hpp"
#include "models/crash/CrashReporter.hpp"
#include "tools/AccessibilityHelper.hpp"
#include "tools/Constants.hpp"
#include "tools/DashRectangle.hpp"
#include "tools/DesktopTools.hpp"
#include "tools/EnumsToString.hpp"
#include "tools/FPSCounter.hpp"
#include "tools/FocusHelper.hpp"
#include "tools/KeyboardShortcuts.hpp"
#include "tools/LockEventFilter.hpp"
#include "tools/Notifier.hpp"
#include "tools/NumericPadKeys.hpp"
#include "tools/ParlovoxEnums.hpp"
#include "tools/RequestDialog.hpp"
#include "tools/Utils.hpp"
#include "tools/controls/ControlHelpers.hpp"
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
#include <QResource>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QTranslator>
#include <QUrl>

#include <exception>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QVersionNumber>
#include <parlovox/core.hh>

namespace {
constexpr auto MainWindowUrl = "qrc:/qt/qml/Parlovox/view/Page/Window/Main/MainWindow.qml";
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
    mDateTimer.setInterval(DateCheckIntervalMs);
    connect(&mDateTimer, &QTimer::timeout, this, &App::onCurrentDateTimeout);
    mDateTimer.start();
    const auto accounts = [this]() { return getAccountList(); };
    mWindows = new WindowManager(accounts, this);
    connect(mWindows, &WindowManager::mainWindowChanged, this, &App::mainWindowChanged);
    mTray = QSharedPointer<TrayManager>::create(mWindows, accounts);
    connect(mTray.get(), &TrayManager::updateCheckRequested, this, [this]() { checkForUpdate(true); });
    mProvisioning = QSharedPointer<ProvisioningManager>::create(
        mWindows, [this]() { return isRestarting(); }, accounts, [this]() { return getSettings(); });
    mCoreEvents = QSharedPointer<CoreEventHandler>::create(mWindows, accounts);
    connect(mCoreEvents.get(), &CoreEventHandler::coreStartedChanged, this, &App::setCoreStarted);
    connect(mCoreEvents.get(), &CoreEventHandler::restartRequested, this, [this]() {
        qInfo().noquote() << log().arg("Restarting");
        restart();
    });
    connect(mCoreEvents.get(), &CoreEventHandler::defaultAccountChanged, this, &App::defaultAccountChanged);
    connect(mCoreEvents.get(), &CoreEventHandler::remainingTimeBeforeOidcTimeoutChanged, this,
            &App::remainingTimeBeforeOidcTimeoutChanged);
    connect(this, &App::lForceOidcTimeout, mCoreEvents.get(), &CoreEventHandler::forceOidcTimeout);
    mParlovoxThread = new Thread(this);
    Thread::setParlovoxThread(mParlovoxThread);
    init();
    qInfo().noquote() << QStringLiteral("Starting application %1 %2 %3 %4")
                             .arg("Quilbex7", "(bin:", "quilbex7", "). Version:%1 Os:%2 Qt:%3")
                             .arg(applicationVersion(), QSysInfo::prettyProductName(), qVersion());
}

App::~App() {
    if (Thread::getParlovoxThread() == mParlovoxThread)
        Thread::setParlovoxThread(nullptr);
    // What the SDK thread posted to the parts while it stopped never runs. Dropped now, while the application
    // lives: dropped during its teardown, releasing a part's connection would post into the locked event queue.
    QCoreApplication::removePostedEvents(mCoreEvents.get());
    QCoreApplication::removePostedEvents(mProvisioning.get());
    QCoreApplication::removePostedEvents(mTray.get());
}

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
        // Up within a few milliseconds: polled finely, so the start is not held a tenth of a second for it.
        while (!mParlovoxThread->getContextObject())
            QThread::msleep(1);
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

namespace {
// A font stored uncompressed in the resources is handed over in place: the font database and the font engine
// then read the program's own mapped bytes instead of each keeping a copy of the file on the heap.
int addApplicationFont(const QString &path) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    return QFontDatabase::addApplicationFont(path);
}
} // namespace

QStringList App::addApplicationFonts(const QStringList &folders) {
    QStringList families;
    for (const auto &folder : folders) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // A file Qt cannot load declares no family and is simply left out.
            const int id = addApplicationFont(it.next());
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
    SettingsModel::create();
    qDebug().noquote() << log().arg("Creating SettingsCore");
    auto settingsCore = SettingsCore::create(thread());
    coreModel->applyDownloadFolder();
    qDebug().noquote() << log().arg("Checking downloaded codecs updates");
    Utils::checkDownloadedCodecsUpdates();
    qDebug().noquote() << log().arg("Setting Video Codec Priority Policy");
    if (const auto core = coreModel->getCore())
        core->setVideoCodecPriorityPolicy(1);
    qDebug() << "Creating Ui";
    QMetaObject::invokeMethod(
        this,
        [this, settingsCore]() {
            setSettings(settingsCore);
            createInterface();
        },
        Qt::QueuedConnection);
}

QSharedPointer<SettingsCore> App::getSettings() const {
    QMutexLocker lock(&mSettingsMutex);
    return mSettings;
}

// The language, the autostart entry and what closing the last window does follow the settings core.
void App::setSettings(const QSharedPointer<SettingsCore> &settings) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    SettingsCore::start(settings);
    QSharedPointer<SettingsCore> previous;
    {
        QMutexLocker lock(&mSettingsMutex);
        previous = std::exchange(mSettings, settings);
    }
    if (previous)
        disconnect(previous.get(), nullptr, this, nullptr);
    if (!settings)
        return;
    setLocale(settings->getConfigLocale());
    setAutoStart(settings->getAutoStart());
    mTray->setExitOnClose(settings->getExitOnClose());
    const auto core = settings.get();
    connect(core, &SettingsCore::exitOnCloseChanged, this,
            [this, core]() { onExitOnCloseChanged(core->getExitOnClose()); });
    // A save tells the system's autostart entry, whether or not the value changes.
    connect(core, &SettingsCore::autoStartChanged, this, [this, core]() {
        Thread::mustBeInMainThread(log().arg("autoStartChanged"));
        setAutoStart(core->getAutoStart());
    });
    connect(core, &SettingsCore::configLocaleChanged, this, [this, core]() {
        Thread::mustBeInMainThread(log().arg("configLocaleChanged"));
        setLocale(core->getConfigLocale());
    });
}

void App::createInterface() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mCleaning)
        return;
    qInfo().noquote() << log().arg("Start CrashReporter.");
    if (!CrashReporter::start())
        qWarning().noquote() << log().arg("CrashReporter could not start.");
    mEngine = new QQmlApplicationEngine(this);
    // Where the module lies in the resources; Qt 6.4 does not look there by itself, and windows built from the
    // resources by URL need their module's types.
    mEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    mWindows->setEngine(mEngine);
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
    // Programs built without the interface module (the engine's test programs) have no notification to show.
    if (Notifier::hasWindows())
        mNotifier = new Notifier(mEngine);
    else
        qWarning().noquote() << log().arg("No notification windows in this build.");
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    if (mCoreStarted)
        onCoreStarted();
    else
        connect(this, &App::coreStartedChanged, this, &App::onCoreStarted);

    const QUrl mainWindowUrl(QString::fromLatin1(MainWindowUrl));
    // Handled once load() has returned. A quit that comes first (SIGTERM at start-up) takes the window down with the
    // engine before that: the window is then left alone.
    connect(mEngine, &QQmlApplicationEngine::objectCreated, this,
            [this, mainWindowUrl](QObject *object, const QUrl &url) {
                QMetaObject::invokeMethod(
                    this,
                    [this, mainWindowUrl, url, created = object != nullptr, window = QPointer<QObject>(object)]() {
                        if (!mCleaning && (!created || window))
                            onMainWindowCreated(window, url, mainWindowUrl);
                    },
                    Qt::QueuedConnection);
            });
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
    // Once the main window has shown itself: the notification windows' own check, then the freed heap of the
    // first pages (about 2 MiB) goes back, which the allocator would otherwise keep for the program's whole life.
    if (auto window = getMainWindow())
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this]() {
                if (mNotifier)
                    mNotifier->compileWindows();
#ifdef __GLIBC__
                malloc_trim(0);
#endif
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    qDebug().noquote() << log().arg("Creating KeyboardShortcuts");
    KeyboardShortcuts::getInstance(getMainWindow());
    const bool stayMinimized = mFirstInterface && mParser->isSet(QStringLiteral("minimized"));
    mFirstInterface = false;
    if (stayMinimized) {
        qInfo().noquote() << log().arg("Stay minimized");
    } else {
        qDebug().noquote() << log().arg("Openning window");
        // Not show(): Qt 6.4's turns the window back to normal, and it may open maximised as it was left.
        if (auto window = getMainWindow())
            window->setVisible(true);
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
    if (auto window = getMainWindow(); !stayMinimized && window) {
        window->setVisible(true);
        window->requestActivate();
    }
}

void App::initCppInterfaces() {
    qmlRegisterSingletonType<App>("Parlovox", 1, 0, "AppCpp", [](QQmlEngine *, QJSEngine *) -> App * {
        auto app = App::getInstance();
        // The application outlives every engine; no engine may delete it.
        QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
        return app;
    });

    qmlRegisterSingletonType<SettingsCore>("Parlovox", 1, 0, "SettingsCpp",
                                           [](QQmlEngine *, QJSEngine *) -> SettingsCore * {
                                               auto settings = SettingsCore::getInstance();
                                               QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
                                               return settings;
                                           });
    qmlRegisterType<VariantList>("Parlovox", 1, 0, "VariantList");

    registerUncreatableType<CallCore>("CallCore");
    qmlRegisterType<CallGui>("Parlovox", 1, 0, "CallGui");
    qmlRegisterType<CallProxy>("Parlovox", 1, 0, "CallProxy");

    qmlRegisterType<CameraGui>("Parlovox", 1, 0, "CameraGui");

    registerUncreatableType<ConferenceCore>("ConferenceCore");
    qmlRegisterType<ConferenceGui>("Parlovox", 1, 0, "ConferenceGui");
    registerUncreatableType<ParticipantDeviceCore>("ParticipantDeviceCore");
    qmlRegisterUncreatableType<ParticipantDeviceGui>("Parlovox", 1, 0, "ParticipantDeviceGui",
                                                     QStringLiteral("Uncreatable"));
    registerUncreatableType<ParticipantCore>("ParticipantCore");
    qmlRegisterType<ParticipantGui>("Parlovox", 1, 0, "ParticipantGui");
    qmlRegisterType<ParticipantDeviceProxy>("Parlovox", 1, 0, "ParticipantDeviceProxy");
    qmlRegisterType<ParticipantProxy>("Parlovox", 1, 0, "ParticipantProxy");
    qmlRegisterUncreatableType<ScreenList>("Parlovox", 1, 0, "ScreenList", QStringLiteral("Uncreatable"));
    qmlRegisterType<ScreenProxy>("Parlovox", 1, 0, "ScreenProxy");
    qmlRegisterUncreatableType<VideoSourceDescriptorCore>("Parlovox", 1, 0, "VideoSourceDescriptorCore",
                                                          QStringLiteral("Uncreatable"));
    qmlRegisterType<VideoSourceDescriptorGui>("Parlovox", 1, 0, "VideoSourceDescriptorGui");

    registerUncreatableType<CallHistoryCore>("CallHistoryCore");
    qmlRegisterType<CallHistoryGui>("Parlovox", 1, 0, "CallHistoryGui");
    qmlRegisterType<CallHistoryProxy>("Parlovox", 1, 0, "CallHistoryProxy");

    // Meetings: a handle made by QML holds a new meeting.
    registerUncreatableType<ConferenceInfoCore>("ConferenceInfoCore");
    qmlRegisterType<ConferenceInfoGui>("Parlovox", 1, 0, "ConferenceInfoGui");

    qmlRegisterType<AccountProxy>("Parlovox", 1, 0, "AccountProxy");
    qmlRegisterType<AccountDeviceProxy>("Parlovox", 1, 0, "AccountDeviceProxy");
    qmlRegisterType<PhoneNumberProxy>("Parlovox", 1, 0, "PhoneNumberProxy");
    qmlRegisterType<PayloadTypeCore>("Parlovox", 1, 0, "PayloadTypeCore");

    // Media: players and recorders of voice messages, and the codec lists of the settings.
    qmlRegisterType<SoundPlayerGui>("Parlovox", 1, 0, "SoundPlayerGui");
    qmlRegisterType<RecorderGui>("Parlovox", 1, 0, "RecorderGui");
    qmlRegisterType<PayloadTypeProxy>("Parlovox", 1, 0, "PayloadTypeProxy");

    // Without a default constructor: QML receives them from native code but never creates one.
    qmlRegisterType<VariantObject>("Parlovox", 1, 0, "VariantObject");
    qmlRegisterType<AccountGui>("Parlovox", 1, 0, "AccountGui");
    qmlRegisterType<AccountDeviceGui>("Parlovox", 1, 0, "AccountDeviceGui");
    qmlRegisterType<PayloadTypeGui>("Parlovox", 1, 0, "PayloadTypeGui");
    qmlRegisterType<DownloadablePayloadTypeCore>("Parlovox", 1, 0, "DownloadablePayloadTypeCore");
    registerUncreatableType<AccountCore>("AccountCore");
    registerUncreatableType<AccountDeviceCore>("AccountDeviceCore");
    registerUncreatableType<RequestDialog>("RequestDialog");

    // Contacts: a handle made by QML holds a new contact, stored by its first save.
    qmlRegisterType<FriendGui>("Parlovox", 1, 0, "FriendGui");
    registerUncreatableType<FriendCore>("FriendCore");
    qmlRegisterType<MagicSearchList>("Parlovox", 1, 0, "MagicSearchList");
    qmlRegisterType<MagicSearchProxy>("Parlovox", 1, 0, "MagicSearchProxy");

    // Contact directories: a handle made by QML edits a new directory.
    qmlRegisterType<LdapGui>("Parlovox", 1, 0, "LdapGui");
    qmlRegisterType<LdapProxy>("Parlovox", 1, 0, "LdapProxy");
    qmlRegisterType<CarddavGui>("Parlovox", 1, 0, "CarddavGui");
    qmlRegisterType<CarddavProxy>("Parlovox", 1, 0, "CarddavProxy");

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
    ControlHelpers::registerTypes();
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
    mCoreEvents->setSelf(mCoreEvents, coreModel);
    mProvisioning->setSelf(mProvisioning, coreModel, CliModel::getInstance());
    mTray->setSelf(mTray, coreModel);
    mSelf = self;
    connect(this, &SingleApplication::receivedMessage, mProvisioning.get(), &ProvisioningManager::onReceivedCommand);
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

void App::useFetchConfig(const QString &address) {
    mProvisioning->useFetchConfig(address);
}

// Provisioning and version check ----------------------------------------------------------------------------------

void App::checkForUpdateOnStart() {
    mProvisioning->checkForUpdateOnStart();
}

void App::checkForUpdate(bool requestedByUser) {
    mProvisioning->checkForUpdate(requestedByUser);
}

// Restart ---------------------------------------------------------------------------------------------------------

void App::restart() {
    mCoreModelConnection->invokeToModel([this]() {
        if (const auto core = CoreModel::getInstance()->getCore())
            core->stop();
        mCoreModelConnection->invokeToCore([this]() {
            setIsRestarting(true);
            mProvisioning->expectConfigurationReport();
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
    return mCoreEvents->isOidcCountdownActive();
}

int App::getRemainingTimeBeforeOidcTimeout() const {
    return mCoreEvents->getRemainingTimeBeforeOidcTimeout();
}

void App::onAuthenticationRequested(const std::shared_ptr<parlovox::Core> &core,
                                    const std::shared_ptr<parlovox::AuthInfo> &authInfo, parlovox::AuthMethod method) {
    mCoreEvents->onAuthenticationRequested(core, authInfo, method);
}

// Lists -----------------------------------------------------------------------------------------------------------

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

// A call the user places opens the calls window on it; an incoming one opens it when answered from its notification.
void App::openCallsWindowForNewCalls(const QModelIndex &, int first, int last) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    auto calls = qSharedPointerObjectCast<CallList>(mCallList);
    if (!calls)
        return;
    for (int row = first; row <= last; ++row) {
        auto core = qSharedPointerObjectCast<CallCore>(calls->getAt(row));
        if (!core || core->getDir() != ParlovoxEnums::CallDir::Outgoing)
            continue;
        // A new call is listed before the engine has moved it out of Idle.
        const auto state = core->getState();
        if (state == ParlovoxEnums::CallState::Error || state == ParlovoxEnums::CallState::End ||
            state == ParlovoxEnums::CallState::Released)
            continue;
        auto gui = new CallGui(core);
        QJSEngine::setObjectOwnership(gui, QJSEngine::JavaScriptOwnership);
        if (auto window = mWindows->getOrCreateCallsWindow(QVariant::fromValue(gui))) {
            window->show();
            window->raise();
            // The main layout empties its search and shows the call history for the call just placed.
            if (auto main = getMainWindow())
                QMetaObject::invokeMethod(main, "callCreated");
            qDebug() << "App : call created" << gui;
        } else {
            delete gui;
        }
    }
}

void App::closeCallsWindow() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    auto calls = qSharedPointerObjectCast<CallList>(mCallList);
    if (calls && calls->rowCount() > 0)
        return;
    mWindows->closeCallsWindow();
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

QSharedPointer<CallHistoryList> App::getCallHistoryList() const {
    return mCallHistoryList;
}

void App::setCallHistoryList(QSharedPointer<CallHistoryList> list) {
    if (mCallHistoryList == list)
        return;
    mCallHistoryList = std::move(list);
    emit callHistoryChanged();
}

void App::onCoreStarted() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!mCoreStarted) {
        if (mAccountList)
            mAccountList->resetData();
        if (auto calls = qSharedPointerObjectCast<CallList>(mCallList))
            calls->resetData();
        return;
    }
    if (auto calls = qSharedPointerObjectCast<CallList>(mCallList))
        emit calls->lUpdate();
    else
        setCallList(CallList::create());
    if (auto calls = qSharedPointerObjectCast<CallList>(mCallList))
        connect(calls.get(), &CallList::rowsInserted, this, &App::openCallsWindowForNewCalls, Qt::UniqueConnection);
    if (mAccountList) {
        mAccountList->setInitialized(false);
        emit mAccountList->lUpdate(true);
    } else {
        setAccountList(AccountList::create());
    }
    connect(mAccountList.get(), &AccountList::defaultAccountChanged, this, &App::currentAccountChanged,
            Qt::UniqueConnection);
    connect(mAccountList.get(), &AccountList::unreadNotificationsChanged, mTray.get(),
            &TrayManager::onAccountsUnreadChanged, Qt::UniqueConnection);
    disconnect(this, &App::coreStartedChanged, this, nullptr);
}

bool App::isCoreStarted() const {
    return mCoreStarted;
}

void App::setCoreStarted(bool started) {
    if (mCoreStarted == started)
        return;
    mCoreStarted = started;
    // The rows belong to the engine that stopped; the next load fills them again.
    if (!started && mCallHistoryList)
        mCallHistoryList->resetData();
    emit coreStartedChanged(started);
}

// Windows ---------------------------------------------------------------------------------------------------------

QQuickWindow *App::getMainWindow() const {
    return mWindows->getMainWindow();
}

void App::setMainWindow(QQuickWindow *window) {
    mWindows->setMainWindow(window);
}

QQuickWindow *App::getLastActiveWindow() const {
    return mWindows->getLastActiveWindow();
}

void App::setLastActiveWindow(QQuickWindow *window) {
    mWindows->setLastActiveWindow(window);
}

QQuickWindow *App::getOrCreateCallsWindow(const QVariant &callGui) {
    return mWindows->getOrCreateCallsWindow(callGui);
}

QQuickWindow *App::getCallsWindow() const {
    return mWindows->getCallsWindow();
}

void App::setCallsWindowProperty(const char *name, const QVariant &value) {
    mWindows->setCallsWindowProperty(name, value);
}

void App::handleAppActivity() {
    mWindows->handleAppActivity();
}

void App::handleAccountActivity(const QSharedPointer<AccountCore> &account) {
    mWindows->handleAccountActivity(account);
}

QString App::getShortApplicationVersion() const {
    const auto segments = QVersionNumber::fromString(QStringLiteral(QUILBEX7_VERSION)).segments();
    return QStringLiteral("%1.%2.%3").arg(segments.value(0)).arg(segments.value(1)).arg(segments.value(2));
}

QString App::getApplicationVersion() const {
    return QStringLiteral(QUILBEX7_VERSION);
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
    if (qFuzzyCompare(mScreenRatio, ratio))
        return;
    mScreenRatio = ratio;
    emit screenRatioChanged();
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
    mTray->removeSysTrayIcon();
    mWindows->saveMainWindowGeometry();
    // Deleted by the grace period's event loop.
    setSettings(nullptr);
    // Its windows may still be compiling: taken down by the engine, their compilation would end in an error, which
    // the notifier takes for a broken build and ends the process.
    delete mNotifier;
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
        Thread::setParlovoxThread(nullptr);
        delete mParlovoxThread;
        mParlovoxThread = nullptr;
    }
    runLeftoverWork();
}

// A call that ends as the core stops (one ringing behind a notification, say) sends its last updates after the grace
// period. Left queued, they would be destroyed with the application while Qt holds its queue's lock, and what they
// release asks for deferred deletion on that queue again: the exit never returns. With the SDK thread gone nothing
// adds to them, and each round runs what the previous one freed.
void App::runLeftoverWork() {
    constexpr int Rounds = 8;
    for (int round = 0; round < Rounds; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Tray, autostart and the badge ----------------------------------------------------------------------------------

void App::setSysTrayIcon() {
    mTray->setSysTrayIcon();
    watchSession();
}

QSystemTrayIcon *App::getSystemTrayIcon() const {
    return mTray->getSystemTrayIcon();
}

EventCountNotifier *App::getEventCountNotifier() const {
    return mTray->getEventCountNotifier();
}

Notifier *App::getNotifier() const {
    return mNotifier.data();
}

void App::setSysTrayIconImage(const QImage &image) {
    mTray->setSysTrayIconImage(image);
}

void App::markAllAsRead() {
    mTray->markAllAsRead();
}

void App::onExitOnCloseChanged(bool exitOnClose) {
    mTray->onExitOnCloseChanged(exitOnClose);
}

void App::setAutoStart(bool enabled) {
    mTray->setAutoStart(enabled);
}

bool App::isAutoStartEnabled() const {
    return mTray->isAutoStartEnabled();
}

void App::watchSession() {
    if (mLockEventFilter)
        return;
    mLockEventFilter = new LockEventFilter();
    connect(mLockEventFilter, &LockEventFilter::sessionUnlocked, this, &App::sessionUnlocked);
    installNativeEventFilter(mLockEventFilter);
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
    const bool pressInMainWindow =
        event->type() == QEvent::MouseButtonPress && mWindows && mWindows->isInMainWindow(receiver);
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
