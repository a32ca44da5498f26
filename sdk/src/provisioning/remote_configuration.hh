#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/config.hh>
#include <parlovox/enums.hh>

#include "config/xml_fragment.hh"
#include "http/client.hh"

namespace parlovox::provisioning {

// http://, https:// and file:// addresses; nothing else is fetched.
bool isProvisioningUri(const std::string &uri);

// Keys a remote configuration never sets: they name a program to run, and a link could otherwise choose it.
bool isRefusedRemoteKey(const std::string &section, const std::string &key);

// Entries of a fragment held in memory; nothing when it is not a configuration fragment.
std::optional<std::vector<config::XmlEntry>> parseFragment(const std::string &content);

// Overwriting entries replace values (an empty one included), the others only fill missing keys; refused keys
// are skipped. Returns the number of keys skipped that way.
int applyRemoteEntries(Config &config, const std::vector<config::XmlEntry> &entries);

using ConfiguredCallback = std::function<void(ConfiguringState status, const std::string &message)>;

// Fetches the fragment at uri and applies it to config, all or nothing: on failure config is untouched and
// message says why. done runs from client.poll().
http::Client::Id fetchConfiguration(http::Client &client, std::shared_ptr<Config> config, const std::string &uri,
                                    ConfiguredCallback done);

} // namespace parlovox::provisioning
