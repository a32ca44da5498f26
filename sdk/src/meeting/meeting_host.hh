#pragma once

#include <list>
#include <memory>

namespace parlovox {
class Account;
class ConferenceInfo;
class Core;
} // namespace parlovox

namespace parlovox::sip {
class Stack;
}

namespace parlovox::account {
class AuthStore;
}

namespace parlovox::meeting {

// What the meetings need from the core that owns them.
class MeetingHost {
public:
    virtual ~MeetingHost() = default;
    virtual std::shared_ptr<Core> meetingCore() = 0;
    virtual std::list<std::shared_ptr<Account>> meetingAccounts() const = 0;
    virtual std::shared_ptr<Account> meetingDefaultAccount() const = 0;
    // Null while the core is not started.
    virtual sip::Stack *meetingStack() = 0;
    // The accounts' credentials: meeting requests answer their proxy's challenges.
    virtual account::AuthStore &authStore() = 0;
    // Tells the core's listeners (onConferenceInfoReceived).
    virtual void meetingReceived(const std::shared_ptr<const ConferenceInfo> &info) = 0;
};

} // namespace parlovox::meeting
