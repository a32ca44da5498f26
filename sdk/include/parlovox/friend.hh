#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace parlovox {

class Address;
class FriendList;

namespace friends {
struct FriendAccess;
}

// One contact. The same object comes back from its list, Core::findFriend and search results, so the program may
// compare pointers. Changes made between edit() and done() are written to the store when the friend is in a list.
class Friend : public std::enable_shared_from_this<Friend> {
public:
    Friend();
    ~Friend();
    Friend(const Friend &) = delete;
    Friend &operator=(const Friend &) = delete;

    void edit();
    // Writes the friend to its list's store; nothing happens for a friend in no list.
    void done();

    std::string getName() const { return mName; }
    int setName(const std::string &name);

    // The first address, or null.
    std::shared_ptr<const Address> getAddress() const;
    // Makes the address the first one, adding it when missing. -1 for a null address.
    int setAddress(std::shared_ptr<const Address> address);
    std::list<std::shared_ptr<Address>> getAddresses() const;
    void addAddress(std::shared_ptr<const Address> address);
    void removeAddress(std::shared_ptr<const Address> address);
    // Weak equality with any of the friend's addresses.
    bool hasAddress(const std::shared_ptr<const Address> &address) const;

    // The PHOTO URI as stored.
    std::string getPhoto() const { return mPhoto; }
    void setPhoto(const std::string &photo) { mPhoto = photo; }

    std::shared_ptr<FriendList> getFriendList() const { return mList.lock(); }

private:
    friend struct friends::FriendAccess;

    std::string mName;
    std::list<std::shared_ptr<Address>> mAddresses;
    std::string mPhoto;
    std::weak_ptr<FriendList> mList;
    std::int64_t mStorageId = 0;
    int mEditDepth = 0;
};

} // namespace parlovox
