#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/enums.hh>

namespace parlovox {
class Account;
class Address;
class AuthInfo;
class CallLog;
class ChatRoom;
class ConferenceInfo;
class Core;
class PresenceModel;
} // namespace parlovox

namespace parlovox::sip {
class Stack;
}

namespace parlovox::account {

class AccountImpl;
class AuthStore;

// Timings of registration, from the configuration so tests can shorten them.
struct RegistrationTimings {
    std::chrono::milliseconds retryFirst{5000};
    std::chrono::milliseconds retryMax{300000};
    // How long a request for credentials waits for the user; never longer than the default.
    std::chrono::milliseconds authenticationWait{30000};
};

// What an account needs from the core that owns it.
class AccountHost {
public:
    virtual ~AccountHost() = default;
    // Null while the core is not started.
    virtual sip::Stack *sipStack() = 0;
    virtual std::shared_ptr<Core> coreHandle() = 0;
    virtual AuthStore &authStore() = 0;
    virtual RegistrationTimings registrationTimings() const = 0;
    // Saves the account's parameters in its section.
    virtual void persistAccount(const AccountImpl &account) = 0;
    virtual void announceRegistration(const std::shared_ptr<Account> &account, RegistrationState state,
                                      const std::string &message) = 0;
    virtual void requestAuthentication(const std::shared_ptr<AuthInfo> &info, AuthMethod method) = 0;
    // Wakes the core's thread whenever fd is readable, for as long as fd stays open.
    virtual void watchDescriptor(int fd) = 0;
    // The presence every publishing account publishes; null while none was set.
    virtual std::shared_ptr<const PresenceModel> presenceModel() const { return nullptr; }
    // Incoming calls to identity missed and not yet acknowledged, from the call history.
    virtual int missedCallsTo(const std::shared_ptr<const Address> &identity) const {
        (void)identity;
        return 0;
    }
    virtual void acknowledgeMissedCallsTo(const std::shared_ptr<const Address> &identity) { (void)identity; }
    // The call history of identity, newest first, and its deletion.
    virtual std::list<std::shared_ptr<CallLog>> callLogsOf(const std::shared_ptr<const Address> &identity) const {
        (void)identity;
        return {};
    }
    virtual void clearCallLogsOf(const std::shared_ptr<const Address> &identity) { (void)identity; }
    // The instance id (a UUID) this device registers the account with; "" for none.
    virtual std::string deviceInstanceOf(const AccountImpl &account) const {
        (void)account;
        return {};
    }
    // The addresses (URI only) whose presence this account subscribes to: the watched friends, for the account
    // that watches them.
    virtual std::vector<std::string> watchedPresences(const AccountImpl &account) const {
        (void)account;
        return {};
    }
    // A NOTIFY told the presence of a watched address.
    virtual void presenceNotified(const std::string &uri, const std::shared_ptr<PresenceModel> &model) {
        (void)uri, (void)model;
    }
    // The chat rooms whose local address is identity.
    virtual std::list<std::shared_ptr<ChatRoom>> chatRoomsOf(const std::shared_ptr<const Address> &identity) const {
        (void)identity;
        return {};
    }
    // The same, only those whose subject, peer or other participants contain text.
    virtual std::list<std::shared_ptr<ChatRoom>> chatRoomsOf(const std::shared_ptr<const Address> &identity,
                                                             const std::string &text) const {
        (void)identity, (void)text;
        return {};
    }
    // The meetings stored for identity.
    virtual std::list<std::shared_ptr<ConferenceInfo>>
    conferenceInfosOf(const std::shared_ptr<const Address> &identity) const {
        (void)identity;
        return {};
    }
};

} // namespace parlovox::account
