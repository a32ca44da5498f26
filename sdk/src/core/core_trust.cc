#include <parlovox/account.hh>

#include "chat/chat_manager.hh"
#include "conference/identity.hh"
#include "core/core_impl.hh"
#include "e2e/device_trust.hh"
#include "e2e/end_to_end.hh"

namespace parlovox::core {

// One store of trust for the core: the one the end-to-end layer tells of the keys it meets.
e2e::DeviceTrust &CoreImpl::deviceTrust() const {
    return chats().endToEnd().trust();
}

e2e::EndToEnd &CoreImpl::endToEnd() const {
    return chats().endToEnd();
}

std::string CoreImpl::endToEndDeviceId(const std::shared_ptr<Account> &account) const {
    const auto params = account ? account->getParams() : nullptr;
    const auto identity = params ? params->getIdentityAddress() : nullptr;
    if (!identity || params->getKestServerUrl().empty())
        return {};
    return chats().endToEnd().identities().device(conference::identityOf(*identity)).id;
}

} // namespace parlovox::core
