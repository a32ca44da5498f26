#include <gtest/gtest.h>

#include <thread>

#include <parlovox/audio_device.hh>
#include <parlovox/call_params.hh>
#include <parlovox/conference.hh>

#include "focus/focus_test_support.hh"
#include "media/media_file.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

constexpr int FileRate = 48000;

// What a call heard of its peer's recording.
struct RemoteRecording final : CallListener {
    void onRemoteRecording(const std::shared_ptr<Call> &, bool recording) override { told.push_back(recording); }
    std::vector<bool> told;
};

struct DeviceEvents final : ConferenceListener {
    void onAudioDeviceChanged(const std::shared_ptr<Conference> &,
                              const std::shared_ptr<const AudioDevice> &device) override {
        devices.push_back(device ? device->getId() : "");
    }
    std::vector<std::string> devices;
};

// Alice records the group call she made with bob and carol: the file holds her voice and the mix the focus sent
// her, the voices of both others; the conference says it is recorded while it is, at every member (alice tells
// the focus, which tells the others, whose calls hear it as their peer recording), and its stop ends the file.
TEST(ConferenceRecording, recordsTheMixedConference) {
    auto kamailio = startThreeUserProxy();
    auto focus = startFocus(*kamailio);
    ASSERT_TRUE(focus);
    const std::string lines = conferenceFactoryLines(*focus);
    CallParty alice(*kamailio, "alice", "alice-secret-1", 700, lines + "[app]\nrecord_aware=1\n");
    CallParty bob(*kamailio, "bob", "bob-secret-2", 1100, lines);
    CallParty carol(*kamailio, "carol", "carol-secret-3", 1500, lines);
    const auto drive = [&](const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            for (auto *party : {&alice, &bob, &carol})
                party->core->iterate();
            focus->step(0ms);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    };
    ASSERT_TRUE(drive([&] { return alice.registered() && bob.registered() && carol.registered(); })) << kamailio->log();

    const std::string path = alice.folder.file("conference.mkv");
    auto conference = alice.core->createConferenceWithParams(alice.core->createConferenceParams(nullptr));
    ASSERT_TRUE(conference);
    auto events = std::make_shared<DeviceEvents>();
    conference->addListener(events);
    auto callParams = alice.core->createCallParams(nullptr);
    callParams->setRecordFile(path);
    ASSERT_EQ(conference->inviteParticipants({bob.address(*kamailio), carol.address(*kamailio)}, callParams), 0);
    for (auto *party : {&bob, &carol}) {
        ASSERT_TRUE(drive([&] { return party->recorder->saw(State::IncomingReceived); })) << party->user;
        ASSERT_EQ(party->recorder->last()->accept(), 0);
    }
    ASSERT_TRUE(drive([&] {
        return conference->getState() == Conference::State::Created &&
               conference->getParticipantDeviceList().size() == 3 && conference->getCall() &&
               conference->getCall()->getState() == State::StreamsRunning;
    })) << kamailio->log();
    EXPECT_FALSE(conference->isRecording());
    const auto bobCall = bob.recorder->last();
    const auto bobSide = bobCall->getConference();
    ASSERT_TRUE(bobSide);
    auto heard = std::make_shared<RemoteRecording>();
    bobCall->addListener(heard);

    // The calls window records a conference through its call.
    conference->getCall()->startRecording();
    EXPECT_TRUE(conference->isRecording());
    ASSERT_TRUE(drive([&] { return bobSide->isRecording(); })) << kamailio->log();
    EXPECT_TRUE(bobCall->getRemoteParams()->isRecording());
    drive([] { return false; }, 2500ms);
    conference->stopRecording();
    EXPECT_FALSE(conference->isRecording());
    EXPECT_FALSE(conference->getCall()->getCurrentParams()->isRecording());
    ASSERT_TRUE(drive([&] { return !bobSide->isRecording(); }));
    EXPECT_FALSE(bobCall->getRemoteParams()->isRecording());
    EXPECT_EQ(heard->told, (std::vector<bool>{true, false}));

    // Where the conference plays its sound is told to its listeners.
    std::shared_ptr<AudioDevice> null;
    for (const auto &device : alice.core->getExtendedAudioDevices())
        if (device->getId() == "Null: null")
            null = device;
    ASSERT_TRUE(null);
    conference->setOutputAudioDevice(null);
    EXPECT_EQ(events->devices, std::vector<std::string>{"Null: null"});

    for (auto *party : {&alice, &bob, &carol})
        party->recorder->last()->terminate();
    ASSERT_TRUE(drive([&] { return focus->conferenceCount() == 0; }));

    const auto duration = media::probeAudioDurationMs(path);
    EXPECT_GT(duration, 1500) << path;
    media::AudioFileReader reader;
    ASSERT_TRUE(reader.open(path, FileRate));
    std::vector<int16_t> samples(static_cast<size_t>(FileRate) * 4);
    samples.resize(reader.read(samples.data(), samples.size()));
    // The last second: everyone has been heard for a while by then.
    ASSERT_GT(samples.size(), static_cast<size_t>(FileRate) * 3 / 2);
    const std::vector<int16_t> tail(samples.end() - FileRate, samples.end());
    for (const double tone : {700.0, 1100.0, 1500.0})
        EXPECT_GT(toneShare(tail, tone, FileRate), 0.05) << tone << " Hz";
}

} // namespace
} // namespace parlovox::test
