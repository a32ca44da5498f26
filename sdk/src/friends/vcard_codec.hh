#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parlovox {
class Friend;
}

// vCard 4.0 (RFC 6350) reading and writing; 3.0 and 2.1 cards are read too, and made 4.0 as they are read.
namespace parlovox::friends::vcard {

struct Parameter {
    std::string name;
    std::vector<std::string> values;
    bool operator==(const Parameter &) const = default;
};

// One content line as RFC 6350 writes it: name and group as they came, the value with its escapes.
struct Property {
    std::string group;
    std::string name;
    std::vector<Parameter> parameters;
    std::string value;
    bool operator==(const Property &) const = default;
};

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
    // Every property of the card as it was read, in order. Writing changes only those whose field above differs
    // from what they say, so that the rest reaches an address book as it came from it.
    std::vector<Property> properties;
};

struct ReadResult {
    std::vector<Card> cards;
    // Cards left out whole, and the lines left out of cards that were read; both are logged as well.
    int skipped = 0;
    std::vector<std::string> skippedLines;
};

// Every card of the text that has a name, in order; a line that cannot be read is left out of its card.
ReadResult read(std::string_view text);
// One card as vCard 4.0 text.
std::string write(const Card &card);

// The components of a structured value (N, ORG, ADR), unescaped.
std::vector<std::string> components(const Property &property);

// A card of these properties, its fields as they give them.
Card withFields(std::vector<Property> properties);

// A property as one unfolded line, and back (a line as lineOf writes it; false for anything else).
std::string lineOf(const Property &property);
bool propertyOf(const std::string &line, Property &property);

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
