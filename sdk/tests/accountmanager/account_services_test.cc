/*
 * Sends account manager requests from a core to a running account service and checks the kind,
 * status, text and rejected fields of each answer. The fixture starts the service from a seed
 * before the core, which needs its address; a test then creates a request through services and
 * mostly hands it to run(), which returns the recorded answer. Codes and the order of requests are
 * read back from the service's control pages. The address tests at the end use the plain fixture
 * and restart the core with service addresses of their own.
 */
#include <gtest/gtest.h>

#include <testpeers/ports.hh>
#include <testpeers/test_ca.hh>

#include "accountmanager/services_fixture.hh"
#include "support/log_capture.hh"

namespace parlovox::test {
namespace {

using Type = AccountManagerServicesRequest::Type;
using Kind = ServiceAnswer::Kind;

// Has to equal the default domain of AccountService::Options, as the fixture gives the service no
// other.
constexpr const char *Domain = "quilbex7.test";

// alice has a password the core knows; bob two devices.
const char *const Seed = R"json({
  "accounts": [
    {"username": "alice", "password": "alice-secret-1"},
    {"username": "bob", "password": "bob-secret-2", "devices": [
      {"uuid": "d-1", "name": "Pocket", "user_agent": "Quilbex7 (android)", "last_update": 1700000000},
      {"uuid": "desk 2/b", "name": "Desk", "user_agent": "Quilbex7 (linux)", "last_update": 1700000500}]}
  ],
  "access_tokens": {"live-token-bob": "bob"}
})json";

class AccountServicesTest : public AccountServicesFixture {
protected:
    void SetUp() override {
        // The port is known only once the service is up, so it has to start before the core is
        // given its address.
        service =
            std::make_unique<AccountService>(AccountService::Options{.folder = folder.file("service"), .seed = Seed});
        startCore(service->apiUrl());
    }

    // The creation token a validated request token converts into.
    std::string creationToken() {
        const auto page = run(services->createGetAccountCreationRequestTokenRequest());
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string does not allow.
        EXPECT_EQ(page.kind, Kind::Success) << page.data;
        // Opening the page is what validates the request token; without this GET the conversion
        // below is refused with 403.
        EXPECT_EQ(service->get(page.data).status, 200);
        // The token is the last part of the page's path: an address ending in /validate/abc gives
        // abc.
        const auto requestToken = page.data.substr(page.data.rfind('/') + 1);
        const auto token = run(services->createGetAccountCreationTokenFromRequestTokenRequest(requestToken));
        EXPECT_EQ(token.kind, Kind::Success) << token.data;
        return token.data;
    }

    // What the service saw of its requests (method, path, authorization scheme), in order.
    std::vector<std::string> seen() const {
        std::vector<std::string> lines;
        const auto requests = service->control("requests");
        // The scheme comes last and is empty for an unsigned request, whose line therefore ends in
        // a space.
        for (const auto &entry : requests.items())
            lines.push_back(entry.stringOf("method") + " " + entry.stringOf("path") + " " + entry.stringOf("auth"));
        return lines;
    }

    std::unique_ptr<AccountService> service;
};

