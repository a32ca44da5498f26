#include "friends/vcard_codec.hh"

#include <algorithm>
#include <cctype>
#include <optional>

#include <openssl/rand.h>

#include "logging/log.hh"
#include "text/hex.hh"

namespace parlovox::friends::vcard {

namespace {

constexpr std::string_view Domain = "friends";
constexpr std::string_view StarredProperty = "X-PARLOVOX-STARRED";
constexpr std::size_t FoldWidth = 75;

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && upper(text.substr(0, prefix.size())) == upper(prefix);
}

struct Parameter {
    std::string name;
    std::string value;
};

struct ContentLine {
    std::string name;
    std::vector<Parameter> parameters;
    std::string value;
    std::string raw;

    std::optional<std::string> parameter(std::string_view wanted) const {
        for (const auto &parameter : parameters)
            if (parameter.name == wanted)
                return parameter.value;
        return std::nullopt;
    }
    // vCard 2.1 writes bare types ("TEL;WORK;VOICE:..."), which read as parameters without a value. Either is a
    // list separated by commas, of which empty pieces say nothing.
    std::vector<std::string> types() const {
        std::vector<std::string> found;
        const auto addPieces = [&found](const std::string &list) {
            std::size_t start = 0;
            while (start <= list.size()) {
                const auto comma = list.find(',', start);
                const auto piece = list.substr(start, comma - start);
                if (!piece.empty())
                    found.push_back(piece);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        };
        for (const auto &parameter : parameters) {
            if (parameter.name == "TYPE")
                addPieces(parameter.value);
            else if (parameter.value.empty() && parameter.name != "PREF")
                addPieces(parameter.name);
        }
        return found;
    }
};

// RFC 6868: ^n, ^^ and ^' in parameter values.
std::string decodeParameterValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '^' && i + 1 < value.size()) {
            const char next = value[i + 1];
            if (next == 'n' || next == 'N') {
                out += '\n';
                ++i;
                continue;
            }
            if (next == '^' || next == '\'') {
                out += next == '^' ? '^' : '"';
                ++i;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

std::string encodeParameterValue(std::string_view value) {
    std::string out;
    bool quote = false;
    for (const char c : value) {
        if (c == '^')
            out += "^^";
        else if (c == '\n')
            out += "^n";
        else if (c == '"')
            out += "^'";
        else if (c == '\r')
            continue;
        else {
            if (c == ',' || c == ';' || c == ':')
                quote = true;
            out += c;
        }
    }
    return quote ? '"' + out + '"' : out;
}

// name *(";" param) ":" value, with quoted parameter values; nullopt for a line that is not one.
std::optional<ContentLine> parseLine(const std::string &line) {
    ContentLine parsed;
    parsed.raw = line;
    std::size_t i = 0;
    while (i < line.size() && line[i] != ';' && line[i] != ':')
        ++i;
    if (i == line.size() || i == 0)
        return std::nullopt;
    std::string name = upper(std::string_view(line).substr(0, i));
    const auto isWord = [](std::string_view word) {
        return !word.empty() &&
               std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
    };
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        // A group prefix is a word too: a line is never taken that a writer would have to change.
        if (!isWord(std::string_view(name).substr(0, dot)))
            return std::nullopt;
        name = name.substr(dot + 1);
    }
    if (!isWord(name))
        return std::nullopt;
    parsed.name = name;
    while (line[i] == ';') {
        ++i;
        std::string parameterName;
        while (i < line.size() && line[i] != '=' && line[i] != ';' && line[i] != ':')
            parameterName += line[i++];
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            bool quoted = false;
            while (i < line.size()) {
                const char c = line[i];
                if (c == '"') {
                    quoted = !quoted;
                    ++i;
                    continue;
                }
                if (!quoted && (c == ';' || c == ':'))
                    break;
                value += c;
                ++i;
            }
            if (quoted)
                return std::nullopt;
        }
        if (i >= line.size())
            return std::nullopt;
        parsed.parameters.push_back({upper(parameterName), decodeParameterValue(value)});
    }
    if (line[i] != ':')
        return std::nullopt;
    parsed.value = line.substr(i + 1);
    return parsed;
}

std::string unescapeText(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Splits at unescaped separators, then unescapes each component.
std::vector<std::string> splitComponents(std::string_view value, char separator) {
    std::vector<std::string> components(1);
    std::string current;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            current += value[i];
            current += value[++i];
        } else if (value[i] == separator) {
            components.back() = unescapeText(current);
            components.emplace_back();
            current.clear();
        } else {
            current += value[i];
        }
    }
    components.back() = unescapeText(current);
    return components;
}

