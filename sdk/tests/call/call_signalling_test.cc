/*
 * Checks one core's call signalling against scripted SIPp peers and, where single packets or their
 * order matter, against plain UDP sockets that the test reads and writes itself. The fixture
 * starts a core with an unregistered account and a recorder of its events; a test then sets up a
 * peer, makes or takes a call and iterates the core until the awaited state comes. Parameterized
 * suites pair a scenario with the states, reason and log status it must lead to. One table of
 * unusable session descriptions serves offers, re-offers, answers and early media alike. SIPp's
 * own result completes the verdict.
 */
#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/call_params.hh>
#include <parlovox/factory.hh>
#include <parlovox/logging.hh>
#include <parlovox/payload_type.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "call/call_test_support.hh"
#include "call/sdes.hh"
#include "core/core_test_support.hh"
#include "media/srtp_session.hh"
#include "text/base64.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// Accepts every call the moment it rings.
class AnswersAtOnce : public CoreListener {
public:
    void onCallStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &call, Call::State state,
                            const std::string &) override {
        // Accepting inside the callback leaves the engine no time between telling of a call and
        // its answer. A call announced before being refused would thus be answered, and
        // expectRefusedUnheardOf would see its states in the recorder.
        if (state == State::IncomingReceived)
            call->accept();
    }
};

// A started core on a known port, with an account that does not register (calls go straight to the peer).
class CallSignallingTest : public ::testing::Test {
protected:
    // The port is picked first because the core's configuration names it, and the recorder is
    // added before the start so that it misses nothing. GoogleTest skips the test's body when an
    // ASSERT fails here, but still runs TearDown.
    void SetUp() override {
        sipPort = testpeers::freePort();
        core = makeCore(folder, directPeerLines(sipPort));
        ASSERT_TRUE(core);
        recorder = std::make_shared<CallEventRecorder>();
        core->addListener(recorder);
        ASSERT_EQ(core->start(), 0);
        account = addUnregisteredAlice(*core);
        ASSERT_TRUE(account);
    }

    // The core may be missing when SetUp failed early, or already off when the test stopped it, as
    // refusesBadDtmfAndCustomHeaders does.
    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    testpeers::Sipp::Options sippOptions(const std::string &file) {
        auto options = callPeerOptions(file);
        return options;
    }

    // New calls ask for SRTP and refuse to go without it.
    void requireSrtp() {
        core->setMediaEncryption(MediaEncryption::SRTP);
        core->setMediaEncryptionMandatory(true);
    }

    bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 8s) {
        return iterateUntil(core, condition, timeout);
    }

    // A null call counts as not released: the wait then runs out and gives false, with no null
    // pointer followed.
    bool released(const std::shared_ptr<Call> &call) {
        return waitFor([&] { return call && call->getState() == State::Released; });
    }

    // peer's offer was refused with 488 before anyone heard of the call, though a listener would have answered it
    // at once: only the call's log tells of it.
    void expectRefusedUnheardOf(testpeers::Sipp &peer) {
        // Answers any call that is announced. With it in place, empty lists below show that the
        // refusal came before the announcement, not merely that nobody reacted in time.
        auto answering = std::make_shared<AnswersAtOnce>();
        core->addListener(answering);
        // The core has to be iterated while the peer runs its scenario, as the refusal is the
        // core's own work. A plain wait on the peer would leave this thread unable to do so.
        const auto result = finishWhileIterating(core, peer);
        core->removeListener(answering);
        EXPECT_TRUE(result.success) << result.describe();
        EXPECT_TRUE(recorder->calls.empty());
        EXPECT_TRUE(recorder->states.empty()) << describe(recorder->states);
        EXPECT_TRUE(core->getCalls().empty());
        // Counts on the fixture's fresh core: with an earlier call in the same test there would be
        // more than one log.
        ASSERT_EQ(core->getCallLogs().size(), 1u);
        const auto log = core->getCallLogs().front();
        EXPECT_EQ(log->getDir(), Call::Dir::Incoming);
        EXPECT_EQ(log->getStatus(), Call::Status::Missed);
        EXPECT_EQ(log->getRemoteAddress()->getUsername(), "caller");
        // The log is announced to listeners even though the call itself is not.
        EXPECT_FALSE(recorder->logs.empty());
    }

    // Members are destroyed in reverse order, so standing first keeps the folder in place until
    // the core that works over it has been let go.
    TempFolder folder;
    int sipPort = 0;
    std::shared_ptr<Core> core;
    std::shared_ptr<CallEventRecorder> recorder;
    std::shared_ptr<Account> account;
};

