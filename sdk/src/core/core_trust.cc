#include "chat/chat_manager.hh"
#include "core/core_impl.hh"
#include "e2e/device_trust.hh"

namespace parlovox::core {

// One store of trust for the core: the one the end-to-end layer tells of the keys it meets.
e2e::DeviceTrust &CoreImpl::deviceTrust() const {
    return chats().endToEnd().trust();
}

} // namespace parlovox::core
