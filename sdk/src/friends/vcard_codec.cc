/*
 * Turns vCard text of versions 2.1, 3.0 and 4.0 into cards whose properties have the form of RFC
 * 6350. Reading runs in stages: unfold joins physical lines, parseLine splits each into a RawLine,
 * and read gathers those between BEGIN and END. At END, readCard finds the version, has normalise
 * undo the old encodings line by line, lets toVersion4 replace what 4.0 dropped, and only then
 * fills the plain fields with readFields. The stages pass errors back as optional text, where an
 * empty optional means success, so one bad line costs that line and not the card.
 */
#include "friends/vcard_codec.hh"

#include <algorithm>
#include <cctype>
#include <optional>

#include "friends/vcard_properties.hh"
#include "logging/log.hh"
#include "text/hex.hh"

namespace parlovox::friends::vcard {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char may hold.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Empty text is no word, so ".TEL:1" is refused for its empty group.
bool isWord(std::string_view word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

// Once first is found there is also a last character that is no blank, so the length needs no
// second check: " 4.0 " has first 1 and last 3, which gives 3 characters.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Strict check: each lead byte sets the sequence length, its payload bits and the smallest code
// that length may carry. E2 82 AC starts as 0x02, grows to 0x82 and ends as 0x20AC, above the
// minimum 0x800. C0 and C1 match no lead range, since they could only spell codes below 0x80.
bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        unsigned minimum = 0;
        unsigned code = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, minimum = 0x10000, code = lead & 0x07;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, minimum = 0x800, code = lead & 0x0F;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, minimum = 0x80, code = lead & 0x1F;
        } else if (lead >= 0x80) {
            return false;
        }
        // A sequence cut off by the end of the text fails here, before the loop below would read
        // past it.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses codes written longer than needed (E0 80 80 gives 0), codes past the Unicode
        // range (F4 90 80 80 gives 0x110000) and UTF-16 surrogates (ED A0 80 gives 0xD800).
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Writes one to three bytes, enough for codes up to 0xFFFF; the one caller passes single bytes or
// entries of its table, which stay below that. 0xE9 becomes C3 A9.
void appendUtf8(std::string &out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Latin-1, or Windows-1252, whose 0x80 to 0x9F are printable characters rather than controls.
std::string singleByteToUtf8(std::string_view text, bool windows) {
    static constexpr unsigned Windows1252[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                                 0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
    std::string out;
    // The unsigned loop variable matters: as a negative char, a byte from 0x80 up would miss the
    // table range and give a wrong code. With windows set, 0x80 takes entry 0, 0x20AC.
    for (const unsigned char c : text)
        appendUtf8(out, windows && c >= 0x80 && c < 0xA0 ? Windows1252[c - 0x80] : c);
    return out;
}

// RFC 6868: ^n, ^^ and ^' in parameter values.
std::string decodeParameterValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A caret at the end, or before a character that is no escape, stays as it stands. Both
        // characters of a pair are consumed together, so "^^n" gives "^n" and not a caret and a
        // line break.
        if (value[i] == '^' && i + 1 < value.size()) {
            const char next = value[i + 1];
            if (next == 'n' || next == 'N') {
                out += '\n';
                ++i;
                continue;
            }
            // A double quote needs this escape because parseLine takes a plain one as the start or
            // end of quoting.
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

// A content line as it stands in the text, of whichever version.
struct RawLine {
    std::string group;
    std::string name;
    // A parameter without "=" (vCard 2.1's "TEL;WORK:") has no values and bare set.
    struct RawParameter {
        std::string name;
        // Empty only for a bare parameter: "TYPE=" still yields one value, the empty string.
        std::vector<std::string> values;
        bool bare = false;
    };
    std::vector<RawParameter> parameters;
    // Everything after the colon, with its escapes and transfer encoding still in place; normalise
    // undoes the encoding.
    std::string value;

    // The wanted name must be given in upper case, as only the line's own name is converted.
    bool is(std::string_view wanted) const { return upper(name) == wanted; }
};

// group "." name *(";" param) ":" value, with quoted parameter values; an error text for a line that is not one.
std::optional<std::string> parseLine(const std::string &line, RawLine &parsed) {
    std::size_t i = 0;
    while (i < line.size() && line[i] != ';' && line[i] != ':')
        ++i;
    if (i == line.size())
        return "no ':' after the property name";
    std::string name = line.substr(0, i);
    // Only the first dot separates: "item1.TEL" is TEL in group item1, while "a.b.TEL" leaves the
    // name "b.TEL", which isWord refuses.
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        parsed.group = name.substr(0, dot);
        name = name.substr(dot + 1);
        if (!isWord(parsed.group))
            return "the group \"" + parsed.group + "\" is not a name";
    }
    if (!isWord(name))
        return "the property name \"" + name + "\" is not a name";
    parsed.name = name;
    // Reading line[i] is within bounds on each round: reaching the end of the line returns an
    // error, so the body comes back here only with i on a ';' or ':'.
    while (line[i] == ';') {
        ++i;
        RawLine::RawParameter parameter;
        while (i < line.size() && line[i] != '=' && line[i] != ';' && line[i] != ':')
            parameter.name += line[i++];
        const bool isType = upper(parameter.name) == "TYPE";
        if (i < line.size() && line[i] == '=') {
            ++i;
            std::string value;
            bool quoted = false;
            // RFC 6350 writes TYPE lists quoted ("TYPE=\"voice,home\""): a comma in quotes still separates types.
            const auto endValue = [&] {
                parameter.values.push_back(decodeParameterValue(value));
                value.clear();
            };
            while (i < line.size()) {
                const char c = line[i];
                // Quotes only switch the state and are dropped from the value. Inside them ';' and
                // ':' are ordinary text.
                if (c == '"') {
                    quoted = !quoted;
                    ++i;
                    continue;
                }
                if (!quoted && (c == ';' || c == ':'))
                    break;
                // TYPE="voice,home" gives two values, but SORT-AS="Berg,Ida" stays one, since
                // there the quoted comma belongs to the text.
                if (c == ',' && (!quoted || isType))
                    endValue();
                else
                    value += c;
                ++i;
            }
            if (quoted)
                return "a quoted parameter value has no end";
            // The last value has no comma after it and is stored here.
            endValue();
        } else {
            parameter.bare = true;
        }
        if (i >= line.size())
            return "no ':' after the parameters";
        if (parameter.name.empty() && parameter.bare)
            continue; // ";;" says nothing
        parsed.parameters.push_back(std::move(parameter));
    }
    // The loop ended on the first ':' outside quotes, so later colons belong to the value, as in
    // "PHOTO:data:image/png".
    parsed.value = line.substr(i + 1);
    return std::nullopt;
}

// Yields bytes, not characters: "=C3=A9" becomes C3 A9, and which character set they are in is
// settled afterwards by normalise. No value is returned when an '=' lacks two hex digits.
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
        // Skips the two digits; the loop itself steps over the '='.
        i += 2;
    }
    return out;
}

// White space is refused, so normalise strips what folding left in the data before it asks.
bool isBase64(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '/' || c == '=';
    });
}

