#pragma once

#include "AbstractObject.hpp"
#include "WindowManager.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QTimer>

#include <memory>

#include <parlovox/enums.hh>

namespace parlovox {
class AuthInfo;
class Core;
} // namespace parlovox

class CoreModel;
template <typename A, typename B> class SafeConnection;

// Turns the engine's events into the interface's: the core's state, the restart it asks for, the default
// account, presence during calls, and the sign-in flows it starts (a password asked again, the single sign-on
// page and the countdown of an OpenID Connect sign-in).
class CoreEventHandler : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CoreEventHandler)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    CoreEventHandler(WindowManager *windows, WindowManager::AccountsSource accounts);
    ~CoreEventHandler() override;

    // Joins the engine's events; called once, with the pointer owning this.
    void setSelf(const QSharedPointer<CoreEventHandler> &self, const std::shared_ptr<CoreModel> &coreModel);

    // Runs in the SDK thread, where the engine asks.
    void onAuthenticationRequested(const std::shared_ptr<parlovox::Core> &core,
                                   const std::shared_ptr<parlovox::AuthInfo> &authInfo, parlovox::AuthMethod method);
    // Whether the sign-in countdown ticks, i.e. an OpenID Connect sign-in waits for the user.
    bool isOidcCountdownActive() const;
    int getRemainingTimeBeforeOidcTimeout() const;
    // Ends the waiting OpenID Connect sign-in now.
    void forceOidcTimeout();

signals:
    // The core is on (its global state is On), or no longer.
    void coreStartedChanged(bool started);
    void restartRequested();
    void defaultAccountChanged();
    void remainingTimeBeforeOidcTimeoutChanged();

private:
    void onGlobalStateChanged(int state);
    void openSsoPage();
    // Every account shows Busy while a call exists, Online after the last one.
    void followCallsWithPresence(bool inCall);
    void promptPassword(const std::shared_ptr<parlovox::Core> &core,
                        const std::shared_ptr<parlovox::AuthInfo> &authInfo, parlovox::AuthMethod method);

    WindowManager *mWindows = nullptr;
    WindowManager::AccountsSource mAccounts;
    QSharedPointer<SafeConnection<CoreEventHandler, CoreModel>> mCoreModelConnection;
    QTimer mOidcCountdown;
    int mRemainingTimeBeforeOidcTimeout = 0;
};