// A plain UDP socket on 127.0.0.1 standing for the peer's media: sees what the engine sends, sends it packets.
class UdpPeer {
public:
    // Binding to port 0 lets the system choose a free port, which getsockname then reads back.
    // When either call fails the port stays 0, so tests check port() before using the socket.
    UdpPeer() {
        mFd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(mFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::getsockname(mFd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            mPort = ntohs(address.sin_port);
    }
    ~UdpPeer() { ::close(mFd); }
    // The destructor closes the descriptor; a copy would close it a second time.
    UdpPeer(const UdpPeer &) = delete;
    UdpPeer &operator=(const UdpPeer &) = delete;

    int port() const { return mPort; }
    // One datagram, or nothing within the time-out; from is where it came from.
    std::optional<std::vector<uint8_t>> receive(std::chrono::milliseconds timeout) {
        // A time-out and an error both give nothing. With a time-out of zero, poll only looks and
        // returns at once.
        pollfd watched{mFd, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(timeout.count())) <= 0)
            return std::nullopt;
        // Takes up to 2048 bytes of a datagram. The buffer is then cut to the size received, so
        // callers can judge a packet by its size().
        std::vector<uint8_t> data(2048);
        // recvfrom overwrites the length with the size of the sender's address, so it is set anew
        // for each call.
        socklen_t length = sizeof from;
        const auto size = ::recvfrom(mFd, data.data(), data.size(), 0, reinterpret_cast<sockaddr *>(&from), &length);
        if (size < 0)
            return std::nullopt;
        data.resize(static_cast<size_t>(size));
        return data;
    }
    // Goes to whoever sent the last datagram that was read, so something must have been received
    // before the first call. The DTMF tests meet this by first collecting the engine's own
    // packets.
    void sendBack(const std::vector<uint8_t> &data) {
        ::sendto(mFd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr *>(&from), sizeof from);
    }
    void sendBack(const std::string &text) { sendBack(std::vector<uint8_t>(text.begin(), text.end())); }

    // The datagrams already waiting, as text, without waiting for more.
    std::vector<std::string> takeWaiting() {
        // Reading also moves from to the last sender, so a test can answer a request with sendBack
        // right after finding it here. Whatever is taken is gone from the socket: a caller looking
        // for one message must keep it.
        std::vector<std::string> texts;
        while (holdsDatagram())
            if (const auto data = receive(std::chrono::milliseconds(0)))
                texts.emplace_back(data->begin(), data->end());
        return texts;
    }

    // Whether a datagram waits to be read, without waiting for one.
    bool holdsDatagram() const {
        // Leaves the datagram in the socket, so a later receive still gets it. A poll error counts
        // as nothing waiting.
        pollfd watched{mFd, POLLIN, 0};
        return ::poll(&watched, 1, 0) == 1;
    }

    // Written by receive and read by sendBack; all zero until the first datagram has been read.
    sockaddr_in from{};

private:
    int mFd = -1;
    int mPort = 0;
};

// An RFC 4733 event packet: 12 bytes of RTP header, then event, end bit and volume, duration.
std::vector<uint8_t> telephoneEventPacket(int payloadType, bool marker, uint16_t sequence, uint32_t timestamp,
                                          int event, bool end, uint16_t duration) {
    // The same source for all packets, so that the events a test sends belong to one RTP stream.
    const uint32_t ssrc = 0x5eed1234;
    // Numbers go out high byte first, as RTP wants them. The second byte holds the marker above
    // the seven bits of the payload type: 101 with the marker set is 0xe5. The byte after the
    // event holds the end bit above the volume, so 10 becomes 0x8a in an end packet. For duration
    // 640 the last two bytes are 0x02 and 0x80.
    return {0x80,
            static_cast<uint8_t>((marker ? 0x80 : 0) | payloadType),
            static_cast<uint8_t>(sequence >> 8),
            static_cast<uint8_t>(sequence),
            static_cast<uint8_t>(timestamp >> 24),
            static_cast<uint8_t>(timestamp >> 16),
            static_cast<uint8_t>(timestamp >> 8),
            static_cast<uint8_t>(timestamp),
            static_cast<uint8_t>(ssrc >> 24),
            static_cast<uint8_t>(ssrc >> 16),
            static_cast<uint8_t>(ssrc >> 8),
            static_cast<uint8_t>(ssrc),
            static_cast<uint8_t>(event),
            static_cast<uint8_t>((end ? 0x80 : 0) | 10),
            static_cast<uint8_t>(duration >> 8),
            static_cast<uint8_t>(duration)};
}

// One RFC 4733 packet as the peer saw it.
struct SeenEvent {
    int event = 0;
    // Start of the event, the same in all its packets. That is how collectEvents tells a repeated
    // end packet from the next key.
    uint32_t timestamp = 0;
    // Counted in units of the event's clock from its start, so it grows from packet to packet: 160
    // units are 20 ms at 8000 Hz.
    uint16_t duration = 0;
    bool end = false;
};

// The event packets of payloadType the engine sends to media until `keys` events have ended (or 5 s passed), the
// core iterated meanwhile.
struct SentEvents {
    // Every event packet in order of arrival, repeated end packets included.
    std::vector<SeenEvent> packets;
    // The event and first timestamp of each ended event, once each.
    std::vector<int> ended;
    // Runs in step with ended: entry i is the start of the event in ended[i].
    std::vector<uint32_t> endedAt;
    // Every payload type seen, audio included.
    std::set<int> payloadTypes;
};

// The count of ended events stops the loop early; the deadline ends it when a key never comes, and
// the caller's comparison then fails on what was seen. Reading the packets also leaves the
// engine's address in media, which later sendBack calls need.
SentEvents collectEvents(const std::shared_ptr<Core> &core, UdpPeer &media, int payloadType, size_t keys) {
    SentEvents seen;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (seen.ended.size() < keys && std::chrono::steady_clock::now() < deadline) {
        core->iterate();
        const auto packet = media.receive(20ms);
        // Anything shorter than the 12-byte RTP header is skipped before its bytes are looked at.
        if (!packet || packet->size() < 12)
            continue;
        // Drops the marker bit: a first event packet with 0xe5 here still counts as payload type
        // 101.
        const int type = (*packet)[1] & 0x7f;
        seen.payloadTypes.insert(type);
        if (type != payloadType)
            continue;
        // The size is 12 bytes of header and 4 of event. A wrong size is noted as a failure, and
        // the packet is then skipped, since the lines below read up to byte 15.
        EXPECT_EQ(packet->size(), 16u);
        if (packet->size() != 16u)
            continue;
        SeenEvent event;
        // The first byte is widened to unsigned before the shift, as a high bit shifted by 24
        // would not fit an int. The bytes 00 00 1f 40 give 8000.
        event.timestamp =
            static_cast<uint32_t>((*packet)[4]) << 24 | (*packet)[5] << 16 | (*packet)[6] << 8 | (*packet)[7];
        event.event = (*packet)[12];
        event.end = (*packet)[13] & 0x80;
        event.duration = static_cast<uint16_t>((*packet)[14] << 8 | (*packet)[15]);
        seen.packets.push_back(event);
        // An end packet is sent several times with the same timestamp, so the event counts once.
        // The same key pressed twice still counts as two, since the second press has a timestamp
        // of its own.
        if (event.end && (seen.endedAt.empty() || seen.endedAt.back() != event.timestamp)) {
            seen.ended.push_back(event.event);
            seen.endedAt.push_back(event.timestamp);
        }
    }
    return seen;
}

class DtmfRecorder : public CallListener {
public:
    // The callback's number is the key's character code, not its RFC 4733 event number: event 15
    // arrives as 'D'. Appending it as a character therefore gives readable digits.
    void onDtmfReceived(const std::shared_ptr<Call> &, int dtmf) override { digits += static_cast<char>(dtmf); }
    std::string digits;
};

// What the test itself does to the call. With Nothing, the peer or the engine has to bring it to
// its end.
enum class Act { HangUpWhenRunning, CancelWhenRinging, Nothing };

// One scenario with the whole course expected of the call. The states are compared as a full list,
// so one that is extra, repeated or out of order fails the case.
struct OutgoingCase {
    const char *name;
    const char *scenario;
    Act act;
    std::vector<State> states;
    Reason reason;
    Call::Status status;
    bool requireSrtp = false;
};

class OutgoingCallTest : public CallSignallingTest, public ::testing::WithParamInterface<OutgoingCase> {};

TEST_P(OutgoingCallTest, followsStatesAndLogsOutcome) {
    const auto &c = GetParam();
    // The challenge scenario wants alice's credentials for its realm.
    core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "call-secret-7", "", "calls.test", ""));
    if (c.requireSrtp)
        requireSrtp();
    testpeers::Sipp peer(sippOptions(c.scenario));
    // The peer must be listening before the INVITE goes to its port.
    ASSERT_TRUE(peer.waitListening(20s));

    auto params = core->createCallParams(nullptr);
    ASSERT_EQ(params->addCustomHeader("X-Quilbex-Test", "outgoing-1"), 0);
    auto address = Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort()));
    auto call = core->inviteAddressWithParams(address, params);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->getDir(), Call::Dir::Outgoing);
    ASSERT_TRUE(call->getCallLog());
    // The call counts from the moment it is placed, before the core is iterated again.
    EXPECT_EQ(core->getCallsNb(), 1);

    if (c.act == Act::HangUpWhenRunning) {
        ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; })) << describe(recorder->states);
        // A running call is the core's current one; pausesAndResumesWithReinvites checks that a
        // held one is not.
        EXPECT_EQ(core->getCurrentCall(), call);
        ASSERT_TRUE(call->getCurrentParams()->getUsedAudioPayloadType());
        EXPECT_EQ(call->getCurrentParams()->getUsedAudioPayloadType()->getMimeType(), "PCMU");
        EXPECT_EQ(call->terminate(), 0);
    } else if (c.act == Act::CancelWhenRinging) {
        ASSERT_TRUE(waitFor([&] { return call->getState() == State::OutgoingRinging; })) << describe(recorder->states);
        EXPECT_EQ(call->terminate(), 0);
    }
    ASSERT_TRUE(released(call)) << describe(recorder->states);
    // Asked for only after the release: while this thread waits for the peer, nobody iterates the
    // core, so the call could not finish.
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();

    EXPECT_EQ(recorder->states, c.states) << describe(recorder->states);
    EXPECT_EQ(recorder->events.front(), "first");
    EXPECT_EQ(recorder->events[1], "created");
    EXPECT_EQ(recorder->events.back(), "last");
    EXPECT_EQ(call->getReason(), c.reason);
    EXPECT_EQ(core->getCallsNb(), 0);
    EXPECT_EQ(call->getCallLog()->getStatus(), c.status);
    EXPECT_EQ(call->getCallLog()->getDir(), Call::Dir::Outgoing);
    // The log is handed out at creation and again when the call ended, always the same object.
    ASSERT_GE(recorder->logs.size(), 2u);
    EXPECT_EQ(recorder->logs.front(), call->getCallLog());
    EXPECT_EQ(recorder->logs.back(), call->getCallLog());
    ASSERT_FALSE(core->getCallLogs().empty());
    EXPECT_EQ(core->getCallLogs().front(), call->getCallLog());
    // Methods on an ended call refuse.
    EXPECT_EQ(call->terminate(), -1);
    EXPECT_EQ(call->pause(), -1);
}

