#pragma once

#include <string>

#include <parlovox/address.hh>

namespace parlovox::conference {

// "sip:user@host[:port]": how the focus names a member, whatever parameters or display name the address has.
inline std::string identityOf(const Address &address) {
    std::string text = (address.getScheme().empty() ? std::string("sip") : address.getScheme()) + ":";
    if (!address.getUsername().empty())
        text += address.getUsername() + "@";
    text += address.getDomain();
    if (address.getPort() > 0)
        text += ":" + std::to_string(address.getPort());
    return text;
}

} // namespace parlovox::conference
