/*
 * Drives a core through registrations against a SIPp registrar that challenges with Bearer, while
 * a local account service issues the tokens. The fixture starts the service, then the registrar,
 * then the core, because later steps need the token endpoint and the port of the earlier ones. A
 * test stores an expired record, adds an account and iterates the core until it registers or asks
 * the program for a sign-in. Subclasses change the scenario and seed through SetUp, or put off the
 * start until they have built an ID token. The last test leaves out the network and applies token
 * answers to a record with a fixed clock.
 */
#include <ctime>
#include <functional>

#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/config.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include "account/auth_token_refresh.hh"
#include "accountmanager/account_service.hh"
#include "accountmanager/signing_key.hh"
#include "core/core_test_support.hh"
#include "support/log_capture.hh"
#include "text/base64.hh"

namespace parlovox::test {
namespace {

// Serves as both the record's domain and the host of the account's identity, so the two must
// change together.
constexpr const char *RefreshDomain = "quilbex7.test";
// Compared as text with the server named in the sign-in request. The tokens come from the endpoint
// stored in the record instead.
constexpr const char *AuthorizationServer = "https://auth.quilbex7.test/realms/q";

// refresh-1 of client quilbex7 gives fresh-access-1 for an hour and the next refresh token.
const char *const RefreshSeed = R"({
  "refresh_tokens": {"refresh-1": {"client_id": "quilbex7", "username": "alice", "access_token": "fresh-access-1",
                                   "expires_in": 3600, "refresh_token": "refresh-2"}}
})";

// A registrar that challenges with Bearer and wants fresh-access-1, a token service, and a core whose record for
// alice holds an expired access token.
class TokenRefreshTest : public ::testing::Test {
protected:
    // Virtual, so a subclass can pick another scenario and seed. The failure test also calls it by
    // hand to get a new service, registrar and core for each case.
    void SetUp() override { start("refreshed_bearer_registrar.xml", RefreshSeed); }

    void start(const std::string &scenario, const char *seed) {
        startService(seed);
        startRegistrarAndCore(scenario, {});
    }

    // Callable repeatedly: the assignment destroys the previous service once the new one has been
    // built, and both use the same folder path.
    void startService(const char *seed) {
        service =
            std::make_unique<AccountService>(AccountService::Options{.folder = folder.file("service"), .seed = seed});
    }

    // The arguments are passed on to SIPp as given; the ID token tests use them to fill in a value
    // of the scenario. The method returns void because gtest's ASSERT macros leave the enclosing
    // function with a plain return.
    void startRegistrarAndCore(const std::string &scenario, std::vector<std::string> arguments) {
        testpeers::Sipp::Options options;
        options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/accountmanager/" + scenario;
        // Above the 15 seconds that the expiring-token test is ready to wait for its second
        // registration.
        options.timeout = std::chrono::seconds(20);
        options.extraArguments = std::move(arguments);
        registrar = std::make_unique<testpeers::Sipp>(options);
        // The registrar has to be up before an account is made, since addAccount puts its local
        // port into the server address.
        ASSERT_TRUE(registrar->waitListening(std::chrono::seconds(10)));
        core = makeCore(folder);
        ASSERT_TRUE(core);
        // A new listener for each start, so that the recorded requests and states of an earlier
        // round can't satisfy the next one's waits. It is added before start() in order to see the
        // events of the start too.
        listener = std::make_shared<RecordingCoreListener>();
        core->addListener(listener);
        ASSERT_EQ(core->start(), 0);
    }

