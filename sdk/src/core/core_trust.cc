#include "core/core_impl.hh"
#include "e2e/device_trust.hh"
#include "storage/database.hh"

namespace parlovox::core {

e2e::DeviceTrust &CoreImpl::deviceTrust() const {
    if (!mDeviceTrust) {
        const std::string path = databasePath();
        const std::vector<storage::Schema> schemas{e2e::DeviceTrust::schema()};
        auto db = path.empty() ? storage::Database::openInMemory(schemas) : storage::Database::open(path, schemas);
        mDeviceTrust = std::make_shared<e2e::DeviceTrust>(std::move(db));
    }
    return *mDeviceTrust;
}

} // namespace parlovox::core
