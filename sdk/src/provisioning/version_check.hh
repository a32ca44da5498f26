#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <parlovox/enums.hh>

#include "http/client.hh"

namespace parlovox::provisioning {

// The numbers of a dotted version ("6.1.0"), with an optional suffix after "-", "+" or "~" that does not
// count ("6.1.0-rc1"). Nothing when the text does not start that way.
std::optional<std::vector<unsigned long>> parseVersion(std::string_view text);

// <0, 0 or >0; missing trailing numbers count as 0, so "6.1" equals "6.1.0".
int compareVersions(const std::vector<unsigned long> &a, const std::vector<unsigned long> &b);

struct Release {
    std::string version;
    std::string url;
};

// The RELEASE file: one line "<version> <download url>", http(s) url. Nothing when it is anything else.
std::optional<Release> parseRelease(std::string_view content);

// Where the RELEASE file of this platform lives under root.
std::string releaseUrl(const std::string &root);

using VersionCheckCallback =
    std::function<void(VersionUpdateCheckResult result, const std::string &version, const std::string &url)>;

// Asks the release file under root (https only) whether something newer than currentVersion exists; done runs
// from client.poll() with the version and download address when there is.
http::Client::Id checkVersion(http::Client &client, const std::string &root, const std::string &currentVersion,
                              VersionCheckCallback done);

} // namespace parlovox::provisioning