// The file answer.xml serves two cases. With plain media allowed the call runs until we hang up;
// with SRTP required the same answer takes it from Connected to Error. The log of that second case
// still says Success, for the status follows the call having been answered, not how it ended. A
// call refused by the peer ends in Error, while one we cancel ends in End.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutgoingCallTest,
    ::testing::Values(OutgoingCase{"answeredThenHungUp",
                                   "answer.xml",
                                   Act::HangUpWhenRunning,
                                   {State::OutgoingInit, State::OutgoingProgress, State::OutgoingRinging,
                                    State::Connected, State::StreamsRunning, State::End, State::Released},
                                   Reason::None,
                                   Call::Status::Success},
                      OutgoingCase{"busy",
                                   "busy.xml",
                                   Act::Nothing,
                                   {State::OutgoingInit, State::OutgoingProgress, State::Error, State::Released},
                                   Reason::Busy,
                                   Call::Status::Declined},
                      // Nobody by that name: the call failed, nobody declined it.
                      OutgoingCase{"notFound",
                                   "not_found.xml",
                                   Act::Nothing,
                                   {State::OutgoingInit, State::OutgoingProgress, State::Error, State::Released},
                                   Reason::NotFound,
                                   Call::Status::Aborted},
                      OutgoingCase{"hungUpByCallee",
                                   "hangs_up.xml",
                                   Act::Nothing,
                                   {State::OutgoingInit, State::OutgoingProgress, State::Connected,
                                    State::StreamsRunning, State::End, State::Released},
                                   Reason::None,
                                   Call::Status::Success},
                      OutgoingCase{"cancelledWhileRinging",
                                   "ring_until_cancel.xml",
                                   Act::CancelWhenRinging,
                                   {State::OutgoingInit, State::OutgoingProgress, State::OutgoingRinging, State::End,
                                    State::Released},
                                   Reason::None,
                                   Call::Status::Aborted},
                      OutgoingCase{"digestChallengeAnswered",
                                   "challenge.xml",
                                   Act::HangUpWhenRunning,
                                   {State::OutgoingInit, State::OutgoingProgress, State::Connected,
                                    State::StreamsRunning, State::End, State::Released},
                                   Reason::None,
                                   Call::Status::Success},
                      OutgoingCase{"strongestDigestAnswered",
                                   "challenge_both_algorithms.xml",
                                   Act::HangUpWhenRunning,
                                   {State::OutgoingInit, State::OutgoingProgress, State::Connected,
                                    State::StreamsRunning, State::End, State::Released},
                                   Reason::None,
                                   Call::Status::Success},
                      // Our offer asked for SRTP; the peer answered in the clear.
                      OutgoingCase{"plainAnswerRefused",
                                   "answer.xml",
                                   Act::Nothing,
                                   {State::OutgoingInit, State::OutgoingProgress, State::OutgoingRinging,
                                    State::Connected, State::Error, State::Released},
                                   Reason::NotAcceptable,
                                   Call::Status::Success,
                                   true}),
    [](const auto &info) { return std::string(info.param.name); });

// What the called side does once it rings. LetRing leaves the end to the caller or to the ring
// timer.
enum class Answer { Accept, Decline, Busy, LetRing };

// The fields most cases leave alone stand last with defaults. A case that needs a later one must
// spell out those before it: encryptedOfferAccepted gives 0, 0 and false for missed, ringSeconds
// and requireSrtp to reach the encryption.
struct IncomingCase {
    const char *name;
    const char *scenario;
    Answer answer;
    std::vector<State> states;
    Reason reason;
    Call::Status status;
    int missed;
    // sip/incoming_call_timeout for the case; 0 keeps the default.
    int ringSeconds = 0;
    bool requireSrtp = false;
    // What an answered call ran with.
    MediaEncryption encryption = MediaEncryption::None;
};

class IncomingCallTest : public CallSignallingTest, public ::testing::WithParamInterface<IncomingCase> {};

TEST_P(IncomingCallTest, isAnsweredAsAskedAndLogged) {
    const auto &c = GetParam();
    // Set before the peer is started, so that it applies to the call to come. One second lets the
    // ring timer end the call well within the 8 s that waitFor allows.
    if (c.ringSeconds > 0)
        core->getConfig()->setInt("sip", "incoming_call_timeout", c.ringSeconds);
    if (c.requireSrtp)
        requireSrtp();
    auto options = sippOptions(c.scenario);
    // With a target the SIPp peer is the caller, so there is no wait for it to listen as in the
    // outgoing tests.
    options.target = "127.0.0.1:" + std::to_string(sipPort);
    testpeers::Sipp peer(options);

    // The first sign of the call is the recorder holding one, which happens while the core is
    // iterated. The calls on it below are safe only after this wait.
    ASSERT_TRUE(waitFor([&] { return recorder->last() != nullptr; })) << peer.wait().describe();
    auto call = recorder->last();
    EXPECT_EQ(call->getDir(), Call::Dir::Incoming);
    EXPECT_EQ(call->getRemoteAddress()->getUsername(), "caller");
    EXPECT_EQ(call->getRemoteAddress()->getDisplayName(), "Sipp Caller");
    ASSERT_FALSE(recorder->states.empty());
    EXPECT_EQ(recorder->states.front(), State::IncomingReceived);
    // A call the engine refuses or the caller cancels by itself may be past ringing in the same iteration.
    if (c.answer != Answer::LetRing) {
        EXPECT_EQ(call->getState(), State::IncomingReceived);
    }
    switch (c.answer) {
    case Answer::Accept:
        EXPECT_EQ(call->accept(), 0);
        // A second accept is refused and harmless.
        EXPECT_EQ(call->accept(), -1);
        break;
    case Answer::Decline:
        EXPECT_EQ(call->decline(Reason::Declined), 0);
        break;
    case Answer::Busy:
        EXPECT_EQ(call->decline(Reason::Busy), 0);
        break;
    case Answer::LetRing:
        break;
    }
    ASSERT_TRUE(released(call)) << describe(recorder->states) << peer.wait().describe();
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
    EXPECT_EQ(recorder->states, c.states) << describe(recorder->states);
    EXPECT_EQ(call->getReason(), c.reason);
    EXPECT_EQ(call->getCallLog()->getStatus(), c.status);
    EXPECT_EQ(call->getCallLog()->getDir(), Call::Dir::Incoming);
    EXPECT_EQ(call->getCallLog()->getRemoteAddress()->getUsername(), "caller");
    // Read after the release: the current params still tell what the call ran with.
    if (c.answer == Answer::Accept) {
        EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), c.encryption);
    }
    // Of the calls in the table, those that nobody answered or declined count as missed. The count
    // stays until it is reset.
    EXPECT_EQ(core->getMissedCallsCount(), c.missed);
    core->resetMissedCallsCount();
    EXPECT_EQ(core->getMissedCallsCount(), 0);
}

