#include <gtest/gtest.h>

#include <parlovox/account_device.hh>
#include <parlovox/dictionary.hh>

#include "accountmanager/channel.hh"
#include "accountmanager/json.hh"
#include "accountmanager/request.hh"

namespace parlovox::test {
namespace {

TEST(JsonTest, readsDocumentsAndRefusesBrokenOnes) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases{
        {R"({"a": [1, -2.5e3, true, false, null, "x"], "b": {}})", true},
        {" [ ] ", true},
        {R"("\u00e9\ud83d\ude00\n")", true},
        {"", false},
        {"{", false},
        {R"({"a" 1})", false},
        {"[1,]", false},
        {"01", false},
        {"1.", false},
        {R"("\ud83d")", false},
        {"\"tab\there\"", false},
        {"{} {}", false},
        {std::string(65, '[').append(65, ']'), false},
        {std::string(64, '[').append(64, ']'), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(json::parse(c.text).has_value(), c.valid) << c.text;
}

TEST(JsonTest, decodesEscapesAndRoundTripsQuotedText) {
    const auto value = json::parse(R"({"s": "caf\u00e9 \ud83d\ude00 \"q\" \\ \/", "n": 42, "d": "17", "f": 1.5})");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->stringOf("s"), "caf\xc3\xa9 \xf0\x9f\x98\x80 \"q\" \\ /");
    EXPECT_EQ(value->integerOf("n"), 42);
    EXPECT_EQ(value->integerOf("d"), 17);
    EXPECT_EQ(value->integerOf("f"), std::nullopt);
    EXPECT_EQ(value->stringOf("n"), "42");
    EXPECT_EQ(value->stringOf("missing"), "");

    const std::string awkward = "line\nbreak \"quoted\" back\\slash \x01 tab\t";
    const auto back = json::parse(json::stringObject({{"k", awkward}}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stringOf("k"), awkward);
}

TEST(ServiceAnswerTest, errorAnswersGiveTheMessageAndTheRejectedFields) {
    struct Case {
        const char *name;
        std::string body;
        std::string message;
        std::vector<std::pair<std::string, std::string>> fields; // empty: no dictionary at all
    };
    const std::vector<Case> cases{
        {"fields as lists",
         R"({"message":"Invalid","errors":{"username":["Taken.","Too short."],"email":["Bad."]}})",
         "Invalid",
         {{"username", "Taken. Too short."}, {"email", "Bad."}}},
        {"field as text", R"({"message":"Invalid","errors":{"phone":"Bad."}})", "Invalid", {{"phone", "Bad."}}},
        {"no errors member", R"({"message":"Not validated"})", "Not validated", {}},
        {"empty errors", R"({"message":"Nope","errors":{}})", "Nope", {}},
        {"not JSON", "<html>oops</html>", "the account service answered with status 418", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = accountmanager::readServiceError(418, c.body);
        EXPECT_EQ(error.message, c.message);
        if (c.fields.empty()) {
            EXPECT_EQ(error.parameterErrors, nullptr);
            continue;
        }
        ASSERT_TRUE(error.parameterErrors);
        std::list<std::string> keys;
        for (const auto &[key, text] : c.fields) {
            keys.push_back(key);
            EXPECT_EQ(error.parameterErrors->getString(key), text);
        }
        EXPECT_EQ(error.parameterErrors->getKeys(), keys);
    }
}

TEST(ServiceAnswerTest, deviceListsKeepTheServiceOrderAndRefuseOtherShapes) {
    const auto devices = accountmanager::readDevices(
        R"js([{"uuid":"b","name":"Second","user_agent":"x (ios)","last_update":20},{"uuid":"a","name":"First"}])js");
    ASSERT_TRUE(devices);
    ASSERT_EQ(devices->size(), 2u);
    EXPECT_EQ(devices->front()->getUuid(), "b");
    EXPECT_EQ(devices->front()->getUserAgent(), "x (ios)");
    EXPECT_EQ(devices->front()->getLastUpdateTimestamp(), 20);
    EXPECT_EQ(devices->back()->getName(), "First");
    EXPECT_EQ(devices->back()->getLastUpdateTimestamp(), 0);

    for (const char *body : {R"({"uuid":"a"})", R"([{"name":"no uuid"}])", R"([1])", "nonsense"})
        EXPECT_FALSE(accountmanager::readDevices(body)) << body;
    EXPECT_TRUE(accountmanager::readDevices("[]"));
}

TEST(ServiceAddressTest, onlyHttpsOrLoopbackHttpIsUsed) {
    struct Case {
        const char *url;
        std::optional<std::string> schemes;
    };
    const std::vector<Case> cases{
        {"https://accounts.example.org/api/", "https"},
        {"HTTPS://accounts.example.org", "https"},
        {"http://127.0.0.1:8080/api/", "http"},
        {"http://localhost/api/", "http"},
        {"http://[::1]:99/api/", "http"},
        {"http://user@127.0.0.1/api/", "http"},
        {"http://accounts.example.org/api/", std::nullopt},
        {"http://127.0.0.1.example.org/api/", std::nullopt},
        {"http://evil.example@accounts.example.org/", std::nullopt},
        {"ftp://127.0.0.1/", std::nullopt},
        {"https://", std::nullopt},
        {"accounts.example.org", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(accountmanager::allowedSchemes(c.url), c.schemes) << c.url;
}

TEST(ServiceAddressTest, joinsPathsAndFindsWhatDigestSigns) {
    EXPECT_EQ(accountmanager::joinUrl("https://h/api/", "accounts"), "https://h/api/accounts");
    EXPECT_EQ(accountmanager::joinUrl("https://h/api", "/accounts"), "https://h/api/accounts");
    EXPECT_EQ(accountmanager::joinUrl("https://h", "accounts"), "https://h/accounts");
    EXPECT_EQ(accountmanager::requestTarget("https://h:1/api/a%20b?x=1#f"), "/api/a%20b?x=1");
    EXPECT_EQ(accountmanager::requestTarget("https://h:1"), "/");
    EXPECT_EQ(accountmanager::requestTarget("https://h?x=1"), "/?x=1");
}

} // namespace
} // namespace parlovox::test