// Expects the name in upper case, as do the other tests on property names here.
bool isMediaProperty(std::string_view name) {
    return name == "PHOTO" || name == "LOGO" || name == "SOUND" || name == "KEY";
}

// The image formats a TYPE of 2.1 or 3.0 names by its subtype alone.
bool isImageSubtype(std::string_view type) {
    return type == "jpeg" || type == "png" || type == "gif" || type == "bmp" || type == "tiff" || type == "webp" ||
           type == "heic" || type == "heif" || type == "avif" || type == "pict" || type == "wbmp";
}

// The media type of inline data of a 2.1 or 3.0 card: what the data starts with, else its TYPE ("JPEG",
// "image/png") when it names one.
std::string mediaTypeOf(std::string_view property, const std::vector<std::string> &types, std::string_view data) {
    const std::string kind = property == "SOUND" ? "audio/" : property == "KEY" ? "application/" : "image/";
    // What the data is wins over a TYPE that may say something else ("WORK", as some programs write).
    if (kind == "image/") {
        // These tests compare the beginning of the base64 text itself, so nothing has to be
        // decoded. Called with empty data, for media given by address, none of them matches and
        // TYPE decides.
        if (data.starts_with("/9j/"))
            return "image/jpeg";
        if (data.starts_with("iVBOR"))
            return "image/png";
        if (data.starts_with("R0lGOD"))
            return "image/gif";
    }
    for (const auto &type : types) {
        const bool word = std::all_of(type.begin(), type.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '/' || c == '+' || c == '-' || c == '.';
        });
        if (!word)
            continue;
        // A TYPE that is already a full media type is taken whole, only put in lower case.
        if (type.find('/') != std::string::npos)
            return lower(type);
        // The check for empty is needed because all_of accepts an empty word. Only images are held
        // to a list of known formats: a PHOTO of type WORK is passed over, while a SOUND of type
        // WAVE becomes audio/wave.
        if (!type.empty() && (kind != "image/" || isImageSubtype(lower(type))))
            return kind + lower(type);
    }
    // Also stands for "nothing named a format": normalise compares with it and then leaves
    // MEDIATYPE out.
    return "application/octet-stream";
}

