#pragma once

#include <memory>
#include <string>

#include <parlovox/presence.hh>

namespace parlovox::presence {

// Whether type is one of PresenceActivity::Type.
bool knownActivity(int type);

// The PIDF document (RFC 3863, activities as RPID, RFC 4480) an account publishes. entity is the account's
// address of record; idSeed makes the tuple and person ids, which must stay the same across refreshes of one
// publisher and differ between devices.
std::string writePidf(const PresenceModel &model, const std::string &entity, const std::string &idSeed);

// A PIDF document back into a model; null when the text is not a PIDF document.
std::shared_ptr<PresenceModel> readPidf(const std::string &text);

} // namespace parlovox::presence
