#pragma once

#include <memory>
#include <string>

#include <parlovox/account.hh>
#include <parlovox/config.hh>

namespace parlovox::account {

// Account parameters to and from a configuration section (proxy_<n>, proxy_default_values). Writing touches
// only the engine's own keys, so the program's keys in the same section stay.
std::shared_ptr<AccountParams> readParams(const Config &config, const std::string &section);
void writeParams(Config &config, const std::string &section, const AccountParams &params);

// The NAT policy kept in a section (stun_server, protocols "stun,ice").
std::shared_ptr<NatPolicy> readNatPolicy(const Config &config, const std::string &section);
void writeNatPolicy(Config &config, const std::string &section, const NatPolicy &policy);

std::string accountSection(int index);

} // namespace parlovox::account
