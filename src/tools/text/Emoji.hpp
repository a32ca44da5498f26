#pragma once

#include <QString>

namespace Emoji {
bool isEmoji(char32_t codepoint);
// True for a text of emojis and blanks only, with at least one character.
bool isOnlyEmojis(const QString &text);
} // namespace Emoji
