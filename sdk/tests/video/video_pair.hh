/*
 * Puts two parties, alice and bob, on one Kamailio instance over UDP and gives tests the steps of
 * a video call between them. connect waits for both registrations, places the call, answers it and
 * waits until the streams run on both sides; bind then attaches a renderer to one side and
 * waitForPattern checks what it shows. Waiting goes through drive, which hands both parties to
 * driveAll. The two calls stay in outgoing and incoming for the test to use.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/call_params.hh>

#include "call/call_party.hh"
#include "video/test_renderer.hh"
#include "video/video_devices.hh"
#include "video/video_test_support.hh"

namespace parlovox::test {

using namespace std::chrono_literals;

class FrameCounter : public CallListener {
public:
    void onNextVideoFrameDecoded(const std::shared_ptr<Call> &) override { ++decoded; }
    void onVideoDisplayErrorOccurred(const std::shared_ptr<Call> &, int errorCode) override {
        displayErrors.push_back(errorCode);
    }
    int decoded = 0;
    std::vector<int> displayErrors;
};

// Two parties whose camera is the test pattern, at a small size so the test stays quick.
struct VideoPair {
    // The extra text directly follows the size line, so settings without a section header of their
    // own fall under [video]. bobExtra continues whatever section extra ended in, so extra must
    // end with a line break when both are given.
    explicit VideoPair(const std::string &extra = {}, const std::string &bobExtra = {})
        : kamailio([] {
              testpeers::Kamailio::Options options;
              options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
              options.transports = {testpeers::Transport::Udp};
              return options;
          }()),
          alice(kamailio, "alice", "alice-secret-1", std::nullopt, "[video]\nsize=qvga\n" + extra),
          bob(kamailio, "bob", "bob-secret-2", std::nullopt, "[video]\nsize=qvga\n" + extra + bobExtra) {
        for (auto *party : {&alice, &bob}) {
            party->core->setVideoDevice(video::TestPatternId);
            TestRenderer::registerWith(party->core);
        }
    }

    bool drive(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        return driveAll({&alice, &bob}, condition, timeout);
    }

    // Alice calls bob with these params; bob answers with his own (null: accept()).
    bool connect(std::shared_ptr<CallParams> aliceParams, std::shared_ptr<CallParams> bobParams) {
        if (!drive([&] { return alice.registered() && bob.registered(); }))
            return false;
        outgoing = alice.core->inviteAddressWithParams(bob.address(kamailio), aliceParams);
        // Only the outgoing call is listened to, so frames counts what alice decodes, not bob.
        if (outgoing)
            outgoing->addListener(frames);
        if (!outgoing || !drive([&] { return bob.recorder->saw(Call::State::IncomingReceived); }))
            return false;
        incoming = bob.recorder->last();
        if ((bobParams ? incoming->acceptWithParams(bobParams) : incoming->accept()) != 0)
            return false;
        return running();
    }

    // Dereferences both calls, so it can be used only once connect has set them.
    bool running() {
        return drive([&] {
            return outgoing->getState() == Call::State::StreamsRunning &&
                   incoming->getState() == Call::State::StreamsRunning;
        });
    }

    // A renderer bound to the call's remote video, as the program's video item does it.
    static TestRenderer *bind(const std::shared_ptr<Call> &call) {
        // The cast relies on the constructor having registered TestRenderer with the core that
        // owns the call.
        auto *renderer = static_cast<TestRenderer *>(call->createNativeVideoWindowId());
        call->setNativeVideoWindowId(renderer);
        return renderer;
    }

    // Drives until the renderer shows the test pattern with its bars turned by shift places; its last mismatch
    // otherwise.
    std::string waitForPattern(TestRenderer &renderer, int shift = 0) {
        // Starts out non-empty so that a wait in which no frame arrives does not pass for a match.
        std::string mismatch = "no picture";
        drive([&] {
            if (auto frame = renderer.takeNewer())
                mismatch = patternMismatch(*frame, 24, shift);
            return mismatch.empty();
        });
        return mismatch;
    }

    // Declared before the parties because they are built from it; it is also destroyed after them.
    testpeers::Kamailio kamailio;
    CallParty alice;
    CallParty bob;
    std::shared_ptr<Call> outgoing;
    std::shared_ptr<Call> incoming;
    std::shared_ptr<FrameCounter> frames = std::make_shared<FrameCounter>();
};

inline std::shared_ptr<CallParams> videoParams(const std::shared_ptr<Core> &core) {
    auto params = core->createCallParams(nullptr);
    params->enableVideo(true);
    return params;
}

} // namespace parlovox::test
