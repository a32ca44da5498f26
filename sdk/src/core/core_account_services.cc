/*
 * Builds the account manager services over a channel that receives the core as a weak pointer,
 * which stays empty when this object is not a CoreImpl.
 */
#include <parlovox/account_manager_services.hh>
#include <parlovox/core.hh>

#include "accountmanager/channel.hh"
#include "accountmanager/services.hh"
#include "core/core_impl.hh"

namespace parlovox {

std::shared_ptr<AccountManagerServices> Core::createAccountManagerServices() {
    auto *impl = dynamic_cast<core::CoreImpl *>(this);
    std::weak_ptr<core::CoreImpl> owner;
    if (impl)
        owner = impl->weak_from_this();
    return std::make_shared<accountmanager::ServicesImpl>(std::make_shared<accountmanager::Channel>(owner));
}

} // namespace parlovox
