#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parlovox {
class Friend;
}

// vCard 4.0 (RFC 6350) reading and writing; 3.0 and 2.1 cards are read too.
namespace parlovox::friends::vcard {

struct Card {
    std::string fullName;
    std::string givenName;
    std::string familyName;
    std::string organization;
    std::string jobTitle;
    std::string photo;
    std::string uid;
    std::vector<std::string> sipAddresses;
    // Number, label.
    std::vector<std::pair<std::string, std::string>> phones;
    bool starred = false;
    // Properties this engine does not use (e-mail, notes, ...), unfolded as read, written back unchanged.
    std::vector<std::string> otherLines;
};

struct ReadResult {
    std::vector<Card> cards;
    int skipped = 0;
};

// Every well-formed card of the text, in order; a malformed card is skipped with a log line.
ReadResult read(std::string_view text);
// One card as vCard 4.0 text.
std::string write(const Card &card);

// An RFC 4122 version 4 UUID as a URN, the form address books expect of a UID; "" without random bytes.
std::string newUid();

// The card of a friend and back (vcard_friend.cc, apart so that the codec builds alone).
Card fromFriend(const Friend &contact);
// Replaces the friend's fields with the card's.
void applyToFriend(const Card &card, Friend &contact);

// The pieces, for the tests.
std::string fold(std::string_view line);
std::string escapeText(std::string_view text);

} // namespace parlovox::friends::vcard