// Values of vCard 2.1 have no escaped comma: a comma in them is text, which 4.0 escapes.
bool isTextOf21(std::string_view name) {
    return name == "FN" || name == "N" || name == "ORG" || name == "TITLE" || name == "NOTE" || name == "ADR" ||
           name == "ROLE" || name == "LABEL";
}

std::string escapeCommas(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash and the character after it are copied as a pair, so an escaped comma is not
        // escaped twice: "a\,b,c" becomes "a\,b\,c". Semicolons are left alone, as they separate
        // the parts of N, ADR and ORG.
        if (value[i] == '\\' && i + 1 < value.size()) {
            out += value[i];
            out += value[++i];
        } else {
            if (value[i] == ',')
                out += '\\';
            out += value[i];
        }
    }
    return out;
}

// A line of the card as RFC 6350 writes it: the transfer encoding and character set of 2.1 and 3.0 undone, bare
// parameters made TYPE or PREF, inline data made a data: URI. An error text when it cannot be.
std::optional<std::string> normalise(RawLine raw, const std::string &version, Property &property) {
    // The line is taken by value because its pieces are moved into the property, which must arrive
    // empty since parameters are appended to it. Old versions get lenient treatment below where
    // 4.0 gets an error.
    const bool old = version != "4.0";
    // Taken before the name is moved away. Comparisons use this upper-case copy, while the
    // property keeps the name as written.
    const std::string name = upper(raw.name);
    property.group = std::move(raw.group);
    property.name = std::move(raw.name);
    bool quotedPrintable = false;
    bool base64 = false;
    bool preferred = false;
    std::string charset;
    std::vector<std::string> bareTypes;
    // A bare parameter is a list too ("TEL;HOME,WORK:"), of which empty pieces say nothing.
    std::vector<RawLine::RawParameter> parameters;
    for (auto &parameter : raw.parameters) {
        if (!parameter.bare) {
            parameters.push_back(std::move(parameter));
            continue;
        }
        std::size_t start = 0;
        // With no further comma, min yields the size, so the last piece is taken and start moves
        // past the end. "HOME,WORK" gives pieces at 0 to 4 and 5 to 9, then start is 10 and the
        // loop stops.
        while (start <= parameter.name.size()) {
            const auto comma = std::min(parameter.name.find(',', start), parameter.name.size());
            if (comma > start)
                parameters.push_back({parameter.name.substr(start, comma - start), {}, true});
            start = comma + 1;
        }
    }
    for (auto &parameter : parameters) {
        const std::string key = upper(parameter.name);
        const std::string first = parameter.values.empty() ? std::string() : upper(parameter.values.front());
        // Lets one test cover both spellings: for "BASE64" alone the word is the parameter's name,
        // for "ENCODING=BASE64" its first value.
        const std::string word = parameter.bare ? key : first;
        if ((parameter.bare || key == "ENCODING") && word == "QUOTED-PRINTABLE") {
            quotedPrintable = true;
        } else if ((parameter.bare || key == "ENCODING") && (word == "B" || word == "BASE64")) {
            base64 = true;
        } else if ((parameter.bare && (word == "8BIT" || word == "7BIT")) || key == "ENCODING") {
            // 4.0 has no transfer encodings: of another one, the value is taken as it stands.
        } else if (key == "CHARSET" && !parameter.bare) {
            charset = first;
        } else if (parameter.bare && key == "PREF") {
            preferred = true;
        } else if (parameter.bare) {
            // What no earlier branch recognised as an encoding or a preference counts as a type,
            // kept in the case it was written in.
            bareTypes.push_back(parameter.name);
        } else if (key == "TYPE" && old) {
            // TYPE=HOME,PREF is split into TYPE=HOME and the preference, which 4.0 has as a
            // parameter of its own. A TYPE that held nothing but PREF disappears.
            std::vector<std::string> kept;
            for (auto &value : parameter.values)
                if (upper(value) == "PREF")
                    preferred = true;
                else
                    kept.push_back(std::move(value));
            if (!kept.empty())
                property.parameters.push_back({std::move(parameter.name), std::move(kept)});
        } else {
            property.parameters.push_back({std::move(parameter.name), std::move(parameter.values)});
        }
    }
    if (!bareTypes.empty()) {
        // Bare words join a TYPE that is already there, so "TEL;TYPE=home;CELL" ends with one TYPE
        // of home and CELL. Otherwise they become a new TYPE at the front.
        const auto type = std::find_if(property.parameters.begin(), property.parameters.end(),
                                       [](const Parameter &parameter) { return upper(parameter.name) == "TYPE"; });
        if (type != property.parameters.end())
            type->values.insert(type->values.end(), bareTypes.begin(), bareTypes.end());
        else
            property.parameters.insert(property.parameters.begin(), {"TYPE", bareTypes});
    }
    // An explicit PREF wins over the bare word. Without one, the value 1 is used, the highest
    // preference in 4.0.
    const auto hasPref = std::any_of(property.parameters.begin(), property.parameters.end(),
                                     [](const Parameter &parameter) { return upper(parameter.name) == "PREF"; });
    if (preferred && !hasPref)
        property.parameters.push_back({"PREF", {"1"}});

    // Each parameter value is judged by itself: one that is valid UTF-8 stays, another is read as
    // Latin-1 in an old card and fails the line in a 4.0 card.
    for (auto &parameter : property.parameters)
        for (auto &parameterValue : parameter.values)
            if (!isUtf8(parameterValue)) {
                if (!old)
                    return "a parameter of " + property.name + " is not UTF-8";
                parameterValue = singleByteToUtf8(parameterValue, false);
            }

    // The order from here on matters. The transfer encoding comes off first because the character
    // set describes the decoded bytes; line breaks and commas are escaped last, when the value is
    // text.
    std::string value = std::move(raw.value);
    if (base64) {
        std::string data;
        // Folded base64 can keep blanks inside the value, which would fail the check below. Empty
        // data fails it too.
        std::copy_if(value.begin(), value.end(), std::back_inserter(data),
                     [](unsigned char c) { return !std::isspace(c); });
        if (!isBase64(data))
            return property.name + " is not base64";
        // The format of the data goes into its URI; TYPE and VALUE said it in 3.0.
        std::vector<std::string> types;
        std::erase_if(property.parameters, [&](Parameter &parameter) {
            const auto key = upper(parameter.name);
            if (key == "TYPE" && isMediaProperty(name))
                types = std::move(parameter.values);
            return key == "VALUE" || (key == "TYPE" && isMediaProperty(name));
        });
        // With TYPE=JPEG and data starting "/9j/", the value starts "data:image/jpeg;base64,/9j/".
        // This returns early because base64 is plain ASCII, so neither character set nor text
        // escapes apply.
        property.value = "data:" + mediaTypeOf(name, types, data) + ";base64," + data;
        return std::nullopt;
    }
    if (quotedPrintable) {
        auto decoded = decodeQuotedPrintable(value);
        if (!decoded)
            return property.name + " has a broken quoted-printable value";
        value = std::move(*decoded);
    }
    // The name was put in upper case when it was read, so any spelling of case matches. A named
    // single-byte set is converted without testing for UTF-8, since its bytes could pass as UTF-8
    // by chance.
    if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "ISO8859-1") {
        value = singleByteToUtf8(value, false);
    } else if (charset == "WINDOWS-1252" || charset == "CP1252") {
        value = singleByteToUtf8(value, true);
    } else if (!isUtf8(value)) {
        // Without a character set, what is not UTF-8 came from an older program: Latin-1. 4.0 is UTF-8 only.
        if (!old)
            return property.name + " is not UTF-8";
        // Reached only when the bytes are not UTF-8. A card that wrongly claims UTF-8 or US-ASCII
        // is still read as Latin-1, while an unknown set fails the line rather than yield wrong
        // letters.
        if (!charset.empty() && charset != "UTF-8" && charset != "US-ASCII")
            return property.name + " is in the unknown character set " + charset;
        value = singleByteToUtf8(value, false);
    }
    // Decoding may have produced real line breaks, which a content line cannot hold, so they
    // become the two characters "\n". For "=0D=0A" the CR is dropped and the LF written, giving
    // one break and not two; a lone CR counts as a break.
    if (quotedPrintable) {
        std::string escaped;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                continue;
            escaped += value[i] == '\n' || value[i] == '\r' ? std::string("\\n") : std::string(1, value[i]);
        }
        value = std::move(escaped);
    }
    // Runs after the step above, so commas that were written as "=2C" are escaped too, and the
    // "\n" just made passes through as a pair.
    if (version == "2.1" && isTextOf21(name))
        value = escapeCommas(value);
    if (old && isMediaProperty(name)) {
        // 3.0's VALUE=URL is 4.0's default, and its TYPE of a media URI ("TYPE=JPEG") is 4.0's MEDIATYPE.
        std::vector<std::string> types;
        std::erase_if(property.parameters, [&](Parameter &parameter) {
            const auto key = upper(parameter.name);
            if (key == "TYPE")
                types = std::move(parameter.values);
            return key == "VALUE" || key == "TYPE";
        });
        // A MEDIATYPE is added only when TYPE really named a format: JPEG gives image/jpeg, and
        // WORK on a PHOTO gives nothing.
        if (const auto media = types.empty() ? std::string() : mediaTypeOf(name, types, {});
            !media.empty() && media != "application/octet-stream")
            property.parameters.push_back({"MEDIATYPE", {media}});
    }
    property.value = std::move(value);
    return std::nullopt;
}

