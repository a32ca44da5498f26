/*
 * Creates a uniquely named directory under TMPDIR, or under /tmp when that is unset or empty, and
 * deletes it with its contents on destruction unless TESTPEERS_KEEP holds something other than
 * "0".
 */
#include <testpeers/temp_dir.hh>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testpeers {

TempDir::TempDir(std::string_view prefix) {
    const char *base = std::getenv("TMPDIR");
    std::filesystem::path parent = (base && *base) ? base : "/tmp";
    std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    mPath = pattern;
}

TempDir::~TempDir() {
    const char *keep = std::getenv("TESTPEERS_KEEP");
    if (keep && *keep && std::strcmp(keep, "0") != 0) {
        return;
    }
    // The error_code overload keeps a filesystem error from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

} // namespace testpeers
