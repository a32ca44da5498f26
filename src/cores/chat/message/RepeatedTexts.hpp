#pragma once

#include <QString>

#include <array>
#include <cstddef>

// The texts every message of a conversation repeats (its ends' addresses and names), handed out as one shared copy:
// a loaded history then holds no copy of them per message. Keeps the last few distinct texts of one thread.
class RepeatedTexts {
public:
    // The kept copy of text when one equals it; otherwise text, kept from now on in place of the oldest.
    static QString shared(const QString &text);

private:
    static constexpr std::size_t Kept = 8;
    std::array<QString, Kept> mTexts;
    std::size_t mNext = 0;
};
