#pragma once

#include <memory>

namespace parlovox {
class Conference;
class ParticipantDevice;
} // namespace parlovox

// Group calls of the default account. SDK thread.
namespace GroupCalls {
// Whether the device is this user's own in the conference: the contact of the account that is its local member.
bool isLocal(const std::shared_ptr<parlovox::Conference> &conference,
             const std::shared_ptr<const parlovox::ParticipantDevice> &device);
} // namespace GroupCalls