TEST_F(AccountServicesTest, createsAnAccountFromAValidatedRequestTokenAndLinksItsEmail) {
    LoggingService::get()->setLogLevel(LogLevel::Debug);
    ScopedLogCapture logs;
    const auto page = run(services->createGetAccountCreationRequestTokenRequest());
    ASSERT_EQ(page.kind, Kind::Success) << page.data;
    EXPECT_EQ(page.request->getType(), Type::AccountCreationRequestToken);
    // rfind from position 0 can match only at the start, so 0 means that the address begins with
    // the service's validation path.
    ASSERT_EQ(page.data.rfind(service->url("/validate/"), 0), 0u) << page.data;
    const auto requestToken = page.data.substr(page.data.rfind('/') + 1);

    // Not validated yet: an error without field errors, which the program takes as "ask again".
    const auto early = run(services->createGetAccountCreationTokenFromRequestTokenRequest(requestToken));
    // The same token is tried before and after validation, so the refusal cannot be blamed on a
    // bad token and must not use it up.
    EXPECT_EQ(early.kind, Kind::Error);
    EXPECT_EQ(early.status, 403);
    EXPECT_EQ(early.data, "The request token is not validated yet");
    EXPECT_EQ(early.parameterErrors, nullptr);

    ASSERT_EQ(service->get(page.data).status, 200);
    const auto token = run(services->createGetAccountCreationTokenFromRequestTokenRequest(requestToken));
    ASSERT_EQ(token.kind, Kind::Success) << token.data;
    EXPECT_EQ(token.request->getType(), Type::AccountCreationTokenFromAccountCreationRequestToken);
    EXPECT_FALSE(token.data.empty());

    const auto created =
        run(services->createNewAccountUsingTokenRequest("carol", "carol-pass-3", "SHA-256", token.data));
    ASSERT_EQ(created.kind, Kind::Success) << created.data;
    EXPECT_EQ(created.data, "sip:carol@quilbex7.test");

    // As the program does: the new account's credentials, then the e-mail linking signed with them.
    core->addAuthInfo(Factory::get()->createAuthInfo("carol", "", "carol-pass-3", "", "", Domain));
    const auto carol = address(created.data);
    const auto sent = run(services->createSendEmailLinkingCodeByEmailRequest(carol, "carol@example.org"));
    ASSERT_EQ(sent.kind, Kind::Success) << sent.data;
    // The outbox stands in for carol's mailbox. The service's log is shown if nothing was sent to
    // her.
    const auto code = service->lastCode("carol", "email");
    ASSERT_FALSE(code.empty()) << service->log();
    const auto linked = run(services->createLinkEmailToAccountUsingCodeRequest(carol, code));
    ASSERT_EQ(linked.kind, Kind::Success) << linked.data;
    EXPECT_EQ(linked.request->getType(), Type::LinkEmailUsingCode);
    expectOneAnswerEach();

    LoggingService::get()->setLogLevel(LogLevel::Message);
    // Without a captured line the loop below would pass with nothing checked.
    ASSERT_GT(logs->count(), 0u);
    for (const auto &line : logs->lines())
        for (const auto &secret : {requestToken, token.data, std::string("carol-pass-3"), code})
            EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
}

struct LinkingCase {
    // Serves several ends at once: it picks the request in sendCode and link, filters the outbox
    // in lastCode, is the field the service is expected to reject, and names the test.
    const char *kind;
    const char *goodValue;
    const char *badValue;
    Type sendType;
    Type linkType;
};

class LinkingTest : public AccountServicesTest, public ::testing::WithParamInterface<LinkingCase> {
protected:
    std::shared_ptr<AccountManagerServicesRequest> sendCode(const std::shared_ptr<Address> &account,
                                                            const std::string &value) {
        // The std::string is needed because == between two C strings would compare their
        // addresses.
        return std::string(GetParam().kind) == "email"
                   ? services->createSendEmailLinkingCodeByEmailRequest(account, value)
                   : services->createSendPhoneNumberLinkingCodeBySmsRequest(account, value);
    }
    std::shared_ptr<AccountManagerServicesRequest> link(const std::shared_ptr<Address> &account,
                                                        const std::string &code) {
        return std::string(GetParam().kind) == "email"
                   ? services->createLinkEmailToAccountUsingCodeRequest(account, code)
                   : services->createLinkPhoneNumberToAccountUsingCodeRequest(account, code);
    }
};