    void TearDown() override {
        // Also called by hand at the top of the case loops. The null check covers a round before
        // which no core was made, the state check a core that the test has already stopped.
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    // What the program stores after a sign-in: both tokens with the access token's (now past) expiry.
    void addExpiredRecord(const std::string &refreshToken, const std::string &clientId, const std::string &endpoint) {
        auto record = Factory::get()->createAuthInfo("alice", "", "", "", "", RefreshDomain);
        // One minute ago, for both tokens. The refresh token's own past expiry must not keep the
        // core from using it, as the successful refresh tests show.
        const time_t past = std::time(nullptr) - 60;
        record->setAccessToken(Factory::get()->createBearerToken("stale-access", past));
        record->setRefreshToken(Factory::get()->createBearerToken(refreshToken, past));
        record->setClientId(clientId);
        record->setTokenEndpointUri(endpoint);
        core->addAuthInfo(record);
    }

    // Call after startRegistrarAndCore, and in these tests after addExpiredRecord, so that the
    // record is there when the registrar challenges. The result of addAccount is checked with
    // EXPECT because ASSERT can't be used in a function that returns a value.
    std::shared_ptr<Account> addAccount() {
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress(std::string("sip:alice@") + RefreshDomain));
        // The server address points at the loopback registrar, so the identity's domain doesn't
        // have to resolve.
        params->setServerAddress(
            Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(registrar->localPort())));
        auto account = core->createAccount(params);
        EXPECT_EQ(core->addAccount(account), 0);
        return account;
    }

    // Declared first and so destroyed last, after the service, registrar and core that were
    // started with its paths.
    TempFolder folder;
    std::unique_ptr<AccountService> service;
    std::unique_ptr<testpeers::Sipp> registrar;
    std::shared_ptr<Core> core;
    std::shared_ptr<RecordingCoreListener> listener;
};

// The path checked: the registrar challenges, the core sees that stale-access has expired, trades
// refresh-1 at the service and answers with fresh-access-1. The test then looks at the record, the
// configuration, the service's request list and the log.
TEST_F(TokenRefreshTest, expiredAccessTokenIsRefreshedBeforeTheBearerChallengeIsAnswered) {
    LoggingService::get()->setLogLevel(LogLevel::Debug);
    // Capturing starts at debug level and before the record is added, so the search for secrets at
    // the end also covers the storing of the tokens.
    ScopedLogCapture logs;
    addExpiredRecord("refresh-1", "quilbex7", service->tokenEndpoint());
    auto account = addAccount();
    // The streamed part is evaluated only on failure, so registrar->wait() doesn't hold up a
    // passing run here.
    ASSERT_TRUE(iterateUntil(core, [&] { return account->getState() == RegistrationState::Ok; }))
        << registrar->wait().describe() << service->log();
    // No request to the program: the refresh token was enough.
    EXPECT_TRUE(listener->authRequests.empty());

    const auto record = account->findAuthInfo();
    ASSERT_TRUE(record && record->getAccessToken() && record->getRefreshToken());
    EXPECT_EQ(record->getAccessToken()->getToken(), "fresh-access-1");
    // The grant lasts 3600 seconds; asking for more than 3000 leaves ten minutes for the run
    // itself while still ruling out the old expiry.
    EXPECT_GT(record->getAccessToken()->getExpirationTime(), std::time(nullptr) + 3000);
    EXPECT_EQ(record->getRefreshToken()->getToken(), "refresh-2");
    // Kept for the next start.
    EXPECT_EQ(core->getConfig()->getString("auth_info_0", "access_token", ""), "fresh-access-1");
    EXPECT_EQ(core->getConfig()->getString("auth_info_0", "refresh_token", ""), "refresh-2");

    const auto requests = service->control("requests").items();
    // Exactly one request, so the core refreshed once and didn't repeat it. ASSERT, because the
    // next lines index the list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].stringOf("path"), "/oauth/token");
    EXPECT_EQ(requests[0].stringOf("grant_type"), "refresh_token");
    EXPECT_EQ(requests[0].stringOf("client_id"), "quilbex7");

    // The core is stopped first, so its shutdown is over before the registrar's verdict is
    // collected.
    core->stop();
    const auto result = registrar->wait();
    EXPECT_TRUE(result.success) << result.describe();
    LoggingService::get()->setLogLevel(LogLevel::Message);
    // With an empty capture the loop below would pass without having checked a single line.
    ASSERT_GT(logs->count(), 0u);
    for (const auto &line : logs->lines())
        for (const char *secret : {"stale-access", "refresh-1", "fresh-access-1", "refresh-2"})
            EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
}

