#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/account.hh>

#include "account/account_host.hh"
#include "core/listener_list.hh"
#include "sip/registration.hh"
#include "sip/tls_expectation.hh"

namespace parlovox::presence {
class AccountPresence;
}

namespace parlovox::account {

class TokenRefresh;

// One account: its parameters, its registration state machine over the SIP stack and its listeners.
class AccountImpl final : public Account,
                          public std::enable_shared_from_this<AccountImpl>,
                          private sip::RegistrationObserver {
public:
    using Clock = std::chrono::steady_clock;

    AccountImpl(AccountHost *host, std::shared_ptr<const AccountParams> params);
    ~AccountImpl() override;

    std::shared_ptr<const AccountParams> getParams() const override { return mParams; }
    int setParams(std::shared_ptr<const AccountParams> params) override;
    RegistrationState getState() const override { return mState; }
    Reason getError() const override { return mError; }
    std::shared_ptr<const AuthInfo> findAuthInfo() const override;
    std::shared_ptr<Address> getContactAddress() const override;
    std::shared_ptr<Core> getCore() const override;
    void refreshRegister() override;
    int getMissedCallsCount() const override;
    void resetMissedCallsCount() override;
    int getUnreadChatMessageCount() const override;
    std::list<std::shared_ptr<ChatRoom>> getChatRooms() const override;
    std::list<std::shared_ptr<ChatRoom>> filterChatRooms(const std::string &filter) const override;
    std::list<std::shared_ptr<CallLog>> getCallLogs() const override;
    void clearCallLogs() const override;
    bool avpfEnabled() const override;
    std::list<std::shared_ptr<ConferenceInfo>> getConferenceInformationList() const override;
    // The account's meetings changed: its listeners hear of the whole list.
    void conferenceInformationUpdated(const std::list<std::shared_ptr<ConferenceInfo>> &infos);
    void addListener(std::shared_ptr<AccountListener> listener) override { mListeners.add(std::move(listener)); }
    void removeListener(std::shared_ptr<AccountListener> listener) override { mListeners.remove(listener); }

    // Core side.
    // The core is gone: the account stays readable but does nothing more.
    void detachHost();
    // Taken out of the core: tells None when no un-REGISTER answer will do it.
    void removed(bool unregistering);
    bool added() const { return mAdded; }
    bool madeBy(const AccountHost *host) const { return mHost == host; }
    void setAdded(bool added) { mAdded = added; }
    // The SIP stack came up or is about to go: start registering, or drop the dialogue without a word.
    void stackStarted();
    void stackStopping();
    // Sends the un-REGISTER when registered; returns whether an answer is awaited.
    bool unregister();
    // Timers: refresh, retry, end of an unanswered authentication request.
    void tick(Clock::time_point now);
    // When tick() has something to do next (a retry, a refresh, a wait for credentials running out).
    std::optional<Clock::time_point> nextDue() const;
    // New credentials: answers a challenge waiting for them.
    void credentialsAdded(const std::shared_ptr<AuthInfo> &info);
    void abortAuthentication(const std::shared_ptr<const AuthInfo> &info);
    bool unregistering() const;
    std::string username() const;
    std::string domain() const;
    // Presence: the core's presence model changed (publish it when registered).
    void presenceChanged() { updatePresence(); }

private:
    void onRegisterAnswer(int status, const std::string &phrase, bool fromNetwork, int grantedExpires) override;
    void onUnregisterAnswer(int status, const std::string &phrase) override;
    void onChallenge(const std::vector<sip::Challenge> &challenges) override;

    void startRegistration(bool refreshing);
    std::optional<sip::RegistrationTarget> target() const;
    // givenNow: credentials the user just added, tried even when the same ones were refused before.
    bool answer(const sip::Challenge &challenge, const std::shared_ptr<AuthInfo> &record, bool givenNow = false);
    // The server turned down the credentials of the running attempt: they are not sent again by themselves.
    void credentialsRefused();
    // Raises the authentication request for challenge and waits for addAuthInfo or abortAuthentication.
    void requestCredentials(const sip::Challenge &challenge);
    void answerDigest(const sip::Challenge &challenge, const sip::DigestCredentials &credentials);
    bool refusedBefore(const std::string &secret) const;
    // An expired access token: a new one from the token endpoint before the challenge is answered.
    void refreshBearer(const sip::Challenge &challenge, const std::shared_ptr<AuthInfo> &record);
    void bearerRefreshed(const std::shared_ptr<AuthInfo> &record, const std::string &problem);
    void fail(Reason reason, const std::string &message, bool retry);
    void setState(RegistrationState state, const std::string &message);
    void cancelTimers();
    // Announces the account's next hop (route or server) to the TLS peer check: chat, presence and calls go
    // there too, registered or not.
    void expectNextHop();
    // Presence and message waiting (defined in presence/account_hooks.cc).
    void startPresence();
    void updatePresence();

    AccountHost *mHost;
    std::shared_ptr<const AccountParams> mParams;
    core::ListenerList<AccountListener> mListeners;
    RegistrationState mState = RegistrationState::None;
    Reason mError = Reason::None;
    bool mAdded = false;
    sip::RegistrationObserver *observer() { return this; }

    std::unique_ptr<sip::Registration> mRegistration;
    sip::TlsExpectation mNextHop;
    // Bindings of an earlier identity or server, kept until their un-REGISTER is answered.
    std::vector<std::unique_ptr<sip::Registration>> mFarewells;

    std::optional<Clock::time_point> mRefreshAt;
    std::optional<Clock::time_point> mRetryAt;
    // When to look whether the connection the binding came over still stands.
    std::optional<Clock::time_point> mConnectionCheckAt;
    std::chrono::milliseconds mRetryDelay{0};
    // Credentials given for the running attempt; a new challenge then means they were refused.
    bool mCredentialsGiven = false;
    std::optional<sip::Challenge> mPendingChallenge;
    Clock::time_point mAuthenticationDeadline{};
    // The challenge the running attempt answered and the HA1 or token it answered with.
    std::optional<sip::Challenge> mAnsweredChallenge;
    std::string mAnsweredSecret;
    // Secrets the server refused; kept in memory only, dropped when new credentials are added.
    std::vector<std::string> mRefusedSecrets;
    bool mPendingAfterRefusal = false;

    std::unique_ptr<presence::AccountPresence> mPresence;
    std::unique_ptr<TokenRefresh> mTokenRefresh;
};

} // namespace parlovox::account
