#include "config/ini_document.hh"
#include "text/blanks.hh"
#include "text/hex.hh"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace parlovox::config {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

using text::hexValue;
using text::isBlank;

// Length of the valid UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

void appendHexEscape(std::string &out, unsigned char byte) {
    out += "\\x";
    text::appendHexByte(out, byte, text::HexCase::Lower);
}

bool needsQuotes(std::string_view value) {
    if (value.empty())
        return false;
    if (isBlank(value.front()) || isBlank(value.back()))
        return true;
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

std::size_t lineOfOffset(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

} // namespace

bool isValidUtf8(std::string_view text, std::size_t *badOffset) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A configuration is mostly ASCII: eight bytes at a time until one has its high bit set.
        for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
        }
        if (i == text.size())
            break;
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (length == 0) {
            if (badOffset)
                *badOffset = i;
            return false;
        }
        i += length;
    }
    return true;
}

std::string encodeIniField(std::string_view text, IniField field) {
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text.substr(i));
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 0) {
            // Written as escapes so that the file itself stays valid UTF-8.
            appendHexEscape(out, c);
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        const bool edge = i == 0 || i + 1 == text.size();
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            appendHexEscape(out, c);
        } else if (field == IniField::Key &&
                   (c == '=' || (i == 0 && (c == '#' || c == ';' || c == '[')) || (edge && isBlank(text[i])))) {
            appendHexEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    if (field == IniField::Value && needsQuotes(text))
        return '"' + out + '"';
    return out;
}

std::string decodeIniField(std::string_view text, IniField field) {
    if (field == IniField::Value && text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (text.find('\\') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[i + 1];
        if (next == '\\') {
            out += '\\';
            ++i;
        } else if (next == 'n') {
            out += '\n';
            ++i;
        } else if (next == 'r') {
            out += '\r';
            ++i;
        } else if (next == 't') {
            out += '\t';
            ++i;
        } else if (next == 'x' && i + 3 < text.size() && hexValue(text[i + 2]) >= 0 && hexValue(text[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
        } else {
            // Unknown sequences stay as typed: a hand-written backslash means a backslash.
            out += c;
        }
    }
    return out;
}

IniDocument::ParseResult IniDocument::parse(std::string_view text) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        return ParseError{lineOfOffset(text, nul), "NUL byte"};
    if (std::size_t bad = 0; !isValidUtf8(text, &bad))
        return ParseError{lineOfOffset(text, bad), "invalid UTF-8"};
    if (text.substr(0, Bom.size()) == Bom)
        text.remove_prefix(Bom.size());

    IniDocument document;
    Section *current = nullptr;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        const std::string_view line = text::trimBlanks(raw);
        if (line.empty())
            continue;
        if (line.front() == '#' || line.front() == ';') {
            // Comments are written back as they are: trailing carriage returns would be lost one per save.
            std::string_view kept = line;
            while (kept.back() == '\r' || text::isBlank(kept.back()))
                kept.remove_suffix(1);
            Line comment{std::string(kept), {}, true};
            if (current)
                current->lines.push_back(std::move(comment));
            else
                document.mLeadingComments.push_back(std::move(comment.key));
            continue;
        }
        if (line.front() == '[') {
            if (line.size() < 2 || line.back() != ']')
                return ParseError{lineNumber, "unterminated section header"};
            current = &document.sectionFor(decodeIniField(line.substr(1, line.size() - 2), IniField::Section));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return ParseError{lineNumber, "neither a section, an entry nor a comment"};
        if (!current)
            return ParseError{lineNumber, "entry before any section"};
        const std::string key = decodeIniField(text::trimBlanks(line.substr(0, equals)), IniField::Key);
        const std::string value = decodeIniField(text::trimBlanks(line.substr(equals + 1)), IniField::Value);
        if (const auto it = current->keyIndex.find(key); it != current->keyIndex.end()) {
            current->lines[it->second].value = value;
        } else {
            current->keyIndex.emplace(key, current->lines.size());
            current->lines.push_back(Line{key, value, false});
        }
    }
    return document;
}

std::string IniDocument::serialize() const {
    std::string out;
    for (const auto &comment : mLeadingComments)
        out.append(comment).append("\n");
    bool first = mLeadingComments.empty();
    for (const auto &section : mSections) {
        if (!first)
            out += '\n';
        first = false;
        out.append("[").append(encodeIniField(section.name, IniField::Section)).append("]\n");
        for (const auto &line : section.lines) {
            if (line.comment)
                out.append(line.key);
            else
                out.append(encodeIniField(line.key, IniField::Key))
                    .append("=")
                    .append(encodeIniField(line.value, IniField::Value));
            out += '\n';
        }
    }
    return out;
}

const std::string *IniDocument::find(std::string_view section, std::string_view key) const {
    const Section *found = findSection(section);
    if (!found)
        return nullptr;
    const auto it = found->keyIndex.find(key);
    return it == found->keyIndex.end() ? nullptr : &found->lines[it->second].value;
}

bool IniDocument::hasSection(std::string_view section) const {
    return findSection(section) != nullptr;
}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    names.reserve(mSections.size());
    for (const auto &section : mSections)
        names.push_back(section.name);
    return names;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> result;
    if (const Section *found = findSection(section)) {
        for (const auto &line : found->lines) {
            if (!line.comment)
                result.push_back(line.key);
        }
    }
    return result;
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    Section &target = sectionFor(section);
    if (const auto it = target.keyIndex.find(key); it != target.keyIndex.end()) {
        std::string &current = target.lines[it->second].value;
        if (current == value)
            return false;
        current.assign(value);
        return true;
    }
    target.keyIndex.emplace(std::string(key), target.lines.size());
    target.lines.push_back(Line{std::string(key), std::string(value), false});
    return true;
}

bool IniDocument::erase(std::string_view section, std::string_view key) {
    Section *target = findSection(section);
    if (!target)
        return false;
    const auto it = target->keyIndex.find(key);
    if (it == target->keyIndex.end())
        return false;
    target->lines.erase(target->lines.begin() + static_cast<long>(it->second));
    target->reindex();
    return true;
}

bool IniDocument::eraseSection(std::string_view section) {
    const auto it = mSectionIndex.find(section);
    if (it == mSectionIndex.end())
        return false;
    mSections.erase(mSections.begin() + static_cast<long>(it->second));
    reindex();
    return true;
}

void IniDocument::Section::reindex() {
    keyIndex.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].comment)
            keyIndex.emplace(lines[i].key, i);
    }
}

IniDocument::Section *IniDocument::findSection(std::string_view name) {
    const auto it = mSectionIndex.find(name);
    return it == mSectionIndex.end() ? nullptr : &mSections[it->second];
}

const IniDocument::Section *IniDocument::findSection(std::string_view name) const {
    const auto it = mSectionIndex.find(name);
    return it == mSectionIndex.end() ? nullptr : &mSections[it->second];
}

IniDocument::Section &IniDocument::sectionFor(std::string_view name) {
    if (Section *found = findSection(name))
        return *found;
    mSectionIndex.emplace(std::string(name), mSections.size());
    mSections.push_back(Section{std::string(name), {}, {}});
    return mSections.back();
}

void IniDocument::reindex() {
    mSectionIndex.clear();
    for (std::size_t i = 0; i < mSections.size(); ++i)
        mSectionIndex.emplace(mSections[i].name, i);
}

} // namespace parlovox::config