// Whether the name and parameters of a line ask for quoted-printable, as normalise reads them: ENCODING=QUOTED-
// PRINTABLE or a bare QUOTED-PRINTABLE, outside quotes.
bool asksQuotedPrintable(std::string_view head) {
    bool quoted = false;
    std::size_t start = 0;
    // Runs one step past the end, which acts as a closing ';' so that the last parameter is
    // compared as well.
    for (std::size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"')
            quoted = !quoted;
        if (i < head.size() && (quoted || head[i] != ';'))
            continue;
        const auto parameter = upper(head.substr(start, i - start));
        // The piece starting at 0 is the property name and does not count. In
        // "NOTE;ENCODING=QUOTED-PRINTABLE" the parameter starts at 5.
        if (start > 0 && (parameter == "QUOTED-PRINTABLE" || parameter == "ENCODING=QUOTED-PRINTABLE"))
            return true;
        start = i + 1;
    }
    return false;
}

// Unfolds the text into content lines. vCard 2.1 quoted-printable values continue after a trailing "=". Each
// physical line is looked at once, so that a card of many folds is read in linear time. A line of white space
// continues the line before it, like any fold (which is why BEGIN and END are read without their blanks).
std::vector<std::string> unfold(std::string_view text) {
    std::vector<std::string> lines;
    // Of the current line: how far it was searched for the ':' that ends its name and parameters, where that is,
    // and whether those parameters ask for quoted-printable.
    std::size_t searched = 0;
    // Together with the two flags and searched this describes the last entry of lines, so all of
    // it except the soft break is reset when a new line begins.
    std::size_t colon = std::string::npos;
    bool quotedPrintable = false;
    bool continueSoftBreak = false;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // "\r\r\n" ends a line as "\r\n" does.
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;
        // After a soft break an empty line is not skipped: it is appended as nothing, which ends
        // the continuation and keeps the next property from being drawn into the value.
        if (line.empty() && !continueSoftBreak)
            continue;
        if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            // Exactly one blank marks the fold; further ones belong to the content.
            lines.back().append(line.substr(1));
        } else if (continueSoftBreak && !lines.empty()) {
            lines.back().append(line);
        } else if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue; // white space before any line continues nothing
        } else {
            lines.emplace_back(line);
            searched = 0;
            colon = std::string::npos;
            quotedPrintable = false;
        }
        auto &last = lines.back();
        // A name with its parameters may itself be folded, so the search resumes where it stopped
        // with each appended piece. The parameters are examined once, when the colon turns up.
        if (colon == std::string::npos) {
            colon = last.find(':', searched);
            searched = last.size();
            if (colon != std::string::npos)
                quotedPrintable = asksQuotedPrintable(std::string_view(last).substr(0, colon));
        }
        // The '=' is removed so that the next line joins directly: "Caf=C3=" followed by "=A9"
        // becomes "Caf=C3=A9". Only quoted-printable lines do this, because base64 may end in '='
        // as well.
        continueSoftBreak = quotedPrintable && !last.empty() && last.back() == '=';
        if (continueSoftBreak)
            last.pop_back();
    }
    return lines;
}

