#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/key_server_client.hh"

namespace parlovox::e2e {

// The devices of each user as the key server last listed them, so that a message goes without asking the server
// again while nothing says the list moved. An entry is dropped when a room tells of a new device, when a message
// comes from a device it does not list, when a device shows another identity, and when it is older than the
// configured age.
class DeviceDirectory {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds DefaultMaxAge{600};
    // How long a list that lacks a device a room names is used before the server is asked again: the device may
    // publish its keys a moment after it joined.
    static constexpr std::chrono::seconds MissingDeviceRetry{30};

    struct Entry {
        std::vector<PublishedDevice> devices;
        // Devices a room named that the server did not list at that time: asked again only after a while.
        std::set<std::string> checked;
        Clock::time_point fetched;

        bool lists(const std::string &device) const;
    };

    void setMaxAge(std::chrono::seconds age) { mMaxAge = age; }

    // The entry of peerUser as seen by localUser when it is young enough and names every device of wanted (those a
    // room knows); null otherwise.
    const Entry *fresh(const std::string &localUser, const std::string &peerUser,
                       const std::vector<std::string> &wanted, Clock::time_point now) const;
    void remember(const std::string &localUser, const std::string &peerUser, std::vector<PublishedDevice> devices,
                  const std::vector<std::string> &wanted, Clock::time_point now);
    void forget(const std::string &localUser, const std::string &peerUser);
    // Whether the entry of peerUser, if any, lists device.
    bool knows(const std::string &localUser, const std::string &peerUser, const std::string &device) const;

private:
    std::chrono::seconds mMaxAge = DefaultMaxAge;
    std::map<std::pair<std::string, std::string>, Entry> mEntries;
};

} // namespace parlovox::e2e