TEST_P(LinkingTest, linksWithTheCodeSentAndNamesTheRejectedField) {
    const auto &param = GetParam();
    core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret-1", "", "", Domain));
    const auto alice = address("sip:alice@quilbex7.test");

    // The bad value goes first, so the only code in alice's outbox later is the one sent to the
    // good value.
    const auto refused = run(sendCode(alice, param.badValue));
    EXPECT_EQ(refused.kind, Kind::Error);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.fields(), std::list<std::string>{param.kind});
    EXPECT_EQ(refused.request->getType(), param.sendType);

    const auto sent = run(sendCode(alice, param.goodValue));
    ASSERT_EQ(sent.kind, Kind::Success) << sent.data;
    const auto code = service->lastCode("alice", param.kind);
    ASSERT_EQ(code.size(), 4u);

    // A code that is certain to be wrong: 0000, unless that is the one sent, and then 1111.
    const auto wrong = run(link(alice, code == "0000" ? "1111" : "0000"));
    EXPECT_EQ(wrong.kind, Kind::Error);
    EXPECT_EQ(wrong.status, 422);
    EXPECT_EQ(wrong.data, "The code is wrong.");
    // ASSERT, because the next line reads parameterErrors, which is null in an answer that rejects
    // no field.
    ASSERT_EQ(wrong.fields(), std::list<std::string>{"code"});
    EXPECT_EQ(wrong.parameterErrors->getString("code"), "The code is wrong.");

    // The wrong attempt must not have used up the code: the same one still links.
    const auto linked = run(link(alice, code));
    ASSERT_EQ(linked.kind, Kind::Success) << linked.data;
    EXPECT_EQ(linked.request->getType(), param.linkType);
    // The answer to a successful link has to show the address or number that is now linked.
    EXPECT_NE(linked.data.find(param.goodValue), std::string::npos) << linked.data;
    expectOneAnswerEach();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinkingTest,
                         ::testing::Values(LinkingCase{"email", "alice@example.org", "not an address",
                                                       Type::SendEmailLinkingCodeByEmail, Type::LinkEmailUsingCode},
                                           LinkingCase{"phone", "+33612345678", "0612",
                                                       Type::SendPhoneNumberLinkingCodeBySms,
                                                       Type::LinkPhoneNumberUsingCode}),
                         [](const auto &info) { return std::string(info.param.kind); });

TEST_F(AccountServicesTest, accountCreationNamesEveryRejectedField) {
    struct Case {
        const char *username;
        const char *password;
        const char *algorithm;
        bool validToken;
        // Compared as a list, so the order counts as well: username comes before password.
        std::list<std::string> fields;
    };
    // alice is taken by the seed and 123 is refused as a password, so that one answer has to name
    // both fields. The other rows spoil a single value each, so that nothing else may be named.
    const std::vector<Case> cases{
        {"ab", "long-enough", "SHA-256", true, {"username"}},
        {"alice", "123", "SHA-256", true, {"username", "password"}},
        {"dave", "long-enough", "SHA-1", true, {"algorithm"}},
        {"erin", "long-enough", "SHA-256", false, {"token"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.username);
        // Each case with a valid token gets a fresh one, so the token cannot turn up among the
        // rejected fields.
        const std::string token = c.validToken ? creationToken() : "no-such-token";
        const auto answer =
            run(services->createNewAccountUsingTokenRequest(c.username, c.password, c.algorithm, token));
        EXPECT_EQ(answer.kind, Kind::Error);
        EXPECT_EQ(answer.status, 422);
        EXPECT_EQ(answer.data, "The given data was invalid.");
        EXPECT_EQ(answer.fields(), c.fields);
        for (const auto &field : answer.fields())
            EXPECT_FALSE(answer.parameterErrors->getString(field).empty()) << field;
    }
}

TEST_F(AccountServicesTest, listsDevicesInServiceOrderAndDeletesOne) {
    // Realm known: the store keeps HA1s only, and digest is answered from them.
    core->addAuthInfo(Factory::get()->createAuthInfo("bob", "", "bob-secret-2", "", Domain, Domain));
    // Makes sure of the starting point: if the password were still there, the digest below could
    // have been computed from it.
    ASSERT_TRUE(core->findAuthInfo(Domain, "bob", Domain)->getPassword().empty());
    const auto bob = address("sip:bob@quilbex7.test");

    const auto listed = run(services->createGetDevicesListRequest(bob));
    ASSERT_EQ(listed.kind, Kind::Devices) << listed.data << service->log();
    EXPECT_EQ(listed.request->getType(), Type::GetDevicesList);
    // ASSERT, since front() and back() of an empty list are undefined.
    ASSERT_EQ(listed.devices.size(), 2u);
    const auto first = listed.devices.front();
    const auto second = listed.devices.back();
    EXPECT_EQ(first->getName(), "Pocket");
    EXPECT_EQ(first->getUserAgent(), "Quilbex7 (android)");
    EXPECT_EQ(first->getLastUpdateTimestamp(), 1700000000);
    EXPECT_EQ(second->getName(), "Desk");
    // The space and the slash are there for the deletion: they have to be escaped in its path, or
    // the slash would split the identifier into two segments.
    EXPECT_EQ(second->getUuid(), "desk 2/b");

    const auto deleted = run(services->createDeleteDeviceRequest(bob, second));
    ASSERT_EQ(deleted.kind, Kind::Success) << deleted.data;
    EXPECT_EQ(deleted.request->getType(), Type::DeleteDevice);

    // Listed anew, so that the deletion is seen at the service and not only in its answer.
    const auto again = run(services->createGetDevicesListRequest(bob));
    ASSERT_EQ(again.kind, Kind::Devices);
    ASSERT_EQ(again.devices.size(), 1u);
    EXPECT_EQ(again.devices.front()->getName(), "Pocket");

    // The device object from the first listing is still usable as an argument after its device is
    // gone; the service then answers 404 with a message of its own.
    const auto gone = run(services->createDeleteDeviceRequest(bob, second));
    EXPECT_EQ(gone.kind, Kind::Error);
    EXPECT_EQ(gone.status, 404);
    EXPECT_EQ(gone.data, "Unknown device");
    expectOneAnswerEach();

    // Unsigned first, then signed with digest after the challenge.
    const auto lines = seen();
    // Guards the two indexed reads below.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GET /api/accounts/me/devices ");
    EXPECT_EQ(lines[1], "GET /api/accounts/me/devices Digest");
    // Looked up anywhere in the list, since how many requests come before the deletion is not the
    // point here. The expected path has %20 for the space and %2F for the slash.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DELETE /api/accounts/me/devices/desk%202%2Fb Digest"),
              lines.end());
}