// The fields of a card, from its properties: of several FN, N, ORG, TITLE or PHOTO, the first.
void readFields(Card &card) {
    const auto &properties = card.properties;
    // Flags rather than tests for empty fields: a first TITLE that is empty still counts, and a
    // later one does not replace it.
    bool fullName = false, name = false, organization = false, title = false, photo = false, uid = false;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const auto &property = properties[i];
        const auto key = upper(property.name);
        if (key == "FN" && !fullName) {
            card.fullName = unescapeText(property.value);
            fullName = true;
        } else if (key == "N" && !name) {
            // Split before unescaping, so that a semicolon that was escaped is not taken for a
            // separator. The family name stands first and the given name second, which may be
            // missing.
            const auto parts = splitRaw(property.value, ';');
            card.familyName = unescapeText(parts[0]);
            card.givenName = parts.size() > 1 ? unescapeText(parts[1]) : "";
            name = true;
        } else if (key == "ORG" && !organization) {
            // Only the first part, the organization itself; its units remain in the property.
            card.organization = unescapeText(splitRaw(property.value, ';')[0]);
            organization = true;
        } else if (key == "TITLE" && !title) {
            card.jobTitle = unescapeText(property.value);
            title = true;
        } else if (key == "PHOTO" && !photo) {
            card.photo = unescapeText(property.value);
            photo = true;
        } else if (key == "UID" && !uid) {
            card.uid = unescapeText(property.value);
            uid = true;
        } else if (key == "TEL") {
            // The helpers get the whole list and an index rather than one property. An entry they
            // return as empty adds no phone.
            if (auto number = phoneAt(properties, i); !number.empty())
                card.phones.emplace_back(std::move(number), labelOf(properties, i));
        } else if (key == "IMPP" || key == "X-SIP") {
            if (auto uri = sipAt(property); !uri.empty())
                card.sipAddresses.push_back(std::move(uri));
        } else if (key == StarredProperty) {
            // Has no flag, unlike the fields above: with several such properties the last one
            // decides.
            card.starred = isStarredValue(property);
        }
    }
}

