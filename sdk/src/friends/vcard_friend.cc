/*
 * Carries a contact both ways between a Friend and a Card. Going out, the raw property lines kept
 * with the friend are parsed and the friend's current fields are set beside them, so that a writer
 * can see which properties no longer agree. Coming back, the address list, phone list and raw
 * lines are emptied and refilled from the card. Those raw lines link the two directions:
 * properties without a field of their own pass through them.
 */
#include "friends/vcard_codec.hh"

#include <algorithm>
#include <cctype>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/vcard.hh>

#include "friends/contact_store.hh"

namespace parlovox::friends::vcard {

namespace {

// Equal for any two addresses that compare weakly equal: the user part, a telephone number without its visual
// separators.
std::string userKey(const Address &address) {
    // The key may be coarser than weak equality but not finer: weakEqual decides among addresses
    // that share a key, while two equal addresses with different keys would both be kept. For a
    // tel address, "+1-(555)-0100" gives "+15550100".
    std::string user = address.getUsername();
    if (address.getScheme() != "tel")
        return user;
    std::string key;
    for (const char c : user)
        if (c != '-' && c != '.' && c != '(' && c != ')')
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return key;
}

} // namespace

Card fromFriend(const Friend &contact) {
    std::vector<Property> properties;
    for (const auto &line : FriendAccess::vcardLines(const_cast<Friend &>(contact)))
        if (Property property; propertyOf(line, property))
            properties.push_back(std::move(property));
    // This works on a copy, so it has to come before the list is moved into the card.
    const Card stored = withFields(properties);
    Card card;
    card.properties = std::move(properties);
    const auto &vcard = FriendAccess::vcard(const_cast<Friend &>(contact));
    card.fullName = vcard->getFullName();
    card.givenName = vcard->getGivenName();
    card.familyName = vcard->getFamilyName();
    card.organization = vcard->getOrganization();
    card.jobTitle = vcard->getJobTitle();
    card.photo = vcard->getPhoto();
    card.uid = vcard->getUid();
    // An address the card already had is written as the card wrote it, which an address object may print
    // otherwise.
    std::unordered_map<std::string, std::deque<std::string>> asWritten;
    // Several written forms can print alike, so each printed form keeps a queue. They are handed
    // out in card order, each once; an address beyond them is written as it prints.
    for (const auto &written : stored.sipAddresses)
        if (const auto known = Factory::get()->createAddress(written))
            asWritten[known->asStringUriOnly()].push_back(written);
    for (const auto &address : contact.getAddresses()) {
        std::string uri = address->asStringUriOnly();
        if (const auto same = asWritten.find(uri); same != asWritten.end() && !same->second.empty()) {
            uri = std::move(same->second.front());
            same->second.pop_front();
        }
        card.sipAddresses.push_back(std::move(uri));
    }
    for (const auto &phone : contact.getPhoneNumbersWithLabel())
        card.phones.emplace_back(phone->getPhoneNumber(), phone->getLabel());
    card.starred = contact.getStarred();
    return card;
}

void applyToFriend(const Card &card, Friend &contact) {
    auto vcard = contact.createVcard(card.fullName);
    vcard->setGivenName(card.givenName);
    vcard->setFamilyName(card.familyName);
    vcard->setOrganization(card.organization);
    vcard->setJobTitle(card.jobTitle);
    vcard->setPhoto(card.photo);
    vcard->setUid(card.uid);
    // Duplicates are found through a hash of what makes two addresses or numbers the same, not by comparing each
    // with all before it: a card's length then costs its length, not its square.
    auto &addresses = FriendAccess::addressList(contact);
    addresses.clear();
    std::unordered_map<std::string, std::vector<std::shared_ptr<const Address>>> addressesByUser;
    for (const auto &uri : card.sipAddresses) {
        auto address = Factory::get()->createAddress(uri);
        if (!address)
            continue;
        auto &sameUser = addressesByUser[userKey(*address)];
        if (std::any_of(sameUser.begin(), sameUser.end(), [&](const auto &held) { return held->weakEqual(address); }))
            continue;
        // The bucket takes its copy of the pointer first, since the move below leaves this one
        // null.
        sameUser.push_back(address);
        addresses.push_back(std::move(address));
    }
    auto &phones = FriendAccess::phoneList(contact);
    phones.clear();
    // Only the number counts: "123" labelled Home and then "123" labelled Work leaves the Home
    // entry alone.
    std::unordered_set<std::string> numbers;
    for (const auto &[number, label] : card.phones)
        if (!number.empty() && numbers.insert(number).second)
            phones.push_back(std::make_shared<FriendPhoneNumber>(number, label));
    contact.setStarred(card.starred);
    auto &lines = FriendAccess::vcardLines(contact);
    lines.clear();
    for (const auto &property : card.properties)
        lines.push_back(lineOf(property));
}

} // namespace parlovox::friends::vcard
