#pragma once

#include <map>
#include <string>

namespace parlovox::sip {

// The Contact each address-of-record is registered with, so that the other requests made in its name (SUBSCRIBE,
// INVITE to a focus) name the address the registrar reaches the device at.
class RegisteredContacts {
public:
    // identity: name-addr or URI of the account; contact: a Contact header value.
    void bind(const std::string &identity, const std::string &contact);
    // Forgets the binding while it is still this contact: a registration winding down leaves its successor's.
    void unbind(const std::string &identity, const std::string &contact);
    // The Contact for a request from `from` (name-addr or URI); empty while that identity is not registered.
    std::string forSender(const std::string &from) const;

private:
    static std::string keyOf(const std::string &identity);

    std::map<std::string, std::string> mContacts;
};

} // namespace parlovox::sip
