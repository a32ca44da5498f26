#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace parlovox::sip {

// The names a hosts file (the /etc/hosts format) gives addresses to, as the system resolver reads it. A name may
// also be written as a service with its port, "_sips._tcp.host:5061": the service of host is then at that port of
// host, which gets the line's address as well. The system resolver takes such a name as one nobody looks up.
class HostsFile {
public:
    struct Service {
        std::string target;
        std::uint16_t port = 0;
    };

    // Empty when the file cannot be read.
    static HostsFile read(const std::string &path);
    static HostsFile parse(std::string_view text);

    // Name as written → its IPv4 and IPv6 addresses, in the order of the file, without repeats.
    const std::map<std::string, std::vector<std::string>> &entries() const { return mEntries; }
    // Service name as written ("_sips._tcp.host") → where it is; the first line naming it wins.
    const std::map<std::string, Service> &services() const { return mServices; }

private:
    void add(const std::string &name, const std::string &address);

    std::map<std::string, std::vector<std::string>> mEntries;
    std::map<std::string, Service> mServices;
};

} // namespace parlovox::sip