// In heldAndUpdatedByCaller the states read as a hold, a resume told as UpdatedByRemote and
// StreamsRunning, a plain update told the same way, and a second hold from which the call ends
// directly. The two ones closing notAnsweredInTime are different things: one missed call, and one
// second of ringing.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncomingCallTest,
    ::testing::Values(
        IncomingCase{"accepted",
                     "call.xml",
                     Answer::Accept,
                     {State::IncomingReceived, State::Connected, State::StreamsRunning, State::End, State::Released},
                     Reason::None,
                     Call::Status::Success,
                     0},
        // The offered session timer and reliable provisional responses are not taken up: no refresh would come.
        IncomingCase{"acceptedWithoutSessionTimer",
                     "call_offering_session_timer.xml",
                     Answer::Accept,
                     {State::IncomingReceived, State::Connected, State::StreamsRunning, State::End, State::Released},
                     Reason::None,
                     Call::Status::Success,
                     0},
        IncomingCase{"declined",
                     "declined.xml",
                     Answer::Decline,
                     {State::IncomingReceived, State::End, State::Released},
                     Reason::Declined,
                     Call::Status::Declined,
                     0},
        IncomingCase{"refusedBusy",
                     "busy_here.xml",
                     Answer::Busy,
                     {State::IncomingReceived, State::End, State::Released},
                     Reason::Busy,
                     Call::Status::Declined,
                     0},
        IncomingCase{"cancelledByCaller",
                     "cancel.xml",
                     Answer::LetRing,
                     {State::IncomingReceived, State::End, State::Released},
                     Reason::None,
                     Call::Status::Missed,
                     1},
        IncomingCase{"notAnsweredInTime",
                     "unanswered.xml",
                     Answer::LetRing,
                     {State::IncomingReceived, State::End, State::Released},
                     Reason::NotAnswered,
                     Call::Status::Missed,
                     1,
                     1},
        // Hold with sendonly and with inactive, a resume and a plain update,
        // each told as the caller's re-INVITE arrives.
        IncomingCase{"heldAndUpdatedByCaller",
                     "held_by_caller.xml",
                     Answer::Accept,
                     {State::IncomingReceived, State::Connected, State::StreamsRunning, State::PausedByRemote,
                      State::UpdatedByRemote, State::StreamsRunning, State::UpdatedByRemote, State::StreamsRunning,
                      State::PausedByRemote, State::End, State::Released},
                     Reason::None,
                     Call::Status::Success,
                     0},
        IncomingCase{"encryptedOfferAccepted",
                     "call_srtp.xml",
                     Answer::Accept,
                     {State::IncomingReceived, State::Connected, State::StreamsRunning, State::End, State::Released},
                     Reason::None,
                     Call::Status::Success,
                     0,
                     0,
                     false,
                     MediaEncryption::SRTP},
        // Beside Opus the caller has events only at 8000 Hz: the answer keeps them at that rate.
        IncomingCase{"opusOfferWithEventsAt8000",
                     "opus_events_at_8000.xml",
                     Answer::Accept,
                     {State::IncomingReceived, State::Connected, State::StreamsRunning, State::End, State::Released},
                     Reason::None,
                     Call::Status::Success,
                     0}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusedOfferCase {
    const char *name;
    const char *scenario;
    bool requireSrtp;
};

class RefusedOfferTest : public CallSignallingTest, public ::testing::WithParamInterface<RefusedOfferCase> {};

TEST_P(RefusedOfferTest, isRefusedWith488BeforeAnyoneHearsOfIt) {
    if (GetParam().requireSrtp)
        requireSrtp();
    auto options = sippOptions(GetParam().scenario);
    options.target = "127.0.0.1:" + std::to_string(sipPort);
    testpeers::Sipp peer(options);
    // An ASSERT inside the helper ends the helper alone, not this test, so nothing that relies on
    // its outcome may follow here.
    expectRefusedUnheardOf(peer);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedOfferTest,
                         ::testing::Values(RefusedOfferCase{"plainOfferWhenSrtpRequired", "plain_refused.xml", true},
                                           RefusedOfferCase{"malformedOffer", "malformed_offer.xml", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A peer's session description that names no place we may send to: an audio port that would wrap or is no number,
// a connection that is a host name (a lookup would block the engine), no connection at all.
struct BadSdp {
    const char *name;
    // Text, not a number, so that a case can hold what no port type could. Kept in 16 bits, 70000
    // would turn into 4464 and 65536 into 0.
    const char *port;
    // The whole line, so that a case can leave the connection out: noConnection puts an attribute
    // in its place that names no address.
    const char *connectionLine;
};

const BadSdp BadSdps[]{
    {"port70000", "70000", "c=IN IP4 127.0.0.1"},           {"port65536", "65536", "c=IN IP4 127.0.0.1"},
    {"negativePort", "-1", "c=IN IP4 127.0.0.1"},           {"portNotANumber", "x4000", "c=IN IP4 127.0.0.1"},
    {"hostNameInConnection", "4000", "c=IN IP4 localhost"}, {"noConnection", "4000", "a=tool:none"},
    {"ip6AddressTypedIp4", "4000", "c=IN IP4 ::1"},
};

// Port 0 is a stream the peer disabled: no destination, and no call with it alone.
const BadSdp DisabledSdp{"disabledStream", "0", "c=IN IP4 127.0.0.1"};

std::string badSdpName(const ::testing::TestParamInfo<BadSdp> &info) {
    return info.param.name;
}

class BadSdpTest : public CallSignallingTest, public ::testing::WithParamInterface<BadSdp> {
protected:
    // Carries the case's port and connection line into whichever scenario file runs, so that one
    // table can be tried at every point where a peer describes its media.
    testpeers::Sipp::Options badSdpOptions(const std::string &file) {
        auto options = sippOptions(file);
        options.keys["bad_port"] = GetParam().port;
        options.keys["connection_line"] = GetParam().connectionLine;
        return options;
    }

    // Calls the sipp peer running file and waits for the end of the call.
    std::shared_ptr<Call> callPeer(const std::string &file) {
        // Kept in the fixture, since the tests ask for the peer's result after this method has
        // returned.
        peer = std::make_unique<testpeers::Sipp>(badSdpOptions(file));
        if (!peer->waitListening(20s))
            return nullptr;
        auto call = core->inviteAddressWithParams(
            Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer->localPort())), nullptr);
        // Null is returned when the peer did not start, the call was not placed, or it did not end
        // in time. A call that is returned has therefore been released, and its states are
        // complete.
        if (call && !released(call))
            return nullptr;
        return call;
    }

    // Lets the sipp peer running file call us.
    void startCaller(const std::string &file) {
        // Returns before the call has arrived; the test has to iterate the core to receive it.
        auto options = badSdpOptions(file);
        options.target = "127.0.0.1:" + std::to_string(sipPort);
        peer = std::make_unique<testpeers::Sipp>(options);
    }

    // What the Error state said.
    std::string errorMessage() const {
        // The recorder's messages run in step with its states, so the index found in one serves
        // the other. Without an Error state the result is empty, and a check for the message's
        // beginning then fails.
        for (size_t i = 0; i < recorder->states.size(); ++i)
            if (recorder->states[i] == State::Error)
                return recorder->messages[i];
        return {};
    }

    // Null until callPeer or startCaller has run, so a test calls one of them before it asks for a
    // result.
    std::unique_ptr<testpeers::Sipp> peer;
};

// Adds nothing to its base: a suite of its own lets each kind of description choose which cases to
// run.
class BadOfferTest : public BadSdpTest {};

TEST_P(BadOfferTest, isRefusedWith488BeforeAnyoneHearsOfIt) {
    startCaller("offer_refused.xml");
    expectRefusedUnheardOf(*peer);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadOfferTest, ::testing::ValuesIn(BadSdps), badSdpName);
// A separate instantiation, so that the disabled stream joins only the suites where it is refused
// like the other descriptions.
INSTANTIATE_TEST_SUITE_P(Disabled, BadOfferTest, ::testing::Values(DisabledSdp), badSdpName);

class BadReofferTest : public BadSdpTest {};

// The re-INVITE is refused and the call goes on as it was, until the peer hangs up.
TEST_P(BadReofferTest, isRefusedWith488AndTheCallGoesOn) {
    startCaller("reoffer_refused.xml");
    // The scenario's first offer is a usable one, so the call can be accepted; the case's values
    // come in the later re-INVITE.
    ASSERT_TRUE(waitFor([&] { return recorder->last() != nullptr; })) << peer->wait().describe();
    auto call = recorder->last();
    ASSERT_EQ(call->accept(), 0);
    ASSERT_TRUE(released(call)) << describe(recorder->states) << peer->wait().describe();
    const auto result = peer->wait();
    EXPECT_TRUE(result.success) << result.describe();
    // The refused re-INVITE leaves no trace here: no UpdatedByRemote or PausedByRemote stands
    // between StreamsRunning and End.
    EXPECT_EQ(recorder->states, (std::vector<State>{State::IncomingReceived, State::Connected, State::StreamsRunning,
                                                    State::End, State::Released}))
        << describe(recorder->states);
    EXPECT_EQ(call->getReason(), Reason::None);
    EXPECT_EQ(call->getCallLog()->getStatus(), Call::Status::Success);
}

// The disabled stream is left out, because in a re-INVITE port 0 is a valid way to stop the audio.
// The test reofferWithPortZeroStopsTheAudio covers it.
INSTANTIATE_TEST_SUITE_P(Cases, BadReofferTest, ::testing::ValuesIn(BadSdps), badSdpName);

class BadAnswerTest : public BadSdpTest {};

// We acknowledge the answer, then hang up: the call ends in error, as not acceptable.
TEST_P(BadAnswerTest, endsTheCallWithBye) {
    auto call = callPeer("answer_refused.xml");
    ASSERT_TRUE(call) << describe(recorder->states) << peer->wait().describe();
    const auto result = peer->wait();
    EXPECT_TRUE(result.success) << result.describe();
    // Connected comes before Error since the peer did answer; StreamsRunning is missing as no
    // stream could be started towards such a description.
    EXPECT_EQ(recorder->states, (std::vector<State>{State::OutgoingInit, State::OutgoingProgress, State::Connected,
                                                    State::Error, State::Released}))
        << describe(recorder->states);
    EXPECT_EQ(call->getReason(), Reason::NotAcceptable);
    // Searching from the end with position 0 can match only at the very start, so this checks the
    // beginning and leaves the detail after it free to differ by case.
    EXPECT_EQ(errorMessage().rfind("Unusable session description: ", 0), 0u) << errorMessage();
}

INSTANTIATE_TEST_SUITE_P(Cases, BadAnswerTest, ::testing::ValuesIn(BadSdps), badSdpName);
INSTANTIATE_TEST_SUITE_P(Disabled, BadAnswerTest, ::testing::Values(DisabledSdp), badSdpName);

class BadEarlyAnswerTest : public BadSdpTest {};

// Early media we cannot use: the call is cancelled before any answer.
TEST_P(BadEarlyAnswerTest, cancelsTheCall) {
    auto call = callPeer("early_answer_refused.xml");
    ASSERT_TRUE(call) << describe(recorder->states) << peer->wait().describe();
    const auto result = peer->wait();
    EXPECT_TRUE(result.success) << result.describe();
    // No Connected here, unlike BadAnswerTest: the call fails on the provisional response, before
    // the peer has answered.
    EXPECT_EQ(recorder->states,
              (std::vector<State>{State::OutgoingInit, State::OutgoingProgress, State::Error, State::Released}))
        << describe(recorder->states);
    EXPECT_EQ(call->getReason(), Reason::NotAcceptable);
    EXPECT_EQ(errorMessage().rfind("Unusable session description: ", 0), 0u) << errorMessage();
}

INSTANTIATE_TEST_SUITE_P(Cases, BadEarlyAnswerTest, ::testing::ValuesIn(BadSdps), badSdpName);

// A re-INVITE with port 0 disables the stream: the answer disables it too and no more RTP goes to the peer.
// A ringing call keeps the subject its invitation gave it, which names a conference's invitation; a call invited
// without one has none.
TEST_F(CallSignallingTest, aRingingCallKeepsTheSubjectOfItsInvitation) {
    // Both calls go to the same core, one after the other, so the second also shows that no
    // subject is carried over from the first.
    for (const auto &[scenario, subject] :
         {std::pair<std::string, std::string>{"call_with_subject.xml", "Design review"},
          std::pair<std::string, std::string>{"call.xml", ""}}) {
        SCOPED_TRACE(scenario);
        // Without this the wait below would be met at once by the call of the previous round.
        recorder->calls.clear();
        recorder->states.clear();
        auto options = sippOptions(scenario);
        options.target = "127.0.0.1:" + std::to_string(sipPort);
        testpeers::Sipp peer(options);
        ASSERT_TRUE(waitFor([&] { return recorder->last() != nullptr; })) << peer.wait().describe();
        auto call = recorder->last();
        ASSERT_TRUE(call->getRemoteParams());
        // Read while the call still rings, before it is accepted. A missing header reads as empty
        // text.
        EXPECT_EQ(call->getRemoteParams()->getCustomHeader("Subject"), subject);
        EXPECT_EQ(call->accept(), 0);
        ASSERT_TRUE(released(call)) << describe(recorder->states) << peer.wait().describe();
        const auto result = peer.wait();
        EXPECT_TRUE(result.success) << result.describe();
    }
}

TEST_F(CallSignallingTest, reofferWithPortZeroStopsTheAudio) {
    UdpPeer media;
    ASSERT_GT(media.port(), 0);
    auto options = sippOptions("reoffer_disabled.xml");
    options.target = "127.0.0.1:" + std::to_string(sipPort);
    // Puts the test's own socket into the peer's session description, so the engine sends its
    // audio here and not to SIPp.
    options.keys["rtp_port"] = std::to_string(media.port());
    testpeers::Sipp peer(options);
    ASSERT_TRUE(waitFor([&] { return recorder->last() != nullptr; })) << peer.wait().describe();
    auto call = recorder->last();
    ASSERT_EQ(call->accept(), 0);
    bool heard = false;
    ASSERT_TRUE(waitFor([&] {
        // Audio has to arrive first, or silence after the re-INVITE would prove nothing. Once a
        // packet was heard the short circuit stops reading, so later ones wait in the socket.
        heard = heard || media.receive(1ms).has_value();
        return heard && call->getState() == State::PausedByRemote;
    })) << describe(recorder->states)
        << peer.wait().describe();
    // What was on its way when the stream stopped comes in at once; then nothing, while the peer waits a second
    // before it hangs up.
    const auto drained = std::chrono::steady_clock::now() + 200ms;
    // Empties what queued up since the first packet was heard. It ends at the first gap of 50 ms,
    // or after about 200 ms if packets keep coming, in which case the next check fails.
    while (std::chrono::steady_clock::now() < drained && media.receive(50ms)) {
    }
    // At 20 ms a packet, a stream still running would send about fifteen in this time.
    EXPECT_FALSE(media.receive(300ms).has_value());
    ASSERT_TRUE(released(call)) << describe(recorder->states);
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

TEST_F(CallSignallingTest, pausesAndResumesWithReinvites) {
    testpeers::Sipp peer(sippOptions("hold.xml"));
    ASSERT_TRUE(peer.waitListening(20s));
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())), nullptr);
    ASSERT_TRUE(call);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; })) << describe(recorder->states);
    // Only a running call can be resumed, only a paused one paused again.
    EXPECT_EQ(call->resume(), -1);
    ASSERT_EQ(call->pause(), 0);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::Paused; })) << describe(recorder->states);
    // Holding keeps our direction towards the peer open and stops the other, and the params follow
    // once the peer has agreed.
    EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), MediaDirection::SendOnly);
    EXPECT_EQ(call->pause(), -1);
    // A call on hold gives up its place as the current call, though it has not ended.
    EXPECT_NE(core->getCurrentCall(), call);
    ASSERT_EQ(call->resume(), 0);
    // The call was running before the hold too, so the wait also asks for Resuming. That way it is
    // met only by the StreamsRunning that follows the resume.
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning && recorder->saw(State::Resuming); }))
        << describe(recorder->states);
    EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), MediaDirection::SendRecv);
    call->terminate();
    ASSERT_TRUE(released(call));
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
    const std::vector<State> expected{State::OutgoingInit,   State::OutgoingProgress, State::Connected,
                                      State::StreamsRunning, State::Pausing,          State::Paused,
                                      State::Resuming,       State::StreamsRunning,   State::End,
                                      State::Released};
    EXPECT_EQ(recorder->states, expected) << describe(recorder->states);
}

