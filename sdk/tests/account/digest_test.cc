/*
 * Checks the digest arithmetic against published examples, the parsing of challenge parameters,
 * and the removal of credentials from log lines. The known-answer test goes the whole way from
 * password to HA1 to the finished header value, so an error at any step shows up as a wrong
 * response.
 */
#include <gtest/gtest.h>

#include "sip/digest.hh"
#include "sip/log_redaction.hh"

namespace parlovox::sip {
namespace {

struct KnownAnswer {
    const char *name;
    const char *algorithm;
    const char *username;
    const char *realm;
    const char *password;
    const char *nonce;
    const char *cnonce;
    const char *response;
};

class DigestKnownAnswers : public ::testing::TestWithParam<KnownAnswer> {};

// The worked examples of RFC 2617 section 3.5 and RFC 7616 section 3.9.1.
TEST_P(DigestKnownAnswers, computesTheResponseOfThePublishedExample) {
    const auto &known = GetParam();
    DigestChallenge challenge;
    challenge.realm = known.realm;
    challenge.nonce = known.nonce;
    challenge.algorithm = known.algorithm;
    // With qop "auth" the nonce count and the cnonce enter the hash, as they do in both published
    // examples; without it the response would come out different.
    challenge.qopAuth = true;
    DigestRequest request;
    // Method and URI are hashed too. Both examples use the same pair, so they are set here instead
    // of in KnownAnswer.
    request.method = "GET";
    request.uri = "/dir/index.html";
    request.username = known.username;
    request.ha1 = digestHa1(known.algorithm, known.username, known.realm, known.password);
    // The count is a number here but goes out as eight hexadecimal digits, so 1 has to appear as
    // nc=00000001.
    request.nonceCount = 1;
    request.cnonce = known.cnonce;
    const std::string credentials = digestCredentials(challenge, request);
    // The closing quote is part of the search, so a longer value that merely begins with the
    // expected digits does not pass.
    EXPECT_NE(credentials.find(std::string("response=\"") + known.response + "\""), std::string::npos) << credentials;
    EXPECT_NE(credentials.find("nc=00000001"), std::string::npos);
    EXPECT_NE(credentials.find(std::string("algorithm=") + known.algorithm), std::string::npos);
}

// The two passwords differ in the capital of "Of", and each response holds only for its own
// spelling.
INSTANTIATE_TEST_SUITE_P(
    Rfc, DigestKnownAnswers,
    ::testing::Values(KnownAnswer{"md5", "MD5", "Mufasa", "testrealm@host.com", "Circle Of Life",
                                  "dcd98b7102dd2f0e8b11d0f600bfb0c093", "0a4f113b", "6629fae49393a05397450978507c4ef1"},
                      KnownAnswer{"sha256", "SHA-256", "Mufasa", "http-auth@example.org", "Circle of Life",
                                  "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v",
                                  "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ",
                                  "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DigestChallengeParsing, readsQuotedParametersAndRefusesUnknownAlgorithms) {
    // The qop value is a list of which "auth" is one item, and stale is written in capitals: both
    // still have to be recognised.
    const auto challenge = parseDigestChallenge({"realm=\"quilbex7.test\"", "nonce=\"abc\"", "qop=\"auth,auth-int\"",
                                                 "algorithm=SHA-256", "stale=TRUE", "opaque=\"xyz\""});
    ASSERT_TRUE(challenge);
    EXPECT_EQ(challenge->realm, "quilbex7.test");
    EXPECT_EQ(challenge->nonce, "abc");
    EXPECT_EQ(challenge->opaque, "xyz");
    EXPECT_EQ(challenge->algorithm, "SHA-256");
    EXPECT_TRUE(challenge->qopAuth);
    EXPECT_TRUE(challenge->stale);

    // A challenge without an algorithm counts as MD5, whereas one naming an unsupported algorithm
    // is refused outright instead of falling back to MD5. A missing realm is refused as well.
    EXPECT_EQ(parseDigestChallenge({"realm=\"r\"", "nonce=\"n\""})->algorithm, "MD5");
    EXPECT_FALSE(parseDigestChallenge({"realm=\"r\"", "nonce=\"n\"", "algorithm=SHA-512-256"}));
    EXPECT_FALSE(parseDigestChallenge({"nonce=\"n\""}));
}

TEST(LogRedaction, hidesCredentialsInHeadersAndParameters) {
    // A credential header loses its entire value but keeps its indentation, letter case and the
    // spacing after the colon. A secret parameter loses only its own value, quotes included, so
    // the realm after password="hunter2" stays readable, and a line without secrets comes back
    // unchanged.
    const std::string cases[][2] = {
        {"Authorization: Digest username=\"alice\", response=\"0123abcd\"", "Authorization: <hidden>"},
        {"   proxy-authorization:Digest response=\"77\"", "   proxy-authorization:<hidden>"},
        {"ha1=0cc175b9c0f1b6a831c399e269772661 kept", "ha1=<hidden> kept"},
        {"password=\"hunter2\", realm=\"r\"", "password=<hidden>, realm=\"r\""},
        {"Via: SIP/2.0/UDP 127.0.0.1", "Via: SIP/2.0/UDP 127.0.0.1"},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(redactSecrets(line), expected) << line;
}

} // namespace
} // namespace parlovox::sip