TEST_F(TokenRefreshTest, failedRefreshAsksTheProgramForABearerSignIn) {
    struct Case {
        const char *name;
        std::string refreshToken;
        std::string clientId;
        std::string endpoint;
    };
    // Outlives the loop, because the case below keeps only the port number in its text.
    const testpeers::ClosedPort closed;
    const std::vector<Case> cases{
        {"unknown refresh token", "refresh-0", "quilbex7", service->tokenEndpoint()},
        {"another client's token", "refresh-1", "intruder", service->tokenEndpoint()},
        {"nobody at the endpoint", "refresh-1", "quilbex7",
         "http://127.0.0.1:" + std::to_string(closed.port()) + "/oauth/token"},
        {"endpoint not https", "refresh-1", "quilbex7", "http://192.0.2.1/oauth/token"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A full restart for each case. The core is stopped before its file is removed, and the
        // file is removed before SetUp makes the next core; otherwise a record kept from the last
        // case could be loaded again and answer in place of the one added below.
        TearDown();
        std::filesystem::remove(folder.file("parlovoxrc"));
        SetUp();
        addExpiredRecord(c.refreshToken, c.clientId, c.endpoint);
        auto account = addAccount();
        ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); })) << service->log();
        // The listener's methods and requests are read in parallel: the first entry of each
        // belongs to the first question the program got.
        EXPECT_EQ(listener->authMethods.front(), AuthMethod::Bearer);
        const auto request = listener->authRequests.front();
        EXPECT_EQ(request->getUsername(), "alice");
        EXPECT_EQ(request->getAuthorizationServer(), AuthorizationServer);
        EXPECT_NE(account->getState(), RegistrationState::Ok);
    }
}

// fresh-access-1 lives one second; refresh-2 then gives fresh-access-2.
const char *const ExpiringSeed = R"({
  "refresh_tokens": {
    "refresh-1": {"client_id": "quilbex7", "username": "alice", "access_token": "fresh-access-1", "expires_in": 1,
                  "refresh_token": "refresh-2"},
    "refresh-2": {"client_id": "quilbex7", "username": "alice", "access_token": "fresh-access-2", "expires_in": 3600}
  }
})";

// Same fixture and helpers; only the scenario and the lifetimes in the seed differ.
class ExpiringTokenTest : public TokenRefreshTest {
protected:
    void SetUp() override { start("expiring_bearer_registrar.xml", ExpiringSeed); }
};

// Two refreshes in a row: stale-access has expired, so refresh-1 brings fresh-access-1 for the
// first registration. One second later that has expired too, and refresh-2 brings fresh-access-2
// for the next REGISTER.
TEST_F(ExpiringTokenTest, tokenThatExpiredWhileRegisteredIsRefreshedForTheNextRegister) {
    addExpiredRecord("refresh-1", "quilbex7", service->tokenEndpoint());
    auto account = addAccount();
    // Counts arrivals at Ok instead of reading the state, which is Ok from the first registration
    // on and would end the wait too early.
    ASSERT_TRUE(iterateUntil(
        core, [&] { return listener->count(RegistrationState::Ok) >= 2; }, std::chrono::seconds(15)))
        << registrar->wait().describe() << service->log();
    EXPECT_TRUE(listener->authRequests.empty());
    EXPECT_EQ(account->getState(), RegistrationState::Ok);
    EXPECT_EQ(account->findAuthInfo()->getAccessToken()->getToken(), "fresh-access-2");

    // Counted by grant type, so that other requests to the service don't matter; each comparison
    // adds 0 or 1.
    int refreshes = 0;
    const auto requests = service->control("requests");
    for (const auto &request : requests.items())
        refreshes += request.stringOf("grant_type") == "refresh_token";
    EXPECT_EQ(refreshes, 2);

    core->stop();
    const auto result = registrar->wait();
    EXPECT_TRUE(result.success) << result.describe();
}

// A registrar whose users sign in with ID tokens at the account service, which acts as their OpenID Connect
// provider, and a core that sends ID tokens in place of access tokens.
class IdTokenRefreshTest : public TokenRefreshTest {
protected:
    // Empty on purpose: the ID token names the service's address as issuer, and that is known only
    // once the service runs. Each case calls startWith instead.
    void SetUp() override {}

    // Builds the JSON by joining text without escaping, so issuer and audience must hold no quotes
    // or backslashes. The expiry goes in as a bare number, in seconds.
    static std::string claims(const std::string &issuer, const std::string &audience, time_t expiry) {
        return R"({"iss":")" + issuer + R"(","sub":"alice","aud":")" + audience + R"(","exp":)" +
               std::to_string(expiry) + R"(,"iat":)" + std::to_string(std::time(nullptr) - 10) + "}";
    }

