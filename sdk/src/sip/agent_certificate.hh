#pragma once

#include <string>

namespace parlovox::sip {

// Writes a fresh self-signed certificate and its private key (PEM, mode 0600) to path: the identity the TLS
// transport presents when the user has none of their own. False on failure.
bool writeSelfSignedAgent(const std::string &path);

// A fresh self-signed certificate (P-256, a year long) and its private key, both in PEM. False on failure.
bool makeSelfSigned(std::string &certificatePem, std::string &keyPem);

} // namespace parlovox::sip
