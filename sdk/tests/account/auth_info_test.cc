/*
 * Checks how a core stores, replaces, finds and persists authentication records. A record is
 * identified by username, realm and domain together, and the lookup cases run one after another
 * against the same three records, each in a core of its own. The cores are never started, as the
 * records can be used without that.
 */
#include <gtest/gtest.h>

#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

// The two arguments left empty play no part here; the fourth is the one that getHa1() returns.
std::shared_ptr<AuthInfo> record(const std::string &user, const std::string &realm, const std::string &domain) {
    return Factory::get()->createAuthInfo(user, "", "", "0123", realm, domain);
}

TEST(AuthInfoRecords, addReplacesTheRecordWithSameUsernameRealmAndDomain) {
    TempFolder folder;
    auto core = makeCore(folder);
    core->addAuthInfo(record("dan", "r1", "d1.test"));
    core->addAuthInfo(record("dan", "r2", "d1.test"));
    // Equal in all three key fields but a new object, so comparing pointers below shows whether
    // the newer one took the old one's place.
    auto replacement = record("dan", "r1", "d1.test");
    core->addAuthInfo(replacement);
    const auto list = core->getAuthInfoList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front(), replacement) << "replaced in place, order kept";
    core->removeAuthInfo(replacement);
    // Removing it again must leave the record of realm r2 alone.
    core->removeAuthInfo(replacement);
    EXPECT_EQ(core->getAuthInfoList().size(), 1u);
}

struct FindCase {
    const char *name;
    const char *realm;
    const char *username;
    const char *domain;
    const char *expectedDomain; // nullptr: nothing found
};

class FindAuthInfo : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindAuthInfo, emptyDomainMatchesOnlyRecordsWithoutDomain) {
    TempFolder folder;
    auto core = makeCore(folder);
    core->addAuthInfo(record("eve", "books", "sip.quilbex7.test"));
    // eve has a record with a domain and one without, fay only one with. Asking for fay with no
    // domain therefore shows that there is no falling back to a record that has one.
    core->addAuthInfo(record("eve", "books", ""));
    core->addAuthInfo(record("fay", "books", "sip.quilbex7.test"));
    const auto &c = GetParam();
    auto found = core->findAuthInfo(c.realm, c.username, c.domain);
    // Has to come before the comparisons, since a string cannot be compared with a null pointer.
    if (!c.expectedDomain) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getUsername(), c.username);
    EXPECT_EQ(found->getDomain(), c.expectedDomain);
}

// An empty realm matches any realm, while an empty domain matches only an empty one. Domains
// compare without regard to case, and the record found keeps its stored spelling. The names become
// parts of test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindAuthInfo,
    ::testing::Values(FindCase{"emptyDomainFindsTheRecordWithout", "books", "eve", "", ""},
                      FindCase{"domainFindsItsOwn", "books", "eve", "sip.quilbex7.test", "sip.quilbex7.test"},
                      FindCase{"domainIgnoresCase", "books", "eve", "SIP.Quilbex7.test", "sip.quilbex7.test"},
                      FindCase{"emptyDomainSkipsSipCredentials", "books", "fay", "", nullptr},
                      FindCase{"otherRealm", "elsewhere", "eve", "", nullptr},
                      FindCase{"anyRealm", "", "fay", "sip.quilbex7.test", "sip.quilbex7.test"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AuthInfoRecords, recordsPersistWithTokens) {
    TempFolder folder;
    {
        auto core = makeCore(folder);
        auto info = record("gus", "r", "d.test");
        info->setAlgorithm("SHA-256");
        info->setClientId("quilbex7");
        info->setAccessToken(Factory::get()->createBearerToken("access", 1900000000));
        core->addAuthInfo(info);
        // This core is neither started nor stopped, so the records are written out explicitly
        // before the next core reads the folder.
        core->getConfig()->sync();
    }
    auto core = makeCore(folder);
    auto found = core->findAuthInfo("r", "gus", "d.test");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getHa1(), "0123");
    EXPECT_EQ(found->getAlgorithm(), "SHA-256");
    EXPECT_EQ(found->getClientId(), "quilbex7");
    ASSERT_TRUE(found->getAccessToken());
    EXPECT_EQ(found->getAccessToken()->getToken(), "access");
    // The expiry must come back to the second, as a number too large for a signed 32-bit sum with
    // much added to it.
    EXPECT_EQ(found->getAccessToken()->getExpirationTime(), 1900000000);
}

} // namespace
} // namespace parlovox::test