    // refresh-1 brings fresh-access-1 and the ID token made for the service's address; the provider signs with
    // providerKey.
    std::string startWith(const SigningKey &providerKey, const std::function<std::string(std::string)> &idTokenFor) {
        startService("{}");
        const std::string idToken = idTokenFor(service->url(""));
        const std::string grant = R"({"refresh_tokens":{"refresh-1":{"client_id":"quilbex7","username":"alice",)"
                                  R"("access_token":"fresh-access-1","expires_in":3600,"id_token":")" +
                                  idToken + R"("}},"jwks":{"keys":[)" + providerKey.jwk() + "]}}";
        EXPECT_EQ(service->post(service->url("/control/oidc"), grant).status, 200) << service->log();
        // SIPp's -key option sets a keyword of the scenario, here to the service's address.
        startRegistrarAndCore("id_token_bearer_registrar.xml", {"-key", "authz_server", service->url("")});
        // The core exists only after the line above, and the setting has to be in place before the
        // caller adds the account.
        core->getConfig()->setBool("app", "oidc_use_id_token", true);
        return idToken;
    }
};

TEST_F(IdTokenRefreshTest, aRefreshedIdTokenIsSentOnlyOnceTheProvidersKeysVouchForIt) {
    const auto provider = SigningKey::rsa("provider-1");
    // Same key id, other key: what a forger would sign with.
    const auto forger = SigningKey::rsa("provider-1");
    struct Case {
        const char *name;
        // A reference, so the keys must outlive the table; both are declared before it.
        const SigningKey &key;
        std::string issuer; // empty: the provider
        std::string audience;
        time_t expiry;
        bool sent;
    };
    const time_t later = std::time(nullptr) + 600;
    // Every refused case differs from the first in one point: key, issuer, audience or expiry.
    // That way a refusal can be traced to the check it is meant for.
    const std::vector<Case> cases{
        {"signed by the provider", provider, "", "quilbex7", later, true},
        {"signed by another key", forger, "", "quilbex7", later, false},
        {"from another issuer", provider, "https://idp.elsewhere.test", "quilbex7", later, false},
        {"for another client", provider, "", "intruder", later, false},
        {"expired", provider, "", "quilbex7", std::time(nullptr) - 600, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        std::filesystem::remove(folder.file("parlovoxrc"));
        // Runs inside startWith, once the address is known. The service publishes the provider's
        // key even when the case signs with the forger's.
        const std::string idToken = startWith(provider, [&](const std::string &address) {
            return c.key.token(claims(c.issuer.empty() ? address : c.issuer, c.audience, c.expiry));
        });
        addExpiredRecord("refresh-1", "quilbex7", service->tokenEndpoint());
        auto account = addAccount();
        if (c.sent) {
            ASSERT_TRUE(iterateUntil(core, [&] { return account->getState() == RegistrationState::Ok; }))
                << service->log();
            // The ID token takes the access token's place in the record, although the grant also
            // carried fresh-access-1.
            EXPECT_EQ(account->findAuthInfo()->getAccessToken()->getToken(), idToken);
            core->stop();
            const auto result = registrar->wait();
            EXPECT_TRUE(result.success) << result.describe();
            EXPECT_NE(result.messages.find("Bearer " + idToken), std::string::npos);
        } else {
            // The registrar takes any bearer token: a refused one is never sent, and the user signs in again.
            ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); })) << service->log();
            EXPECT_EQ(listener->authMethods.front(), AuthMethod::Bearer);
            EXPECT_NE(account->getState(), RegistrationState::Ok);
            // A refused ID token leaves the record as it was: not even the grant's own access
            // token is stored.
            EXPECT_EQ(account->findAuthInfo()->getAccessToken()->getToken(), "stale-access");
        }
    }
}

// An unsigned token that claims the expiry: what the record keeps of an ID token once checked.
std::string tokenExpiringAt(time_t expiry) {
    // Encodes one part as base64url without padding. {"exp":900} has 11 bytes and gives 16
    // characters ending in one '=', which is cut off; {"exp":1030} has 12 bytes and no padding, so
    // find returns npos and substr keeps the whole text.
    auto part = [](const std::string &json) {
        std::string text = text::base64Encode(std::vector<std::uint8_t>(json.begin(), json.end()));
        for (char &c : text)
            c = c == '+' ? '-' : c == '/' ? '_' : c;
        return text.substr(0, text.find('='));
    };
    return part(R"({"alg":"RS256"})") + "." + part(R"({"exp":)" + std::to_string(expiry) + "}") + ".c2ln";
}

