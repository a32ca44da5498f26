#pragma once

#include <string>

namespace parlovox::sip {

// Writes a fresh self-signed certificate and its private key (PEM, mode 0600) to path: the identity the TLS
// transport presents when the user has none of their own. False on failure.
bool writeSelfSignedAgent(const std::string &path);

} // namespace parlovox::sip