TEST_F(AccountServicesTest, signsWithALiveBearerTokenWithoutWaitingForAChallenge) {
    auto record = Factory::get()->createAuthInfo("bob", "", "", "", "", Domain);
    // Valid for another hour, so it counts as live. The record has no password, which leaves the
    // token as the only way to sign.
    record->setAccessToken(Factory::get()->createBearerToken("live-token-bob", std::time(nullptr) + 3600));
    core->addAuthInfo(record);
    const auto listed = run(services->createGetDevicesListRequest(address("sip:bob@quilbex7.test")));
    ASSERT_EQ(listed.kind, Kind::Devices) << listed.data;
    EXPECT_EQ(listed.devices.size(), 2u);
    // The whole list is compared: a single request that was signed from the start. With digest the
    // same call takes two, the first of them unsigned.
    EXPECT_EQ(seen(), std::vector<std::string>{"GET /api/accounts/me/devices Bearer"});
}

TEST_F(AccountServicesTest, answerReachesACoreThatSleepsUntilItHasWork) {
    auto record = Factory::get()->createAuthInfo("bob", "", "", "", "", Domain);
    record->setAccessToken(Factory::get()->createBearerToken("live-token-bob", std::time(nullptr) + 3600));
    core->addAuthInfo(record);
    auto request = services->createGetDevicesListRequest(address("sip:bob@quilbex7.test"));
    auto listener = std::make_shared<RecordingRequestListener>();
    // Added before submit, so that no answer can come before somebody listens.
    request->addListener(listener);
    request->submit();
    // Woken by the transfer's own progress (connection, answer), not polled round after round meanwhile.
    const auto iterations = iterateOnWake(
        core, [&] { return !listener->answers.empty(); }, std::chrono::seconds(15));
    ASSERT_TRUE(iterations) << "no answer";
    // A bound and not an exact count, because how many wake-ups a transfer takes depends on how
    // its steps happen to fall together.
    EXPECT_LE(*iterations, 20);
    EXPECT_EQ(listener->answers.front().kind, Kind::Devices) << listener->answers.front().data;
}

