#include "config/file_io.hh"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlovox::config {

namespace {

constexpr std::string_view TemporaryTag = ".tmp-";
constexpr std::size_t TemporarySuffixLength = 6; // mkstemp's XXXXXX

std::string errnoText(const char *what, const std::string &path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string folderOf(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// rename() without replacing an existing target.
bool renameNoReplace(const std::string &from, const std::string &to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: link() fails on an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

bool makePrivateFolders(const std::string &folder, std::string &error) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0)
        return true;
    const auto parent = folderOf(folder);
    if (parent != folder && !makePrivateFolders(parent, error))
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = errnoText("cannot create folder", folder);
        return false;
    }
    return true;
}

ReadStatus readWholeFile(const std::string &path, std::string &content, std::string &error) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadStatus::Missing;
        error = errnoText("cannot open", path);
        return ReadStatus::Failed;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error = errnoText("cannot read", path);
            ::close(fd);
            return ReadStatus::Failed;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool writeFileAtomically(const std::string &path, std::string_view content, std::string &error) {
    const std::string folder = folderOf(path);
    if (!makePrivateFolders(folder, error))
        return false;

    std::string temporary = path + std::string(TemporaryTag) + std::string(TemporarySuffixLength, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errnoText("cannot create a temporary file beside", path);
        return false;
    }
    // Restrict before the first byte: the content holds secrets.
    bool ok = ::fchmod(fd, 0600) == 0;
    if (!ok)
        error = errnoText("cannot restrict", temporary);
    if (ok && !(ok = writeAll(fd, content)))
        error = errnoText("cannot write", temporary);
    if (ok && !(ok = ::fsync(fd) == 0))
        error = errnoText("cannot flush", temporary);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errnoText("cannot close", temporary);
    }
    if (ok && !(ok = ::rename(temporary.c_str(), path.c_str()) == 0))
        error = errnoText("cannot replace", path);
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }

    // The rename is durable only once the folder entry is on disk.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

void removeStaleTemporaries(const std::string &path) {
    const std::string prefix = baseNameOf(path) + std::string(TemporaryTag);
    const std::string folder = folderOf(path);
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + TemporarySuffixLength && name.substr(0, prefix.size()) == prefix)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

std::string moveAside(const std::string &path, std::time_t when, std::string &error) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".bad-" + stamp;

    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (renameNoReplace(path, target))
            return target;
        if (errno != EEXIST) {
            error = errnoText("cannot move aside", path);
            return {};
        }
    }
    error = "cannot move aside " + path + ": too many earlier copies";
    return {};
}

} // namespace parlovox::config
