/*
 * Lets two engines call each other twice through a Kamailio proxy with ZRTP as the media
 * encryption. In the first call alice compares the short codes and gives her verdict; the second
 * shows that the verdict and the shared secret were kept. CallParty supplies each side's core and
 * recorder, and driveAll has to run both, since a handshake needs progress at both ends. All log
 * output is captured meanwhile and finally searched for the secret found in alice's file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <parlovox/call_params.hh>
#include <parlovox/call_stats.hh>

#include <fstream>
#include <sstream>

#include <parlovox/logging.hh>

#include "call/call_party.hh"
#include "support/log_capture.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// What one call told about the check of its authentication token.
class TokenCheckListener : public CallListener {
public:
    void onAuthenticationTokenVerified(const std::shared_ptr<Call> &, bool verified) override {
        outcomes.push_back(verified);
    }
    // Holds one entry per callback, so comparing it with a one-element vector also catches a
    // verdict that is reported twice.
    std::vector<bool> outcomes;
};

struct ZrtpPick {
    const char *name;
    // true: alice picks bob's code; false: she reports no match (" ").
    bool right;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside ZrtpPick. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const ZrtpPick &c, std::ostream *out) {
    *out << c.name;
}

class ZrtpCallTest : public ::testing::TestWithParam<ZrtpPick> {
protected:
    // Alice calls bob and both wait until ZRTP settled; the two calls come back.
    std::pair<std::shared_ptr<Call>, std::shared_ptr<Call>> connect(CallParty &alice, CallParty &bob,
                                                                    const testpeers::Kamailio &kamailio) {
        // The recorders keep their entries from earlier calls, so the waits look for growth beyond
        // this count. It is 0 for the first call; at 1 for the second, bob needs a second call and
        // both sides a second encryption change. This relies on each call adding one entry to each
        // of these lists.
        const auto told = alice.recorder->encryptionChanges.size();
        auto call = alice.core->inviteAddressWithParams(bob.address(kamailio), alice.core->createCallParams(nullptr));
        EXPECT_TRUE(call);
        EXPECT_TRUE(driveAll({&alice, &bob}, [&] { return bob.recorder->calls.size() > told; }));
        auto incoming = bob.recorder->last();
        EXPECT_EQ(incoming->accept(), 0);
        EXPECT_TRUE(driveAll({&alice, &bob}, [&] {
            return alice.recorder->encryptionChanges.size() > told && bob.recorder->encryptionChanges.size() > told;
        })) << describe(alice.recorder->states);
        return {call, incoming};
    }

    // Waits for both ends, so that the next call does not start while bob still holds the old one.
    void hangUp(CallParty &alice, CallParty &bob, const std::shared_ptr<Call> &call,
                const std::shared_ptr<Call> &incoming) {
        call->terminate();
        EXPECT_TRUE(driveAll({&alice, &bob}, [&] {
            return call->getState() == State::Released && incoming->getState() == State::Released;
        }));
    }
};

TEST_P(ZrtpCallTest, codesMatchAcrossTheProxyAndThePickIsRemembered) {
    const auto &c = GetParam();
    // Everything the engines write, at the most detailed level, with every SIP message.
    auto logs = std::make_shared<LogCapture>();
    // The logging service is shared by the whole process. It is set up before the engines exist,
    // to catch their first lines, and put back at the end for other tests.
    LoggingService::get()->setLogLevel(LogLevel::Debug);
    LoggingService::get()->addListener(logs);
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    const std::string settings = "[sip]\nmedia_encryption=2\nlog_messages=1\n";
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, settings);
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, settings);
    // Each side has a file in its own folder; a common one would mix the secrets of two peers that
    // are meant to be separate devices.
    for (auto *party : {&alice, &bob})
        party->core->setZrtpSecretsFile(party->folder.file("zrtp-secrets"));
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); })) << kamailio.log();

    auto [call, incoming] = connect(alice, bob, kamailio);
    ASSERT_TRUE(call && incoming);
    EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), MediaEncryption::ZRTP);
    EXPECT_EQ(incoming->getCurrentParams()->getMediaEncryption(), MediaEncryption::ZRTP);
    const std::string aliceCode = call->getLocalAuthenticationToken();
    const std::string bobCode = incoming->getLocalAuthenticationToken();
    EXPECT_EQ(aliceCode.size(), 2u);
    EXPECT_EQ(bobCode.size(), 2u);
    const auto aliceChoices = call->getRemoteAuthenticationTokens();
    const auto bobChoices = incoming->getRemoteAuthenticationTokens();
    // The user picks the peer's code from four choices, so it must be among them exactly once; a
    // second copy would make the pick ambiguous.
    EXPECT_EQ(aliceChoices.size(), 4u);
    EXPECT_EQ(std::count(aliceChoices.begin(), aliceChoices.end(), bobCode), 1);
    EXPECT_EQ(std::count(bobChoices.begin(), bobChoices.end(), aliceCode), 1);
    EXPECT_FALSE(call->getAuthenticationTokenVerified());
    EXPECT_FALSE(call->getZrtpCacheMismatchFlag());

    // The statistics name the algorithms once the next report comes.
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        const auto stats = call->getStats(StreamType::Audio);
        return stats && !stats->getZrtpKeyAgreementAlgo().empty();
    }));
    const auto stats = call->getStats(StreamType::Audio);
    EXPECT_EQ(stats->getZrtpKeyAgreementAlgo(), "X25519");
    EXPECT_EQ(stats->getZrtpCipherAlgo(), "AES-128");
    EXPECT_EQ(stats->getZrtpHashAlgo(), "SHA-256");
    EXPECT_EQ(stats->getZrtpAuthTagAlgo(), "HMAC-SHA1-80");
    EXPECT_EQ(stats->getZrtpSasAlgo(), "Base32");
    EXPECT_FALSE(stats->isZrtpKeyAgreementAlgoPostQuantum());

    auto checks = std::make_shared<TokenCheckListener>();
    call->addListener(checks);
    call->checkAuthenticationTokenSelected(c.right ? bobCode : " ");
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return !checks->outcomes.empty(); }));
    EXPECT_EQ(checks->outcomes, std::vector<bool>{c.right});
    EXPECT_EQ(call->getAuthenticationTokenVerified(), c.right);
    call->removeListener(checks);
    hangUp(alice, bob, call, incoming);

    // The keyword struct is needed because a function is also called stat. The mask 0777 drops the
    // file type bits, leaving the permissions: read and write for the owner, nothing for others.
    struct stat info {};
    ASSERT_EQ(::stat(alice.folder.file("zrtp-secrets").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next call finds the retained secret: alice's verdict holds, bob never gave one.
    auto [again, againIncoming] = connect(alice, bob, kamailio);
    ASSERT_TRUE(again && againIncoming);
    EXPECT_EQ(again->getAuthenticationTokenVerified(), c.right);
    EXPECT_FALSE(againIncoming->getAuthenticationTokenVerified());
    EXPECT_FALSE(again->getZrtpCacheMismatchFlag());
    EXPECT_FALSE(againIncoming->getZrtpCacheMismatchFlag());
    hangUp(alice, bob, again, againIncoming);
    // Capturing ends before the lines are searched, so the list no longer grows during the loop.
    LoggingService::get()->removeListener(logs);
    LoggingService::get()->setLogLevel(LogLevel::Message);

    // The retained secret both sides now share appears in no log line.
    std::ifstream file(alice.folder.file("zrtp-secrets"));
    std::string line, secret;
    // A peer line holds the word peer, an identifier and the secret. Each match overwrites the
    // last, so the final one counts; the file should know only bob.
    while (std::getline(file, line))
        if (line.rfind("peer ", 0) == 0) {
            std::istringstream words(line);
            std::string kind, zid;
            words >> kind >> zid >> secret;
        }
    // These two checks keep the search below meaningful: an empty secret would be found in each
    // message, and an empty log would pass without proving anything.
    ASSERT_EQ(secret.size(), 64u);
    ASSERT_GT(logs->lines().size(), 50u);
    for (const auto &logged : logs->lines())
        EXPECT_EQ(logged.message.find(secret), std::string::npos) << logged.message;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZrtpCallTest,
                         ::testing::Values(ZrtpPick{"rightCode", true}, ZrtpPick{"noMatch", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
