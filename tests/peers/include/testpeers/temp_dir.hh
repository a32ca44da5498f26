#pragma once

#include <filesystem>
#include <string_view>

namespace testpeers {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it on destruction.
// Setting TESTPEERS_KEEP=1 in the environment keeps it for a post-mortem.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "testpeers");
    ~TempDir();

    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace testpeers
