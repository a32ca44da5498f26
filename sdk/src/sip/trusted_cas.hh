#pragma once

#include <string>

namespace parlovox::sip {

// Puts the certificates the stack trusts where sofia-sip finds them: the file "cafile.pem" in folder, read whole
// when the stack starts, and OpenSSL's hashed names ("<subject hash>.<n>") in folder, looked up as a chain needs
// them. OpenSSL 3 takes several hundred milliseconds to read a system bundle of some 150 certificates, on the way
// to the first window. So when hashedFolder holds the same certificates under hashed names (as the system's
// certificate folder does for its bundle), cafile.pem gets only the bundle's first certificate and folder gets links
// to the hashed names; otherwise cafile.pem is a copy of caFile. False when nothing usable could be written.
bool placeTrustedCas(const std::string &caFile, const std::string &hashedFolder, const std::string &folder);

} // namespace parlovox::sip
