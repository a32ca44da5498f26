#include "Emoji.hpp"

#include <QList>

namespace {
struct CodepointRange {
    char32_t first;
    char32_t last;
};
const CodepointRange EmojiRanges[] = {
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F77F}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x2600, 0x26FF}, {0x2700, 0x27BF},
};
} // namespace

bool Emoji::isEmoji(char32_t codepoint) {
    for (const CodepointRange &range : EmojiRanges)
        if (codepoint >= range.first && codepoint <= range.last)
            return true;
    return false;
}

bool Emoji::isOnlyEmojis(const QString &text) {
    if (text.isEmpty())
        return false;
    for (const char32_t codepoint : text.toUcs4())
        if (codepoint > 0x20 && !isEmoji(codepoint))
            return false;
    return true;
}
