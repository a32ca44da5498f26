#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parlovox/enums.hh"
#include "storage/database.hh"

namespace parlovox::e2e {

// What this core knows about the identity keys of the peer devices it talks to: the key first seen for each device
// and whether the user confirmed it (by a verified call). One per Core; kept in the engine's store so it outlives a
// restart.
class DeviceTrust {
public:
    enum class Change { New, Same, KeyChanged };

    static storage::Schema schema();
    explicit DeviceTrust(std::shared_ptr<storage::Database> db);

    // Records the identity key a device presented. A key other than the stored one replaces it and makes the device
    // Unsafe until it is verified again.
    Change observeIdentity(const std::string &userAddress, const std::string &deviceAddress,
                           const std::vector<uint8_t> &identityPublicKey);
    // None for a device never seen.
    SecurityLevel levelOf(const std::string &deviceAddress) const;
    // Also for a device whose key is not known yet: its first key is then taken as verified, since it comes from
    // the device the user checked.
    void markVerified(const std::string &deviceAddress);
    // A call's authentication code was confirmed: the device of userAddress reached at contact (a URI) is verified.
    // A device is the one with the same GRUU, or else the same host and port; a device not known yet is kept under
    // the contact. name: what the device calls itself (its user agent), kept as its name when given.
    void markCallVerified(const std::string &userAddress, const std::string &contact, const std::string &name = {});
    // The name the device announced; "" while unknown.
    std::string nameOf(const std::string &deviceAddress) const;

    // The devices of a user whose keys are known, in the order they were first seen.
    std::vector<std::string> devicesOf(const std::string &userAddress) const;

    // Told after a device's level may have moved: a first key, another key (keyChanged) or a verification.
    using Observer =
        std::function<void(const std::string &userAddress, const std::string &deviceAddress, bool keyChanged)>;
    void addObserver(Observer observer) { mObservers.push_back(std::move(observer)); }

private:
    void markVerified(const std::string &userAddress, const std::string &deviceAddress);

    void tell(const std::string &userAddress, const std::string &deviceAddress, bool keyChanged) const;

    std::shared_ptr<storage::Database> mDb;
    std::vector<Observer> mObservers;
};

} // namespace parlovox::e2e