std::optional<std::string> decodeQuotedPrintable(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '=') {
            out += value[i];
            continue;
        }
        if (i + 1 == value.size())
            break; // a soft break left at the very end
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = text::hexValue(value[i + 1]);
        const int low = text::hexValue(value[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    for (const unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isBase64(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '/' || c == '=';
    });
}

// The value with its transfer encoding and character set undone; nullopt when it is broken.
std::optional<std::string> decodedValue(const ContentLine &line) {
    const auto encoding = upper(line.parameter("ENCODING").value_or(""));
    bool quotedPrintable = encoding == "QUOTED-PRINTABLE";
    for (const auto &parameter : line.parameters)
        quotedPrintable = quotedPrintable || (parameter.name == "QUOTED-PRINTABLE" && parameter.value.empty());
    std::string value = line.value;
    if (quotedPrintable) {
        auto decoded = decodeQuotedPrintable(value);
        if (!decoded)
            return std::nullopt;
        value = std::move(*decoded);
    }
    const auto charset = upper(line.parameter("CHARSET").value_or("UTF-8"));
    if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "WINDOWS-1252")
        value = latin1ToUtf8(value);
    return value;
}

std::optional<std::string> photoValue(const ContentLine &line) {
    const auto encoding = upper(line.parameter("ENCODING").value_or(""));
    bool base64 = encoding == "B" || encoding == "BASE64";
    for (const auto &parameter : line.parameters)
        base64 = base64 || (parameter.name == "BASE64" && parameter.value.empty());
    if (!base64)
        return unescapeText(line.value);
    std::string data;
    std::copy_if(line.value.begin(), line.value.end(), std::back_inserter(data),
                 [](unsigned char c) { return !std::isspace(c); });
    if (!isBase64(data))
        return std::nullopt;
    std::string type = "jpeg";
    for (const auto &candidate : line.types()) {
        type = candidate;
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
        if (type.starts_with("image/"))
            type = type.substr(6);
        break;
    }
    return "data:image/" + type + ";base64," + data;
}

std::string phoneLabel(const ContentLine &line) {
    std::string label;
    for (const auto &type : line.types()) {
        const auto word = upper(type);
        // The kind of line says nothing the user named.
        if (word == "VOICE" || word == "PREF" || word == "INTERNET")
            continue;
        if (!label.empty())
            label += ',';
        label += type;
    }
    return label;
}

std::string phoneNumber(std::string value) {
    if (startsWithNoCase(value, "tel:"))
        value = value.substr(4);
    return value;
}

bool isSipUri(std::string_view value) {
    return startsWithNoCase(value, "sip:") || startsWithNoCase(value, "sips:");
}

// Unfolds the text into content lines. vCard 2.1 quoted-printable values continue after a trailing "=". Each
// physical line is looked at once, so that a card of many folds is read in linear time.
std::vector<std::string> unfold(std::string_view text) {
    std::vector<std::string> lines;
    // Of the current line: how far it was searched for the ':' that ends its name and parameters, where that is,
    // and whether those parameters ask for quoted-printable.
    std::size_t searched = 0;
    std::size_t colon = std::string::npos;
    bool quotedPrintable = false;
    bool continueSoftBreak = false;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;
        if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.back().append(line.substr(1));
        } else if (continueSoftBreak && !lines.empty()) {
            lines.back().append(line);
        } else if (!line.empty()) {
            lines.emplace_back(line);
            searched = 0;
            colon = std::string::npos;
            quotedPrintable = false;
        }
        if (lines.empty())
            continue;
        auto &last = lines.back();
        if (colon == std::string::npos) {
            colon = last.find(':', searched);
            searched = last.size();
            if (colon != std::string::npos)
                quotedPrintable =
                    upper(std::string_view(last).substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
        }
        continueSoftBreak = quotedPrintable && !last.empty() && last.back() == '=';
        if (continueSoftBreak)
            last.pop_back();
    }
    return lines;
}

