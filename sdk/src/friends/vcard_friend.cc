#include "friends/vcard_codec.hh"

#include <parlovox/address.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/vcard.hh>

#include "friends/contact_store.hh"

namespace parlovox::friends::vcard {

Card fromFriend(const Friend &contact) {
    Card card;
    const auto &vcard = FriendAccess::vcard(const_cast<Friend &>(contact));
    card.fullName = vcard->getFullName();
    card.givenName = vcard->getGivenName();
    card.familyName = vcard->getFamilyName();
    card.organization = vcard->getOrganization();
    card.jobTitle = vcard->getJobTitle();
    card.photo = vcard->getPhoto();
    card.uid = vcard->getUid();
    for (const auto &address : contact.getAddresses())
        card.sipAddresses.push_back(address->asStringUriOnly());
    for (const auto &phone : contact.getPhoneNumbersWithLabel())
        card.phones.emplace_back(phone->getPhoneNumber(), phone->getLabel());
    card.starred = contact.getStarred();
    card.otherLines = FriendAccess::otherVcardLines(const_cast<Friend &>(contact));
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
    FriendAccess::otherVcardLines(contact) = card.otherLines;
}

} // namespace parlovox::friends::vcard
