/*
 * Holds the rules by which a raw property is understood, so that comparing a card with its
 * properties and changing them rest on one reading. The lower helpers deal with case, escapes and
 * separators; the upper ones use them to draw a phone number, SIP address, label or star out of a
 * property. Labels need the whole property list and an index, because a label may sit in another
 * property of the same group. Nothing here keeps state.
 */
#include "friends/vcard_properties.hh"

#include <algorithm>
#include <cctype>

namespace parlovox::friends::vcard {

namespace {

// "_$!<Mobile>!$_", the form some address books give their own labels, is the label "Mobile".
std::string groupLabel(std::string label) {
    // The two marks take 4 characters each, so the size test stops them from overlapping. The 14
    // characters of the example leave 14 - 8 = 6, "Mobile".
    if (label.starts_with("_$!<") && label.ends_with(">!$_") && label.size() >= 8)
        return label.substr(4, label.size() - 8);
    return label;
}

} // namespace

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && upper(text.substr(0, prefix.size())) == upper(prefix);
}

std::string encodeParameterValue(std::string_view value) {
    std::string out;
    bool quote = false;
    for (const char c : value) {
        if (c == '^')
            out += "^^";
        else if (c == '\n') {
            out += "^n";
            quote = true;
        } else if (c == '"')
            out += "^'";
        else if (c == '\r')
            continue;
        else {
            if (c == ',' || c == ';' || c == ':')
                quote = true;
            out += c;
        }
    }
    // A quote in the value has become ^' by now, so the outer quotes are the only ones: a,"b"
    // gives "a,^'b^'".
    return quote ? '"' + out + '"' : out;
}

std::string unescapeText(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

std::vector<std::string> splitRaw(std::string_view value, char separator) {
    // There is one piece from the start, so an empty value gives one empty piece, not none.
    // "Doe\,Jr;Jane" split at ';' gives "Doe\,Jr" and "Jane".
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            pieces.back() += value[i];
            pieces.back() += value[++i];
        } else if (value[i] == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += value[i];
        }
    }
    return pieces;
}

std::string joined(const std::vector<std::string> &pieces, char separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        out += (i ? std::string(1, separator) : std::string()) + pieces[i];
    return out;
}

std::string phoneNumber(std::string value) {
    if (startsWithNoCase(value, "tel:"))
        value = value.substr(4);
    return value;
}

bool isSipUri(std::string_view value) {
    return startsWithNoCase(value, "sip:") || startsWithNoCase(value, "sips:");
}

bool isNamed(const Property &property, std::string_view wanted) {
    // Only the property's name is raised, so the wanted name must be given in capitals.
    return upper(property.name) == wanted;
}

bool isKindType(std::string_view type) {
    const auto word = upper(type);
    return word == "VOICE" || word == "PREF" || word == "INTERNET";
}

std::optional<std::size_t> labelPropertyOf(const std::vector<Property> &properties, std::size_t index) {
    const auto &group = properties[index].group;
    if (group.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (i != index && upper(properties[i].group) == upper(group) && isNamed(properties[i], "X-ABLABEL"))
            return i;
    return std::nullopt;
}

std::string labelOf(const std::vector<Property> &properties, std::size_t index) {
    // A group label wins over the types even when it is empty.
    if (const auto label = labelPropertyOf(properties, index))
        return groupLabel(unescapeText(properties[*label].value));
    std::string label;
    for (const auto &parameter : properties[index].parameters) {
        if (upper(parameter.name) != "TYPE")
            continue;
        for (const auto &type : parameter.values) {
            if (type.empty() || isKindType(type))
                continue;
            // Types are joined by commas: TYPE=VOICE,CELL,WORK gives "CELL,WORK". The writer
            // splits a label at the same commas.
            label += (label.empty() ? "" : ",") + type;
        }
    }
    return label;
}

std::string phoneAt(const std::vector<Property> &properties, std::size_t index) {
    return isNamed(properties[index], "TEL") ? phoneNumber(unescapeText(properties[index].value)) : std::string();
}

std::string sipAt(const Property &property) {
    const bool impp = isNamed(property, "IMPP");
    if (!impp && !isNamed(property, "X-SIP"))
        return {};
    std::string uri = unescapeText(property.value);
    if (!impp && !isSipUri(uri))
        uri = "sip:" + uri;
    return isSipUri(uri) ? uri : std::string();
}

bool isStarredValue(const Property &property) {
    const auto value = unescapeText(property.value);
    return value == "1" || upper(value) == "TRUE";
}

} // namespace parlovox::friends::vcard
