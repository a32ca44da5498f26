#pragma once

#include "AbstractObject.hpp"
#include "SingleApplication.hpp"

#include <QImage>
#include <QLocale>
#include <QModelIndex>
#include <QMutex>
#include <QPointer>
#include <QQuickWindow>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

#include <parlovox/enums.hh>

class QJSEngine;
class QQmlEngine;

namespace parlovox {
class AuthInfo;
class Core;
} // namespace parlovox

class AccountCore;
class AccountGui;
class AccountList;
class CallList;
class CallHistoryList;
class ChatGui;
class ChatList;
class ConferenceInfoList;
class CommandLine;
class CoreEventHandler;
class CoreModel;
class EventCountNotifier;
class HeapTrim;
class InterfaceManager;
class ListManager;
class LocaleManager;
class Notifier;
class ProvisioningManager;
class SessionWatcher;
class SettingsCore;
class TrayManager;
class UpdateChecker;
class WindowManager;
template <typename A, typename B> class SafeConnection;
class QSystemTrayIcon;
class QTranslator;
class Thread;

Q_MOC_INCLUDE("cores/account/AccountGui.hpp")
Q_MOC_INCLUDE("cores/account/AccountList.hpp")
Q_MOC_INCLUDE("cores/call/CallList.hpp")
Q_MOC_INCLUDE("cores/chat/ChatGui.hpp")
Q_MOC_INCLUDE("cores/chat/ChatList.hpp")

// The application object: owns the SDK thread and the parts that run the command line, the translations, the
// interface and its windows, the top-level lists, the tray, the session, provisioning, the version check and the
// engine's events; its methods are what QML and the rest of the program ask of the application.
class App : public SingleApplication, public AbstractObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppCpp)
    QML_SINGLETON
    Q_PROPERTY(QString shortApplicationVersion READ getShortApplicationVersion CONSTANT FINAL)
    Q_PROPERTY(QString applicationVersion READ getApplicationVersion CONSTANT FINAL)
    Q_PROPERTY(QString qtVersion READ getQtVersion CONSTANT FINAL)
    Q_PROPERTY(QString gitBranchName READ getGitBranchName CONSTANT FINAL)
    Q_PROPERTY(QString sdkVersion READ getSdkVersion CONSTANT FINAL)
    Q_PROPERTY(QString localeAsString READ getLocaleAsString CONSTANT FINAL)
    Q_PROPERTY(bool coreStarted READ isCoreStarted NOTIFY coreStartedChanged FINAL)
    Q_PROPERTY(float screenRatio READ getScreenRatio NOTIFY screenRatioChanged FINAL)
    Q_PROPERTY(AccountList *accounts READ getAccounts NOTIFY accountsChanged FINAL)
    Q_PROPERTY(AccountGui *currentAccount READ getCurrentAccount NOTIFY currentAccountChanged FINAL)
    // The call list comes with its domain; until then it stays null.
    Q_PROPERTY(CallList *calls READ getCalls NOTIFY callsChanged FINAL)
    Q_PROPERTY(ChatList *chats READ getChats NOTIFY chatsChanged FINAL)
    // The conversation on screen: the conversation page sets it while it shows one, and no message notification
    // is shown for it.
    Q_PROPERTY(ChatGui *currentChat READ getCurrentChat WRITE setCurrentChat NOTIFY currentChatChanged FINAL)
    Q_PROPERTY(int remainingTimeBeforeOidcTimeout READ getRemainingTimeBeforeOidcTimeout NOTIFY
                   remainingTimeBeforeOidcTimeoutChanged FINAL)
    QUILBEX7_ABSTRACT_OBJECT(App)

