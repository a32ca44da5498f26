#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <testpeers/sipp.hh>

#include "account/registration_fixture.hh"

namespace parlovox::test {
namespace {

// How the registrar asks for credentials, and the account's answer.
struct RefreshCase {
    const char *name;
    const char *challenge;
    bool bearer;
};

void PrintTo(const RefreshCase &refreshCase, std::ostream *out) {
    *out << refreshCase.name;
}

class RefreshTiming : public RegistrationFixture, public ::testing::WithParamInterface<RefreshCase> {};

constexpr int GrantedSeconds = 10;

// When the registrar's log actions noted what, in sipp's milliseconds.
long noted(const std::string &actions, const std::string &what) {
    std::smatch match;
    if (!std::regex_search(actions, match, std::regex(what + " at ([0-9]+)")))
        return -1;
    return std::stol(match[1]);
}

// The REGISTERs the registrar received, each up to the answer that followed it.
std::vector<std::string> registersReceived(const std::string &messages) {
    std::vector<std::string> registers;
    for (auto at = messages.find("REGISTER sip:"); at != std::string::npos; at = messages.find("REGISTER sip:", at + 1))
        registers.push_back(messages.substr(at, messages.find("SIP/2.0 ", at) - at));
    return registers;
}

std::string callIdOf(const std::string &request) {
    std::smatch match;
    static const std::regex header("\nCall-ID: *(\\S+)", std::regex::icase);
    return std::regex_search(request, match, header) ? match[1].str() : std::string();
}

// One refresh per granted time, late in it and before the binding lapses, on the same Call-ID, with the
// credentials of the first registration and no question to the user.
TEST_P(RefreshTiming, aRegistrationIsRefreshedOnceLateInItsGrantedTime) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/late_refresh_registrar.xml";
    options.keys["challenge"] = GetParam().challenge;
    options.keys["expires"] = std::to_string(GrantedSeconds);
    options.timeout = std::chrono::seconds(GrantedSeconds + 15);
    testpeers::Sipp registrar(options);
    ASSERT_TRUE(registrar.waitListening(std::chrono::seconds(10)));

    startCore();
    if (!GetParam().bearer)
        core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret", "", "", "quilbex7.test"));
    auto account = addAliceAt("sip:127.0.0.1:" + std::to_string(registrar.localPort()));
    ASSERT_TRUE(account);
    if (GetParam().bearer) {
        ASSERT_TRUE(iterateUntil(core, [&] { return !listener->authRequests.empty(); })) << registrar.wait().describe();
        auto request = listener->authRequests.front();
        request->setAccessToken(Factory::get()->createBearerToken("tok-123", std::time(nullptr) + 3600));
        core->addAuthInfo(request);
    }
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << registrar.wait().describe();
    ASSERT_TRUE(iterateUntil(
        core, [&] { return listener->count(RegistrationState::Ok) >= 2; }, std::chrono::seconds(GrantedSeconds + 5)))
        << registrar.wait().describe();
    EXPECT_TRUE(listener->saw(RegistrationState::Refreshing));
    EXPECT_EQ(listener->authRequests.size(), GetParam().bearer ? 1u : 0u);
    core->stop();
    const auto result = registrar.wait();
    ASSERT_TRUE(result.success) << result.describe();

    const long granted = noted(result.actions, "granted");
    const long refreshed = noted(result.actions, "refreshed");
    ASSERT_GE(granted, 0) << result.describe();
    ASSERT_GE(refreshed, 0) << result.describe();
    const long after = refreshed - granted;
    EXPECT_GE(after, GrantedSeconds * 850) << "refreshed early, " << after << " ms into " << GrantedSeconds << " s";
    EXPECT_LT(after, GrantedSeconds * 1000) << "refreshed once the binding had lapsed";
    // The challenged one, its answer, the refresh, the un-REGISTER.
    const auto registers = registersReceived(result.messages);
    ASSERT_EQ(registers.size(), 4u) << result.messages;
    for (const auto &request : registers)
        EXPECT_EQ(callIdOf(request), callIdOf(registers.front())) << request;
    const std::string answer = GetParam().bearer ? "Bearer tok-123" : "Digest username=\"alice\"";
    EXPECT_NE(registers[2].find("Authorization: " + answer), std::string::npos) << registers[2];
}

// Whether the registrar is back before the binding is sent again, or only once that attempt has failed.
struct ReturnCase {
    const char *name;
    bool backAtOnce;
};

void PrintTo(const ReturnCase &returnCase, std::ostream *out) {
    *out << returnCase.name;
}

class ClosedConnection : public RegistrationFixture, public ::testing::WithParamInterface<ReturnCase> {};

// The registrar reaches us over the connection the binding came over only: once it closes (the registrar restarts,
// a NAT forgets it), the binding is sent again at once on the same dialogue, not at the refresh an hour away; an
// attempt that finds no registrar is retried.
TEST_P(ClosedConnection, aRegistrationWhoseConnectionClosesIsSentAgainAtOnce) {
    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/closing_registrar.xml";
    options.transport = testpeers::Transport::Tcp;
    options.timeout = std::chrono::seconds(10);
    testpeers::Sipp closing(options);
    ASSERT_TRUE(closing.waitListening(std::chrono::seconds(10)));

    startCore();
    auto account = addAliceAt("sip:127.0.0.1:" + std::to_string(closing.localPort()) + ";transport=tcp");
    ASSERT_TRUE(account);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << closing.wait().describe();
    const auto first = closing.wait();
    ASSERT_TRUE(first.success) << first.describe();
    if (!GetParam().backAtOnce) {
        ASSERT_TRUE(iterateUntil(
            core, [&] { return listener->saw(RegistrationState::Failed); }, std::chrono::seconds(5)));
    }

    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/returning_registrar.xml";
    options.localPort = closing.localPort();
    testpeers::Sipp returning(options);
    ASSERT_TRUE(returning.waitListening(std::chrono::seconds(10)));
    ASSERT_TRUE(iterateUntil(
        core, [&] { return listener->count(RegistrationState::Ok) >= 2; }, std::chrono::seconds(5)))
        << returning.wait().describe();
    EXPECT_TRUE(listener->saw(RegistrationState::Refreshing));
    core->stop();
    const auto second = returning.wait();
    ASSERT_TRUE(second.success) << second.describe();
    const auto registers = registersReceived(second.messages);
    ASSERT_FALSE(registers.empty()) << second.messages;
    EXPECT_EQ(callIdOf(registers.front()), callIdOf(registersReceived(first.messages).front()));
    EXPECT_NE(registers.front().find("Expires: 3600"), std::string::npos) << registers.front();
}

INSTANTIATE_TEST_SUITE_P(Returns, ClosedConnection,
                         ::testing::Values(ReturnCase{"backAtOnce", true},
                                           ReturnCase{"backAfterAFailedAttempt", false}),
                         [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Challenges, RefreshTiming,
    ::testing::Values(RefreshCase{"digest",
                                  "Digest realm=\"quilbex7.test\", nonce=\"5e1d7f0c3a9b\", qop=\"auth\", "
                                  "algorithm=MD5",
                                  false},
                      RefreshCase{"bearer",
                                  "Bearer realm=\"quilbex7.test\", "
                                  "authz_server=\"https://auth.quilbex7.test/realms/q\"",
                                  true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
