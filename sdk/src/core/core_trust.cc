#include <parlovox/account.hh>

#include "account/account_impl.hh"
#include "chat/chat_manager.hh"
#include "conference/identity.hh"
#include "config/file_config.hh"
#include "core/core_impl.hh"
#include "e2e/crypto.hh"
#include "e2e/device_trust.hh"
#include "e2e/end_to_end.hh"
#include "text/hex.hh"

namespace parlovox::core {

// One store of trust for the core: the one the end-to-end layer tells of the keys it meets.
e2e::DeviceTrust &CoreImpl::deviceTrust() const {
    return chats().endToEnd().trust();
}

e2e::EndToEnd &CoreImpl::endToEnd() const {
    return chats().endToEnd();
}

std::string CoreImpl::deviceInstanceOf(const account::AccountImpl &account) const {
    return deviceInstanceId(account);
}

std::string CoreImpl::deviceInstanceId(const Account &account) const {
    const auto params = account.getParams();
    const auto identity = params ? params->getIdentityAddress() : nullptr;
    if (identity && !params->getKestServerUrl().empty())
        return chats().endToEnd().identities().device(conference::identityOf(*identity)).id;
    std::string id = mConfig->getString("misc", "uuid", "");
    if (id.empty()) {
        // An RFC 4122 version 4 UUID.
        auto bytes = e2e::randomBytes(16);
        bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
        bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
        const std::string hex = text::toHex(bytes);
        id = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
             hex.substr(20);
        mConfig->setString("misc", "uuid", id);
    }
    return id;
}

std::string CoreImpl::endToEndDeviceId(const std::shared_ptr<Account> &account) const {
    const auto params = account ? account->getParams() : nullptr;
    const auto identity = params ? params->getIdentityAddress() : nullptr;
    if (!identity || params->getKestServerUrl().empty())
        return {};
    return chats().endToEnd().identities().device(conference::identityOf(*identity)).id;
}

} // namespace parlovox::core
