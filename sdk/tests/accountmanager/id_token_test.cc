#include <parlovox/id_token.hh>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include "text/base64.hh"

namespace parlovox::test {
namespace {

constexpr const char *Issuer = "https://idp.quilbex7.test/realms/q";
constexpr const char *ClientId = "quilbex7";
constexpr const char *Nonce = "n-0S6_WzA2Mj";
constexpr time_t Now = 1800000000;

using Bytes = std::vector<std::uint8_t>;

std::string base64Url(const Bytes &data) {
    std::string text = text::base64Encode(data);
    for (char &c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

std::string base64Url(const std::string &text) {
    return base64Url(Bytes(text.begin(), text.end()));
}

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};

// A signing key of the provider and its public half as a JWK.
struct SigningKey {
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    std::string algorithm;
    std::string kid;

    static SigningKey rsa(const std::string &kid) {
        return {std::unique_ptr<EVP_PKEY, KeyFree>(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048})), "RS256",
                kid};
    }
    static SigningKey p256(const std::string &kid) {
        return {std::unique_ptr<EVP_PKEY, KeyFree>(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")), "ES256", kid};
    }

    static Bytes bignum(EVP_PKEY *key, const char *name) {
        BIGNUM *value = nullptr;
        EVP_PKEY_get_bn_param(key, name, &value);
        Bytes bytes(static_cast<std::size_t>(BN_num_bytes(value)));
        BN_bn2bin(value, bytes.data());
        BN_free(value);
        return bytes;
    }

    std::string jwk() const {
        if (algorithm == "RS256")
            return R"({"kty":"RSA","use":"sig","alg":"RS256","kid":")" + kid + R"(","n":")" +
                   base64Url(bignum(key.get(), OSSL_PKEY_PARAM_RSA_N)) + R"(","e":")" +
                   base64Url(bignum(key.get(), OSSL_PKEY_PARAM_RSA_E)) + R"("})";
        Bytes point(65);
        size_t length = 0;
        EVP_PKEY_get_octet_string_param(key.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size(), &length);
        return R"({"kty":"EC","crv":"P-256","kid":")" + kid + R"(","x":")" +
               base64Url(Bytes(point.begin() + 1, point.begin() + 33)) + R"(","y":")" +
               base64Url(Bytes(point.begin() + 33, point.end())) + R"("})";
    }

    Bytes sign(const std::string &data) const {
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        size_t length = 0;
        EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key.get());
        EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char *>(data.data()), data.size());
        Bytes signature(length);
        EVP_DigestSign(context, signature.data(), &length, reinterpret_cast<const unsigned char *>(data.data()),
                       data.size());
        signature.resize(length);
        EVP_MD_CTX_free(context);
        if (algorithm == "RS256")
            return signature;
        // JWS wants r and s side by side, 32 bytes each.
        const unsigned char *der = signature.data();
        ECDSA_SIG *parsed = d2i_ECDSA_SIG(nullptr, &der, static_cast<long>(signature.size()));
        Bytes raw(64);
        BN_bn2binpad(ECDSA_SIG_get0_r(parsed), raw.data(), 32);
        BN_bn2binpad(ECDSA_SIG_get0_s(parsed), raw.data() + 32, 32);
        ECDSA_SIG_free(parsed);
        return raw;
    }

    std::string token(const std::string &claims, const std::string &headerAlgorithm = {}) const {
        const std::string header =
            R"({"alg":")" + (headerAlgorithm.empty() ? algorithm : headerAlgorithm) + R"(","kid":")" + kid + R"("})";
        const std::string signedPart = base64Url(header) + "." + base64Url(claims);
        return signedPart + "." + base64Url(sign(signedPart));
    }
};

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
