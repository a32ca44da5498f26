#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parlovox::chat {

// A delivery or display notice (RFC 5438, message/imdn+xml).
struct ImdnNotice {
    enum class Kind { Delivered, DeliveryFailed, Displayed };
    std::string messageId;
    Kind kind = Kind::Delivered;
    std::string dateTime;
};

std::string writeImdn(const ImdnNotice &notice);
// Nothing for a document that is no notice of one of the three kinds. No network, no entity expansion.
std::optional<ImdnNotice> readImdn(std::string_view xml);

// Now as an RFC 3339 UTC time, for CPIM DateTime and IMDN datetime.
std::string utcNow();

} // namespace parlovox::chat
