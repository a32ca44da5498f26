/*
 * Places calls between two cores registered at a local Kamailio, records on alice's side, and
 * checks both the recorded file and what bob is told of the recording. The first suite gives each
 * party its own tone as microphone, restarts alice's stream in the middle through a function held
 * in the test case, and measures both tones around the restart. The second suite uses null cards
 * and follows the signalling alone, through a listener on bob's call. Both name the record file in
 * the call params before inviting and start recording once both sides run their streams; driveAll
 * iterates both cores during the waits.
 */
#include <gtest/gtest.h>

#include <parlovox/audio_device.hh>
#include <parlovox/call_params.hh>

#include "call/call_party.hh"
#include "media/media_file.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// Rate the recording is read back at. The window positions in toneAt count in it too, so it must
// stay the rate given to the reader.
constexpr int FileRate = 48000;

// Gives nullptr when no device has the id; moveToNullCard turns that into a failed restart.
std::shared_ptr<AudioDevice> deviceWithId(const std::shared_ptr<Core> &core, const std::string &id) {
    for (auto &device : core->getExtendedAudioDevices())
        if (device->getId() == id)
            return device;
    return nullptr;
}

// Share of a tone in half a second of the file starting at fromMs.
double toneAt(const std::vector<int16_t> &samples, int64_t fromMs, double hz) {
    // Multiplying before dividing keeps whole milliseconds exact: fromMs 300 gives sample 14400,
    // and the window of 24000 samples then ends at 38400, which is 800 ms.
    const auto from = static_cast<size_t>(fromMs * FileRate / 1000);
    const auto length = static_cast<size_t>(FileRate / 2);
    // A window that would run past the end gives -1, which fails the checks that a tone is
    // present. A check that a tone is absent would accept it, so there the 600 Hz check on the
    // same window is what catches a short file.
    if (from + length > samples.size())
        return -1;
    const std::vector<int16_t> window(samples.begin() + static_cast<long>(from),
                                      samples.begin() + static_cast<long>(from + length));
    return toneShare(window, hz, FileRate);
}

// One way to interrupt alice's stream, with what it must leave audible at the end of the
// recording.
struct RestartCase {
    const char *name;
    // Restarts alice's stream in the middle of the recording; false when it could not.
    std::function<bool(CallParty &alice, CallParty &bob, const std::shared_ptr<Call> &call)> restart;
    // Alice's own tone is still sent after the restart.
    bool localToneAfter;
};

// GoogleTest finds this by its argument's namespace and prints the case's name in failures, not
// the raw bytes of the struct.
void PrintTo(const RestartCase &c, std::ostream *out) {
    *out << c.name;
}

class CallRecordingTest : public ::testing::TestWithParam<RestartCase> {};

TEST_P(CallRecordingTest, aRestartOfTheStreamKeepsWhatWasRecordedBefore) {
    const auto &c = GetParam();
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    // The tones differ so that each voice can be told apart in the one recorded file: alice speaks
    // at 1000 Hz, bob at 600 Hz.
    CallParty alice(kamailio, "alice", "alice-secret-1", 1000);
    CallParty bob(kamailio, "bob", "bob-secret-2", 600);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    const std::string path = alice.folder.file("call.mkv");
    auto params = alice.core->createCallParams(nullptr);
    params->setRecordFile(path);
    auto call = alice.core->inviteAddressWithParams(bob.address(kamailio), params);
    ASSERT_TRUE(call);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return bob.recorder->saw(State::IncomingReceived); }));
    auto incoming = bob.recorder->last();
    ASSERT_EQ(incoming->accept(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::StreamsRunning && incoming->getState() == State::StreamsRunning;
    })) << describe(alice.recorder->states);

    call->startRecording();
    ASSERT_TRUE(call->getCurrentParams()->isRecording());
    // The condition never holds, so driveAll iterates both cores for the whole time and its false
    // result means nothing here.
    const auto talk = [&](std::chrono::milliseconds time) {
        driveAll(
            {&alice, &bob}, [] { return false; }, time);
    };
    // The real time is measured since driveAll sleeps between rounds and may overrun the 1200 ms.
    // The time the restart itself takes is counted in neither part.
    const auto began = std::chrono::steady_clock::now();
    talk(1200ms);
    const auto firstMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    ASSERT_TRUE(c.restart(alice, bob, call)) << describe(alice.recorder->states);
    // Nobody called startRecording again: the recording has to survive the restart by itself.
    EXPECT_TRUE(call->getCurrentParams()->isRecording());
    const auto restarted = std::chrono::steady_clock::now();
    talk(1200ms);
    const auto secondMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - restarted).count();
    call->stopRecording();
    EXPECT_FALSE(call->getCurrentParams()->isRecording());
    ASSERT_EQ(call->terminate(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return call->getState() == State::Released; }));

    const auto duration = media::probeAudioDurationMs(path);
    // With two parts of 1200 ms the file must be longer than 2040 ms. One that had been started
    // afresh at the restart would hold only about the second 1200 ms and fail.
    EXPECT_GT(double(duration), 0.85 * double(firstMs + secondMs)) << "first " << firstMs << " second " << secondMs;
    media::AudioFileReader reader;
    ASSERT_TRUE(reader.open(path, FileRate));
    // Room for 6 s, then cut down to what was read, so that the bounds check in toneAt sees the
    // file's real length.
    std::vector<int16_t> samples(static_cast<size_t>(FileRate) * 6);
    samples.resize(reader.read(samples.data(), samples.size()));

    // Before the restart alice's 1 kHz was in; after it bob's 600 Hz still is, and alice's as her card says.
    EXPECT_GT(toneAt(samples, 300, 1000), 0.1);
    // The tail window runs from 700 to 200 ms before the end. In a file of 2400 ms that is 1700 to
    // 2200 ms, well after a restart at about 1200 ms.
    const int64_t tailMs = duration - 700;
    EXPECT_GT(toneAt(samples, tailMs, 600), 0.1);
    if (c.localToneAfter)
        EXPECT_GT(toneAt(samples, tailMs, 1000), 0.1);
    else
        EXPECT_LT(toneAt(samples, tailMs, 1000), 0.01);
}

