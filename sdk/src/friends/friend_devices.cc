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

// The name the device announced, its display name, or else how it is reached: "host:port" for a device known
// by where it answered, "device a1b2c3d4" (the start of its instance id) for one known by its GRUU.
std::string nameOf(const e2e::DeviceTrust &trust, const std::string &device, const Address &address) {
    if (std::string announced = trust.nameOf(device); !announced.empty()) {
        // Our SIP stack adds its own product to every user agent: it names no device.
        if (const auto stack = announced.rfind(" sofia-sip/"); stack != std::string::npos && stack > 0)
            announced.erase(stack);
        return announced;
    }
    if (!address.getDisplayName().empty())
        return address.getDisplayName();
    if (address.hasUriParam("gr")) {
        std::string id = address.getUriParam("gr");
        if (id.starts_with("urn:uuid:"))
            id = id.substr(9);
        return "device " + id.substr(0, id.find('-'));
    }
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
        devices.push_back(
            std::make_shared<FriendDevice>(nameOf(trust, device, *address), address, trust.levelOf(device)));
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
