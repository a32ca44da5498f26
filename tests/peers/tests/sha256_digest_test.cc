// sipp as packaged answers MD5 challenges only, so the SHA-256 registrar is checked with a REGISTER whose
// digest is computed here with OpenSSL.
#include <testpeers/kamailio.hh>
#include <testpeers/sip_probe.hh>

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <regex>

using namespace std::chrono_literals;
using testpeers::DigestAlgorithm;
using testpeers::Kamailio;
using testpeers::Transport;

namespace {

// Hashes the text and returns it as lower-case hex, two characters per byte, so SHA-256 gives 64
// and MD5 gives 32. The case matters because the test feeds these strings into a further hash as
// text.
std::string hexDigest(const char *algorithm, const std::string &text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EXPECT_EQ(EVP_Digest(text.data(), text.size(), digest, &length, EVP_get_digestbyname(algorithm), nullptr), 1);
    static const char hex[] = "0123456789abcdef";
    std::string result;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xa7 becomes "a" and then "7".
        result += hex[digest[i] >> 4];
        result += hex[digest[i] & 0xf];
    }
    return result;
}

// Reads one parameter of a challenge, whether quoted (realm="x") or bare (algorithm=MD5); an
// absent one gives an empty string.
std::string parameter(const std::string &challenge, const std::string &name) {
    std::smatch match;
    // The backslash before the closing quote keeps the raw string from ending there; to the regex
    // it is a plain quote.
    const std::regex pattern(name + R"(=(?:"([^"]*)\"|([^,\s]+)))");
    if (!std::regex_search(challenge, match, pattern)) {
        return {};
    }
    // Group 1 holds a quoted value and group 2 a bare one. Testing matched, not emptiness, keeps a
    // quoted empty value in group 1.
    return match[1].matched ? match[1].str() : match[2].str();
}

// Builds a REGISTER for carol. The branch contains cseq, so the second request is a new
// transaction and not a retransmission of the first. {local_port} stays in the text as a
// placeholder, and an empty authorization leaves the whole header out.
std::string registerRequest(const std::string &domain, int cseq, const std::string &authorization) {
    return "REGISTER sip:" + domain + " SIP/2.0\r\n" + "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bKsha" +
           std::to_string(cseq) + ";rport\r\n" + "From: <sip:carol@" + domain + ">;tag=sha256\r\nTo: <sip:carol@" +
           domain + ">\r\n" + "Call-ID: sha256-register@127.0.0.1\r\nCSeq: " + std::to_string(cseq) + " REGISTER\r\n" +
           "Contact: <sip:carol@127.0.0.1:{local_port}>\r\nExpires: 60\r\nMax-Forwards: 70\r\n" +
           (authorization.empty() ? "" : "Authorization: " + authorization + "\r\n") + "Content-Length: 0\r\n\r\n";
}

// One row of the test. The registrar's algorithm and the client's hash are separate fields so that
// a row can make them disagree.
struct DigestCase {
    const char *name;
    DigestAlgorithm registrar;
    const char *expectedAlgorithm; // as the challenge names it
    const char *clientHash;        // what the client hashes with
    const char *password;
    int expectedStatus;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DigestCase's namespace;
// failures then show the name of the row.
void PrintTo(const DigestCase &test, std::ostream *out) {
    *out << test.name;
}

class DigestAlgorithmTest : public testing::TestWithParam<DigestCase> {};

} // namespace

// Sends a REGISTER without credentials, computes the digest answer from the 401 challenge, and
// sends a second REGISTER with it. The registrar knows carol with carol-secret; the row decides
// the password and hash used for the answer.
TEST_P(DigestAlgorithmTest, answersTheChallengeWithTheRegistrarsAlgorithm) {
    const DigestCase &test = GetParam();
    Kamailio kamailio(
        {.users = {{"carol", "carol-secret"}}, .algorithm = test.registrar, .transports = {Transport::Udp}});
    const auto port = kamailio.port(Transport::Udp);
    const std::string domain = kamailio.domain();

    const auto challenged =
        testpeers::sipRequest(Transport::Udp, Kamailio::Host, port, registerRequest(domain, 1, ""), 5s);
    ASSERT_TRUE(challenged) << kamailio.log();
    ASSERT_EQ(testpeers::sipStatus(*challenged), 401) << *challenged;
    const std::string challenge = testpeers::sipHeader(*challenged, "WWW-Authenticate");
    ASSERT_EQ(parameter(challenge, "algorithm"), test.expectedAlgorithm) << challenge;
    const std::string realm = parameter(challenge, "realm");
    const std::string nonce = parameter(challenge, "nonce");
    EXPECT_EQ(realm, kamailio.realm());
    // The response below is computed in the form that includes nc, cnonce and qop, which holds
    // only when the challenge offers auth.
    ASSERT_EQ(parameter(challenge, "qop"), "auth") << challenge;

    const std::string uri = "sip:" + domain;
    const std::string cnonce = "0a4f113b";
    const std::string nc = "00000001";
    // The realm is taken from the challenge, since both sides must hash the same
    // user:realm:password text.
    const std::string ha1 = hexDigest(test.clientHash, "carol:" + realm + ":" + test.password);
    // Method and URI must match the request line and the uri parameter of the header, or the
    // registrar computes another value.
    const std::string ha2 = hexDigest(test.clientHash, "REGISTER:" + uri);
    const std::string response =
        hexDigest(test.clientHash, ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2);
    // The header names the registrar's algorithm even when the row hashed with another one, so
    // md5AnswerToSha256Refused claims SHA-256 but carries an MD5 value. Algorithm, qop and nc are
    // written without quotes, as digest syntax has them.
    const std::string authorization = "Digest username=\"carol\", realm=\"" + realm + "\", nonce=\"" + nonce +
                                      "\", uri=\"" + uri + "\", response=\"" + response +
                                      "\", algorithm=" + test.expectedAlgorithm + ", qop=auth, nc=" + nc +
                                      ", cnonce=\"" + cnonce + "\"";

    const auto answered =
        testpeers::sipRequest(Transport::Udp, Kamailio::Host, port, registerRequest(domain, 2, authorization), 5s);
    ASSERT_TRUE(answered) << kamailio.log();
    // A refused answer is met with 401 again, the same status as the first challenge.
    EXPECT_EQ(testpeers::sipStatus(*answered), test.expectedStatus) << *answered << "\n" << kamailio.log();
}

// The accepted rows show that the computation above is right, which gives the two refusals their
// meaning. The last argument makes the row's name part of the test name, so names must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigestAlgorithmTest,
    testing::Values(DigestCase{"sha256Accepted", DigestAlgorithm::Sha256, "SHA-256", "SHA256", "carol-secret", 200},
                    DigestCase{"sha256WrongPassword", DigestAlgorithm::Sha256, "SHA-256", "SHA256", "wrong", 401},
                    DigestCase{"md5AnswerToSha256Refused", DigestAlgorithm::Sha256, "SHA-256", "MD5", "carol-secret",
                               401},
                    DigestCase{"md5Accepted", DigestAlgorithm::Md5, "MD5", "MD5", "carol-secret", 200}),
    [](const testing::TestParamInfo<DigestCase> &info) { return std::string(info.param.name); });
