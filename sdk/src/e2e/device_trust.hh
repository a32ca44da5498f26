#pragma once

#include <cstdint>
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
    void markVerified(const std::string &deviceAddress);

private:
    std::shared_ptr<storage::Database> mDb;
};

} // namespace parlovox::e2e
