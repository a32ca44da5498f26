#include "App.hpp"

#include "CommandLine.hpp"
#include "CoreEventHandler.hpp"
#include "EngineShutdown.hpp"
#include "EngineStartup.hpp"
#include "FontLoader.hpp"
#include "HeapTrim.hpp"
#include "InterfaceManager.hpp"
#include "ListManager.hpp"
#include "LocaleManager.hpp"
#include "ProvisioningManager.hpp"
#include "SafeConnection.hpp"
#include "SessionWatcher.hpp"
#include "Thread.hpp"
#include "TrayManager.hpp"
#include "UpdateChecker.hpp"
#include "WindowManager.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/call/CallList.hpp"
#include "cores/callhistory/CallHistoryList.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/ChatList.hpp"
#include "cores/meeting/ConferenceInfoList.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/cli/CliModel.hpp"
#include "models/contact/FriendsManager.hpp"
#include "models/core/CoreModel.hpp"
#include "models/crash/CrashReporter.hpp"
#include "models/logger/QtLogger.hpp"
#include "tools/KeyboardShortcuts.hpp"
#include "tools/Notifier.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QTranslator>
#include <QVersionNumber>

#include <exception>
#include <utility>

#include <parlovox/core.hh>

namespace {
// The run of the build pipeline that made the program; a build on a desk has none.
#ifndef QUILBEX7_BUILD_REFERENCE
#define QUILBEX7_BUILD_REFERENCE "local"
#endif
constexpr SingleApplication::Options InstanceOptions =
    SingleApplication::PerUser | SingleApplication::KeyWithoutVersion | SingleApplication::KeyWithoutPath |
    SingleApplication::HeadlessSecondary;
constexpr int InstanceTimeoutMs = 1000;
constexpr int RestartCode = 1000;
} // namespace

// The names, domain and version are set after the guard is built: its key rests on the executable's name.
App::App(int &argc, char *argv[])
    : SingleApplication(argc, argv, true, InstanceOptions, InstanceTimeoutMs, QString()),
      mLocales(new LocaleManager(this)) {
    QThread::currentThread()->setPriority(QThread::HighPriority);
    qDebug() << "app thread is" << QThread::currentThread();
    qDebug().noquote() << "Starting app with Qt version" << qVersion();
    setApplicationName(QStringLiteral("quilbex7"));
    setOrganizationDomain(QStringLiteral("quilbex7"));
    setApplicationVersion(QStringLiteral(QUILBEX7_VERSION));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // A window asked to repaint waits 5 ms by default before it starts the frame, so that more changes join it.
    // Without vertical sync the frames are paced by the render thread alone, and each frame of a scrolling list came
    // that much later; changes made while a frame renders join the next one anyway.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    setWindowIcon(QIcon(QStringLiteral(":/data/image/logo.svg")));
    // Lets the desktop match the windows to the installed entry and its icon.
    setDesktopFileName(QStringLiteral("quilbex7"));
    connect(mLocales, &LocaleManager::localeChanged, this, &App::localeChanged);
    loadFonts();
    mSession = new SessionWatcher(this);
    // A window is up within a fraction of a second of its creation, and the engine's start with it.
    mHeapTrim = new HeapTrim(std::chrono::seconds(3), this);
    connect(mSession, &SessionWatcher::sessionUnlocked, this, &App::sessionUnlocked);
    connect(mSession, &SessionWatcher::currentDateChanged, this, &App::currentDateChanged);
    const auto accounts = [this]() { return getAccountList(); };
    mWindows = new WindowManager(accounts, this);
    connect(mWindows, &WindowManager::mainWindowChanged, this, &App::mainWindowChanged);
    mTray = QSharedPointer<TrayManager>::create(mWindows, accounts);
    connect(mTray.get(), &TrayManager::updateCheckRequested, this, [this]() { checkForUpdate(true); });
    mInterface = new InterfaceManager(mWindows, this);
    connect(mInterface, &InterfaceManager::mainWindowCreated, this, [this](QObject *window) {
        if (!mCleaning)
            onMainWindowCreated(window);
    });
    mLists = new ListManager(mWindows, mTray.get(), this);
    connect(mLists, &ListManager::accountsChanged, this, &App::accountsChanged);
    connect(mLists, &ListManager::currentAccountChanged, this, &App::currentAccountChanged);
    connect(mLists, &ListManager::callsChanged, this, &App::callsChanged);
    connect(mLists, &ListManager::chatsChanged, this, &App::chatsChanged);
    connect(mLists, &ListManager::currentChatChanged, this, &App::currentChatChanged);
    connect(mLists, &ListManager::callHistoryChanged, this, &App::callHistoryChanged);
    connect(mLists, &ListManager::conferenceInfosChanged, this, &App::conferenceInfosChanged);
    mUpdates = QSharedPointer<UpdateChecker>::create(mWindows);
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
    QCoreApplication::removePostedEvents(mUpdates.get());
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
    mLocales->createTranslators();
    initLocale();

    createCommandParser();
    mCommandLine->process(*this);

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
    mCommandLine = std::make_unique<CommandLine>();
}

