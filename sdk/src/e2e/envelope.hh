#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/session_cipher.hh"

namespace parlovox::e2e {

// The body of an encrypted chat message: the content sealed once under a fresh key, and that key sealed for each
// recipient device in its session. Everyone in the room receives the same envelope and opens its own box.
struct Envelope {
    std::string senderDevice;
    std::vector<KeyBox> boxes;
    Bytes nonce;
    Bytes payload;

    std::string write() const;
    // Nothing for text that is not an envelope of this version.
    static std::optional<Envelope> read(std::string_view text);
};

// The content type an envelope travels under, inside the CPIM message.
inline constexpr std::string_view EnvelopeType = "application/vnd.parlovox.e2e+json";

} // namespace parlovox::e2e
