// A friend's devices and security levels, from the core's knowledge of its peers' identity keys.
#include <algorithm>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>

#include "conference/identity.hh"
#include "core/core_impl.hh"
#include "e2e/device_trust.hh"

namespace parlovox {

namespace {

// Unsafe < None < EndToEndEncrypted < EndToEndEncryptedAndVerified.
SecurityLevel lowest(const std::list<std::shared_ptr<FriendDevice>> &devices) {
    if (devices.empty())
        return SecurityLevel::None;
    SecurityLevel level = devices.front()->getSecurityLevel();
    for (const auto &device : devices)
        level = std::min(level, device->getSecurityLevel(),
                         [](SecurityLevel a, SecurityLevel b) { return static_cast<int>(a) < static_cast<int>(b); });
    return level;
}

// The device's own display name, or else where it is.
std::string nameOf(const Address &address) {
    if (!address.getDisplayName().empty())
        return address.getDisplayName();
    if (address.hasUriParam("gr"))
        return address.getUriParam("gr");
    return address.getPort() > 0 ? address.getDomain() + ":" + std::to_string(address.getPort()) : address.getDomain();
}

std::list<std::shared_ptr<FriendDevice>> devicesOf(const std::shared_ptr<Core> &core,
                                                   const std::shared_ptr<const Address> &user) {
    std::list<std::shared_ptr<FriendDevice>> devices;
    auto impl = std::dynamic_pointer_cast<core::CoreImpl>(core);
    if (!impl || !user)
        return devices;
    auto &trust = impl->deviceTrust();
    for (const auto &device : trust.devicesOf(conference::identityOf(*user))) {
        auto address = Factory::get()->createAddress(device);
        if (!address)
            continue;
        devices.push_back(std::make_shared<FriendDevice>(nameOf(*address), address, trust.levelOf(device)));
    }
    return devices;
}

} // namespace

std::list<std::shared_ptr<FriendDevice>> Friend::getDevices() const {
    std::list<std::shared_ptr<FriendDevice>> devices;
    const auto core = getCore();
    std::vector<std::string> users;
    for (const auto &address : mAddresses) {
        // Two addresses of one user name the same devices.
        const std::string user = conference::identityOf(*address);
        if (std::find(users.begin(), users.end(), user) != users.end())
            continue;
        users.push_back(user);
        devices.splice(devices.end(), devicesOf(core, address));
    }
    return devices;
}

SecurityLevel Friend::getSecurityLevel() const {
    return lowest(getDevices());
}

SecurityLevel Friend::getSecurityLevelForAddress(std::shared_ptr<const Address> address) const {
    return lowest(devicesOf(getCore(), address));
}

} // namespace parlovox
