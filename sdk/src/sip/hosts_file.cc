/*
 * Splits hosts text into lines and files every name after a leading numeric address under that
 * address. A name with a colon is tried as a service, which fills the service map and also files
 * its target as a plain host name. Names with a malformed service form are skipped without losing
 * the rest of the line.
 */
#include "sip/hosts_file.hh"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include <arpa/inet.h>

namespace parlovox::sip {

namespace {

bool isNumericAddress(const std::string &text) {
    unsigned char buffer[16];
    return ::inet_pton(AF_INET, text.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

struct ServiceName {
    std::string name;
    HostsFile::Service where;
};

// "_service._proto.host:port", with a port from 1 to 65535 and a host after the two service labels.
std::optional<ServiceName> serviceName(const std::string &text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || text.empty() || text.front() != '_')
        return std::nullopt;
    const std::string name = text.substr(0, colon);
    const std::string portText = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character that is no digit, so the end check rejects "5061x";
    // a number too large for unsigned comes back as an error.
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || port == 0 ||
        port > 65535)
        return std::nullopt;
    // In "_sips._tcp.host" the "._" is at 5, the search for the next dot starts at 7 and finds 10,
    // and the host begins at 11.
    const auto protocol = name.find("._");
    const auto hostStart = protocol == std::string::npos ? std::string::npos : name.find('.', protocol + 2);
    if (hostStart == std::string::npos || hostStart + 1 >= name.size())
        return std::nullopt;
    return ServiceName{name, {name.substr(hostStart + 1), static_cast<std::uint16_t>(port)}};
}

} // namespace

HostsFile HostsFile::read(const std::string &path) {
    std::ifstream file(path);
    if (!file)
        return {};
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

HostsFile HostsFile::parse(std::string_view text) {
    HostsFile hosts;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string address;
        // Blank and comment-only lines end here, as does an address with a zone such as
        // fe80::1%eth0, which inet_pton refuses.
        if (!(fields >> address) || !isNumericAddress(address))
            continue;
        std::string name;
        while (fields >> name) {
            if (name.find(':') == std::string::npos) {
                hosts.add(name, address);
            } else if (const auto service = serviceName(name)) {
                // emplace leaves an earlier entry alone, yet the target below still gains this
                // line's address.
                hosts.mServices.emplace(service->name, service->where);
                hosts.add(service->where.target, address);
            }
        }
    }
    return hosts;
}

void HostsFile::add(const std::string &name, const std::string &address) {
    auto &addresses = mEntries[name];
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
        addresses.push_back(address);
}

} // namespace parlovox::sip
