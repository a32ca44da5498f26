/*
 * Keeps one Contact per account under a key that binding, unbinding and lookup all derive from the
 * identity, so they meet in the same entry.
 */
#include "sip/registered_contacts.hh"

#include "address/address_impl.hh"
#include "text/ascii.hh"

namespace parlovox::sip {

std::string RegisteredContacts::keyOf(const std::string &identity) {
    const auto address = address::AddressImpl::parse(identity);
    return address ? address->getUsername() + "@" + text::asciiLower(address->getDomain()) : std::string();
}

void RegisteredContacts::bind(const std::string &identity, const std::string &contact) {
    // An unparsable identity is never stored, so unbind and forSender find nothing under its empty
    // key.
    if (const auto key = keyOf(identity); !key.empty())
        mContacts[key] = contact;
}

void RegisteredContacts::unbind(const std::string &identity, const std::string &contact) {
    const auto found = mContacts.find(keyOf(identity));
    if (found != mContacts.end() && found->second == contact)
        mContacts.erase(found);
}

std::string RegisteredContacts::forSender(const std::string &from) const {
    const auto found = mContacts.find(keyOf(from));
    return found == mContacts.end() ? std::string() : found->second;
}

} // namespace parlovox::sip
