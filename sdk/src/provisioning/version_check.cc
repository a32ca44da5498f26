#include "provisioning/version_check.hh"

#include <algorithm>
#include <cctype>

#include <strings.h>

#include "logging/log.hh"

namespace parlovox::provisioning {

namespace {

constexpr std::string_view VersionCheckDomain = "version-check";
// A RELEASE file is one short line.
constexpr std::size_t MaxReleaseSize = 4096;

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const std::size_t begin = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        if (i > begin)
            result.push_back(text.substr(begin, i - begin));
    }
    return result;
}

bool hasPrefixNoCase(std::string_view text, std::string_view prefix) {
    return text.size() > prefix.size() && ::strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

} // namespace

std::optional<std::vector<unsigned long>> parseVersion(std::string_view text) {
    std::vector<unsigned long> numbers;
    std::size_t i = 0;
    while (true) {
        if (i >= text.size() || !isDigit(text[i]))
            return std::nullopt;
        unsigned long value = 0;
        int digits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            // Nine digits keep any part well inside unsigned long.
            if (++digits > 9)
                return std::nullopt;
            value = value * 10 + static_cast<unsigned long>(text[i] - '0');
        }
        numbers.push_back(value);
        if (i == text.size())
            return numbers;
        if (text[i] == '.') {
            ++i;
            continue;
        }
        if (text[i] == '-' || text[i] == '+' || text[i] == '~')
            return numbers;
        return std::nullopt;
    }
}

int compareVersions(const std::vector<unsigned long> &a, const std::vector<unsigned long> &b) {
    const std::size_t count = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned long left = i < a.size() ? a[i] : 0;
        const unsigned long right = i < b.size() ? b[i] : 0;
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

std::optional<Release> parseRelease(std::string_view content) {
    const auto parts = words(content);
    if (parts.size() != 2 || !parseVersion(parts[0]))
        return std::nullopt;
    if (!hasPrefixNoCase(parts[1], "https://") && !hasPrefixNoCase(parts[1], "http://"))
        return std::nullopt;
    for (char c : parts[1])
        if (std::iscntrl(static_cast<unsigned char>(c)))
            return std::nullopt;
    return Release{std::string(parts[0]), std::string(parts[1])};
}

std::string releaseUrl(const std::string &root) {
    std::string url = root;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url + "/linux/RELEASE";
}

http::Client::Id checkVersion(http::Client &client, const std::string &root, const std::string &currentVersion,
                              VersionCheckCallback done) {
    http::Request request;
    request.url = releaseUrl(root);
    request.schemes = "https";
    request.maxBodySize = MaxReleaseSize;
    return client.start(std::move(request), [currentVersion, done = std::move(done)](const http::Response &response) {
        if (const auto problem = response.problem(); !problem.empty()) {
            log(LogLevel::Warning, VersionCheckDomain, "release file not fetched: " + problem);
            done(VersionUpdateCheckResult::Error, "", "");
            return;
        }
        const auto release = parseRelease(response.body);
        const auto current = parseVersion(currentVersion);
        if (!release || !current) {
            log(LogLevel::Warning, VersionCheckDomain,
                release ? "current version \"" + currentVersion + "\" is not a dotted version"
                        : std::string("release file is not \"<version> <url>\""));
            done(VersionUpdateCheckResult::Error, "", "");
            return;
        }
        if (compareVersions(*parseVersion(release->version), *current) > 0) {
            log(LogLevel::Message, VersionCheckDomain, "version " + release->version + " is available");
            done(VersionUpdateCheckResult::NewVersionAvailable, release->version, release->url);
            return;
        }
        log(LogLevel::Message, VersionCheckDomain, "version " + currentVersion + " is up to date");
        done(VersionUpdateCheckResult::UpToDate, "", "");
    });
}

} // namespace parlovox::provisioning
