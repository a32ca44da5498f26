#pragma once

#include <memory>

#include <parlovox/participant.hh>

namespace parlovox {

class Address;

// An invitee of a meeting: the address invited and the part he is to take (Factory::createParticipantInfo).
class ParticipantInfo {
public:
    explicit ParticipantInfo(std::shared_ptr<const Address> address) : mAddress(std::move(address)) {}

    std::shared_ptr<const Address> getAddress() const { return mAddress; }
    // Unknown until set.
    Participant::Role getRole() const { return mRole; }
    void setRole(Participant::Role role) { mRole = role; }

private:
    std::shared_ptr<const Address> mAddress;
    Participant::Role mRole = Participant::Role::Unknown;
};

} // namespace parlovox