bool moveToNullCard(CallParty &alice, CallParty &bob, const std::shared_ptr<Call> &call) {
    auto null = deviceWithId(alice.core, "Null: null");
    if (!null)
        return false;
    alice.core->setInputAudioDevice(null);
    // Waits until the microphone level has fallen to silence, so that the second stretch of talk
    // holds none of alice's tone.
    return driveAll({&alice, &bob}, [&] { return call->getRecordVolume() <= -120.0f; });
}

bool holdAndResume(CallParty &alice, CallParty &bob, const std::shared_ptr<Call> &call) {
    // The resume is asked for only once the hold is complete; any refused or late step ends the
    // restart with false.
    if (call->pause() != 0 || !driveAll({&alice, &bob}, [&] { return call->getState() == State::Paused; }))
        return false;
    return call->resume() == 0 && driveAll({&alice, &bob}, [&] { return call->getState() == State::StreamsRunning; });
}

INSTANTIATE_TEST_SUITE_P(Cases, CallRecordingTest,
                         ::testing::Values(RestartCase{"deviceMove", moveToNullCard, false},
                                           RestartCase{"holdAndResume", holdAndResume, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// What a call heard of its peer's recording.
class RemoteRecordingListener : public CallListener {
public:
    // Keeps the notifications in order, repeats included, so a test can compare the whole
    // sequence.
    void onRemoteRecording(const std::shared_ptr<Call> &, bool recording) override { told.push_back(recording); }
    std::vector<bool> told;
};

struct IndicationCase {
    const char *name;
    bool recordAware;
};

void PrintTo(const IndicationCase &c, std::ostream *out) {
    *out << c.name;
}

class RemoteRecordingTest : public ::testing::TestWithParam<IndicationCase> {};

TEST_P(RemoteRecordingTest, peerLearnsOfTheRecordingOnlyWhenRecordAware) {
    const auto &c = GetParam();
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    // The text is appended to the sound settings in CallParty, so it has to open its own section.
    const std::string aware = std::string("[app]\nrecord_aware=") + (c.recordAware ? "1" : "0") + "\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, aware);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, aware);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    auto params = alice.core->createCallParams(nullptr);
    params->setRecordFile(alice.folder.file("call.mkv"));
    auto call = alice.core->inviteAddressWithParams(bob.address(kamailio), params);
    ASSERT_TRUE(call);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return bob.recorder->saw(State::IncomingReceived); }));
    auto incoming = bob.recorder->last();
    // Added before the call is accepted, so that no notification from the answer onwards is
    // missed.
    auto heard = std::make_shared<RemoteRecordingListener>();
    incoming->addListener(heard);
    ASSERT_EQ(incoming->accept(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::StreamsRunning && incoming->getState() == State::StreamsRunning;
    }));
    const auto statesBefore = alice.recorder->states.size();

    call->startRecording();
    ASSERT_TRUE(call->getCurrentParams()->isRecording());
    if (c.recordAware) {
        ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return !heard->told.empty(); }));
        EXPECT_TRUE(incoming->getRemoteParams()->isRecording());
        call->stopRecording();
        ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return heard->told.size() >= 2; }));
        // The exact sequence also shows that neither the start nor the stop was told twice.
        EXPECT_EQ(heard->told, (std::vector<bool>{true, false}));
        EXPECT_FALSE(incoming->getRemoteParams()->isRecording());
        // Telling the peer is no update of alice's call.
        EXPECT_EQ(alice.recorder->states.size(), statesBefore) << describe(alice.recorder->states);
    } else {
        // An update made after the start carries alice's description: it still says nothing of a recording.
        ASSERT_EQ(call->update(nullptr), 0);
        // That nothing was told proves something only after a later message has arrived: bob's
        // UpdatedByRemote shows that the update sent after the start reached him.
        ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
            return bob.recorder->saw(State::UpdatedByRemote) && call->getState() == State::StreamsRunning;
        }));
        EXPECT_TRUE(heard->told.empty());
        EXPECT_FALSE(incoming->getRemoteParams()->isRecording());
    }
    EXPECT_EQ(call->getState(), State::StreamsRunning);
    incoming->removeListener(heard);
    call->terminate();
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return call->getState() == State::Released; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteRecordingTest,
                         ::testing::Values(IndicationCase{"recordAware", true},
                                           IndicationCase{"notRecordAware", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
