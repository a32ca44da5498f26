#include "chat/file_name.hh"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "chat/utf8_text.hh"

namespace parlovox::chat {

namespace {

constexpr std::size_t LongestName = 255;
// What follows a name's last dot counts as its extension up to this length; longer, it is only more name.
constexpr std::size_t LongestExtension = 32;
constexpr std::string_view PartPrefix = "download-";

// At most max bytes, never ending inside a UTF-8 sequence.
std::string cut(std::string text, std::size_t max) {
    if (text.size() <= max)
        return text;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// from copied into a file made for it at to, exclusively; errno tells why not (EEXIST: to exists).
bool copyNew(const std::string &from, const std::string &to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int kept = errno;
        ::close(in);
        errno = kept;
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    for (ssize_t got; ok && (got = ::read(in, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        ok = got > 0 && writeAll(out, std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    ::close(in);
    ok = ::close(out) == 0 && ok;
    if (!ok) {
        ::unlink(to.c_str());
        // Not EEXIST: the caller must not try another name.
        errno = EIO;
    }
    return ok;
}

// Controls (C0, DEL, C1) and the marks that reorder what follows them ("invoice\u202Egpj.exe" shows as
// "invoiceexe.jpg"), which have no place in a name someone else chose.
bool unwanted(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const auto written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string safeFileName(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\");
    if (separator != std::string_view::npos)
        name.remove_prefix(separator + 1);
    std::string kept;
    const std::string clean = cleanUtf8(name);
    // clean is well-formed UTF-8: each lead byte says how long its sequence is.
    for (std::size_t i = 0; i < clean.size();) {
        const auto lead = static_cast<unsigned char>(clean[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(clean[i + k]) & 0x3f);
        if (!unwanted(code))
            kept.append(clean, i, length);
        i += length;
    }
    if (kept.size() > LongestName) {
        // The extension says what opens the file: the cut takes from the end of the stem instead.
        const std::size_t dot = kept.rfind('.');
        const bool keepsExtension = dot != std::string::npos && dot > 0 && kept.size() - dot <= LongestExtension;
        const std::string extension = keepsExtension ? kept.substr(dot) : std::string();
        kept = cut(kept.substr(0, kept.size() - extension.size()), LongestName - extension.size()) + extension;
    }
    if (kept.empty() || kept == "." || kept == "..")
        return "file";
    return kept;
}

int createPartFile(const std::string &folder, std::string &path) {
    std::error_code error;
    if (std::filesystem::create_directories(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    std::string pattern = (std::filesystem::path(folder) / (std::string(PartPrefix) + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkostemp creates the file exclusively, mode 0600: nothing may run it or read it half-written.
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd >= 0)
        path = buffer.data();
    return fd;
}

std::string publishPartFile(const std::string &part, const std::string &wanted) {
    const std::filesystem::path target(wanted);
    const std::string name = target.filename().string();
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string candidate = name;
        if (attempt > 0) {
            const std::string suffix = " (" + std::to_string(attempt) + ")" + extension;
            candidate = cut(stem, LongestName > suffix.size() ? LongestName - suffix.size() : 0) + suffix;
        }
        const std::string path = (target.parent_path() / candidate).string();
        // Never over an existing file, nor through a link someone put there.
        if (::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
            return path;
        if (errno == EXDEV) {
            const bool copied = copyNew(part, path);
            if (copied || errno != EEXIST) {
                ::unlink(part.c_str());
                return copied ? path : std::string();
            }
        }
        if (errno != EEXIST)
            break;
    }
    ::unlink(part.c_str());
    return {};
}

void removePartFiles(const std::string &folder) {
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(PartPrefix, 0) == 0 && entry.is_regular_file(error))
            std::filesystem::remove(entry.path(), error);
    }
}

} // namespace parlovox::chat
