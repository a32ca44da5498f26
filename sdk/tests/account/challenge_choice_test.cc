/*
 * Checks which digest challenge gets answered and which stored record may answer it. The first
 * suite drives sip::chooseDigest with a lookup backed by a plain set of strings, so the choice
 * among several challenges is tested without a store. The later tests drive
 * AuthStore::digestCredentials with a single record, and cover whether its realm and domain let it
 * answer a given server. The last of them depends on call order, because one successful lookup
 * changes what the store answers afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <parlovox/auth_info.hh>

#include "account/auth_store.hh"
#include "config/file_config.hh"
#include "sip/challenge_answer.hh"
#include "sip/digest.hh"

namespace parlovox::account {
namespace {

// The nonce is built from both arguments so that it identifies the challenge: challenge("r",
// "MD5") carries "n-r-MD5", the string a case names in chosen. Two challenges of one case must
// therefore differ in realm or algorithm to be told apart.
sip::DigestChallenge challenge(const std::string &realm, const std::string &algorithm) {
    sip::DigestChallenge offered;
    offered.realm = realm;
    offered.nonce = "n-" + realm + "-" + algorithm;
    offered.algorithm = algorithm;
    return offered;
}

struct ChoiceCase {
    const char *name;
    std::vector<sip::DigestChallenge> offered;
    // What the credentials can answer, as "realm/algorithm".
    std::set<std::string> answerable;
    // The nonce of the challenge answered; empty: none.
    std::string chosen;
};

// GoogleTest finds this overload through the namespace of ChoiceCase and prints the case's name in
// failures; without it the parameter would be dumped as raw bytes.
void PrintTo(const ChoiceCase &value, std::ostream *out) {
    *out << value.name;
}

class DigestChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DigestChoiceTest, answersTheStrongestAlgorithmTheCredentialsAllow) {
    const auto &c = GetParam();
    // Keeps the lookups in the order they were made, so that the last one can be compared with the
    // challenge chosen.
    std::vector<std::string> asked;
    auto lookup = [&](const std::string &realm, const std::string &algorithm) -> std::optional<sip::DigestCredentials> {
        asked.push_back(realm + "/" + algorithm);
        if (!c.answerable.contains(realm + "/" + algorithm))
            return std::nullopt;
        // The HA1 is a fixed word, since no response is computed here: only the pairing of
        // challenge and credentials is examined.
        return sip::DigestCredentials{"alice", realm, algorithm, "ha1"};
    };
    const auto choice = sip::chooseDigest(c.offered, lookup);
    // No choice is mapped to the empty string, which cannot collide with a real one because each
    // nonce from challenge() starts with "n-".
    EXPECT_EQ(choice ? choice->challenge.nonce : std::string(), c.chosen);
    if (choice) {
        EXPECT_EQ(choice->credentials.algorithm, choice->challenge.algorithm);
        // Nothing is asked once the answer is found: a lookup may turn a password into HA1s.
        EXPECT_EQ(asked.back(), choice->challenge.realm + "/" + choice->challenge.algorithm);
    }
}

// The order of the offers matters in two ways. In sha256OverMd5 the stronger algorithm wins
// although it is listed second, while in firstOfEquals both are SHA-256 and answerable, so the
// earlier realm "a" is expected. In md5WhenTheRecordHoldsOnlyThat the lookup refuses "r/SHA-256",
// and the choice has to fall through to "r/MD5".
INSTANTIATE_TEST_SUITE_P(
    Rule, DigestChoiceTest,
    ::testing::Values(
        ChoiceCase{"nothingOffered", {}, {"r/MD5"}, ""},
        ChoiceCase{"md5Only", {challenge("r", "MD5")}, {"r/MD5", "r/SHA-256"}, "n-r-MD5"},
        ChoiceCase{
            "sha256OverMd5", {challenge("r", "MD5"), challenge("r", "SHA-256")}, {"r/MD5", "r/SHA-256"}, "n-r-SHA-256"},
        ChoiceCase{
            "md5WhenTheRecordHoldsOnlyThat", {challenge("r", "SHA-256"), challenge("r", "MD5")}, {"r/MD5"}, "n-r-MD5"},
        ChoiceCase{"noCredentials", {challenge("r", "MD5"), challenge("r", "SHA-256")}, {}, ""},
        ChoiceCase{"onlyTheRealmWeHoldCredentialsFor",
                   {challenge("other", "SHA-256"), challenge("r", "MD5")},
                   {"r/MD5"},
                   "n-r-MD5"},
        ChoiceCase{"firstOfEquals",
                   {challenge("a", "SHA-256"), challenge("b", "SHA-256")},
                   {"a/SHA-256", "b/SHA-256"},
                   "n-a-SHA-256"}),
    [](const auto &info) { return std::string(info.param.name); });

struct ScopeCase {
    const char *name;
    // The record: realm and domain.
    const char *recordRealm;
    const char *recordDomain;
    // The challenge's realm, for the account alice@quilbex7.test.
    const char *realm;
    bool answered;
};

void PrintTo(const ScopeCase &value, std::ostream *out) {
    *out << value.name;
}

class CredentialScopeTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(CredentialScopeTest, answersOnlyTheAccountsOwnServers) {
    const auto &c = GetParam();
    auto config = config::FileConfig::create("", "");
    // The store is built on the configuration, which is declared first and so outlives it.
    AuthStore store(*config);
    store.add(std::make_shared<AuthInfo>("alice", "", "secret", "", c.recordRealm, c.recordDomain));
    const auto credentials = store.digestCredentials("alice", "quilbex7.test", c.realm, "SHA-256");
    ASSERT_EQ(credentials.has_value(), c.answered);
    if (credentials) {
        // The realm is part of what HA1 hashes, so it has to be taken exactly as the challenge
        // spells it. For "QUILBEX7.test" the domain matches regardless of case, yet hashing the
        // record's lower-case "quilbex7.test" would give a different digest.
        EXPECT_EQ(credentials->ha1, sip::digestHa1("SHA-256", "alice", c.realm, "secret"));
        EXPECT_EQ(credentials->realm, c.realm);
    }
}

// A record with a realm is judged by that realm alone in these cases. One without a realm needs
// its domain to fit both the account and the challenge: recordOfAnotherDomain is refused although
// the challenge names the account's own domain.
INSTANTIATE_TEST_SUITE_P(
    Servers, CredentialScopeTest,
    ::testing::Values(ScopeCase{"boundRealm", "calls.test", "", "calls.test", true},
                      ScopeCase{"otherThanTheBoundRealm", "calls.test", "", "elsewhere.test", false},
                      ScopeCase{"unboundForTheAccountsDomain", "", "quilbex7.test", "quilbex7.test", true},
                      ScopeCase{"unboundDomainInAnotherCase", "", "quilbex7.test", "QUILBEX7.test", true},
                      ScopeCase{"unboundForAnotherServer", "", "quilbex7.test", "elsewhere.test", false},
                      ScopeCase{"unboundWithoutDomainForAnotherServer", "", "", "elsewhere.test", false},
                      ScopeCase{"recordOfAnotherDomain", "", "elsewhere.test", "quilbex7.test", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Only the account's registrar binds a record not bound yet to a realm that names another server.
TEST(CredentialScope, onlyTheRegistrarsChallengeBindsAnUnboundRecordToAnotherRealm) {
    auto config = config::FileConfig::create("", "");
    AuthStore store(*config);
    store.add(std::make_shared<AuthInfo>("alice", "", "secret", "", "", "quilbex7.test"));
    // Differs from the next call only in the final argument, so the refusal here shows that the
    // flag, not the realm or the record, makes the difference. It must also leave the record
    // unbound for that call to succeed.
    EXPECT_FALSE(store.digestCredentials("alice", "quilbex7.test", "provider-realm", "MD5").has_value());
    const auto fromRegistrar = store.digestCredentials("alice", "quilbex7.test", "provider-realm", "MD5", true);
    ASSERT_TRUE(fromRegistrar.has_value());
    EXPECT_EQ(fromRegistrar->ha1, sip::digestHa1("MD5", "alice", "provider-realm", "secret"));
    // Bound now: another server's challenge gets nothing, even through the registrar's path.
    EXPECT_FALSE(store.digestCredentials("alice", "quilbex7.test", "elsewhere.test", "MD5", true).has_value());
}

} // namespace
} // namespace parlovox::account
