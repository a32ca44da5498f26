#pragma once

#include <QString>

#include <memory>

namespace parlovox {
class Conference;
class ParticipantDevice;
} // namespace parlovox

// Group calls of the default account. SDK thread.
namespace GroupCalls {
// A conference on the default account's audio-video factory (or the engine's own focus); null without a default
// account, with its text in errorMessage when one is given, or when the engine cannot make one.
std::shared_ptr<parlovox::Conference> create(const QString &subject, QString *errorMessage);
// Whether the device is this user's own in the conference: the contact of the account that is its local member.
bool isLocal(const std::shared_ptr<parlovox::Conference> &conference,
             const std::shared_ptr<const parlovox::ParticipantDevice> &device);
} // namespace GroupCalls