TEST_F(CallSignallingTest, sendsAndReceivesDtmfAsTelephoneEvents) {
    UdpPeer media;
    ASSERT_GT(media.port(), 0);
    auto options = sippOptions("answer_media_at_test.xml");
    options.keys["rtp_port"] = std::to_string(media.port());
    testpeers::Sipp peer(options);
    ASSERT_TRUE(peer.waitListening(20s));
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())), nullptr);
    ASSERT_TRUE(call);
    // Listens on the call itself, beside the recorder on the core, to check that a key is told in
    // both places.
    auto listener = std::make_shared<DtmfRecorder>();
    call->addListener(listener);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; })) << describe(recorder->states);

    // Only 0-9, *, # and A-D are keys; nothing else is sent.
    for (char key : {'+', '\0', 'E', 'a', ' '})
        EXPECT_EQ(call->sendDtmf(key), -1) << static_cast<int>(key);
    // Both keys are given without waiting in between; the engine has to send them one after the
    // other as separate events.
    ASSERT_EQ(call->sendDtmf('7'), 0);
    ASSERT_EQ(call->sendDtmf('#'), 0);

    // The peer sees payload 101 (the answer's telephone-event), one event per key, each closed by its end bit.
    const auto sent = collectEvents(core, media, 101, 2);
    // RFC 4733 numbers the digits 0 to 9 by their value, then * as 10, # as 11 and A to D as 12 to
    // 15.
    EXPECT_EQ(sent.ended, (std::vector<int>{7, 11}));

    // Events the peer sends (with retransmitted end packets) are each told once, on the call and on the core.
    uint16_t sequence = 100;
    uint32_t timestamp = 8000;
    // Event 3 starts at 8000 and goes out as packets 100 to 105: durations 160, 320 and 480, then
    // three end packets with 640. Event 15 follows from packet 106 at 9600, so the new timestamp
    // marks it as another key. The packets find their way because collectEvents has already
    // received from the engine.
    for (int event : {3, 15}) {
        for (int i = 0; i < 3; ++i)
            media.sendBack(telephoneEventPacket(101, i == 0, sequence++, timestamp, event, false, 160 * (i + 1)));
        for (int i = 0; i < 3; ++i)
            media.sendBack(telephoneEventPacket(101, false, sequence++, timestamp, event, true, 640));
        timestamp += 1600;
    }
    EXPECT_TRUE(waitFor([&] { return recorder->dtmfs.size() >= 2; })) << recorder->dtmfs;
    // Goes on for a while after both keys were heard, so that a repeated end packet told as
    // another key would show up in the comparison.
    iterateFor(core, 200ms);
    EXPECT_EQ(recorder->dtmfs, "3D");
    EXPECT_EQ(listener->digits, "3D");

    call->terminate();
    ASSERT_TRUE(released(call));
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

