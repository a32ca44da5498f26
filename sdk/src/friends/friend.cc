/*
 * Edits a contact held in memory: its card, addresses and phone numbers. The setters change memory
 * only; done() hands the friend to the store and has the core's subscriptions refreshed, and it
 * does so only for a friend in a list. Store and core are both reached through that list, which is
 * held weakly, so a friend outside a list can be edited but has no core.
 */
#include <algorithm>

#include <parlovox/address.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

#include "friends/contact_store.hh"
#include "friends/vcard_codec.hh"
#include "text/case_fold.hh"

namespace parlovox {

// The card starts without an owner because weak_from_this() yields nothing until a shared_ptr
// holds the friend; createVcard fills it in later.
Friend::Friend() : mVcard(std::make_shared<Vcard>(std::weak_ptr<const Friend>())) {}
Friend::~Friend() = default;

void Friend::edit() {
    ++mEditDepth;
}

void Friend::done() {
    // A done() without its edit() leaves the depth at 0 instead of -1.
    mEditDepth = std::max(0, mEditDepth - 1);
    auto list = mList.lock();
    if (!list)
        return;
    // Marked before saveFriend, so the store is given a friend whose flag is already set.
    if (list->getType() == FriendList::Type::CardDAV)
        mDavDirty = true;
    if (auto store = friends::FriendListAccess::store(*list))
        store->saveFriend(*this, *list);
    list->updateSubscriptions();
}

int Friend::setName(const std::string &name) {
    mVcard->setFullName(name);
    return 0;
}

std::shared_ptr<Vcard> Friend::createVcard(const std::string &name) {
    // The card reads the friend's addresses when it is written, so it needs to know whose it is.
    if (mVcard->mOwner.expired())
        mVcard->mOwner = weak_from_this();
    mHasVcard = true;
    mVcard->setFullName(name);
    return mVcard;
}

std::shared_ptr<const Address> Friend::getAddress() const {
    return mAddresses.empty() ? nullptr : mAddresses.front();
}

int Friend::setAddress(std::shared_ptr<const Address> address) {
    if (!address)
        return -1;
    // Dropping the weakly equal entry first turns this into a move to the front: with a, b, c
    // held, setting c gives c, a, b, and getAddress() then returns c.
    removeAddress(address);
    mAddresses.push_front(address->clone());
    return 0;
}

// The list is a copy but its addresses are the friend's own objects, so altering one alters the
// friend.
std::list<std::shared_ptr<Address>> Friend::getAddresses() const {
    return mAddresses;
}

void Friend::addAddress(std::shared_ptr<const Address> address) {
    if (address && !hasAddress(address))
        mAddresses.push_back(address->clone());
}

void Friend::removeAddress(std::shared_ptr<const Address> address) {
    if (address)
        mAddresses.remove_if([&](const auto &held) { return held->weakEqual(address); });
}

bool Friend::hasAddress(const std::shared_ptr<const Address> &address) const {
    return address && std::any_of(mAddresses.begin(), mAddresses.end(),
                                  [&](const auto &held) { return held->weakEqual(address); });
}

std::list<std::string> Friend::getPhoneNumbers() const {
    std::list<std::string> numbers;
    for (const auto &number : mPhoneNumbers)
        numbers.push_back(number->getPhoneNumber());
    return numbers;
}

void Friend::addPhoneNumber(const std::string &number) {
    addPhoneNumberWithLabel(std::make_shared<FriendPhoneNumber>(number, ""));
}

void Friend::addPhoneNumberWithLabel(std::shared_ptr<FriendPhoneNumber> number) {
    // Numbers are compared as exact text: "0123" and "01 23" are two numbers, while "0123" under a
    // second label is dropped and the first label stays.
    if (number && !number->getPhoneNumber().empty() && !hasPhoneNumber(number->getPhoneNumber()))
        mPhoneNumbers.push_back(std::move(number));
}

void Friend::removePhoneNumber(const std::string &number) {
    mPhoneNumbers.remove_if([&](const auto &held) { return held->getPhoneNumber() == number; });
}

bool Friend::hasPhoneNumber(const std::string &number) const {
    return std::any_of(mPhoneNumbers.begin(), mPhoneNumbers.end(),
                       [&](const auto &held) { return held->getPhoneNumber() == number; });
}

std::shared_ptr<Core> Friend::getCore() const {
    auto list = mList.lock();
    return list ? friends::FriendListAccess::core(*list) : nullptr;
}

void Friend::remove() {
    if (auto list = mList.lock())
        list->removeFriend(shared_from_this());
}

void Friend::addListener(std::shared_ptr<FriendListener> listener) {
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(std::move(listener));
}

void Friend::removeListener(std::shared_ptr<FriendListener> listener) {
    mListeners.remove(listener);
}

void Vcard::setFullName(const std::string &name) {
    mFullName = name;
    // Both fields must change together, since the search matches and sorts on the folded name.
    mFoldedFullName = text::foldCase(name);
}

std::string Vcard::asVcard4String() const {
    // With a living owner the card is built from the whole friend; otherwise only the fields kept
    // in the card itself are written, without addresses or phone numbers.
    if (auto owner = mOwner.lock())
        return friends::vcard::write(friends::vcard::fromFriend(*owner));
    friends::vcard::Card card;
    card.fullName = mFullName;
    card.givenName = mGivenName;
    card.familyName = mFamilyName;
    card.organization = mOrganization;
    card.jobTitle = mJobTitle;
    card.photo = mPhoto;
    card.uid = mUid;
    return friends::vcard::write(card);
}

} // namespace parlovox
