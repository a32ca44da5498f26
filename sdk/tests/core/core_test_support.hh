#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <poll.h>

#include <parlovox/logging.hh>

#include "support/temp_folder.hh"

namespace parlovox::test {

// Drives the core until the condition holds or the time is up; returns the condition's last value.
inline bool iterateUntil(const std::shared_ptr<Core> &core, const std::function<bool()> &condition,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        core->iterate();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// True when the core's descriptor turns readable within timeout (zero: is readable now).
inline bool wakesWithin(const std::shared_ptr<Core> &core, std::chrono::milliseconds timeout) {
    pollfd descriptor{core->getIterateDescriptor(), POLLIN, 0};
    return ::poll(&descriptor, 1, static_cast<int>(timeout.count())) == 1;
}

// Drives the core as a program that sleeps between iterations does: iterate() only once its descriptor is
// readable or its next timer is due. Returns how many iterations it took for the condition to hold, nothing when
// it did not within timeout.
inline std::optional<int> iterateOnWake(const std::shared_ptr<Core> &core, const std::function<bool()> &condition,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int iterations = 0;
    while (!condition()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const int delay = core->getNextIterateDelayMs();
        wakesWithin(core, delay < 0 ? left : std::min(left, std::chrono::milliseconds(delay)));
        core->iterate();
        ++iterations;
    }
    return iterations;
}

// Iterations a program makes over duration while it drives the core as iterateOnWake does.
inline int iterationsOnWakeFor(const std::shared_ptr<Core> &core, std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    int iterations = 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return iterations;
        const int delay = core->getNextIterateDelayMs();
        wakesWithin(core, delay < 0 ? left : std::min(left, std::chrono::milliseconds(delay)));
        if (std::chrono::steady_clock::now() >= end)
            return iterations;
        core->iterate();
        ++iterations;
    }
}

// Drives the core for a while, for counting what happens within a window.
inline void iterateFor(const std::shared_ptr<Core> &core, std::chrono::milliseconds duration) {
    iterateUntil(
        core, [] { return false; }, duration);
}

struct RegistrationEvent {
    std::shared_ptr<Account> account;
    RegistrationState state;
    std::string message;
    std::chrono::steady_clock::time_point when;
};

// Records what a core tells, with the thread it told it on.
class RecordingCoreListener : public CoreListener {
public:
    void onGlobalStateChanged(const std::shared_ptr<Core> &, GlobalState state, const std::string &) override {
        globalStates.push_back(state);
        threads.push_back(std::this_thread::get_id());
        events.push_back("global:" + std::to_string(static_cast<int>(state)));
    }
    void onConfiguringStatus(const std::shared_ptr<Core> &, ConfiguringState status, const std::string &) override {
        configuring.push_back(status);
        threads.push_back(std::this_thread::get_id());
        events.push_back("configuring:" + std::to_string(static_cast<int>(status)));
    }
    void onAccountRegistrationStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Account> &account,
                                           RegistrationState state, const std::string &message) override {
        registrations.push_back({account, state, message, std::chrono::steady_clock::now()});
        threads.push_back(std::this_thread::get_id());
    }
    void onAuthenticationRequested(const std::shared_ptr<Core> &, const std::shared_ptr<AuthInfo> &info,
                                   AuthMethod method) override {
        authRequests.push_back(info);
        authMethods.push_back(method);
        threads.push_back(std::this_thread::get_id());
    }
    void onDefaultAccountChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Account> &account) override {
        defaultAccounts.push_back(account);
    }
    void onAccountAdded(const std::shared_ptr<Core> &, const std::shared_ptr<Account> &account) override {
        added.push_back(account);
        events.push_back("added");
    }
    void onAccountRemoved(const std::shared_ptr<Core> &, const std::shared_ptr<Account> &account) override {
        removed.push_back(account);
        events.push_back("removed");
    }

    int count(RegistrationState state) const {
        int n = 0;
        for (const auto &event : registrations)
            n += event.state == state;
        return n;
    }
    bool saw(RegistrationState state) const { return count(state) > 0; }
    RegistrationState last() const {
        return registrations.empty() ? RegistrationState::None : registrations.back().state;
    }

    std::vector<GlobalState> globalStates;
    std::vector<ConfiguringState> configuring;
    std::vector<RegistrationEvent> registrations;
    std::vector<std::shared_ptr<AuthInfo>> authRequests;
    std::vector<AuthMethod> authMethods;
    std::vector<std::shared_ptr<Account>> defaultAccounts;
    std::vector<std::shared_ptr<Account>> added;
    std::vector<std::shared_ptr<Account>> removed;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};

// With PARLOVOX_TEST_LOG set, every engine log line goes to stderr: for looking into a failing test.
class StderrLogListener : public LoggingServiceListener {
public:
    void onLogMessageWritten(const std::shared_ptr<LoggingService> &, const std::string &domain, LogLevel,
                             const std::string &message) override {
        std::fprintf(stderr, "[%s] %s\n", domain.c_str(), message.c_str());
    }
    static void installIfAsked() {
        static bool installed = false;
        if (installed || !std::getenv("PARLOVOX_TEST_LOG"))
            return;
        installed = true;
        LoggingService::get()->setLogLevel(LogLevel::Debug);
        LoggingService::get()->addListener(std::make_shared<StderrLogListener>());
    }
};

// A configuration for tests: free ports on 127.0.0.1 and short SIP timers, plus the caller's lines.
inline std::string testConfig(const std::string &extraLines = {}) {
    return "[sip]\n"
           "sip_udp_port=-2\n"
           "sip_tls_port=-2\n"
           "bind_address=127.0.0.1\n"
           "t1_ms=100\n"
           "transaction_timeout_ms=2000\n"
           "register_retry_first_ms=300\n"
           "register_retry_max_ms=1200\n"
           "auth_request_timeout_ms=5000\n"
           "shutdown_timeout_ms=2000\n" +
           extraLines;
}

// A core over <folder>/parlovoxrc; the file is written first only when it does not exist yet.
inline std::shared_ptr<Core> makeCore(const TempFolder &folder, const std::string &extraLines = {}) {
    StderrLogListener::installIfAsked();
    const std::string path = folder.file("parlovoxrc");
    if (!exists(path))
        writeFile(path, testConfig(extraLines));
    return Factory::get()->createCore(path, "", nullptr);
}

// Lines for SIP over UDP on sipPort only, and no sound card: peers call the core straight on its port.
inline std::string directPeerLines(int sipPort) {
    return "sip_udp_port=" + std::to_string(sipPort) +
           "\nsip_tls_port=-1\n[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n";
}

// alice@127.0.0.1, an account that answers without registering anywhere.
inline std::shared_ptr<Account> addUnregisteredAlice(Core &core) {
    auto params = core.createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@127.0.0.1"));
    params->enableRegister(false);
    auto account = core.createAccount(params);
    return core.addAccount(account) == 0 ? account : nullptr;
}

} // namespace parlovox::test