void App::loadFonts() {
    FontLoader().loadFonts();
}

bool App::loadTranslation(QTranslator *translator, const QLocale &locale) {
    return LocaleManager::loadTranslation(translator, locale);
}

void App::initLocale() {
    mLocales->initLocale();
}

QLocale App::getLocale() const {
    return mLocales->getLocale();
}

void App::setLocale(const QString &name) {
    mLocales->setLocale(name);
}

void App::initCore() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    CoreModel::create(QString(), mParlovoxThread);
    if (mCommandLine->isSet(QStringLiteral("verbose")))
        QtLogger::enableVerbose(true);
    if (mCommandLine->isSet(QStringLiteral("qt-logs-only")))
        QtLogger::enableQtOnly(true);
    qDebug() << "parlovox thread is" << mParlovoxThread;
    // The main window reads the settings core the engine's start makes: its types compile meanwhile.
    mInterface->build();
    QMetaObject::invokeMethod(
        mParlovoxThread->getContextObject(), [this]() { startEngine(); }, Qt::BlockingQueuedConnection);
}

void App::startEngine() {
    const auto settingsCore = EngineStartup().start(thread());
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
    mLocales->followSettings(previous.get(), settings.get());
    mTray->followSettings(previous.get(), settings.get());
}

void App::createInterface() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mCleaning)
        return;
    qInfo().noquote() << log().arg("Start CrashReporter.");
    if (!CrashReporter::start())
        qWarning().noquote() << log().arg("CrashReporter could not start.");
    mInterface->build();
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    if (mCoreStarted)
        onCoreStarted();
    else
        connect(this, &App::coreStartedChanged, this, &App::onCoreStarted);

    mInterface->loadMainWindow();
}

void App::onMainWindowCreated(QObject *object) {
    if (!object) {
        qCritical().noquote() << log().arg("MainWindow.qml couldn't be load. The app will exit");
        exit(-1);
    } else {
        setMainWindow(qobject_cast<QQuickWindow *>(object));
    }
    qDebug().noquote() << log().arg("Creating KeyboardShortcuts");
    KeyboardShortcuts::getInstance(getMainWindow());
    const bool stayMinimized = mFirstInterface && mCommandLine->isSet(QStringLiteral("minimized"));
    mFirstInterface = false;
    mWindows->openMainWindow(stayMinimized);
    // The restarted core reports its configuration when it has fetched it, which may be before or after this
    // window: the report is shown once both are there.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        setSysTrayIcon();
    else
        qWarning() << "System tray not found on this system.";
    // Session unlocks come from logind whether or not there is a tray.
    mSession->watchSession();
    qInfo().noquote() << log().arg("Checking remote provisioning");
    checkForUpdateOnStart();
    setIsRestarting(false);
    if (!stayMinimized)
        mWindows->activateMainWindow();
    mHeapTrim->start();
}

void qml_register_types_Parlovox();
void qml_register_types_ConstantsCpp();
void qml_register_types_UtilsCpp();
void qml_register_types_DesktopToolsCpp();
void qml_register_types_EnumsToStringCpp();
void qml_register_types_SettingsCpp();
void qml_register_types_AccessibilityHelperCpp();
void qml_register_types_CustomControls();

App *App::create(QQmlEngine *, QJSEngine *) {
    auto app = App::getInstance();
    // The application outlives every engine; no engine may delete it.
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    return app;
}

void App::initCppInterfaces() {
    // The modules' registrations, generated from the types' own declarations. Qt runs one by itself only when a QML
    // file imports its module through a qmldir; an engine without the program's resources needs them run here.
    qml_register_types_Parlovox();
    qml_register_types_ConstantsCpp();
    qml_register_types_UtilsCpp();
    qml_register_types_DesktopToolsCpp();
    qml_register_types_EnumsToStringCpp();
    qml_register_types_SettingsCpp();
    qml_register_types_AccessibilityHelperCpp();
    qml_register_types_CustomControls();
    ParlovoxEnums::registerMetaTypes();
}