// Properties whose value is one URI: a backslash before ':', ',' or ';' is no escape of theirs.
bool isUriProperty(std::string_view name) {
    return name == "URL" || name == "SOURCE" || name == "FBURL" || name == "CALURI" || name == "CALADRURI" ||
           name == "CAPURI" || name == "IMPP" || name == "MEMBER" || isMediaProperty(name);
}

std::string withoutUriEscapes(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            // Only the backslash before ':', ',' or ';' is dropped, so "a\:b\nc" becomes "a:b\nc"
            // with its other backslash kept.
            if (next != ':' && next != ',' && next != ';')
                out += '\\';
            out += next;
            continue;
        }
        out += value[i];
    }
    return out;
}

// A parameter's value of several lines, as written with the escapes of a text value ("Street 1\nBerlin").
std::string withLineBreaks(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == 'N')) {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Upper case and sorted, so two properties compare equal whatever the order and case of their
// types: "home,WORK" matches "Work,Home".
std::vector<std::string> typesOf(const Property &property) {
    std::vector<std::string> types;
    for (const auto &parameter : property.parameters)
        if (upper(parameter.name) == "TYPE")
            for (const auto &type : parameter.values)
                types.push_back(upper(type));
    std::sort(types.begin(), types.end());
    return types;
}

bool hasParameter(const Property &property, std::string_view name) {
    return std::any_of(property.parameters.begin(), property.parameters.end(),
                       [&](const Parameter &parameter) { return upper(parameter.name) == name; });
}

// What 2.1 and 3.0 have and 4.0 has not (RFC 6350, appendix A), made 4.0: a LABEL becomes the LABEL of its
// address, SORT-STRING the SORT-AS of the name, an AGENT given by address a RELATED agent; NAME and PROFILE, which
// describe the directory entry rather than the person, go; what 4.0 has no place for stays as an X- property.
void toVersion4(std::vector<Property> &properties) {
    // Finds the address a label belongs to: one of the same group, or for a label without group
    // one of the same types. Addresses that have a LABEL are passed over, so two HOME labels go to
    // two HOME addresses in order.
    const auto addressFor = [&](const Property &label) -> Property * {
        Property *only = nullptr;
        int addresses = 0;
        for (auto &property : properties) {
            if (!isNamed(property, "ADR") || hasParameter(property, "LABEL"))
                continue;
            if (!label.group.empty() && upper(property.group) == upper(label.group))
                return &property;
            if (label.group.empty() && typesOf(property) == typesOf(label))
                return &property;
            only = &property;
            ++addresses;
        }
        // A label with neither group nor types goes to the address only if there is exactly one
        // candidate. Otherwise no address is returned and the label is kept as X-LABEL.
        return addresses == 1 && label.group.empty() && typesOf(label).empty() ? only : nullptr;
    };
    // Properties are marked and removed at the end, because erasing within the loop would shift
    // the indexes and the elements that addressFor points to.
    std::vector<bool> gone(properties.size(), false);
    for (std::size_t i = 0; i < properties.size(); ++i) {
        auto &property = properties[i];
        const std::string name = upper(property.name);
        // Applies to cards of each version. An inline data: URI has ';' and ',' as its own syntax
        // and is left untouched.
        if (isUriProperty(name) && !property.value.starts_with("data:"))
            property.value = withoutUriEscapes(property.value);
        for (auto &parameter : property.parameters)
            if (upper(parameter.name) == "LABEL")
                for (auto &value : parameter.values)
                    value = withLineBreaks(value);
        if (name == "NAME" || name == "PROFILE") {
            gone[i] = true;
            continue;
        }
        if (name == "LABEL") {
            if (auto *address = addressFor(property)) {
                // The text is unescaped because it moves from a property value into a parameter
                // value, where different escapes hold.
                address->parameters.push_back({"LABEL", {unescapeText(property.value)}});
                gone[i] = true;
                continue;
            }
        } else if (name == "SORT-STRING") {
            // Takes the first N that has no SORT-AS, so an existing one is not overruled. Without
            // such an N the property is renamed to X-SORT-STRING below.
            const auto n = std::find_if(properties.begin(), properties.end(), [](const Property &candidate) {
                return isNamed(candidate, "N") && !hasParameter(candidate, "SORT-AS");
            });
            if (n != properties.end()) {
                n->parameters.push_back({"SORT-AS", {unescapeText(property.value)}});
                gone[i] = true;
                continue;
            }
        } else if (name == "AGENT" && !upper(property.value).starts_with("BEGIN:VCARD") &&
                   property.value.find(':') != std::string::npos) {
            // Only an agent given by address gets here. An embedded card, or a value without ':',
            // cannot be a URI and becomes X-AGENT below.
            property.name = "RELATED";
            std::erase_if(property.parameters,
                          [](const Parameter &parameter) { return upper(parameter.name) == "VALUE"; });
            property.parameters.push_back({"TYPE", {"agent"}});
            property.value = withoutUriEscapes(property.value);
            continue;
        }
        // Tests the name from before any change; lines that found a place in 4.0 have left the
        // loop round by now. The prefix goes before the name as written, so MAILER becomes
        // X-MAILER.
        if (name == "LABEL" || name == "SORT-STRING" || name == "AGENT" || name == "CLASS" || name == "MAILER")
            property.name = "X-" + property.name;
    }
    std::vector<Property> kept;
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (!gone[i])
            kept.push_back(std::move(properties[i]));
    properties = std::move(kept);
}

// The lines of one card (between BEGIN and END) made its properties; an error text when it is no card. Lines that
// cannot be read go to skipped.
std::optional<std::string> readCard(const std::vector<RawLine> &lines, Card &card, std::vector<std::string> &skipped) {
    // Found in a pass of its own, since it decides how the other lines are read and may stand
    // after them. If there are several, the last one counts.
    std::string version;
    for (const auto &line : lines)
        if (line.is("VERSION"))
            version = trimmed(line.value);
    if (version != "4.0" && version != "3.0" && version != "2.1")
        return version.empty() ? "no VERSION" : "unknown VERSION " + version;
    for (const auto &line : lines) {
        if (line.is("VERSION"))
            continue;
        Property property;
        // A line that fails is noted and left out while the card goes on.
        if (const auto error = normalise(line, version, property))
            skipped.push_back(*error);
        else
            card.properties.push_back(std::move(property));
    }
    // Must come before readFields, which reads the fields from the properties in their final form.
    toVersion4(card.properties);
    readFields(card);
    if (card.fullName.empty() && card.familyName.empty() && card.givenName.empty())
        return "neither FN nor N";
    // Builds a name to show when FN is missing: "N:Berg;Ida" gives "Ida Berg". Only the field is
    // filled, so the property list still has no FN.
    if (card.fullName.empty())
        card.fullName = card.givenName.empty()    ? card.familyName
                        : card.familyName.empty() ? card.givenName
                                                  : card.givenName + " " + card.familyName;
    return std::nullopt;
}

} // namespace

