#pragma once

#include <functional>
#include <list>
#include <memory>

namespace parlovox {
class Account;
class Config;
class Core;
class CoreListener;
} // namespace parlovox

namespace parlovox::sip {
class Stack;
}

namespace parlovox::account {
class AuthStore;
}

namespace parlovox::call {

// What the calls need from the core that owns them.
class CallHost {
public:
    virtual ~CallHost() = default;
    // Null while the core is not started.
    virtual sip::Stack *sipStack() = 0;
    virtual std::shared_ptr<Core> coreHandle() = 0;
    virtual account::AuthStore &authStore() = 0;
    virtual Config &callConfig() = 0;
    virtual std::list<std::shared_ptr<Account>> callAccounts() const = 0;
    virtual std::shared_ptr<Account> callDefaultAccount() const = 0;
    virtual void notifyCoreListeners(const std::function<void(CoreListener &)> &call) = 0;
    // False once the core is stopping: nothing may start a call then, neither the program, an INVITE nor a REFER.
    virtual bool takesCalls() const = 0;
    // Thread-safe: runs task on the core's thread at the next iterate.
    virtual void postToCore(std::function<void()> task) = 0;
};

} // namespace parlovox::call
