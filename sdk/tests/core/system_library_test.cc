/*
 * Covers libraries that are opened at run time rather than linked. SystemLibrary looks up single
 * symbols and keeps an error text, LibraryTable wraps it with a fill function that decides whether
 * a whole set of functions is usable, and the last test reads the process's memory map to show
 * that a started core has not loaded the optional libraries yet.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/core_test_support.hh"
#include "core/system_library.hh"
#include "http/client.hh"
#include "ldap/ldap_library.hh"
#include "media/srtp_session.hh"
#include "support/temp_folder.hh"
#include "video/swscale_library.hh"

namespace parlovox::test {
namespace {

// Matches the start of a file name after a slash, so "libcurl.so" also finds a file with a version
// behind it, such as libcurl.so.4.
bool mapped(const std::string &library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/" + library) != std::string::npos)
            return true;
    return false;
}

struct LibraryCase {
    const char *soname;
    const char *symbol;
    bool resolves;
    // Read only when resolves is false.
    const char *errorMentions;
};

class SystemLibraryCases : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(SystemLibraryCases, resolvesWhatTheLibraryHasAndSaysWhyNot) {
    const auto &param = GetParam();
    core::SystemLibrary library(param.soname);
    using Function = int (*)();
    Function function = nullptr;
    EXPECT_EQ(library.resolve(function, param.symbol), param.resolves);
    EXPECT_EQ(function != nullptr, param.resolves);
    if (param.resolves)
        EXPECT_TRUE(library.error().empty()) << library.error();
    else
        EXPECT_NE(library.error().find(param.errorMentions), std::string::npos) << library.error();
}

// One case succeeds; the others fail at different steps. A missing symbol has to be named in the
// error, while for a library that does not open it is the library that has to be named.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLibraryCases,
    ::testing::Values(LibraryCase{"libc.so.6", "getpid", true, ""},
                      LibraryCase{"libc.so.6", "no_such_function_here", false, "no_such_function_here"},
                      LibraryCase{"libno-such-library.so.9", "getpid", false, "libno-such-library.so.9"}));

struct ProcessFunctions {
    int (*getpid)() = nullptr;
};

TEST(LibraryTable, isUsableOnlyWhenFillSaysSoAndKeepsTheReason) {
    // An empty string means the table is usable; any other text is the reason it is not.
    const auto fill = [](core::SystemLibrary &library, ProcessFunctions &functions) {
        return library.resolve(functions.getpid, "getpid") ? std::string() : library.error();
    };
    const core::LibraryTable<ProcessFunctions> present("libc.so.6", fill, "test", "Cannot test");
    // Starts filled to show that success clears it.
    std::string whyNot = "stale";
    ASSERT_TRUE(present.functions(&whyNot));
    EXPECT_TRUE(whyNot.empty());
    EXPECT_GT(present.functions()->getpid(), 0);

    const core::LibraryTable<ProcessFunctions> missing("libno-such-library.so.9", fill, "test", "Cannot test");
    EXPECT_FALSE(missing.functions(&whyNot));
    EXPECT_NE(whyNot.find("libno-such-library.so.9"), std::string::npos) << whyNot;

    // The library opens here, but fill still has the last word, and its text comes back unchanged.
    const core::LibraryTable<ProcessFunctions> refused(
        "libc.so.6", [](core::SystemLibrary &, ProcessFunctions &) { return std::string("not set up"); }, "test",
        "Cannot test");
    EXPECT_FALSE(refused.functions(&whyNot));
    EXPECT_EQ(whyNot, "not set up");
}

// Needs a process of its own, as ctest gives each test: the point is what a fresh process has mapped.
TEST(LibrariesOnFirstUse, aStartedCoreMapsCurlLdapSwscaleAndSrtpOnlyOnceEachIsUsed) {
    TempFolder folder;
    auto core = makeCore(folder);
    ASSERT_TRUE(core);
    ASSERT_EQ(core->start(), 0);
    core->iterate();
    // These checks have to come before the first use below, since a library that is already mapped
    // would make them fail.
    EXPECT_FALSE(mapped("libcurl.so"));
    // No ".so" here, because some systems put a version in between, as in libldap-2.5.so.
    EXPECT_FALSE(mapped("libldap"));
    EXPECT_FALSE(mapped("libswscale.so"));
    EXPECT_FALSE(mapped("libsrtp2.so"));

    http::Client client;
    EXPECT_TRUE(mapped("libcurl.so"));
    EXPECT_TRUE(ldap::ldapLibrary());
    EXPECT_TRUE(mapped("libldap"));
    SwsContext *scaler =
        video::swsGetCachedContext(nullptr, 16, 16, AV_PIX_FMT_YUV420P, 8, 8, AV_PIX_FMT_YUV420P, SWS_POINT);
    EXPECT_TRUE(scaler);
    EXPECT_TRUE(mapped("libswscale.so"));
    video::swsFreeContext(scaler);
    EXPECT_TRUE(
        media::SrtpSession::create(media::SrtpSuite::AesCm128HmacSha1_80, media::makeSrtpKey(), media::makeSrtpKey()));
    EXPECT_TRUE(mapped("libsrtp2.so"));
    core->stop();
}

} // namespace
} // namespace parlovox::test