std::vector<std::string> components(const Property &property) {
    // Split first: after unescaping, a semicolon of the text could not be told from a separator.
    auto parts = splitRaw(property.value, ';');
    for (auto &part : parts)
        part = unescapeText(part);
    return parts;
}

// Takes properties as they are, without the conversion and checks of readCard: they should be in
// 4.0 form already, and fullName stays empty when there is no FN.
Card withFields(std::vector<Property> properties) {
    Card card;
    card.properties = std::move(properties);
    readFields(card);
    return card;
}

// Reads one line by the rules of 4.0, so a value that is not UTF-8 fails instead of being taken as
// Latin-1. If the line cannot be split, the property is left unchanged; if normalise fails, it may
// be partly filled.
bool propertyOf(const std::string &line, Property &property) {
    RawLine raw;
    if (parseLine(line, raw))
        return false;
    // Cleared first because normalise appends to the parameters it finds.
    property = {};
    return !normalise(std::move(raw), "4.0", property);
}

// No person's card comes near it; a card beyond it is refused whole rather than read for seconds and kept.
constexpr std::size_t CardLineLimit = 1000;

ReadResult read(std::string_view text) {
    // Left in place, the byte order mark would become part of the first property name, BEGIN would
    // not be recognised and the first card would be lost.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    ReadResult result;
    std::vector<RawLine> lines;
    std::vector<std::string> skippedLines;
    bool inCard = false;
    bool tooLong = false;
    // Counts each BEGIN, so messages number the cards from 1 and include those that are skipped.
    int index = 0;
    // For a whole card that is dropped: it is counted and logged, unlike a single line, which
    // skipLine records.
    const auto skip = [&](const std::string &why) {
        ++result.skipped;
        log(LogLevel::Warning, Domain, "Skipping vCard " + std::to_string(index) + ": " + why);
    };
    const auto skipLine = [&](const std::string &why, std::string_view line) {
        std::string what = "vCard " + std::to_string(index);
        // Quotes at most 40 bytes of the line, to keep long values out of the log. The line is
        // empty for errors from normalise, whose text names the property instead.
        if (!line.empty())
            what += ", line \"" + std::string(line.substr(0, 40)) + (line.size() > 40 ? "..." : "") + "\"";
        what += ": " + why;
        log(LogLevel::Warning, Domain, "Skipping a line of " + what);
        skippedLines.push_back(what);
    };
    for (const auto &content : unfold(text)) {
        RawLine line;
        const auto error = parseLine(content, line);
        const auto value = upper(trimmed(line.value));
        const bool begin = !error && line.is("BEGIN") && value == "VCARD";
        const bool end = !error && line.is("END") && value == "VCARD";
        if (begin) {
            // A card without END is given up when the next one begins, so that its lines do not
            // mix with the new card's.
            if (inCard)
                skip("no END before the next BEGIN");
            ++index;
            inCard = true;
            tooLong = false;
            lines.clear();
            skippedLines.clear();
        } else if (end) {
            // An END without a BEGIN belongs to no card and is passed over without counting as
            // skipped.
            if (!inCard)
                continue;
            inCard = false;
            if (tooLong) {
                skip("more than " + std::to_string(CardLineLimit) + " lines");
                continue;
            }
            Card card;
            std::vector<std::string> unreadable;
            if (const auto problem = readCard(lines, card, unreadable)) {
                skip(*problem);
                continue;
            }
            // Reported only once the card is accepted, so a refused card gives one message and not
            // one for each of its lines.
            for (const auto &why : unreadable)
                skipLine(why, "");
            result.skippedLines.insert(result.skippedLines.end(), skippedLines.begin(), skippedLines.end());
            result.cards.push_back(std::move(card));
        } else if (inCard && (tooLong || lines.size() + skippedLines.size() >= CardLineLimit)) {
            tooLong = true;
            lines.clear();
            skippedLines.clear();
        } else if (inCard) {
            if (error)
                skipLine(*error, content);
            else
                lines.push_back(std::move(line));
        }
    }
    // Text that stops inside a card: the card is counted as skipped rather than kept in part.
    if (inCard)
        skip("no END");
    return result;
}

} // namespace parlovox::friends::vcard
