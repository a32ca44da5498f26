/*
 * Tests how a core registers accounts, refreshes and removes their registrations and asks for
 * credentials, against kamailio processes and scripted sipp registrars. Most tests set up the
 * registrar, start the core, add an account and then iterate the core until a state or an event
 * shows up, since the test itself has to drive it. What the core reports is read from the account
 * and the fixture's listener; kamailio's log, an OPTIONS probe or the sipp result shows what
 * reached the registrar. Text streamed into an assertion, such as describe() or registrar.wait(),
 * is evaluated only when that assertion fails.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/sipp.hh>

#include <parlovox/logging.hh>

#include "account/registration_fixture.hh"

namespace parlovox::test {
namespace {

// Records the account's own callbacks.
class RecordingAccountListener : public AccountListener {
public:
    void onRegistrationStateChanged(const std::shared_ptr<Account> &, RegistrationState state,
                                    const std::string &) override {
        states.push_back(state);
    }
    // In order of arrival, so back() is the latest state.
    std::vector<RegistrationState> states;
};

class RegistersOverEachTransport : public RegistrationFixture,
                                   public ::testing::WithParamInterface<testpeers::Transport> {};

TEST_P(RegistersOverEachTransport, registersRefreshesAndUnregisters) {
    // Tls alone needs an authority and a server certificate. They are set up before startCore,
    // which takes the root certificate from kamailio.
    if (GetParam() == testpeers::Transport::Tls) {
        auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
        kamailio = std::make_unique<testpeers::Kamailio>(
            tlsOptions(ca, issueServerCertificate(*ca, folder.file("ca"), "registrar", "DNS:127.0.0.1,IP:127.0.0.1")));
    } else {
        kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    }
    startCore();
    // An expiry of two seconds brings a refresh within the test; min_expires of 1 in
    // kamailioOptions keeps the registrar from demanding a longer one.
    auto account = addAccount("alice", "alice-secret-1", serverUri(GetParam()), 2);
    // This listener joins after the account was added and may miss its first state, so just its
    // last entry is checked below. The core's listener was there from the start and is the one
    // asked for the first Progress.
    auto accountListener = std::make_shared<RecordingAccountListener>();
    account->addListener(accountListener);

    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    EXPECT_EQ(account->getError(), Reason::None);
    ASSERT_TRUE(account->getContactAddress());
    EXPECT_EQ(account->getContactAddress()->getUsername(), "alice");

    // A refresh goes out well before the two seconds run out, and succeeds.
    const auto okBefore = listener->count(RegistrationState::Ok);
    // Counts events, because the account is already Ok and waitForState would return at once
    // without any refresh.
    ASSERT_TRUE(iterateUntil(
        core, [&] { return listener->count(RegistrationState::Ok) > okBefore; }, std::chrono::seconds(5)))
        << describe();
    EXPECT_TRUE(listener->saw(RegistrationState::Refreshing));
    EXPECT_EQ(account->getState(), RegistrationState::Ok);

    // The local pointer keeps the account alive, so its state can be followed to Cleared after it
    // has left the core's list.
    core->removeAccount(account);
    ASSERT_TRUE(waitForState(account, RegistrationState::Cleared)) << describe();
    EXPECT_EQ(listener->registrations.front().state, RegistrationState::Progress);
    EXPECT_EQ(accountListener->states.back(), RegistrationState::Cleared);
    EXPECT_EQ(listener->last(), RegistrationState::Cleared);
    EXPECT_TRUE(core->getAccountList().empty());
}

// googletest builds the test names from the returned text, which has to differ for each transport
// and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Transports, RegistersOverEachTransport,
                         ::testing::Values(testpeers::Transport::Udp, testpeers::Transport::Tcp,
                                           testpeers::Transport::Tls),
                         [](const auto &info) { return std::string(testpeers::transportName(info.param)); });

// stop has to wait for the registrar's answers itself, as nothing iterates the core between its
// return and the checks. One account goes over UDP and the other over TCP, so both ways out are
// covered.
TEST_F(RegistrationFixture, stopUnregistersEveryAccountBeforeReturning) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    auto alice = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Udp));
    auto bob = addAccount("bob", "bob-secret-2", serverUri(testpeers::Transport::Tcp));
    ASSERT_TRUE(waitForState(alice, RegistrationState::Ok)) << describe();
    ASSERT_TRUE(waitForState(bob, RegistrationState::Ok)) << describe();
    core->stop();
    EXPECT_EQ(alice->getState(), RegistrationState::Cleared);
    EXPECT_EQ(bob->getState(), RegistrationState::Cleared);
    EXPECT_EQ(core->getGlobalState(), GlobalState::Off);
}

// A removed account that the program still holds lets go of its stack handles when the core stops, not when the
// core or the account goes later (the stack is gone by then).
TEST_F(RegistrationFixture, aRemovedAccountHeldAfterTheCoreIsGoneOutlivesItsStack) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    auto alice = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(waitForState(alice, RegistrationState::Ok)) << describe();
    core->removeAccount(alice);
    ASSERT_TRUE(waitForState(alice, RegistrationState::Cleared)) << describe();
    core->stop();
    // TearDown will find a null core and do nothing. From here on, reading the account's state and
    // destroying it have to work without a core.
    core.reset();
    EXPECT_EQ(alice->getState(), RegistrationState::Cleared);
    alice.reset();
}

// The status kamailio gives an OPTIONS for user: 404 without a binding, the device's answer with one.
int probeBinding(const testpeers::Kamailio &kamailio, const std::string &user) {
    // A new number goes into the branch, the tag and the Call-ID of each probe, so that kamailio
    // does not take it for a repeat of an earlier one. The counter is a plain int, so probes must
    // not overlap: the test that probes from a second thread joins it before probing again.
    static int probe = 0;
    const std::string id = std::to_string(++probe);
    const std::string request = "OPTIONS sip:" + user + "@" + kamailio.domain() +
                                " SIP/2.0\r\n"
                                "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-probe-" +
                                id +
                                ";rport\r\n"
                                "Max-Forwards: 70\r\n"
                                "From: <sip:probe@elsewhere.test>;tag=probe" +
                                id + "\r\nTo: <sip:" + user + "@" + kamailio.domain() +
                                ">\r\n"
                                "Call-ID: probe-" +
                                id +
                                "@127.0.0.1\r\n"
                                "CSeq: 1 OPTIONS\r\n"
                                "Content-Length: 0\r\n\r\n";
    const auto answer =
        testpeers::sipRequest(testpeers::Transport::Udp, testpeers::Kamailio::Host,
                              kamailio.port(testpeers::Transport::Udp), request, std::chrono::seconds(3));
    // Zero means that no answer came within three seconds; it matches neither the 200 nor the 404
    // the callers look for.
    return answer ? testpeers::sipStatus(*answer) : 0;
}

// Nonces that expire within a test, so that a later request is challenged afresh, as a registrar does hours later.
testpeers::Kamailio::Options shortNonceOptions(testpeers::Kamailio::Options options) {
    // Appended, so the settings already made by kamailioOptions stay in force.
    options.extraConfig += "modparam(\"auth\", \"nonce_expire\", 1)\n";
    return options;
}

// One REGISTER as kamailio logged it. expires stays text, so that the 0 of an un-REGISTER can be
// told from a request logged without a value.
struct SeenRegister {
    std::string callId;
    long cseq = 0;
    std::string expires;
};

// The REGISTERs kamailio received, in order.
std::vector<SeenRegister> seenRegisters(const testpeers::Kamailio &kamailio) {
    // A log line "REGISTER call-id x1 cseq 21 expires 0" gives the Call-ID x1, the CSeq 21 and the
    // expiry 0. The last group may match nothing, so a REGISTER without an expiry is still
    // counted.
    static const std::regex line("REGISTER call-id (\\S+) cseq ([0-9]+) expires (\\S*)");
    // Kept in a named variable, because the regex iterators point into this string for as long as
    // the loop runs.
    const std::string log = kamailio.log();
    std::vector<SeenRegister> seen;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        seen.push_back({(*it)[1], std::stol((*it)[2]), (*it)[3]});
    return seen;
}

// A refresh goes on with the same registration: its Call-ID, a higher CSeq, and no un-REGISTER before it; also
// when the registrar shortened the expiry and challenges the refresh with a fresh nonce.
TEST_F(RegistrationFixture, refreshKeepsItsCallIdAndRaisesItsCseq) {
    auto options = shortNonceOptions(kamailioOptions());
    // kamailioOptions sets the minimum to 1 already, so the 3600 seconds that addAccount asks for
    // are cut down to 1.
    options.extraConfig += "modparam(\"registrar\", \"max_expires\", 1)\n";
    kamailio = std::make_unique<testpeers::Kamailio>(options);
    startCore();
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    // Refreshes come every 0.9 s; the nonce has expired before the last of these.
    ASSERT_TRUE(iterateUntil(
        core, [&] { return listener->count(RegistrationState::Ok) >= 5; }, std::chrono::seconds(10)))
        << describe();
    EXPECT_FALSE(listener->saw(RegistrationState::Failed));
    EXPECT_FALSE(listener->saw(RegistrationState::Cleared));

    const auto seen = seenRegisters(*kamailio);
    // At least one REGISTER for each of the five successes. A challenged one adds an entry, since
    // it goes out again with credentials.
    ASSERT_GE(seen.size(), 5u) << describe();
    // Starts at 1 to compare each entry with the one before it. A registration begun anew would
    // show as a different Call-ID or as a CSeq that does not rise.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].callId, seen.front().callId);
        EXPECT_GT(seen[i].cseq, seen[i - 1].cseq);
        EXPECT_NE(seen[i].expires, "0");
    }
    // At least five requests ask for a binding. Unlike the loop, this count takes in the first
    // entry too.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](const auto &r) { return r.expires != "0"; }), 4) << describe();
}

// Quitting takes the binding down also when the registrar challenges the un-REGISTER with a fresh nonce.
TEST_F(RegistrationFixture, stopAnswersTheChallengeOfItsUnregister) {
    kamailio = std::make_unique<testpeers::Kamailio>(shortNonceOptions(kamailioOptions()));
    startCore();
    auto alice = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(waitForState(alice, RegistrationState::Ok)) << describe();
    // Past the nonce's lifetime, so the un-REGISTER is challenged.
    const auto expired = std::chrono::steady_clock::now() + std::chrono::milliseconds(3000);
    // Three seconds against a nonce lifetime of one. The core keeps running meanwhile, and the
    // limit of five seconds lies beyond the three, so it is the clock that ends the wait.
    iterateUntil(
        core, [&] { return std::chrono::steady_clock::now() >= expired; }, std::chrono::seconds(5));
    core->stop();
    EXPECT_EQ(alice->getState(), RegistrationState::Cleared);

    const auto seen = seenRegisters(*kamailio);
    ASSERT_FALSE(seen.empty());
    // SIP removes a binding with an expiry of 0, so the last REGISTER in the log has to be the
    // removal, sent again after its challenge.
    EXPECT_EQ(seen.back().expires, "0") << describe();
    // The stopped core can no longer answer an OPTIONS, so a 404 here is kamailio's own word that
    // it has no binding for alice.
    EXPECT_EQ(probeBinding(*kamailio, "alice"), 404) << "no binding is left behind\n" << describe();
}

TEST_F(RegistrationFixture, changingTheIdentityTakesTheOldBindingDown) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    // Bob's credentials are stored before the identity changes, so that the new registration can
    // answer its challenge without asking for them.
    core->addAuthInfo(Factory::get()->createAuthInfo("bob", "", "bob-secret-2", "", "", kamailio->domain()));
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    // The core keeps iterating while the probe waits, so its stack can answer.
    std::atomic<int> aliceStatus{-1};
    // The probe blocks until it has an answer, hence the thread. The status stays at -1 while it
    // runs, and a probe that gets no answer gives 0, which ends the wait as well.
    std::thread probe([&] { aliceStatus = probeBinding(*kamailio, "alice"); });
    iterateUntil(core, [&] { return aliceStatus != -1; });
    // Joined whether or not the wait succeeded, because destroying a thread that was not joined
    // terminates the program.
    probe.join();
    EXPECT_EQ(aliceStatus, 200) << "the stack answers OPTIONS relayed to its binding";

    // Changes are made on a clone and take effect through setParams.
    auto params = account->getParams()->clone();
    params->setIdentityAddress(Factory::get()->createAddress("sip:bob@" + kamailio->domain()));
    ASSERT_EQ(account->setParams(params), 0);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    // Here the probe holds up the core, which is fine because the expected 404 comes from kamailio
    // itself. Any other result makes iterateUntil run the core again and repeat the probe until
    // its time is up.
    ASSERT_TRUE(iterateUntil(core, [&] { return probeBinding(*kamailio, "alice") == 404; }))
        << "alice's binding is gone";
}

// The registrar binds the address: a new display name neither re-registers nor takes the binding down, while a
// new expiry does re-register.
TEST_F(RegistrationFixture, aNewDisplayNameKeepsTheBinding) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    // Events from this index on belong to the two changes below.
    const auto before = listener->registrations.size();

    auto named = account->getParams()->clone();
    named->setIdentityAddress(Factory::get()->createAddress("\"Alice A.\" <sip:alice@" + kamailio->domain() + ">"));
    ASSERT_EQ(account->setParams(named), 0);
    // Cloned after the first setParams, so it carries the new display name. A clone taken earlier
    // would put the old name back, and the two changes could not be told apart.
    auto longer = account->getParams()->clone();
    longer->setExpires(longer->getExpires() + 60);
    ASSERT_EQ(account->setParams(longer), 0);
    ASSERT_TRUE(iterateUntil(core, [&] {
        // More than before + 1 means at least two new events. With two events before, the wait
        // needs a total of four, the last of them Ok.
        return listener->registrations.size() > before + 1 &&
               listener->registrations.back().state == RegistrationState::Ok;
    })) << describe();
    std::vector<RegistrationState> states;
    for (auto i = before; i < listener->registrations.size(); ++i)
        states.push_back(listener->registrations[i].state);
    // A registration caused by the display name would add its own states to this list, so the
    // exact match rules it out.
    EXPECT_EQ(states, (std::vector<RegistrationState>{RegistrationState::Progress, RegistrationState::Ok}))
        << "only the new expiry registers again";
    // The same registration goes on under its new name.
    const auto seen = seenRegisters(*kamailio);
    // Three at the least: the first try, which meets the challenge, its repeat with credentials,
    // and the one for the new expiry.
    ASSERT_GE(seen.size(), 3u) << describe();
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].callId, seen.front().callId);
        EXPECT_GT(seen[i].cseq, seen[i - 1].cseq);
    }
}

TEST_F(RegistrationFixture, registersWithSha256Digest) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions(testpeers::DigestAlgorithm::Sha256));
    startCore();
    auto account = addAccount("bob", "bob-secret-2", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    // Looked up by the realm of the challenge, to see what the core keeps once it has answered.
    auto info = core->findAuthInfo(kamailio->realm(), "bob", kamailio->domain());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getAlgorithm(), "SHA-256");
    // A SHA-256 hash has 32 bytes, written as 64 hex digits; an MD5 hash would give 32 digits.
    EXPECT_EQ(info->getHa1().size(), 64u);
    // The core keeps the hash in place of the password that addAccount stored.
    EXPECT_TRUE(info->getPassword().empty());
}

// Keeps the engine's log lines, to check what a failure tells the log.
class LogLines : public LoggingServiceListener {
public:
    void onLogMessageWritten(const std::shared_ptr<LoggingService> &, const std::string &, LogLevel,
                             const std::string &message) override {
        // Writing and searching both take the lock, so a line may arrive from another thread
        // during a search.
        std::lock_guard lock(mMutex);
        mLines.push_back(message);
    }
    // test runs while the lock is held, and std::mutex cannot be locked twice by one thread, so it
    // must not cause a line to be written here.
    bool any(const std::function<bool(const std::string &)> &test) const {
        std::lock_guard lock(mMutex);
        return std::any_of(mLines.begin(), mLines.end(), test);
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

TEST_F(RegistrationFixture, refusedPasswordIsAskedForOnceLoggedWithoutSecretsAndANewOneRegisters) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    auto lines = std::make_shared<LogLines>();
    // Added before startCore, so the lines written while the core starts are searched too.
    LoggingService::get()->addListener(lines);
    startCore();
    auto account = addAccount("alice", "not-the-password", serverUri(testpeers::Transport::Udp));
    // kamailio challenges a wrong answer again rather than forbidding it.
    ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); })) << describe();
    // Leaves time for a second request or another attempt, which the counts below would show.
    iterateFor(core, std::chrono::milliseconds(800));
    // Taken off before the right password is set, so the searches below cover the refused attempt
    // alone.
    LoggingService::get()->removeListener(lines);
    ASSERT_EQ(listener->authRequests.size(), 1u);
    EXPECT_EQ(account->getState(), RegistrationState::Progress);
    EXPECT_EQ(listener->count(RegistrationState::Progress), 1);
    auto request = listener->authRequests.front();
    EXPECT_EQ(request->getUsername(), "alice");
    EXPECT_EQ(request->getRealm(), kamailio->realm());
    EXPECT_TRUE(lines->any([](const std::string &line) {
        return line.find("alice") != std::string::npos && line.find("refused") != std::string::npos;
    }));
    const std::string ha1 = core->findAuthInfo(kamailio->realm(), "alice", kamailio->domain())->getHa1();
    // The hash is as secret as the password, since it is enough to answer a challenge. It is
    // searched for only when there is one, because find succeeds on every line for an empty
    // string.
    EXPECT_FALSE(lines->any([&](const std::string &line) {
        return line.find("not-the-password") != std::string::npos ||
               (!ha1.empty() && line.find(ha1) != std::string::npos);
    }));

    // The request is itself an AuthInfo, so it is filled in and handed back. addAuthInfo alone has
    // to resume the waiting registration; there is no refreshRegisters here.
    request->setPassword("alice-secret-1");
    core->addAuthInfo(request);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    EXPECT_EQ(listener->authRequests.size(), 1u);
}

// One way for a request for credentials to end without an answer, with the message that has to
// come with Failed. name becomes the suffix of the test's name.
struct RefusalEnd {
    const char *name;
    bool abort; // abortAuthentication, else the request times out
    const char *message;
};

class RefusedPasswordUnanswered : public RegistrationFixture, public ::testing::WithParamInterface<RefusalEnd> {};

TEST_P(RefusedPasswordUnanswered, failsWithItsReasonAndIsNotResentUntilNewCredentialsCome) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    // The timeout is shortened only where it is meant to end the request; in the other case the
    // abort below does that.
    startCore(GetParam().abort ? "" : "auth_request_timeout_ms=400\n");
    auto account = addAccount("alice", "not-the-password", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); })) << describe();
    if (GetParam().abort)
        core->abortAuthentication(listener->authRequests.front());
    ASSERT_TRUE(waitForState(account, RegistrationState::Failed)) << describe();
    EXPECT_EQ(account->getError(), Reason::Unauthorized);
    ASSERT_FALSE(listener->registrations.empty());
    EXPECT_EQ(listener->registrations.back().message, GetParam().message);
    // A refused password is not tried again on a timer, unlike the failed connection in
    // unreachableRegistrarFailsAndIsRetriedWithBackOff. One second without another Progress or
    // another request shows it.
    iterateFor(core, std::chrono::milliseconds(1000));
    EXPECT_EQ(listener->count(RegistrationState::Progress), 1);
    EXPECT_EQ(listener->authRequests.size(), 1u);

    // Asked again without the refused password going out again: the user is asked at once.
    core->refreshRegisters();
    // Exactly two: the request that ended in the failure and the one that refreshRegisters brings.
    ASSERT_TRUE(iterateUntil(core, [&] { return listener->authRequests.size() == 2u; })) << describe();
    EXPECT_EQ(account->getState(), RegistrationState::Progress);

    // A later addAuthInfo followed by refreshRegisters registers.
    auto request = listener->authRequests.back();
    // The second request is the one answered, as the first is over.
    request->setPassword("alice-secret-1");
    core->addAuthInfo(request);
    core->refreshRegisters();
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
}

INSTANTIATE_TEST_SUITE_P(Ends, RefusedPasswordUnanswered,
                         ::testing::Values(RefusalEnd{"aborted", true, "Authentication aborted"},
                                           RefusalEnd{"timedOut", false, "Credentials refused"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A change made while a REGISTER waits for its answer goes out after that answer, not over it (the registrar's
// scenario fails on a REGISTER that comes while it waits).
TEST_F(RegistrationFixture, aChangeWhileARegisterIsOutFollowsItsAnswer) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/slow_registrar.xml";
    options.timeout = std::chrono::seconds(20);
    // sipp plays the registrar from the scenario file and judges the messages it gets. It has to
    // be listening before the account is added, or the first REGISTER could find nobody there.
    testpeers::Sipp registrar(options);
    ASSERT_TRUE(registrar.waitListening(std::chrono::seconds(10)));
    startCore();
    auto account = addAliceAt("sip:127.0.0.1:" + std::to_string(registrar.localPort()));
    ASSERT_TRUE(account);
    // The change has to fall between the REGISTER and its answer, so it is made as soon as
    // Progress is seen, before the core is iterated again.
    ASSERT_TRUE(waitForState(account, RegistrationState::Progress));
    auto changed = account->getParams()->clone();
    changed->setExpires(1800);
    ASSERT_EQ(account->setParams(changed), 0);
    // The first answer, then the change's.
    ASSERT_TRUE(iterateUntil(
        core, [&] { return listener->count(RegistrationState::Ok) >= 2; }, std::chrono::seconds(10)))
        << registrar.wait().describe();
    // Stopped before the result is fetched, so that what stop sends still reaches the running
    // scenario.
    core->stop();
    const auto result = registrar.wait();
    EXPECT_TRUE(result.success) << result.describe();
    // Searches again from one character past the first REGISTER, which finds the second. If there
    // is none at all, npos + 1 wraps to 0, the search starts over at the beginning and still
    // yields npos, which the next check catches.
    const auto second = result.messages.find("REGISTER sip:", result.messages.find("REGISTER sip:") + 1);
    ASSERT_NE(second, std::string::npos) << result.messages;
    // Searched from the second REGISTER on, so the new expiry does not count if it was already in
    // the first.
    EXPECT_NE(result.messages.find("Expires: 1800", second), std::string::npos) << result.messages;
}

TEST_F(RegistrationFixture, registrarThatForbidsTheWrongPasswordGetsOnlyTheNewOne) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/refusing_registrar.xml";
    options.timeout = std::chrono::seconds(20);
    testpeers::Sipp registrar(options);
    ASSERT_TRUE(registrar.waitListening(std::chrono::seconds(10)));
    startCore();
    // The wrong password is stored before the account is added, so the core can try it on the
    // first challenge before it asks anyone.
    core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "not-the-password", "", "", "quilbex7.test"));
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
    params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(registrar.localPort())));
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);

    ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); })) << registrar.wait().describe();
    // A second request or a new state would show up in this half second.
    iterateFor(core, std::chrono::milliseconds(500));
    ASSERT_EQ(listener->authRequests.size(), 1u);
    EXPECT_EQ(account->getState(), RegistrationState::Progress);
    auto request = listener->authRequests.front();
    EXPECT_EQ(request->getRealm(), "quilbex7.test");
    request->setPassword("alice-new-secret");
    core->addAuthInfo(request);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << registrar.wait().describe();
    // The core's last messages go out first; then the scenario gives its verdict on the whole
    // exchange.
    core->stop();
    const auto result = registrar.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

// A registrar on 127.0.0.1 for the account alice@quilbex7.test, challenging with both algorithms in realm.
std::unique_ptr<testpeers::Sipp> twoAlgorithmRegistrar(const std::string &realm) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/two_algorithm_registrar.xml";
    // Passed to the scenario as a key, so that one file serves registrars of different realms.
    options.keys["realm"] = realm;
    options.timeout = std::chrono::seconds(10);
    auto registrar = std::make_unique<testpeers::Sipp>(options);
    // EXPECT, because a function that returns a value cannot use ASSERT. The registrar is returned
    // in either case.
    EXPECT_TRUE(registrar->waitListening(std::chrono::seconds(10)));
    return registrar;
}

// A password for alice@quilbex7.test, for any realm.
std::shared_ptr<AuthInfo> alicePassword() {
    return Factory::get()->createAuthInfo("alice", "", "alice-secret", "", "", "quilbex7.test");
}

TEST_F(RegistrationFixture, registrarOfferingBothAlgorithmsIsAnsweredWithSha256) {
    auto registrar = twoAlgorithmRegistrar("quilbex7.test");
    startCore();
    core->addAuthInfo(alicePassword());
    auto account = addAliceAt("sip:127.0.0.1:" + std::to_string(registrar->localPort()));
    ASSERT_TRUE(account);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << registrar->wait().describe();
    // The stored password was enough, so nobody was asked. Which algorithm the answer used is left
    // to the scenario's result.
    EXPECT_TRUE(listener->authRequests.empty());
    core->stop();
    const auto result = registrar->wait();
    EXPECT_TRUE(result.success) << result.describe();
}

// Providers often name a realm other than the account's domain: their registrar's challenge binds the credentials.
TEST_F(RegistrationFixture, theRegistrarsChallengeOfAnotherRealmBindsTheCredentials) {
    // The account's domain is quilbex7.test, so this realm differs from it on purpose.
    auto registrar = twoAlgorithmRegistrar("elsewhere.test");
    startCore();
    core->addAuthInfo(alicePassword());
    auto account = addAliceAt("sip:127.0.0.1:" + std::to_string(registrar->localPort()));
    ASSERT_TRUE(account);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << registrar->wait().describe();
    EXPECT_TRUE(listener->authRequests.empty());
    // The password was stored for the account's domain. After the challenge, the credentials found
    // for the account have to name the registrar's realm.
    ASSERT_TRUE(account->findAuthInfo());
    EXPECT_EQ(account->findAuthInfo()->getRealm(), "elsewhere.test");
    core->stop();
    const auto result = registrar->wait();
    EXPECT_TRUE(result.success) << result.describe();
}

TEST_F(RegistrationFixture, missingCredentialsAreAskedForOnceAndAddingThemCompletesTheRegistration) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    // The empty password makes addAccount skip addAuthInfo, so the core meets the challenge with
    // no credentials at all.
    auto account = addAccount("alice", "", serverUri(testpeers::Transport::Tcp));
    ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); })) << describe();
    iterateFor(core, std::chrono::milliseconds(500));
    ASSERT_EQ(listener->authRequests.size(), 1u);
    EXPECT_EQ(listener->authMethods.front(), AuthMethod::HttpDigest);
    auto request = listener->authRequests.front();
    EXPECT_EQ(request->getUsername(), "alice");
    EXPECT_EQ(request->getRealm(), kamailio->realm());
    EXPECT_EQ(request->getDomain(), kamailio->domain());
    // MD5 is what kamailioOptions sets unless told otherwise, so the request has to carry the
    // algorithm of the registrar's challenge.
    EXPECT_EQ(request->getAlgorithm(), "MD5");
    EXPECT_EQ(account->getState(), RegistrationState::Progress);

    request->setPassword("alice-secret-1");
    core->addAuthInfo(request);
    // Asking for a refresh straight after addAuthInfo must neither upset the registration under
    // way nor bring a second request.
    core->refreshRegisters();
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    EXPECT_EQ(listener->authRequests.size(), 1u);
    // Compares pointers: the account and the core have to find the same object, not just equal
    // values.
    EXPECT_EQ(account->findAuthInfo(), core->findAuthInfo(kamailio->realm(), "alice", kamailio->domain()));
}

TEST_F(RegistrationFixture, abortedAuthenticationFailsTheRegistration) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    auto account = addAccount("alice", "", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); })) << describe();
    core->abortAuthentication(listener->authRequests.front());
    // Checked without iterating the core, so abortAuthentication has to bring the account to
    // Failed before it returns.
    EXPECT_EQ(account->getState(), RegistrationState::Failed);
    EXPECT_EQ(account->getError(), Reason::Unauthorized);
}

TEST_F(RegistrationFixture, unansweredAuthenticationRequestTimesOut) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    // Shortened to 300 ms, so that the unanswered request runs out well within the five seconds
    // waited below.
    startCore("auth_request_timeout_ms=300\n");
    auto account = addAccount("alice", "", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(waitForState(account, RegistrationState::Failed, std::chrono::seconds(5))) << describe();
    EXPECT_EQ(listener->authRequests.size(), 1u);
}

TEST_F(RegistrationFixture, disablingRegistrationUnregistersToNone) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Udp));
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    auto params = account->getParams()->clone();
    params->enableRegister(false);
    EXPECT_EQ(account->setParams(params), 0);
    // Switching registration off ends in None, while removing the account or stopping the core
    // ends in Cleared.
    ASSERT_TRUE(waitForState(account, RegistrationState::None)) << describe();
    // The contact address belongs to the registration and has to go with it.
    EXPECT_FALSE(account->getContactAddress());

    // Cloned anew from the parameters in force, so that nothing but the registration switch
    // changes back.
    params = account->getParams()->clone();
    params->enableRegister(true);
    account->setParams(params);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
}

TEST_F(RegistrationFixture, unreachableRegistrarFailsAndIsRetriedWithBackOff) {
    const auto port = testpeers::freePort(); // nobody listens there
    startCore();
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
    // Over TCP a port without a listener refuses the connection, so the failure comes quickly as
    // an IOError. Over UDP the core might just wait in silence.
    params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(port) + ";transport=tcp"));
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);

    ASSERT_TRUE(waitForState(account, RegistrationState::Failed));
    EXPECT_EQ(account->getError(), Reason::IOError);
    // Retries start after 300 ms and double up to 1200 ms: about six attempts in four seconds, never a flood.
    iterateFor(core, std::chrono::seconds(4));
    // Counts the first attempt along with the retries. The lower bound shows that retries happen,
    // the upper one that the pauses grow: a steady pause of 300 ms would give more than a dozen
    // attempts in four seconds.
    const int attempts = listener->count(RegistrationState::Progress);
    EXPECT_GE(attempts, 3);
    EXPECT_LE(attempts, 8);
    std::vector<std::chrono::steady_clock::time_point> starts;
    for (const auto &event : listener->registrations)
        if (event.state == RegistrationState::Progress)
            starts.push_back(event.when);
    // Starts at 2, so the gap between the first two attempts is left out. The 250 ms allow 50 ms
    // of slack below the shortest pause of 300 ms.
    for (std::size_t i = 2; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], std::chrono::milliseconds(250)) << "attempt " << i;
}

TEST_F(RegistrationFixture, registrarThatNeverAnswersEndsInNoResponse) {
    const auto port = testpeers::freePort();
    // A UDP socket that swallows requests.
    const int sink = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address are stored in network byte order, as the socket functions expect.
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bound but never read, so requests arrive and get no reply. Without a socket on the port, the
    // system could report it as unreachable, and the core would see an error instead of silence.
    ASSERT_EQ(::bind(sink, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    startCore();
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
    params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(port)));
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);
    // A SIP transaction with the standard timers gives up after 32 seconds, so this wait counts on
    // the core giving up much sooner.
    ASSERT_TRUE(waitForState(account, RegistrationState::Failed, std::chrono::seconds(6)));
    EXPECT_EQ(account->getError(), Reason::NoResponse);
    ::close(sink);
}

} // namespace
} // namespace parlovox::test
