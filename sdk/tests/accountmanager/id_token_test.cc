#include <parlovox/id_token.hh>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "accountmanager/signing_key.hh"

namespace parlovox::test {
namespace {

constexpr const char *Issuer = "https://idp.quilbex7.test/realms/q";
constexpr const char *ClientId = "quilbex7";
constexpr const char *Nonce = "n-0S6_WzA2Mj";
constexpr time_t Now = 1800000000;

std::string claims(const std::string &issuer = Issuer, const std::string &audience = "\"quilbex7\"",
                   time_t expiry = Now + 300, const std::string &nonce = Nonce) {
    return R"({"iss":")" + issuer + R"(","sub":"alice","aud":)" + audience + R"(,"exp":)" + std::to_string(expiry) +
           R"(,"iat":)" + std::to_string(Now - 10) + R"(,"nonce":")" + nonce + R"("})";
}

class IdTokenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rsa = std::make_unique<SigningKey>(SigningKey::rsa("rsa-1"));
        ec = std::make_unique<SigningKey>(SigningKey::p256("ec-1"));
        stranger = std::make_unique<SigningKey>(SigningKey::rsa("rsa-1"));
    }
    static void TearDownTestSuite() {
        rsa.reset();
        ec.reset();
        stranger.reset();
    }

    static std::string keySet() { return R"({"keys":[)" + rsa->jwk() + "," + ec->jwk() + "]}"; }

    static IdTokenCheck check(const std::string &token) {
        return checkIdToken(token, keySet(), IdTokenExpectation{Issuer, ClientId, Nonce, Now, 60});
    }

    static inline std::unique_ptr<SigningKey> rsa;
    static inline std::unique_ptr<SigningKey> ec;
    // Same key id as the provider's RSA key, other key: what a forger would send.
    static inline std::unique_ptr<SigningKey> stranger;
};

TEST_F(IdTokenTest, acceptsOnlyATokenThatPassesEveryCheck) {
    struct Case {
        const char *name;
        std::string token;
        IdTokenCheck expected;
    };
    const std::string good = claims();
    const std::string rsaToken = rsa->token(good);
    std::string tampered = rsaToken;
    // Another subject in the payload under the original signature.
    const auto payloadStart = tampered.find('.') + 1;
    tampered.replace(payloadStart, tampered.find('.', payloadStart) - payloadStart,
                     base64Url(R"({"iss":")" + std::string(Issuer) + R"(","sub":"mallory","aud":"quilbex7","exp":)" +
                               std::to_string(Now + 300) + R"(,"nonce":")" + Nonce + R"("})"));
    const std::string unsignedToken = base64Url(std::string(R"({"alg":"none"})")) + "." + base64Url(good) + ".";
    const std::vector<Case> cases = {
        {"RS256", rsaToken, IdTokenCheck::Valid},
        {"ES256", ec->token(good), IdTokenCheck::Valid},
        {"audience among several, we are the authorized party",
         rsa->token(R"({"iss":")" + std::string(Issuer) + R"(","aud":["other","quilbex7"],"azp":"quilbex7","exp":)" +
                    std::to_string(Now + 300) + R"(,"nonce":")" + Nonce + R"("})"),
         IdTokenCheck::Valid},
        {"expired within the leeway", rsa->token(claims(Issuer, "\"quilbex7\"", Now - 30)), IdTokenCheck::Valid},
        {"wrong issuer", rsa->token(claims("https://idp.quilbex7.test/realms/other")), IdTokenCheck::WrongIssuer},
        {"wrong audience", rsa->token(claims(Issuer, "\"someone-else\"")), IdTokenCheck::WrongAudience},
        {"several audiences without us as authorized party", rsa->token(claims(Issuer, R"(["quilbex7","other"])")),
         IdTokenCheck::WrongAudience},
        {"expired", rsa->token(claims(Issuer, "\"quilbex7\"", Now - 61)), IdTokenCheck::Expired},
        {"no expiry",
         rsa->token(R"({"iss":")" + std::string(Issuer) + R"(","aud":"quilbex7","nonce":")" + Nonce + R"("})"),
         IdTokenCheck::Expired},
        {"wrong nonce", rsa->token(claims(Issuer, "\"quilbex7\"", Now + 300, "replayed")), IdTokenCheck::WrongNonce},
        {"payload changed after signing", tampered, IdTokenCheck::BadSignature},
        {"signed by another key under the provider's key id", stranger->token(good), IdTokenCheck::BadSignature},
        {"EC signature announced as RSA", ec->token(good, "RS256"), IdTokenCheck::UnknownKey},
        {"not signed", unsignedToken, IdTokenCheck::UnsupportedAlgorithm},
        {"symmetric algorithm", rsa->token(good, "HS256"), IdTokenCheck::UnsupportedAlgorithm},
        {"two parts", base64Url(std::string(R"({"alg":"RS256"})")) + "." + base64Url(good), IdTokenCheck::Malformed},
        {"not JSON", "bm90.anNvbg.c2ln", IdTokenCheck::Malformed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toString(check(c.token)), std::string(toString(c.expected))) << c.name;
}

TEST_F(IdTokenTest, findsNoKeyInAnotherOrABrokenKeySet) {
    const std::string token = rsa->token(claims());
    const IdTokenExpectation expected{Issuer, ClientId, Nonce, Now, 60};
    EXPECT_EQ(checkIdToken(token, R"({"keys":[)" + ec->jwk() + "]}", expected), IdTokenCheck::UnknownKey);
    EXPECT_EQ(checkIdToken(token, "not json", expected), IdTokenCheck::UnknownKey);
    EXPECT_EQ(checkIdToken(token, R"({"keys":[{"kty":"RSA","kid":"rsa-1","n":"!!","e":"AQAB"}]})", expected),
              IdTokenCheck::UnknownKey);
}

TEST_F(IdTokenTest, withoutAKeyIdEveryKeyOfTheRightTypeIsTried) {
    const std::string header = R"({"alg":"RS256"})";
    const std::string signedPart = base64Url(header) + "." + base64Url(claims());
    const std::string token = signedPart + "." + base64Url(rsa->sign(signedPart));
    const std::string keys = R"({"keys":[)" + stranger->jwk() + "," + rsa->jwk() + "]}";
    EXPECT_EQ(checkIdToken(token, keys, IdTokenExpectation{Issuer, ClientId, Nonce, Now, 60}), IdTokenCheck::Valid);
}

} // namespace
} // namespace parlovox::test
