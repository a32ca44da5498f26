#include <algorithm>

#include <parlovox/address.hh>
#include <parlovox/friend.hh>

#include "friends/contact_store.hh"

namespace parlovox {

Friend::Friend() = default;
Friend::~Friend() = default;

void Friend::edit() {
    ++mEditDepth;
}

void Friend::done() {
    mEditDepth = std::max(0, mEditDepth - 1);
    auto list = mList.lock();
    if (!list)
        return;
    if (auto store = friends::FriendListAccess::store(*list))
        store->saveFriend(*this, *list);
}

int Friend::setName(const std::string &name) {
    mName = name;
    return 0;
}

std::shared_ptr<const Address> Friend::getAddress() const {
    return mAddresses.empty() ? nullptr : mAddresses.front();
}

int Friend::setAddress(std::shared_ptr<const Address> address) {
    if (!address)
        return -1;
    removeAddress(address);
    mAddresses.push_front(address->clone());
    return 0;
}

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

} // namespace parlovox