// A peer that keeps, beside Opus, only telephone-event at 8000 Hz: the events both ways run on that clock.
TEST_F(CallSignallingTest, sendsAndReceivesDtmfAtTheEventRateTheAnswerKept) {
    UdpPeer media;
    ASSERT_GT(media.port(), 0);
    auto options = sippOptions("answer_opus_events_at_8000.xml");
    options.keys["rtp_port"] = std::to_string(media.port());
    testpeers::Sipp peer(options);
    ASSERT_TRUE(peer.waitListening(20s));
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())), nullptr);
    ASSERT_TRUE(call);
    auto listener = std::make_shared<DtmfRecorder>();
    call->addListener(listener);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; })) << describe(recorder->states);
    // The audio runs as Opus while the events keep a clock of their own, so the audio codec's rate
    // cannot be used to time them.
    EXPECT_EQ(call->getCurrentParams()->getUsedAudioPayloadType()->getMimeType(), "opus");

    ASSERT_EQ(call->sendDtmf('1'), 0);
    ASSERT_EQ(call->sendDtmf('9'), 0);
    const auto sent = collectEvents(core, media, 100, 2);
    EXPECT_EQ(sent.ended, (std::vector<int>{1, 9}));
    // Nothing goes out as the events at 48 kHz the answer dropped.
    EXPECT_EQ(sent.payloadTypes.count(101), 0u);
    // 20 ms packets: durations grow by 160 units of 8 kHz, and the second key starts five packets (800 units) later.
    ASSERT_FALSE(sent.packets.empty());
    for (const auto &packet : sent.packets)
        EXPECT_EQ(packet.duration % 160, 0) << packet.duration;
    EXPECT_EQ(sent.packets.front().duration, 160);
    // The first packet with the end bit carries the event's full length; the repeats after it
    // would say the same.
    const auto end = std::find_if(sent.packets.begin(), sent.packets.end(), [](const auto &p) { return p.end; });
    ASSERT_NE(end, sent.packets.end());
    // 800 units at 8000 Hz are 100 ms. Counted on a 48 kHz clock the same time would be 4800, so
    // the value tells the two rates apart.
    EXPECT_EQ(end->duration, 800);
    ASSERT_EQ(sent.endedAt.size(), 2u);
    EXPECT_EQ(sent.endedAt[1] - sent.endedAt[0], 800u);

    // The peer's events, timed at 8 kHz, are heard.
    uint16_t sequence = 500;
    uint32_t timestamp = 4000;
    // Event 4 starts at 4000 and lasts 640 units; event 10, the * key, starts at 4800, after the
    // first has ended. Payload type 100 is the one the engine's own events used above.
    for (int event : {4, 10}) {
        for (int i = 0; i < 3; ++i)
            media.sendBack(telephoneEventPacket(100, i == 0, sequence++, timestamp, event, false, 160 * (i + 1)));
        for (int i = 0; i < 3; ++i)
            media.sendBack(telephoneEventPacket(100, false, sequence++, timestamp, event, true, 640));
        timestamp += 800;
    }
    EXPECT_TRUE(waitFor([&] { return listener->digits.size() >= 2; })) << listener->digits;
    EXPECT_EQ(listener->digits, "4*");

    call->terminate();
    ASSERT_TRUE(released(call));
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

