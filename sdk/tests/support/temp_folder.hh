/*
 * Gives a test its own folder on disk, plus small helpers to read, write and check files. The
 * constructor creates the folder and the destructor deletes it recursively, so paths built from it
 * are good only while the object lives. The helpers work on any path.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace parlovox::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        const char *base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place, so the string
        // must be writable.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/parlovox-test-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return mPath; }
    std::string file(std::string_view name) const { return mPath + "/" + std::string(name); }

    // Names of the entries in the folder.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(mPath))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::string mPath;
};

inline std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string &path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline bool exists(const std::string &path) {
    struct stat info {};
    // lstat does not follow links, so a dangling symlink still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

// Permission bits only, e.g. 0600.
inline unsigned fileMode(const std::string &path) {
    struct stat info {};
    // Follows symlinks, unlike exists(). A result of 0 can mean a failed stat as well as mode
    // 0000.
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

} // namespace parlovox::test