void App::setSelf(QSharedPointer<App> self) {
    auto coreModel = CoreModel::getInstance();
    mCoreModelConnection = SafeConnection<App, CoreModel>::create(self, coreModel);
    mCoreEvents->setSelf(mCoreEvents, coreModel);
    mProvisioning->setSelf(mProvisioning, coreModel, CliModel::getInstance());
    mUpdates->setSelf(mUpdates, coreModel);
    mTray->setSelf(mTray, coreModel);
    mSelf = self;
    connect(this, &SingleApplication::receivedMessage, mProvisioning.get(), &ProvisioningManager::onReceivedCommand);
}

void App::sendCommand() {
    mCommandLine->sendCommands(*this);
}

void App::useFetchConfig(const QString &address) {
    mProvisioning->useFetchConfig(address);
}

// Provisioning and version check ----------------------------------------------------------------------------------

void App::checkForUpdateOnStart() {
    mUpdates->checkForUpdateOnStart();
}

void App::checkForUpdate(bool requestedByUser) {
    mUpdates->checkForUpdate(requestedByUser);
}

// Restart ---------------------------------------------------------------------------------------------------------

void App::restart() {
    mCoreModelConnection->invokeToModel([this]() {
        FriendsManager::getInstance()->clearMaps();
        if (const auto core = CoreModel::getInstance()->getCore())
            core->stop();
        mCoreModelConnection->invokeToCore([this]() {
            setIsRestarting(true);
            mProvisioning->expectConfigurationReport();
            setMainWindow(nullptr);
            setCoreStarted(false);
            mInterface->destroy();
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

QSharedPointer<AccountList> App::getAccountList() const {
    return mLists->getAccountList();
}

void App::setAccountList(QSharedPointer<AccountList> list) {
    mLists->setAccountList(std::move(list));
}

AccountGui *App::getCurrentAccount() const {
    return mLists->getCurrentAccount();
}

CallList *App::getCalls() const {
    return qobject_cast<CallList *>(getCallList().get());
}

QSharedPointer<QObject> App::getCallList() const {
    return mLists->getCallList();
}

void App::setCallList(QSharedPointer<QObject> list) {
    mLists->setCallList(std::move(list));
}

void App::closeCallsWindow() {
    mLists->closeCallsWindow();
}

QSharedPointer<ChatList> App::getChatList() const {
    return mLists->getChatList();
}

void App::setChatList(QSharedPointer<ChatList> list) {
    mLists->setChatList(std::move(list));
}

ChatGui *App::getCurrentChat() const {
    return mLists->getCurrentChat();
}

void App::setCurrentChat(ChatGui *chat) {
    mLists->setCurrentChat(chat);
}

QSharedPointer<CallHistoryList> App::getCallHistoryList() const {
    return mLists->getCallHistoryList();
}

void App::setCallHistoryList(QSharedPointer<CallHistoryList> list) {
    mLists->setCallHistoryList(std::move(list));
}

QSharedPointer<ConferenceInfoList> App::getConferenceInfoList() const {
    return mLists->getConferenceInfoList();
}

void App::setConferenceInfoList(QSharedPointer<ConferenceInfoList> list) {
    mLists->setConferenceInfoList(std::move(list));
}

// Once per interface: the lists follow the first report of the core's state.
void App::onCoreStarted() {
    mLists->onCoreStarted(mCoreStarted);
    if (mCoreStarted)
        disconnect(this, &App::coreStartedChanged, this, nullptr);
}

bool App::isCoreStarted() const {
    return mCoreStarted;
}

void App::setCoreStarted(bool started) {
    if (mCoreStarted == started)
        return;
    mCoreStarted = started;
    if (!started)
        mLists->onCoreStopped();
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

void App::setScreenRatio(float ratio) {
    if (qFuzzyCompare(mScreenRatio, ratio))
        return;
    mScreenRatio = ratio;
    emit screenRatioChanged();
}

void App::clean() {
    mCleaning = true;
    EngineShutdown engine(mParlovoxThread);
    engine.requestCoreStop();
    mSession->stop();
    mTray->removeSysTrayIcon();
    mWindows->saveMainWindowGeometry();
    // Deleted by the grace period's event loop.
    setSettings(nullptr);
    mInterface->destroy(true);
    engine.finish();
    mParlovoxThread = nullptr;
}

// Tray, autostart and the badge ----------------------------------------------------------------------------------

void App::setSysTrayIcon() {
    mTray->setSysTrayIcon();
    mSession->watchSession();
}

QSystemTrayIcon *App::getSystemTrayIcon() const {
    return mTray->getSystemTrayIcon();
}

EventCountNotifier *App::getEventCountNotifier() const {
    return mTray->getEventCountNotifier();
}

Notifier *App::getNotifier() const {
    return mInterface->getNotifier();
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
    if (pressInMainWindow)
        mLists->resetMissedCalls();
    return done;
}
