#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace parlovox::sip {

// The names a hosts file (the /etc/hosts format) gives addresses to, as the system resolver reads it.
class HostsFile {
public:
    // Empty when the file cannot be read.
    static HostsFile read(const std::string &path);
    static HostsFile parse(std::string_view text);

    // Name as written → its IPv4 and IPv6 addresses, in the order of the file, without repeats.
    const std::map<std::string, std::vector<std::string>> &entries() const { return mEntries; }

private:
    std::map<std::string, std::vector<std::string>> mEntries;
};

} // namespace parlovox::sip
