/*
 * Gathers what the call tests share: a listener that keeps a core's callbacks in plain vectors, a
 * printer for lists of states, and helpers that set up a SIPp peer and wait for it. Tests read the
 * vectors directly, often through saw() or last() as the condition of a loop that drives the core.
 * The vectors only grow, so a test interested in what happens after some point notes a size first.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <parlovox/call.hh>
#include <parlovox/call_log.hh>
#include <parlovox/core.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "core/core_test_support.hh"

namespace parlovox::test {

// Records what a core tells about its calls, in order.
class CallEventRecorder : public CoreListener {
public:
    void onCallCreated(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &call) override {
        calls.push_back(call);
        events.push_back("created");
    }
    void onCallStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &call, Call::State state,
                            const std::string &message) override {
        // A state for a call not announced before adds an extra entry ahead of its own, so a
        // comparison of events shows the wrong order; the state is recorded all the same.
        if (std::find(calls.begin(), calls.end(), call) == calls.end())
            events.push_back("state before created");
        states.push_back(state);
        messages.push_back(message);
        events.push_back("state:" + std::to_string(static_cast<int>(state)));
    }
    void onCallLogUpdated(const std::shared_ptr<Core> &, const std::shared_ptr<CallLog> &log) override {
        logs.push_back(log);
    }
    void onFirstCallStarted(const std::shared_ptr<Core> &) override { events.push_back("first"); }
    void onLastCallEnded(const std::shared_ptr<Core> &) override { events.push_back("last"); }
    void onDtmfReceived(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &, int dtmf) override {
        // The number is taken as a character code, not as a digit's value: 49 appends "1".
        dtmfs += static_cast<char>(dtmf);
    }
    void onTransferStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &,
                                Call::State state) override {
        // Kept apart from states, so that saw() answers only for the calls' own states.
        transferStates.push_back(state);
    }

    void onCallEncryptionChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &, bool on,
                                 const std::string &token) override {
        encryptionChanges.push_back({on, token});
    }

    bool saw(Call::State state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
    // The call created latest, even if it has ended since; null before the first.
    std::shared_ptr<Call> last() const { return calls.empty() ? nullptr : calls.back(); }

    // Holding the calls here keeps them alive after release, so their state and reason can still
    // be read.
    std::vector<std::shared_ptr<Call>> calls;
    std::vector<Call::State> states;
    // What each state change said, beside states.
    std::vector<std::string> messages;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<CallLog>> logs;
    std::vector<Call::State> transferStates;
    std::string dtmfs;
    // Each onCallEncryptionChanged: on, and the authentication token.
    std::vector<std::pair<bool, std::string>> encryptionChanges;
};

// Prints the enum's numbers, each followed by a space: values 2 and 7 give "2 7 ".
inline std::string describe(const std::vector<Call::State> &states) {
    std::string text;
    for (auto state : states)
        text += std::to_string(static_cast<int>(state)) + " ";
    return text;
}

// Lets core answer peer until its scenario is over.
inline testpeers::Sipp::Result finishWhileIterating(const std::shared_ptr<Core> &core, testpeers::Sipp &peer) {
    // wait() blocks, so it runs on a thread of its own while this one keeps iterating the core.
    auto result = std::async(std::launch::async, [&] { return peer.wait(); });
    iterateUntil(
        core, [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        std::chrono::seconds(20));
    // If the 20 seconds run out first, this still blocks until wait() returns, with the core no
    // longer iterated.
    return result.get();
}

// A sipp peer "bob" playing one of the call scenarios of this folder, with a media port of its own.
inline testpeers::Sipp::Options callPeerOptions(const std::string &file) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/call/sipp/" + file;
    options.service = "bob";
    options.timeout = std::chrono::seconds(10);
    options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
    return options;
}

} // namespace parlovox::test