TEST_F(CallSignallingTest, encryptsWhatItSendsAndDropsWhatIsNotEncrypted) {
    // Has to come before the invitation, whose offer is what asks for SRTP.
    requireSrtp();
    UdpPeer media;
    ASSERT_GT(media.port(), 0);
    std::vector<uint8_t> peerKey(media::SrtpKeyLength);
    for (size_t i = 0; i < peerKey.size(); ++i)
        peerKey[i] = static_cast<uint8_t>(i * 7 + 3);
    auto options = sippOptions("answer_srtp_media_at_test.xml");
    options.keys["rtp_port"] = std::to_string(media.port());
    // The answer hands this key to the engine, which must use it for what the peer sends. The test
    // protects its own packets with the same bytes further down.
    options.keys["srtp_key"] = text::base64Encode(peerKey);
    testpeers::Sipp peer(options);
    ASSERT_TRUE(peer.waitListening(20s));
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())), nullptr);
    ASSERT_TRUE(call);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; })) << peer.wait().describe();
    EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), MediaEncryption::SRTP);
    EXPECT_EQ(call->getRemoteParams()->getMediaEncryption(), MediaEncryption::SRTP);

    // 20 ms of PCMU is 160 bytes: an SRTP packet carries the 10-byte tag after them.
    std::optional<std::vector<uint8_t>> audio;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!audio && std::chrono::steady_clock::now() < deadline) {
        core->iterate();
        auto packet = media.receive(20ms);
        // Payload type 0 is PCMU. The header of an SRTP packet stays readable, so the type can be
        // checked without decrypting anything.
        if (packet && packet->size() > 12 && ((*packet)[1] & 0x7f) == 0)
            audio = packet;
    }
    ASSERT_TRUE(audio);
    // That makes 182 bytes; the same audio sent in the clear would have 172.
    EXPECT_EQ(audio->size(), 12u + 160u + 10u);

    // A plain event is dropped; the same event protected with the answer's key is heard.
    auto protection = media::SrtpSession::create(media::SrtpSuite::AesCm128HmacSha1_80, peerKey,
                                                 std::vector<uint8_t>(media::SrtpKeyLength, 1));
    ASSERT_TRUE(protection);
    uint16_t sequence = 10;
    uint32_t timestamp = 16000;
    // The plain event goes first, as key 1 in packets 10 to 13, then the protected one, as key 2
    // in packets 14 to 17. Once the 2 is heard the plain packets have had their turn, so their
    // absence means that they were dropped. In both rounds the fourth packet alone carries the end
    // bit, with duration 640.
    for (const bool encrypted : {false, true}) {
        const int event = encrypted ? 2 : 1;
        for (int i = 0; i < 4; ++i) {
            auto packet = telephoneEventPacket(101, i == 0, sequence++, timestamp, event, i == 3, 160 * (i + 1));
            if (encrypted) {
                ASSERT_TRUE(protection->protect(packet, false));
            }
            media.sendBack(packet);
        }
        timestamp += 1600;
    }
    EXPECT_TRUE(waitFor([&] { return !recorder->dtmfs.empty(); }));
    // Leaves time for a wrongly accepted event to be told late.
    iterateFor(core, 100ms);
    EXPECT_EQ(recorder->dtmfs, "2");

    call->terminate();
    ASSERT_TRUE(released(call));
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

TEST_F(CallSignallingTest, sendsAndReceivesDtmfAsSipInfo) {
    // Set before the call is made. Keys then travel within the SIP dialog, so this test needs no
    // media socket.
    core->getConfig()->setBool("sip", "use_info_dtmf", true);
    testpeers::Sipp peer(sippOptions("dtmf_info.xml"));
    ASSERT_TRUE(peer.waitListening(20s));
    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(peer.localPort())), nullptr);
    ASSERT_TRUE(call);
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; })) << describe(recorder->states);
    EXPECT_EQ(call->sendDtmf('+'), -1);
    // The peer checks our INFO carries Signal=5, then sends its own "#".
    ASSERT_EQ(call->sendDtmf('5'), 0);
    EXPECT_TRUE(waitFor([&] { return !recorder->dtmfs.empty(); })) << peer.wait().describe();
    EXPECT_EQ(recorder->dtmfs, "#");
    call->terminate();
    ASSERT_TRUE(released(call));
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

// An independent client reads "Alice Newcomer" unquoted as the name "Newcomer"; and a peer told of reliable
// provisional responses or session timers would wait for PRACKs and refreshes that never come.
TEST_F(CallSignallingTest, invitesWithQuotedNamesAndOffersNoPrackNorSessionTimer) {
    // The identity is changed on copies and takes effect through setParams. The quotes inside the
    // name have to be escaped in the header, beyond the quoting that its spaces call for.
    auto params = account->getParams()->clone();
    auto identity = params->getIdentityAddress()->clone();
    ASSERT_EQ(identity->setDisplayName("Alice \"Ally\" Newcomer"), 0);
    params->setIdentityAddress(identity);
    ASSERT_EQ(account->setParams(params), 0);
    testpeers::Sipp peer(sippOptions("checks_invite_headers.xml"));
    ASSERT_TRUE(peer.waitListening(20s));

    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("Bob Builder <sip:bob@127.0.0.1:" + std::to_string(peer.localPort()) + ">"),
        core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    // The test neither answers nor hangs up: the scenario inspects the INVITE and brings the call
    // to its end. The real check is therefore the peer's result below.
    ASSERT_TRUE(released(call)) << describe(recorder->states);
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

// No call waits for the disk: its INVITE is on the wire before its log is written and announced.
TEST_F(CallSignallingTest, sendsTheInviteBeforeWritingTheCallLog) {
    // A bare socket that does not reply, so whatever waits in it was sent by the core.
    UdpPeer callee;
    ASSERT_NE(callee.port(), 0);
    // Looks at the socket on the first announcement only, since by a later one the INVITE would be
    // out in any order. Peeking leaves the datagram where it is.
    struct LogWatch : CoreListener {
        explicit LogWatch(const UdpPeer &peer) : callee(peer) {}
        void onCallLogUpdated(const std::shared_ptr<Core> &, const std::shared_ptr<CallLog> &) override {
            if (announced++ == 0)
                inviteOutFirst = callee.holdsDatagram();
        }
        const UdpPeer &callee;
        int announced = 0;
        bool inviteOutFirst = false;
    };
    auto watch = std::make_shared<LogWatch>(callee);
    core->addListener(watch);

    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(callee.port())),
        core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(call->getCallLog());
    // Placing the call returns before the log is announced; that follows while the core is
    // iterated.
    EXPECT_EQ(watch->announced, 0);
    ASSERT_TRUE(waitFor([&] { return watch->announced > 0; }));
    EXPECT_TRUE(watch->inviteOutFirst);
    const auto stored = core->getCallLogs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front(), call->getCallLog());
    // The watcher refers to callee, which goes out of scope with this test, while the core lives
    // on until TearDown.
    core->removeListener(watch);
}

