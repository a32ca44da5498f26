#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parlovox::chat {

// An is-composing indication (RFC 3994, application/im-iscomposing+xml).
struct IsComposing {
    bool active = false;
    // Seconds the sender promises to refresh an active state within; 0 when it gave none.
    int refresh = 0;
};

std::string writeIsComposing(const IsComposing &indication);
// Nothing for a document that is no indication. No network, no entity expansion.
std::optional<IsComposing> readIsComposing(std::string_view xml);

} // namespace parlovox::chat
