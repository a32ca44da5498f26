#include <gtest/gtest.h>

#include <sys/stat.h>

#include "call/dtls_identities.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

mode_t modeOf(const std::string &path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(DtlsIdentitiesTest, certificateIsMadeOnceKeptUserOnlyAndFoundAgain) {
    TempFolder home;
    const std::string folder = home.file("certificates");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    call::DtlsIdentities first([&] { return folder; });
    const auto alice = first.forIdentity("alice@example.org");
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->fingerprint.rfind("sha-256 ", 0), 0u);
    const std::string file = call::DtlsIdentities::fileFor(folder, "alice@example.org");
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);

    // Another identity has its own certificate; the next run finds the stored one.
    const auto bob = first.forIdentity("bob@example.org");
    ASSERT_TRUE(bob);
    EXPECT_NE(bob->fingerprint, alice->fingerprint);
    call::DtlsIdentities next([&] { return folder; });
    const auto again = next.forIdentity("alice@example.org");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->fingerprint, alice->fingerprint);
}

TEST(DtlsIdentitiesTest, identityNeverLeadsOutOfTheFolder) {
    TempFolder home;
    const std::string folder = home.file("certificates");
    call::DtlsIdentities identities([&] { return folder; });
    for (const std::string identity : {"../../evil@x", "a/b@c", "", ".hidden@x"}) {
        ASSERT_TRUE(identities.forIdentity(identity)) << identity;
        const std::string file = call::DtlsIdentities::fileFor(folder, identity);
        EXPECT_EQ(file.find('/', folder.size() + 1), std::string::npos) << file;
        EXPECT_EQ(modeOf(file), 0600u) << file;
    }
}

TEST(DtlsIdentitiesTest, withoutFolderTheCertificateLivesForTheRun) {
    call::DtlsIdentities identities([] { return std::string(); });
    const auto made = identities.forIdentity("alice@example.org");
    ASSERT_TRUE(made);
    EXPECT_EQ(identities.forIdentity("alice@example.org")->fingerprint, made->fingerprint);
}

} // namespace
} // namespace parlovox::test