// Reads the lines of one card (between BEGIN and END); an error text when it is malformed.
std::optional<std::string> readCard(const std::vector<ContentLine> &lines, Card &card) {
    std::string version;
    bool hasName = false;
    for (const auto &line : lines) {
        if (line.name == "VERSION") {
            version = line.value;
            continue;
        }
        if (line.name == "PHOTO") {
            auto photo = photoValue(line);
            if (!photo)
                return "PHOTO is not base64";
            card.photo = std::move(*photo);
            continue;
        }
        auto value = decodedValue(line);
        if (!value)
            return line.name + " has a broken quoted-printable value";
        if (line.name == "FN") {
            card.fullName = unescapeText(*value);
            hasName = true;
        } else if (line.name == "N") {
            const auto parts = splitComponents(*value, ';');
            card.familyName = parts.size() > 0 ? parts[0] : "";
            card.givenName = parts.size() > 1 ? parts[1] : "";
            hasName = hasName || !card.familyName.empty() || !card.givenName.empty();
        } else if (line.name == "ORG") {
            card.organization = unescapeText(*value);
        } else if (line.name == "TITLE") {
            card.jobTitle = unescapeText(*value);
        } else if (line.name == "UID") {
            card.uid = unescapeText(*value);
        } else if (line.name == "TEL") {
            const auto number = phoneNumber(unescapeText(*value));
            if (!number.empty())
                card.phones.emplace_back(number, phoneLabel(line));
        } else if (line.name == "IMPP" || line.name == "X-SIP") {
            std::string uri = unescapeText(*value);
            if (line.name == "X-SIP" && !isSipUri(uri))
                uri = "sip:" + uri;
            if (isSipUri(uri))
                card.sipAddresses.push_back(uri);
            else
                card.otherLines.push_back(line.raw);
        } else if (line.name == StarredProperty) {
            card.starred = *value == "1" || upper(*value) == "TRUE";
        } else if (line.name != "PRODID" && line.name != "REV") {
            card.otherLines.push_back(line.raw);
        }
    }
    if (version != "4.0" && version != "3.0" && version != "2.1")
        return version.empty() ? "no VERSION" : "unknown VERSION " + version;
    if (!hasName)
        return "neither FN nor N";
    if (card.fullName.empty())
        card.fullName = card.givenName.empty()    ? card.familyName
                        : card.familyName.empty() ? card.givenName
                                                  : card.givenName + " " + card.familyName;
    return std::nullopt;
}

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

// A line kept as read is written back as one line, whatever it holds: a line break in it becomes a space, so that
// it can neither end the line nor make of it another ("END:VCARD\r" is no END line, "END:VCARD" would be).
std::string singleLine(std::string_view line) {
    std::string out(line);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

void append(std::string &out, std::string_view line) {
    out += fold(line);
}

} // namespace

std::string newUid() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        log(LogLevel::Error, Domain, "No random bytes for a vCard UID");
        return {};
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const std::string hex = text::toHex(bytes);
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
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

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
        length = std::min(length, line.size() - i);
        if (width + length > limit) {
            // A line ending in '=' would read as a quoted-printable soft break: the '=' starts the next one.
            const bool carry = out.back() == '=';
            if (carry)
                out.pop_back();
            out += carry ? "\r\n =" : "\r\n ";
            width = carry ? 1 : 0;
            limit = FoldWidth - 1;
        }
        out.append(line.substr(i, length));
        width += length;
        i += length;
    }
    out += "\r\n";
    return out;
}

ReadResult read(std::string_view text) {
    ReadResult result;
    std::vector<ContentLine> lines;
    std::optional<std::string> error;
    bool inCard = false;
    int index = 0;
    const auto skip = [&](const std::string &why) {
        ++result.skipped;
        log(LogLevel::Warning, Domain, "Skipping malformed vCard " + std::to_string(index) + ": " + why);
    };
    for (const auto &raw : unfold(text)) {
        const auto line = parseLine(raw);
        const bool begin = line && line->name == "BEGIN" && upper(line->value) == "VCARD";
        const bool end = line && line->name == "END" && upper(line->value) == "VCARD";
        if (begin) {
            if (inCard)
                skip("no END before the next BEGIN");
            ++index;
            inCard = true;
            lines.clear();
            error.reset();
        } else if (end) {
            if (!inCard)
                continue;
            inCard = false;
            Card card;
            if (!error)
                error = readCard(lines, card);
            if (error)
                skip(*error);
            else
                result.cards.push_back(std::move(card));
        } else if (inCard) {
            if (!line) {
                if (!error)
                    error = "unreadable line";
            } else {
                lines.push_back(*line);
            }
        }
    }
    if (inCard)
        skip("no END");
    return result;
}

std::string write(const Card &card) {
    std::string out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    if (!card.uid.empty())
        append(out, "UID:" + escapeText(card.uid));
    append(out, "FN:" + escapeText(card.fullName));
    if (!card.familyName.empty() || !card.givenName.empty())
        append(out, "N:" + escapeText(card.familyName) + ";" + escapeText(card.givenName) + ";;;");
    if (!card.organization.empty())
        append(out, "ORG:" + escapeText(card.organization));
    if (!card.jobTitle.empty())
        append(out, "TITLE:" + escapeText(card.jobTitle));
    if (!card.photo.empty())
        append(out, "PHOTO:" + escapeUri(card.photo));
    for (const auto &address : card.sipAddresses)
        append(out, "IMPP:" + escapeUri(address));
    for (const auto &[number, label] : card.phones)
        append(out, "TEL" + (label.empty() ? std::string() : ";TYPE=" + encodeParameterValue(label)) + ":" +
                        escapeText(number));
    if (card.starred)
        append(out, std::string(StarredProperty) + ":1");
    for (const auto &line : card.otherLines)
        append(out, singleLine(line));
    out += "END:VCARD\r\n";
    return out;
}

} // namespace parlovox::friends::vcard
