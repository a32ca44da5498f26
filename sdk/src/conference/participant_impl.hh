#pragma once

#include <parlovox/address.hh>
#include <parlovox/participant.hh>

#include "focus/conference_document.hh"

namespace parlovox::conference {

// A member of a conference as the last document of its focus described it.
class ParticipantImpl final : public Participant {
public:
    ParticipantImpl(std::shared_ptr<const Address> address, time_t joined)
        : mAddress(std::move(address)), mJoined(joined) {}

    std::shared_ptr<const Address> getAddress() const override { return mAddress; }
    bool isAdmin() const override { return mAdmin; }
    bool isFocus() const override { return mFocus; }
    time_t getCreationTime() const override { return mJoined; }
    std::list<std::shared_ptr<ParticipantDevice>> getDevices() const override { return mDevices; }
    SecurityLevel getSecurityLevel() const override { return mSecurity; }
    Role getRole() const override { return Role::Speaker; }

    // True when the admin flag moved.
    bool takeRoles(const focus::UserEntry &entry) {
        mFocus = entry.hasRole("focus");
        const bool admin = entry.hasRole("admin");
        const bool changed = admin != mAdmin;
        mAdmin = admin;
        return changed;
    }
    // The name the focus gives the member goes on his address, where views look for a person's name; a document
    // that names nobody keeps the known one.
    void takeDisplayName(const focus::UserEntry &entry) {
        if (!entry.displayText || !mAddress || *entry.displayText == mAddress->getDisplayName())
            return;
        auto named = mAddress->clone();
        if (named->setDisplayName(*entry.displayText) == 0)
            mAddress = std::move(named);
    }
    std::list<std::shared_ptr<ParticipantDevice>> &devices() { return mDevices; }
    void setSecurityLevel(SecurityLevel level) { mSecurity = level; }

private:
    std::shared_ptr<const Address> mAddress;
    time_t mJoined;
    bool mAdmin = false;
    bool mFocus = false;
    SecurityLevel mSecurity = SecurityLevel::None;
    std::list<std::shared_ptr<ParticipantDevice>> mDevices;
};

} // namespace parlovox::conference
