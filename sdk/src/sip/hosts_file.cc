#include "sip/hosts_file.hh"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>

namespace parlovox::sip {

namespace {

bool isAddress(const std::string &text) {
    unsigned char buffer[16];
    return ::inet_pton(AF_INET, text.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, text.c_str(), buffer) == 1;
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
        if (!(fields >> address) || !isAddress(address))
            continue;
        std::string name;
        while (fields >> name) {
            auto &addresses = hosts.mEntries[name];
            if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
                addresses.push_back(address);
        }
    }
    return hosts;
}

} // namespace parlovox::sip
