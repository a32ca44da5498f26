/*
 * Turns a card into vCard 4.0 text while disturbing its stored properties as little as possible.
 * The writer hands each field to a merge object, which compares it with what the matching property
 * says and then keeps, rewrites, drops or adds that property. The merged list is then serialised
 * one property at a time, made a single line, folded and framed by the BEGIN, VERSION and END
 * lines. Escaping happens when a value enters a property, so the later steps take values as
 * already escaped. A generator of random UIDs stands beside this and is not called by the writer.
 */
#include "friends/vcard_codec.hh"

#include <algorithm>
#include <optional>
#include <set>

#include <openssl/rand.h>

#include "friends/vcard_properties.hh"
#include "logging/log.hh"
#include "text/hex.hh"

namespace parlovox::friends::vcard {

namespace {

// Counted in bytes, without the line break that ends each folded piece.
constexpr std::size_t FoldWidth = 75;

// A URI value (IMPP, PHOTO) keeps its ',' and ';', which belong to the URI; what would end the line or read as an
// escape is escaped.
std::string escapeUri(std::string_view uri) {
    std::string out;
    for (const char c : uri) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

// Whatever a property holds is written as one line: a line break in it becomes a space, so that it can neither
// end the line nor make of it another ("END:VCARD\r" is no END line, "END:VCARD" would be).
std::string singleLine(std::string line) {
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

// The card's properties with the fields written into them: a property whose field did not change stays as it
// is, a changed one keeps its group and parameters, a new one goes at the end.
class Merge {
public:
    // Works on its own copy, so the caller's card is not changed. The copy never grows or shrinks
    // afterwards: removals are noted as indices in mDropped and new properties wait in mAdded,
    // which keeps every index and reference into it valid during the merge.
    explicit Merge(const std::vector<Property> &properties) : mProperties(properties) {}

    std::vector<Property> result() const {
        std::vector<Property> out;
        for (std::size_t i = 0; i < mProperties.size(); ++i)
            if (!mDropped.count(i))
                out.push_back(mProperties[i]);
        out.insert(out.end(), mAdded.begin(), mAdded.end());
        return out;
    }

    // Looks only at the card's own properties, not at those already added. When a name occurs
    // twice, the first one is compared and changed and the second stays as it came.
    std::optional<std::size_t> first(std::string_view name) const {
        for (std::size_t i = 0; i < mProperties.size(); ++i)
            if (!mDropped.count(i) && isNamed(mProperties[i], name))
                return i;
        return std::nullopt;
    }

    // A property of one text value; kept empty rather than dropped when required.
    void text(std::string_view name, const std::string &wanted, bool required = false) {
        // The comparison is made on unescaped text, so a different spelling of the same value is
        // no change: a stored "a\Nb" stays as written although escapeText would give "a\nb".
        const auto at = first(name);
        if (!at) {
            if (!wanted.empty() || required)
                add(name, escapeText(wanted));
        } else if (unescapeText(mProperties[*at].value) != wanted) {
            if (wanted.empty() && !required)
                mDropped.insert(*at);
            else
                mProperties[*at].value = escapeText(wanted);
        }
    }

    // Works as text() does, but writes with escapeUri: "data:image/png;base64,AAAA" keeps its ';'
    // and ','. An empty wish always removes the property.
    void uri(std::string_view name, const std::string &wanted) {
        const auto at = first(name);
        if (!at) {
            if (!wanted.empty())
                add(name, escapeUri(wanted));
        } else if (unescapeText(mProperties[*at].value) != wanted) {
            if (wanted.empty())
                mDropped.insert(*at);
            else
                mProperties[*at].value = escapeUri(wanted);
        }
    }

    // The leading components of a structured value (N, ORG); the others stay as they are.
    void components(std::string_view name, const std::vector<std::string> &wanted, std::size_t count) {
        const auto at = first(name);
        const bool empty = std::all_of(wanted.begin(), wanted.end(), [](const auto &part) { return part.empty(); });
        if (!at) {
            if (empty)
                return;
            // A new value gets all its components, the unknown ones empty: family "Doe" and given
            // "Jane" with a count of 5 give "Doe;Jane;;;". The wanted list must not be longer than
            // count, as it is written by index.
            std::vector<std::string> parts(count);
            for (std::size_t i = 0; i < wanted.size(); ++i)
                parts[i] = escapeText(wanted[i]);
            add(name, joined(parts, ';'));
            return;
        }
        // The pieces keep their escapes, so those left alone go back exactly as they came:
        // "Doe;Jane;Q.;Dr.;" with the given name Ann becomes "Doe;Ann;Q.;Dr.;".
        auto parts = splitRaw(mProperties[*at].value, ';');
        bool changed = false;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            // A component left out is an empty one.
            if ((i < parts.size() ? unescapeText(parts[i]) : std::string()) == wanted[i])
                continue;
            // A short value is filled up to the full count: a stored "Doe" that gains the given
            // name Jane becomes "Doe;Jane;;;".
            if (parts.size() <= i)
                parts.resize(std::max(count, i + 1));
            parts[i] = escapeText(wanted[i]);
            changed = true;
        }
        if (!changed)
            return;
        // The property goes only when no component is left; a middle name or prefix that the card
        // has no field for keeps it alive.
        if (std::all_of(parts.begin(), parts.end(), [](const auto &part) { return part.empty(); }))
            mDropped.insert(*at);
        else
            mProperties[*at].value = joined(parts, ';');
    }

    // Properties of another scheme, such as an IMPP with "xmpp:", are no items here and so are
    // neither overwritten nor dropped. A changed X-SIP property receives the full URI, which sipAt
    // reads as well as a bare address.
    void sipAddresses(const std::vector<std::string> &wanted) {
        list(
            wanted, [](const Property &property) { return !sipAt(property).empty(); },
            [](const std::vector<Property> &properties, std::size_t i) { return sipAt(properties[i]); },
            [](Property &property, const std::string &uri) { property.value = escapeUri(uri); },
            [](const std::string &uri) {
                return Property{{}, "IMPP", {}, escapeUri(uri)};
            });
    }

    void phones(const std::vector<std::pair<std::string, std::string>> &wanted) {
        // Number and label are matched together, so two entries with one number but different
        // labels find their own properties. A change to either makes the pair count as unmatched.
        std::vector<std::string> keys;
        for (const auto &[number, label] : wanted)
            keys.push_back(phoneKey(number, label));
        list(
            keys,
            [](const Property &property) {
                // A TEL without a number is no item and stays untouched.
                return isNamed(property, "TEL") && !phoneNumber(unescapeText(property.value)).empty();
            },
            [](const std::vector<Property> &properties, std::size_t i) {
                return phoneKey(phoneAt(properties, i), labelOf(properties, i));
            },
            [this](Property &property, const std::string &key) { setPhone(property, key); },
            [](const std::string &key) {
                const auto [number, label] = splitPhoneKey(key);
                Property property{{}, "TEL", {}, escapeText(number)};
                if (!label.empty())
                    property.parameters.push_back({"TYPE", splitRaw(label, ',')});
                return property;
            });
    }

    void starred(bool wanted) {
        bool found = false;
        for (std::size_t i = 0; i < mProperties.size(); ++i) {
            if (mDropped.count(i) || !isNamed(mProperties[i], StarredProperty))
                continue;
            // One property that already says yes is enough and keeps its spelling, "1" or "TRUE";
            // further ones, and those saying no, go. When the star is not wanted, all of them go.
            if (wanted && !found && isStarredValue(mProperties[i]))
                found = true;
            else
                mDropped.insert(i);
        }
        if (wanted && !found)
            add(StarredProperty, "1");
    }

private:
    // Number and label as one text to match on; neither holds a NUL.
    static std::string phoneKey(const std::string &number, const std::string &label) { return number + '\0' + label; }
    static std::pair<std::string, std::string> splitPhoneKey(const std::string &key) {
        const auto nul = key.find('\0');
        // Splits at the first NUL, which phoneKey always puts in. An empty label gives an empty
        // second part.
        return {key.substr(0, nul), key.substr(nul + 1)};
    }

    void setPhone(Property &property, const std::string &key) {
        const auto [number, label] = splitPhoneKey(key);
        // The label lookup needs the index, which is worked out from the address: the property
        // must therefore be an element of mProperties, never a copy.
        const std::size_t index = static_cast<std::size_t>(&property - mProperties.data());
        // A value written as a tel: URI stays one, and a plain number stays plain. The number is
        // rewritten only if it differs, since the label alone may have changed.
        if (phoneAt(mProperties, index) != number)
            property.value = startsWithNoCase(property.value, "tel:") ? "tel:" + escapeUri(number) : escapeText(number);
        if (labelOf(mProperties, index) == label)
            return;
        // labelOf reads the group's label before the types, so a new label must be written there
        // to be seen; the TYPE parameters are then left alone.
        if (const auto labelAt = labelPropertyOf(mProperties, index)) {
            if (label.empty())
                mDropped.insert(*labelAt);
            else
                mProperties[*labelAt].value = escapeText(label);
            return;
        }
        // The kind of line stays; the types the user named are the label's.
        std::vector<std::string> types;
        // With TYPE=VOICE,HOME and the new label "Work", VOICE is kept and HOME replaced, giving
        // TYPE=VOICE,Work. Several TYPE parameters are gathered into one.
        for (const auto &parameter : property.parameters)
            if (upper(parameter.name) == "TYPE")
                for (const auto &type : parameter.values)
                    if (isKindType(type))
                        types.push_back(type);
        for (auto &type : splitRaw(label, ','))
            if (!type.empty())
                types.push_back(std::move(type));
        auto &parameters = property.parameters;
        const auto firstType = std::find_if(parameters.begin(), parameters.end(),
                                            [](const Parameter &parameter) { return upper(parameter.name) == "TYPE"; });
        // Kept as a number because the erase below invalidates the iterator. Nothing before the
        // first TYPE is erased, so the new one lands in the same place; without an old one, the
        // position is the end.
        const auto position = firstType - parameters.begin();
        std::erase_if(parameters, [](const Parameter &parameter) { return upper(parameter.name) == "TYPE"; });
        if (!types.empty())
            parameters.insert(parameters.begin() + std::min<std::ptrdiff_t>(position, std::ssize(parameters)),
                              {"TYPE", std::move(types)});
    }

    // Properties that are items of a list of the card: those matching an item stay; the others are given, in
    // order, the values of the items that have none; what is left over goes, or is added.
    template <typename IsItem, typename ValueOf, typename SetValue, typename Make>
    void list(const std::vector<std::string> &wanted, IsItem isItem, ValueOf valueOf, SetValue setValue, Make make) {
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < mProperties.size(); ++i)
            if (!mDropped.count(i) && isItem(mProperties[i]))
                candidates.push_back(i);
        std::vector<bool> used(candidates.size(), false);
        std::vector<bool> placed(wanted.size(), false);
        // Exact matches are settled first, over the whole list, so that an item put in front does
        // not shift the rest. With properties A, B and items X, A, B, both A and B stay and X is
        // added; pairing by position would rewrite both. Each property serves one item, so a
        // repeated item needs a second property.
        for (std::size_t w = 0; w < wanted.size(); ++w)
            for (std::size_t c = 0; c < candidates.size(); ++c)
                if (!used[c] && valueOf(mProperties, candidates[c]) == wanted[w]) {
                    used[c] = placed[w] = true;
                    break;
                }
        std::size_t next = 0;
        for (std::size_t w = 0; w < wanted.size(); ++w) {
            if (placed[w])
                continue;
            while (next < candidates.size() && used[next])
                ++next;
            // An unmatched item takes over the next free property, along with its group and
            // parameters: properties A, B and items A, C turn B into C. Only when none is free is
            // a new property made.
            if (next < candidates.size()) {
                used[next] = true;
                setValue(mProperties[candidates[next]], wanted[w]);
            } else {
                mAdded.push_back(make(wanted[w]));
            }
        }
        // With properties A, B and the single item A, B is left over here. It goes through drop()
        // so that its group label does not stay behind alone.
        for (std::size_t c = 0; c < candidates.size(); ++c)
            if (!used[c])
                drop(candidates[c]);
    }

    // A property gone takes its group's label with it when nothing else of the group is left.
    void drop(std::size_t index) {
        // Marked before the search, so that the loop below passes over the property itself.
        mDropped.insert(index);
        const auto group = upper(mProperties[index].group);
        // Properties without a group do not belong together, so there is no label to look for.
        if (group.empty())
            return;
        std::vector<std::size_t> labels;
        for (std::size_t i = 0; i < mProperties.size(); ++i) {
            if (mDropped.count(i) || upper(mProperties[i].group) != group)
                continue;
            // Something other than a label still uses the group, so its labels must stay.
            if (!isNamed(mProperties[i], "X-ABLABEL"))
                return;
            labels.push_back(i);
        }
        mDropped.insert(labels.begin(), labels.end());
    }

    // The value must already be escaped by the caller, as it is stored unchanged.
    void add(std::string_view name, std::string value) { mAdded.push_back({{}, std::string(name), {}, value}); }

    std::vector<Property> mProperties;
    std::set<std::size_t> mDropped;
    std::vector<Property> mAdded;
};

void append(std::string &out, std::string_view line) {
    out += fold(line);
}

} // namespace

std::string newUid() {
    unsigned char bytes[16];
    // RAND_bytes returns 1 only on success; otherwise the buffer must not be used, and the caller
    // gets an empty UID.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        log(LogLevel::Error, Domain, "No random bytes for a vCard UID");
        return {};
    }
    // The upper half of byte 6 becomes the version, 4, and the top two bits of byte 8 the variant,
    // binary 10: 0xAB turns into 0x4B, and 0xFF into 0xBF. The other 122 bits stay random.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const std::string hex = text::toHex(bytes);
    // Two hex digits to a byte: the 32 digits are cut into groups of 8, 4, 4, 4 and 12.
    return "urn:uuid:" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

std::string escapeText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ',':
            out += "\\,";
            break;
        case ';':
            out += "\\;";
            break;
        case '\n':
            out += "\\n";
            break;
        // Dropped, so that a CR LF pair leaves just one "\n" escape.
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Takes a line without its line break and always ends it with one. Width is counted in bytes, but
// a break falls only between whole characters.
std::string fold(std::string_view line) {
    std::string out;
    std::size_t width = 0;
    std::size_t limit = FoldWidth;
    for (std::size_t i = 0; i < line.size();) {
        // Never inside a UTF-8 sequence.
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // A sequence cut off at the end of the line would otherwise be counted past it.
        length = std::min(length, line.size() - i);
        // An ASCII line of 80 characters gives 75 on the first line and 5 after the leading space
        // of the second. This cannot be true on an empty line, as a character has at most 4 bytes,
        // so there is a last character to look at.
        if (width + length > limit) {
            // A line ending in '=' would read as a quoted-printable soft break: the '=' starts the next one.
            const bool carry = out.back() == '=';
            if (carry)
                out.pop_back();
            out += carry ? "\r\n =" : "\r\n ";
            width = carry ? 1 : 0;
            // The leading space of a continuation line takes one of the 75 bytes; width does not
            // count it.
            limit = FoldWidth - 1;
        }
        out.append(line.substr(i, length));
        width += length;
        i += length;
    }
    out += "\r\n";
    return out;
}

std::string lineOf(const Property &property) {
    std::string out = property.group.empty() ? property.name : property.group + "." + property.name;
    for (const auto &parameter : property.parameters) {
        out += ";" + parameter.name;
        // The first value follows '=', the others ','; a parameter without values is written as
        // its bare name. An example of the whole is "item1.TEL;TYPE=VOICE,Home:+15550100".
        for (std::size_t i = 0; i < parameter.values.size(); ++i)
            out += (i ? "," : "=") + encodeParameterValue(parameter.values[i]);
    }
    // Applied to the finished line, so it also covers names and groups. Line feeds in parameter
    // values are already "^n" by then and are not lost to spaces.
    return singleLine(out + ":" + property.value);
}

std::string write(const Card &card) {
    Merge merge(card.properties);
    // The order of these calls is the order in which properties missing from the card are added at
    // its end; existing ones keep their places.
    merge.text("UID", card.uid);
    // FN is written even when empty, unlike the other fields.
    merge.text("FN", card.fullName, true);
    // The order is that of the N property, family name first, and not that of the card's fields.
    merge.components("N", {card.familyName, card.givenName}, 5);
    merge.components("ORG", {card.organization}, 1);
    merge.text("TITLE", card.jobTitle);
    merge.uri("PHOTO", card.photo);
    merge.sipAddresses(card.sipAddresses);
    merge.phones(card.phones);
    merge.starred(card.starred);
    std::string out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    for (const auto &property : merge.result())
        append(out, lineOf(property));
    out += "END:VCARD\r\n";
    return out;
}

} // namespace parlovox::friends::vcard