TEST_F(AccountServicesTest, requestsAboutAnAccountFailWithoutItsCredentials) {
    struct Case {
        const char *name;
        const char *password; // nullptr: no record at all
    };
    for (const Case c : {Case{"no record", nullptr}, Case{"wrong password", "not-bobs"}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one core, so records left in its store, by an earlier case or
        // otherwise, have to go first.
        for (const auto &record : core->getAuthInfoList())
            core->removeAuthInfo(record);
        // A null password adds nothing and leaves the store empty.
        if (c.password)
            core->addAuthInfo(Factory::get()->createAuthInfo("bob", "", c.password, "", "", Domain));
        const auto answer = run(services->createGetDevicesListRequest(address("sip:bob@quilbex7.test")));
        EXPECT_EQ(answer.kind, Kind::Error);
        // Both end alike: without a record the challenge cannot be answered, and with a wrong
        // password the answer to it is refused.
        EXPECT_EQ(answer.status, 401);
        EXPECT_EQ(answer.data, "Authentication required");
    }
}

TEST_F(AccountServicesTest, answersAfterTheServicesObjectIsGone) {
    auto request = services->createGetAccountCreationRequestTokenRequest();
    // The request is submitted after its maker is gone, so it has to keep alive by itself whatever
    // it needs to be answered.
    services.reset();
    const auto answer = run(request);
    EXPECT_EQ(answer.kind, Kind::Success) << answer.data;
}

using AccountServicesAddressTest = AccountServicesFixture;

// Addresses the engine refuses or cannot reach: an error with status 0, and never an answer inside submit.
TEST_F(AccountServicesAddressTest, unusableServiceAddressesFailWithoutAStatus) {
    // A port that was free a moment ago, so a connection to it should be refused.
    const auto closedPort = std::to_string(testpeers::freePort());
    struct Case {
        const char *name;
        std::string url;
        // Empty when the wording is left open; the answer then has to carry some text all the
        // same.
        std::string message;
    };
    // Plain http is refused here because the host is not the loopback; the tests above use it on
    // 127.0.0.1. The last address passes those checks and fails only on connecting.
    const std::vector<Case> cases{
        {"none configured", "", "no account service address is configured"},
        {"plain http off the loopback", "http://192.0.2.1/api/", "the account service address is not https"},
        {"not http at all", "ftp://127.0.0.1/api/", "the account service address is not https"},
        {"nobody listening", "http://127.0.0.1:" + closedPort + "/api/", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        restartCore(c.url);
        const auto answer = run(services->createGetAccountCreationRequestTokenRequest());
        EXPECT_EQ(answer.kind, Kind::Error);
        // Zero tells that no HTTP response came at all, unlike the 401, 403, 404 and 422 that the
        // service itself sends.
        EXPECT_EQ(answer.status, 0);
        EXPECT_EQ(answer.parameterErrors, nullptr);
        if (!c.message.empty())
            EXPECT_EQ(answer.data, c.message);
        else
            EXPECT_FALSE(answer.data.empty());
    }
}

// HTTPS is checked against the core's trust store: the test CA when configured, else the system bundle.
TEST_F(AccountServicesAddressTest, httpsServiceIsTrustedOnlyThroughTheConfiguredCa) {
    // Declared before the service, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the CA goes last.
    const testpeers::TestCa ca(folder.file("ca"));
    AccountService service({.folder = folder.file("service"), .ca = &ca});
    // Both rounds talk to the same service with the same certificate, so the trust store alone
    // decides the outcome.
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "test CA configured" : "system bundle only");
        restartCore(service.apiUrl(), trusted ? "root_ca=" + ca.caCertificate().string() + "\n" : std::string());
        const auto answer = run(services->createGetAccountCreationRequestTokenRequest());
        if (trusted) {
            EXPECT_EQ(answer.kind, Kind::Success) << answer.data;
            EXPECT_EQ(answer.data.rfind("https://127.0.0.1:", 0), 0u) << answer.data;
        } else {
            EXPECT_EQ(answer.kind, Kind::Error);
            // The handshake fails before any HTTP is exchanged, so there is no status to report.
            EXPECT_EQ(answer.status, 0);
        }
    }
}

} // namespace
} // namespace parlovox::test
