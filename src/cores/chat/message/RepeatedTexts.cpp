#include "RepeatedTexts.hpp"

#include <algorithm>

QString RepeatedTexts::shared(const QString &text) {
    if (text.isEmpty())
        return text;
    // Cores are built in the engine's thread, and a QString's data may be shared across threads.
    thread_local RepeatedTexts texts;
    const auto found = std::find(texts.mTexts.begin(), texts.mTexts.end(), text);
    if (found != texts.mTexts.end())
        return *found;
    texts.mTexts[texts.mNext] = text;
    texts.mNext = (texts.mNext + 1) % Kept;
    return text;
}
