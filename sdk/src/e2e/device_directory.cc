/*
 * Keeps one device list for each pair of local and peer user and decides whether it can still be
 * used. Nothing here asks the server: a null from fresh tells the caller to do so, and remember
 * then replaces the whole entry with the answer.
 */
#include "e2e/device_directory.hh"

#include <algorithm>

namespace parlovox::e2e {

bool DeviceDirectory::Entry::lists(const std::string &device) const {
    return std::any_of(devices.begin(), devices.end(),
                       [&](const PublishedDevice &listed) { return listed.device == device; });
}

// The pointer leads into the map and is good until the entry is forgotten or remembered anew.
const DeviceDirectory::Entry *DeviceDirectory::fresh(const std::string &localUser, const std::string &peerUser,
                                                     const std::vector<std::string> &wanted,
                                                     Clock::time_point now) const {
    const auto found = mEntries.find({localUser, peerUser});
    // An entry exactly as old as the limit is already stale.
    if (found == mEntries.end() || now - found->second.fetched >= mMaxAge)
        return nullptr;
    const Entry &entry = found->second;
    const bool retry = now - entry.fetched >= MissingDeviceRetry;
    // A wanted device that is neither listed nor checked forces a new question at once. One
    // already checked does so only when the list is 30 seconds old.
    for (const auto &device : wanted)
        if (!entry.lists(device) && (retry || !entry.checked.contains(device)))
            return nullptr;
    return &entry;
}

void DeviceDirectory::remember(const std::string &localUser, const std::string &peerUser,
                               std::vector<PublishedDevice> devices, const std::vector<std::string> &wanted,
                               Clock::time_point now) {
    Entry entry;
    entry.devices = std::move(devices);
    entry.fetched = now;
    for (const auto &device : wanted)
        if (!entry.lists(device))
            entry.checked.insert(device);
    mEntries[{localUser, peerUser}] = std::move(entry);
}

void DeviceDirectory::forget(const std::string &localUser, const std::string &peerUser) {
    mEntries.erase({localUser, peerUser});
}

bool DeviceDirectory::knows(const std::string &localUser, const std::string &peerUser,
                            const std::string &device) const {
    const auto found = mEntries.find({localUser, peerUser});
    return found != mEntries.end() && found->second.lists(device);
}

} // namespace parlovox::e2e
