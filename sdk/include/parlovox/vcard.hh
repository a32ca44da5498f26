#pragma once

#include <memory>
#include <string>

namespace parlovox {

class Friend;

// A phone number of a friend with the label it was given ("work", "home", ...; may be empty).
class FriendPhoneNumber {
public:
    FriendPhoneNumber(std::string phoneNumber, std::string label)
        : mPhoneNumber(std::move(phoneNumber)), mLabel(std::move(label)) {}

    std::string getPhoneNumber() const { return mPhoneNumber; }
    std::string getLabel() const { return mLabel; }

private:
    std::string mPhoneNumber;
    std::string mLabel;
};

// The vCard of a friend: its text fields live here, its addresses and numbers on the friend. The card of a friend
// that is gone keeps its text fields and loses the rest.
class Vcard {
public:
    explicit Vcard(std::weak_ptr<const Friend> owner) : mOwner(std::move(owner)) {}

    const std::string &getFullName() const { return mFullName; }
    void setFullName(const std::string &name);
    // The full name in Unicode's case folding, kept with it: searches match and order friends by it, and the
    // program may sort by it without folding each name again.
    const std::string &getFoldedFullName() const { return mFoldedFullName; }
    std::string getGivenName() const { return mGivenName; }
    void setGivenName(const std::string &name) { mGivenName = name; }
    std::string getFamilyName() const { return mFamilyName; }
    void setFamilyName(const std::string &name) { mFamilyName = name; }
    std::string getOrganization() const { return mOrganization; }
    void setOrganization(const std::string &organization) { mOrganization = organization; }
    std::string getJobTitle() const { return mJobTitle; }
    void setJobTitle(const std::string &title) { mJobTitle = title; }
    std::string getPhoto() const { return mPhoto; }
    void setPhoto(const std::string &photo) { mPhoto = photo; }
    // The card's UID; given one when it is first written.
    std::string getUid() const { return mUid; }
    void setUid(const std::string &uid) { mUid = uid; }

    // vCard 4.0 text: CRLF line ends, lines folded at 75 octets.
    std::string asVcard4String() const;

private:
    friend class Friend;

    std::weak_ptr<const Friend> mOwner;
    std::string mFullName;
    std::string mFoldedFullName;
    std::string mGivenName;
    std::string mFamilyName;
    std::string mOrganization;
    std::string mJobTitle;
    std::string mPhoto;
    std::string mUid;
};

} // namespace parlovox
