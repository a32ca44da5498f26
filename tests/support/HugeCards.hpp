#pragma once

#include <string>

// Address-book cards far beyond the usual ones, for the contact lists' tests and benchmark.
namespace hugecards {

// Near the most lines a card may have: one address a line.
constexpr int WideAddresses = 990;

inline std::string wideCard() {
    std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:wide-1\r\nFN:Wide Card\r\n";
    for (int i = 0; i < WideAddresses; ++i)
        card += "IMPP:sip:wide" + std::to_string(i) + "@quilbex7.test\r\n";
    return card + "END:VCARD\r\n";
}

// 5 MB, with markup in its name.
inline std::string heavyCard() {
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:heavy-1\r\nFN:<b>Heavy</b> "
           "Card\r\nIMPP:sip:heavy@quilbex7.test\r\nNOTE:" +
           std::string(5 * 1024 * 1024, 'n') + "\r\nEND:VCARD\r\n";
}

} // namespace hugecards