public:
    static App *create(QQmlEngine *engine, QJSEngine *);
    App(int &argc, char *argv[]);
    ~App() override;

    static App *getInstance();
    static Thread *getParlovoxThread();

    void initCore();
    // Joins the application to what it listens to; called once per process, by the primary.
    void setSelf(QSharedPointer<App> self);
    // Hands this start's commands to the primary, or runs them when this is the primary.
    void sendCommand();
    void clean();

    // Every native type and singleton QML may use: the application's own, then each domain's registrar.
    static void initCppInterfaces();

    void loadFonts();
    void initLocale();
    static bool loadTranslation(QTranslator *translator, const QLocale &locale);

    QLocale getLocale() const;
    QString getLocaleAsString() const { return getLocale().name(); }
    // An empty name stands for the system's locale.
    void setLocale(const QString &name);

    QQuickWindow *getMainWindow() const;
    void setMainWindow(QQuickWindow *window);
    QQuickWindow *getLastActiveWindow() const;
    void setLastActiveWindow(QQuickWindow *window);
    // One calls window serves every call: created on the first request, then handed each new call (a CallGui
    // as QObject); an empty value leaves its call as it is. Neither shows nor raises it. Null on failure.
    QQuickWindow *getOrCreateCallsWindow(const QVariant &callGui = QVariant());
    // Without creating it.
    QQuickWindow *getCallsWindow() const;
    void setCallsWindowProperty(const char *name, const QVariant &value);
    // Closes and destroys the calls window, only while no call exists.
    void closeCallsWindow();

    // The release number alone, without what a build adds to it.
    QString getShortApplicationVersion() const;
    QString getApplicationVersion() const;
    QString getQtVersion() const;
    // The build pipeline's run that made this program.
    QString getGitBranchName() const;
    QString getSdkVersion() const;
    float getScreenRatio() const { return mScreenRatio; }
    // Reported by the style whenever the ratio it derives from the screen changes.
    Q_INVOKABLE void setScreenRatio(float ratio);

    bool isCoreStarted() const;
    void setCoreStarted(bool started);

    // The top-level lists QML shows; each setter announces only a different object.
    Q_INVOKABLE AccountList *getAccounts() const { return getAccountList().get(); }
    QSharedPointer<AccountList> getAccountList() const;
    void setAccountList(QSharedPointer<AccountList> list);
    // A new handle on every read; null without a list or a default account.
    AccountGui *getCurrentAccount() const;
    Q_INVOKABLE CallList *getCalls() const;
    QSharedPointer<QObject> getCallList() const;
    void setCallList(QSharedPointer<QObject> list);
    ChatList *getChats() const { return getChatList().get(); }
    QSharedPointer<ChatList> getChatList() const;
    void setChatList(QSharedPointer<ChatList> list);
    ChatGui *getCurrentChat() const;
    void setCurrentChat(ChatGui *chat);
    // The call history every history view shares; null until the first view made it.
    QSharedPointer<CallHistoryList> getCallHistoryList() const;
    void setCallHistoryList(QSharedPointer<CallHistoryList> list);
    // The meetings every meeting view shares; null until the first view made it.
    QSharedPointer<ConferenceInfoList> getConferenceInfoList() const;
    void setConferenceInfoList(QSharedPointer<ConferenceInfoList> list);

    // Rebuilds the engine and the interface in this process; the event loop then ends with the restart code.
    void restart();
    bool isRestarting() const;
    void setIsRestarting(bool restarting);

    // The settings as the interface sees them; null until the engine's first start has made them. Any thread.
    QSharedPointer<SettingsCore> getSettings() const;

    Q_INVOKABLE void checkForUpdate(bool requestedByUser = false);
    // As the settings say, once the main window is up.
    void checkForUpdateOnStart();
    // A configuration address the user typed in the interface: applied without a second question.
    Q_INVOKABLE void useFetchConfig(const QString &address);

    // Builds the tray icon once and its menu at every call; the menu follows the exit-on-close setting.
    void setSysTrayIcon();
    QSystemTrayIcon *getSystemTrayIcon() const;
    // The tray's picture, for the unread badge; a null image brings the logo back.
    void setSysTrayIconImage(const QImage &image);
    EventCountNotifier *getEventCountNotifier() const;
    // The desktop notification windows; null until the interface exists, and again once it is gone.
    Notifier *getNotifier() const;
    void onExitOnCloseChanged(bool exitOnClose);
    // Writes or removes the autostart entry, every time.
    void setAutoStart(bool enabled);
    bool isAutoStartEnabled() const;
    void markAllAsRead();

    // Presence follows the user: Away while none of the program's windows is active, Online on return.
    Q_INVOKABLE void handleAppActivity();
    void handleAccountActivity(const QSharedPointer<AccountCore> &account);
    bool notify(QObject *receiver, QEvent *event) override;

    // Runs in the SDK thread, where the engine asks.
    void onAuthenticationRequested(const std::shared_ptr<parlovox::Core> &core,
                                   const std::shared_ptr<parlovox::AuthInfo> &authInfo, parlovox::AuthMethod method);
    // Whether the sign-in countdown ticks, i.e. an OpenID Connect sign-in waits for the user.
    bool isOidcCountdownActive() const;
    int getRemainingTimeBeforeOidcTimeout() const;

signals:
    void mainWindowChanged();
    void screenRatioChanged();
    void coreStartedChanged(bool started);
    void isRestartingChanged(bool restarting);
    void remainingTimeBeforeOidcTimeoutChanged();
    void lForceOidcTimeout();
    void defaultAccountChanged();
    void accountsChanged();
    void currentAccountChanged();
    void callsChanged();
    void chatsChanged();
    void currentChatChanged();
    void callHistoryChanged();
    void conferenceInfosChanged();
    void localeChanged();
    void currentDateChanged();
    void sessionUnlocked();

private:
    void init();
    void createCommandParser();
    void startEngine();
    void createInterface();
    void onMainWindowCreated(QObject *object);
    void setSettings(const QSharedPointer<SettingsCore> &settings);
    // Runs once per interface when the core is reported started: makes or refreshes the top-level lists.
    void onCoreStarted();

    // The translators and the locale value; first of the parts, as the others' texts need it.
    LocaleManager *mLocales = nullptr;
    InterfaceManager *mInterface = nullptr;
    std::unique_ptr<CommandLine> mCommandLine;
    Thread *mParlovoxThread = nullptr;
    WindowManager *mWindows = nullptr;
    QSharedPointer<TrayManager> mTray;
    QSharedPointer<ProvisioningManager> mProvisioning;
    QSharedPointer<UpdateChecker> mUpdates;
    QSharedPointer<CoreEventHandler> mCoreEvents;
    QSharedPointer<SafeConnection<App, CoreModel>> mCoreModelConnection;
    bool mCoreStarted = false;
    ListManager *mLists = nullptr;
    // Set by clean(): an interface queued before the shutdown must not come up during the grace period.
    bool mCleaning = false;
    std::atomic<bool> mIsRestarting = false;
    bool mFirstInterface = true;
    float mScreenRatio = 1.0f;

    QWeakPointer<App> mSelf;
    // Replaced in the GUI thread by each start of the engine; read from the SDK thread too.
    QSharedPointer<SettingsCore> mSettings;
    mutable QMutex mSettingsMutex;
    SessionWatcher *mSession = nullptr;
    HeapTrim *mHeapTrim = nullptr;
};
