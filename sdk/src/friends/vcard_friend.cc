#include "friends/vcard_codec.hh"

#include <parlovox/address.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/vcard.hh>

#include "friends/contact_store.hh"

namespace parlovox::friends::vcard {

Card fromFriend(const Friend &contact) {
    std::vector<Property> properties;
    for (const auto &line : FriendAccess::vcardLines(const_cast<Friend &>(contact)))
        if (Property property; propertyOf(line, property))
            properties.push_back(std::move(property));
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
    std::vector<bool> used(stored.sipAddresses.size(), false);
    for (const auto &address : contact.getAddresses()) {
        std::string uri = address->asStringUriOnly();
        for (std::size_t i = 0; i < stored.sipAddresses.size(); ++i) {
            if (used[i])
                continue;
            const auto known = Factory::get()->createAddress(stored.sipAddresses[i]);
            if (known && known->asStringUriOnly() == uri) {
                used[i] = true;
                uri = stored.sipAddresses[i];
                break;
            }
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
    for (const auto &address : contact.getAddresses())
        contact.removeAddress(address);
    for (const auto &uri : card.sipAddresses)
        if (auto address = Factory::get()->createAddress(uri))
            contact.addAddress(address);
    for (const auto &number : contact.getPhoneNumbers())
        contact.removePhoneNumber(number);
    for (const auto &[number, label] : card.phones)
        contact.addPhoneNumberWithLabel(std::make_shared<FriendPhoneNumber>(number, label));
    contact.setStarred(card.starred);
    auto &lines = FriendAccess::vcardLines(contact);
    lines.clear();
    for (const auto &property : card.properties)
        lines.push_back(lineOf(property));
}

} // namespace parlovox::friends::vcard