// The lines of message's header name, each ending in CRLF ("Via" gives every Via).
std::string headerLines(const std::string &message, const std::string &name) {
    std::string lines;
    std::istringstream in(message);
    // Reading a line removes the line feed but leaves the carriage return, so adding the feed
    // again restores the ending. A line with nothing but the carriage return closes the headers,
    // and the body is not searched. The name must be spelled as the message spells it.
    for (std::string line; std::getline(in, line) && line != "\r";)
        if (line.rfind(name + ":", 0) == 0)
            lines += line + "\n";
    return lines;
}

// A callee's response to request, its To tagged as the dialog's.
std::string responseTo(const std::string &request, const std::string &status, const std::string &extra = {},
                       const std::string &body = {}) {
    // A request that opens a dialog has no tag in its To, so one is put in just before the closing
    // CRLF. A later request such as our BYE already carries it, and it is kept. The request must
    // have a To line.
    std::string to = headerLines(request, "To");
    if (to.find(";tag=") == std::string::npos)
        to.insert(to.size() - 2, ";tag=callee");
    // Via, From, To, Call-ID and CSeq are copied because a SIP caller matches a response to its
    // request by them. Whatever extra holds must end in CRLF, since the next header follows
    // directly.
    return "SIP/2.0 " + status + "\r\n" + headerLines(request, "Via") + headerLines(request, "From") + to +
           headerLines(request, "Call-ID") + headerLines(request, "CSeq") + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Whether the callee holds the ACK at the moments a caller must have sent it by: the answer told as Connected, the
// stream started, the streams told running.
class AckMoments {
public:
    explicit AckMoments(UdpPeer &callee) : mCallee(callee) {}
    void note(const std::string &moment) {
        // Reading takes the datagrams off the socket, so the ACK is found once and acked remembers
        // it for the later moments. Other messages, such as a repeated INVITE, are read and passed
        // over.
        for (auto &text : mCallee.takeWaiting())
            acked = acked || text.rfind("ACK ", 0) == 0;
        seen.push_back(moment + (acked ? " after the ACK" : " before the ACK"));
    }
    bool acked = false;
    std::vector<std::string> seen;

private:
    UdpPeer &mCallee;
};

// The ACK of a 200 OK is on the wire before the call tells of the answer and starts its stream: a callee waits on
// it, a stream's start and the listeners' work do not.
TEST_F(CallSignallingTest, acknowledgesTheAnswerBeforeTellingOfItAndStartingTheStream) {
    UdpPeer callee;
    UdpPeer media;
    ASSERT_NE(callee.port(), 0);
    ASSERT_NE(media.port(), 0);
    AckMoments moments(callee);
    // Notes the two states as the core tells them, from inside the callback. Looking at the socket
    // after waitFor had returned would be too late to show the order.
    struct StateWatch : CoreListener {
        explicit StateWatch(AckMoments &m) : moments(m) {}
        void onCallStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &, Call::State state,
                                const std::string &) override {
            if (state == State::Connected)
                moments.note("connected");
            else if (state == State::StreamsRunning)
                moments.note("streams running");
        }
        AckMoments &moments;
    };
    // The stream's start is seen in the line it logs, written on the core's thread like the states.
    struct StreamWatch : LoggingServiceListener {
        // Made on the test's thread, which is also the one that iterates the core. Log lines from
        // other threads are left out, and that keeps the unlocked AckMoments on a single thread.
        explicit StreamWatch(AckMoments &m) : moments(m), thread(std::this_thread::get_id()) {}
        void onLogMessageWritten(const std::shared_ptr<LoggingService> &, const std::string &, LogLevel,
                                 const std::string &message) override {
            // Depends on the wording of the engine's log: if that message is changed, this moment
            // is no longer noted and the comparison below fails.
            if (std::this_thread::get_id() == thread && message.rfind("Audio stream ", 0) == 0)
                moments.note("stream started");
        }
        AckMoments &moments;
        std::thread::id thread;
    };
    auto states = std::make_shared<StateWatch>(moments);
    auto streams = std::make_shared<StreamWatch>(moments);
    core->addListener(states);
    LoggingService::get()->addListener(streams);

    auto call = core->inviteAddressWithParams(
        Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(callee.port())),
        core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    std::string invite;
    ASSERT_TRUE(waitFor([&] {
        // Taking the datagrams also stores the core's address in callee, which is where the answer
        // is then sent.
        for (auto &text : callee.takeWaiting())
            if (text.rfind("INVITE ", 0) == 0)
                invite = text;
        return !invite.empty();
    }));
    // Offers PCMU alone, as payload type 0, at the port of the second socket, so signalling and
    // audio do not mix in what AckMoments reads.
    const std::string answer = "v=0\r\no=bob 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                               "m=audio " +
                               std::to_string(media.port()) + " RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\n";
    callee.sendBack(responseTo(invite, "200 OK",
                               "Contact: <sip:bob@127.0.0.1:" + std::to_string(callee.port()) +
                                   ">\r\nContent-Type: application/sdp\r\n",
                               answer));
    ASSERT_TRUE(waitFor([&] { return call->getState() == State::StreamsRunning; })) << describe(recorder->states);
    // The logging service is shared by the whole program and would outlive the local AckMoments
    // that the watcher refers to.
    LoggingService::get()->removeListener(streams);
    core->removeListener(states);
    // The exact list also fixes the order of the moments: the answer is told, then the stream
    // starts, then the streams are told as running.
    EXPECT_EQ(moments.seen, (std::vector<std::string>{"connected after the ACK", "stream started after the ACK",
                                                      "streams running after the ACK"}));

    call->terminate();
    std::string bye;
    ASSERT_TRUE(waitFor([&] {
        // No SIPp peer stands behind this socket, so the test itself has to find the BYE and
        // answer it for the call to end properly.
        for (auto &text : callee.takeWaiting())
            if (text.rfind("BYE ", 0) == 0)
                bye = text;
        return !bye.empty();
    }));
    callee.sendBack(responseTo(bye, "200 OK"));
    EXPECT_TRUE(released(call));
}

TEST_F(CallSignallingTest, refusesBadDtmfAndCustomHeaders) {
    auto params = core->createCallParams(nullptr);
    EXPECT_EQ(params->addCustomHeader("Bad Name", "x"), -1);
    // A line break in the value would start a header line of its own in the message, so the whole
    // header is refused.
    EXPECT_EQ(params->addCustomHeader("X-Ok", "line\r\nInjected: 1"), -1);
    EXPECT_EQ(params->addCustomHeader("X-Ok", "fine"), 0);
    // Names are looked up without regard to case, and the value refused above has left nothing
    // behind under the same name.
    EXPECT_EQ(params->getCustomHeader("x-ok"), "fine");
    // No call without a usable address, and no call while the core is off.
    EXPECT_FALSE(core->inviteAddressWithParams(nullptr, params));
    core->stop();
    EXPECT_FALSE(core->inviteAddressWithParams(Factory::get()->createAddress("sip:bob@127.0.0.1"), params));
}

} // namespace
} // namespace parlovox::test
