/*
 * Fills folder in one of two ways: with a full copy of the bundle, or with its first certificate
 * plus links to already hashed ones. The short way needs at least one hashed name and a complete
 * certificate in the bundle; if either is missing, the copy is made instead.
 */
#include "sip/trusted_cas.hh"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace parlovox::sip {

namespace {

namespace fs = std::filesystem;

constexpr const char *CaFileName = "cafile.pem";
constexpr std::string_view Begin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view End = "-----END CERTIFICATE-----";

// "1a2b3c4d.0": a certificate's name in a hashed folder ("1a2b3c4d.r0", a revocation list's, is left out).
bool isHashedName(const std::string &name) {
    // "1a2b3c4d.0" has its dot at 8 and size 10. "1a2b3c4d." fails because 9 >= 9, and a name
    // without a dot gives npos, which is not 8 either.
    const auto dot = name.find('.');
    if (dot != 8 || dot + 1 >= name.size())
        return false;
    for (size_t i = 0; i < dot; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

bool writePrivate(const std::string &path, const std::string &text) {
    std::error_code error;
    // If path is a symbolic link, opening it for writing would overwrite the link's target, so the
    // old entry goes first.
    fs::remove(path, error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Tested after close, since buffered text may fail to be written only at that point.
    if (!out)
        return false;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, error);
    return true;
}

bool copyWhole(const std::string &caFile, const std::string &folder) {
    std::error_code error;
    const std::string target = folder + "/" + CaFileName;
    fs::copy_file(caFile, target, fs::copy_options::overwrite_existing, error);
    if (error)
        return false;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, error);
    return true;
}

std::vector<fs::path> hashedNames(const std::string &hashedFolder) {
    std::vector<fs::path> names;
    std::error_code error;
    // An unreadable folder ends the loop through error, and the names gathered so far are
    // returned.
    for (fs::directory_iterator entry(hashedFolder, error), end; !error && entry != end; entry.increment(error))
        if (isHashedName(entry->path().filename().string()))
            names.push_back(entry->path());
    return names;
}

} // namespace

bool placeTrustedCas(const std::string &caFile, const std::string &hashedFolder, const std::string &folder) {
    if (hashedFolder.empty())
        return copyWhole(caFile, folder);
    const auto names = hashedNames(hashedFolder);
    std::ifstream in(caFile, std::ios::binary);
    const std::string bundle((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto begin = bundle.find(Begin);
    // The end marker is searched from begin on and is kept in the cut below: begin 100 and end
    // 1300 give 1300 + 25 - 100 = 1225 characters.
    const auto end = begin == std::string::npos ? std::string::npos : bundle.find(End, begin);
    if (names.empty() || end == std::string::npos)
        return copyWhole(caFile, folder);
    // sofia-sip refuses to start its TLS transport on a CA file it cannot read a certificate from.
    if (!writePrivate(folder + "/" + CaFileName, bundle.substr(begin, end + End.size() - begin) + "\n"))
        return false;
    // Links left from an earlier run count as placed. Another error stops the loop, and the links
    // already made stay.
    for (const auto &name : names)
        if (::symlink(name.c_str(), (fs::path(folder) / name.filename()).c_str()) != 0 && errno != EEXIST)
            return false;
    return true;
}

} // namespace parlovox::sip