// The token endpoint's answer, applied to a record.
TEST(TokenAnswerTest, appliesUsableGrantsOnly) {
    // A fixed clock makes the expected times plain sums: expires_in 60 gives 1060,
    // refresh_expires_in 600 gives 1600. Against it, lastId (2000) and newId (1030) are still
    // valid and expiredId (900) is not.
    const time_t now = 1000;
    const std::string lastId = tokenExpiringAt(2000);
    const std::string expiredId = tokenExpiringAt(900);
    const std::string newId = tokenExpiringAt(1030);
    struct Case {
        const char *name;
        std::string held; // the access token the record holds
        long status;
        std::string body;
        bool useIdToken;
        std::string problem; // empty: applied
        std::string access;
        time_t accessExpiry;
        std::string refresh;
        time_t refreshExpiry;
    };
    // With ID tokens the expected expiry is the earlier of the grant's and the token's own: newId
    // ends at 1030 rather than 1060, lastId at 1060 rather than 2000. An expiry of 0 means
    // unknown. A refused answer changes neither token, even when it carried a usable access token.
    const std::vector<Case> cases{
        {"full grant", "a1", 200,
         R"({"access_token":"a2","expires_in":60,"refresh_token":"r2","refresh_expires_in":600})", false, "", "a2",
         1060, "r2", 1600},
        {"no new refresh token keeps the old", "a1", 200, R"({"access_token":"a2","expires_in":"60"})", false, "", "a2",
         1060, "r1", 5},
        {"no lifetime means no known expiry", "a1", 200, R"({"access_token":"a2","refresh_token":"r2"})", false, "",
         "a2", 0, "r2", 0},
        {"ID token when asked, until it expires", "a1", 200,
         R"({"access_token":"a2","expires_in":60,"id_token":")" + newId + R"("})", true, "", newId, 1030, "r1", 5},
        {"ID token without a lifetime of the grant", "a1", 200,
         R"({"access_token":"a2","id_token":")" + newId + R"("})", true, "", newId, 1030, "r1", 5},
        {"no new ID token keeps the last", lastId, 200, R"({"access_token":"a2","expires_in":60,"refresh_token":"r2"})",
         true, "", lastId, 1060, "r2", 0},
        {"no new ID token and the last expired", expiredId, 200, R"({"access_token":"a2","expires_in":60})", true,
         "the token endpoint's answer has no ID token and the last one has expired", expiredId, 5, "r1", 5},
        {"error answer", "a1", 400, R"({"error":"invalid_grant"})", false,
         "the token endpoint answered with status 400 (invalid_grant)", "a1", 5, "r1", 5},
        {"no access token", "a1", 200, R"({"token_type":"Bearer"})", false,
         "the token endpoint's answer has no access token", "a1", 5, "r1", 5},
        {"not JSON", "a1", 200, "<html/>", false, "the token endpoint's answer is not JSON", "a1", 5, "r1", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AuthInfo record("alice", "", "", "", "", RefreshDomain);
        // Both tokens start with expiry 5, so a 5 in the expected values shows that the answer
        // didn't touch that token. The record is built anew per case because applyTokenAnswer
        // changes it in place.
        record.setAccessToken(std::make_shared<BearerToken>(c.held, 5));
        record.setRefreshToken(std::make_shared<BearerToken>("r1", 5));
        http::Response response;
        response.status = c.status;
        response.body = c.body;
        EXPECT_EQ(account::applyTokenAnswer(record, response, c.useIdToken, now), c.problem);
        EXPECT_EQ(record.getAccessToken()->getToken(), c.access);
        EXPECT_EQ(record.getAccessToken()->getExpirationTime(), c.accessExpiry);
        EXPECT_EQ(record.getRefreshToken()->getToken(), c.refresh);
        EXPECT_EQ(record.getRefreshToken()->getExpirationTime(), c.refreshExpiry);
    }
}

} // namespace
} // namespace parlovox::test
