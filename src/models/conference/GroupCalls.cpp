#include "GroupCalls.hpp"

#include "models/account/AccountFinder.hpp"

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/conference.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_device.hh>

namespace GroupCalls {

bool isLocal(const std::shared_ptr<parlovox::Conference> &conference,
             const std::shared_ptr<const parlovox::ParticipantDevice> &device) {
    if (!conference || !device || !device->getAddress())
        return false;
    auto me = conference->getMe();
    // The engine knows whose device it is; an account that does not register has no contact address to compare.
    if (me && device->getParticipant() == me)
        return true;
    auto account = me ? AccountFinder::findAccount(me->getAddress()) : nullptr;
    auto contact = account ? account->getContactAddress() : nullptr;
    // The focus names a device by the contact its session came from, with transport parameters of its own.
    return contact && contact->weakEqual(device->getAddress());
}

} // namespace GroupCalls
