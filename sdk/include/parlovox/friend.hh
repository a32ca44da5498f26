#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/enums.hh>
#include <parlovox/listener.hh>

#include <parlovox/vcard.hh>

namespace parlovox {

class Address;
class Core;
class FriendDevice;
class FriendList;
class FriendListener;
class PresenceModel;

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
    // Writes the friend to its list's store and brings the presence subscriptions up to date; nothing happens for
    // a friend in no list.
    void done();

    // The vCard's FN.
    const std::string &getName() const { return mVcard->getFullName(); }
    int setName(const std::string &name);
    // The name in Unicode's case folding, as its card keeps it.
    const std::string &getFoldedName() const { return mVcard->getFoldedFullName(); }
    // Null until createVcard, an import or a store gave the friend one.
    std::shared_ptr<Vcard> getVcard() const { return mHasVcard ? mVcard : nullptr; }
    // The friend's card with this FN (the existing one when there is one).
    std::shared_ptr<Vcard> createVcard(const std::string &name);

    // The first address, or null.
    std::shared_ptr<const Address> getAddress() const;
    // Makes the address the first one, adding it when missing. -1 for a null address.
    int setAddress(std::shared_ptr<const Address> address);
    std::list<std::shared_ptr<Address>> getAddresses() const;
    void addAddress(std::shared_ptr<const Address> address);
    void removeAddress(std::shared_ptr<const Address> address);
    // Weak equality with any of the friend's addresses.
    bool hasAddress(const std::shared_ptr<const Address> &address) const;

    std::list<std::string> getPhoneNumbers() const;
    std::list<std::shared_ptr<FriendPhoneNumber>> getPhoneNumbersWithLabel() const { return mPhoneNumbers; }
    void addPhoneNumber(const std::string &number);
    // Labels are kept as given; a number already held keeps its first label.
    void addPhoneNumberWithLabel(std::shared_ptr<FriendPhoneNumber> number);
    void removePhoneNumber(const std::string &number);
    bool hasPhoneNumber(const std::string &number) const;

    bool getStarred() const { return mStarred; }
    void setStarred(bool starred) { mStarred = starred; }

    // The vCard's PHOTO URI as stored.
    std::string getPhoto() const { return mVcard->getPhoto(); }
    void setPhoto(const std::string &photo) { mVcard->setPhoto(photo); }
    std::string getOrganization() const { return mVcard->getOrganization(); }
    void setOrganization(const std::string &organization) { mVcard->setOrganization(organization); }
    std::string getJobTitle() const { return mVcard->getJobTitle(); }
    void setJobTitle(const std::string &title) { mVcard->setJobTitle(title); }

    std::shared_ptr<FriendList> getFriendList() const { return mList.lock(); }
    // The core of its list; null for a friend in no list of a core.
    std::shared_ptr<Core> getCore() const;
    // Takes the friend out of its list and its storage.
    void remove();

    // The friend's devices whose end-to-end identity the core knows, or that a verified call reached, read afresh
    // at each call: empty for a friend in no list of a core.
    std::list<std::shared_ptr<FriendDevice>> getDevices() const;
    // The lowest level of its devices; None when it has none.
    SecurityLevel getSecurityLevel() const;
    // The lowest level of the devices of the friend's user at address; None when there are none.
    SecurityLevel getSecurityLevelForAddress(std::shared_ptr<const Address> address) const;

    // The last presence a NOTIFY told for one of its addresses; null until then.
    std::shared_ptr<PresenceModel> getPresenceModel() const { return mPresenceModel; }
    void addListener(std::shared_ptr<FriendListener> listener);
    void removeListener(std::shared_ptr<FriendListener> listener);

private:
    friend struct friends::FriendAccess;

    std::shared_ptr<Vcard> mVcard;
    bool mHasVcard = false;
    std::list<std::shared_ptr<Address>> mAddresses;
    std::list<std::shared_ptr<FriendPhoneNumber>> mPhoneNumbers;
    bool mStarred = false;
    // Every property of its card as last read, one unfolded vCard 4.0 line each: what the fields above do not
    // hold, and how the address book wrote what they do.
    std::vector<std::string> mVcardLines;
    std::weak_ptr<FriendList> mList;
    // Its card on the address book server: where, which version, and whether a local change waits to be pushed.
    std::string mDavHref;
    std::string mDavEtag;
    bool mDavDirty = false;
    std::int64_t mStorageId = 0;
    int mEditDepth = 0;
    std::shared_ptr<PresenceModel> mPresenceModel;
    std::list<std::shared_ptr<FriendListener>> mListeners;
};

// One device of a friend, as the core saw it when the list was asked for.
class FriendDevice {
public:
    FriendDevice(std::string displayName, std::shared_ptr<const Address> address, SecurityLevel level)
        : mDisplayName(std::move(displayName)), mAddress(std::move(address)), mLevel(level) {}
    std::string getDisplayName() const { return mDisplayName; }
    // The full device address.
    std::shared_ptr<const Address> getAddress() const { return mAddress; }
    SecurityLevel getSecurityLevel() const { return mLevel; }

private:
    std::string mDisplayName;
    std::shared_ptr<const Address> mAddress;
    SecurityLevel mLevel;
};

class FriendListener : public Listener {
public:
    // A presence NOTIFY changed this friend.
    virtual void onPresenceReceived(const std::shared_ptr<Friend> &contact) { (void)contact; }
};

} // namespace parlovox
