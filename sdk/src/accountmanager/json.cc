#include "accountmanager/json.hh"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace parlovox::json {

namespace {

constexpr int MaxDepth = 64;

class Parser {
public:
    explicit Parser(std::string_view text) : mText(text) {}

    std::optional<Value> document() {
        auto value = parseValue(0);
        skipBlanks();
        if (!value || mPos != mText.size())
            return std::nullopt;
        return value;
    }

private:
    void skipBlanks() {
        while (mPos < mText.size() &&
               (mText[mPos] == ' ' || mText[mPos] == '\t' || mText[mPos] == '\n' || mText[mPos] == '\r'))
            ++mPos;
    }

    bool take(std::string_view word) {
        if (mText.substr(mPos, word.size()) != word)
            return false;
        mPos += word.size();
        return true;
    }

    std::optional<Value> parseValue(int depth) {
        if (depth >= MaxDepth)
            return std::nullopt;
        skipBlanks();
        if (mPos >= mText.size())
            return std::nullopt;
        switch (mText[mPos]) {
        case '{':
            return parseObject(depth);
        case '[':
            return parseArray(depth);
        case '"': {
            auto text = parseString();
            if (!text)
                return std::nullopt;
            return Value::string(std::move(*text));
        }
        case 't':
            return take("true") ? std::optional(Value::boolean(true)) : std::nullopt;
        case 'f':
            return take("false") ? std::optional(Value::boolean(false)) : std::nullopt;
        case 'n':
            return take("null") ? std::optional(Value()) : std::nullopt;
        default:
            return parseNumber();
        }
    }

    std::optional<Value> parseObject(int depth) {
        ++mPos;
        std::vector<std::pair<std::string, Value>> members;
        skipBlanks();
        if (mPos < mText.size() && mText[mPos] == '}') {
            ++mPos;
            return Value::object(std::move(members));
        }
        while (true) {
            skipBlanks();
            if (mPos >= mText.size() || mText[mPos] != '"')
                return std::nullopt;
            auto key = parseString();
            skipBlanks();
            if (!key || mPos >= mText.size() || mText[mPos] != ':')
                return std::nullopt;
            ++mPos;
            auto value = parseValue(depth + 1);
            if (!value)
                return std::nullopt;
            members.emplace_back(std::move(*key), std::move(*value));
            skipBlanks();
            if (mPos >= mText.size())
                return std::nullopt;
            if (mText[mPos] == '}') {
                ++mPos;
                return Value::object(std::move(members));
            }
            if (mText[mPos] != ',')
                return std::nullopt;
            ++mPos;
        }
    }

    std::optional<Value> parseArray(int depth) {
        ++mPos;
        std::vector<Value> items;
        skipBlanks();
        if (mPos < mText.size() && mText[mPos] == ']') {
            ++mPos;
            return Value::array(std::move(items));
        }
        while (true) {
            auto value = parseValue(depth + 1);
            if (!value)
                return std::nullopt;
            items.push_back(std::move(*value));
            skipBlanks();
            if (mPos >= mText.size())
                return std::nullopt;
            if (mText[mPos] == ']') {
                ++mPos;
                return Value::array(std::move(items));
            }
            if (mText[mPos] != ',')
                return std::nullopt;
            ++mPos;
        }
    }

    std::optional<unsigned> hex4() {
        if (mPos + 4 > mText.size())
            return std::nullopt;
        unsigned value = 0;
        const auto result = std::from_chars(mText.data() + mPos, mText.data() + mPos + 4, value, 16);
        if (result.ec != std::errc() || result.ptr != mText.data() + mPos + 4)
            return std::nullopt;
        mPos += 4;
        return value;
    }

    static void appendUtf8(std::string &out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::optional<std::string> parseString() {
        ++mPos;
        std::string out;
        while (mPos < mText.size()) {
            const char c = mText[mPos++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (mPos >= mText.size())
                return std::nullopt;
            const char escape = mText[mPos++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto code = hex4();
                if (!code)
                    return std::nullopt;
                if (*code >= 0xD800 && *code < 0xDC00) {
                    if (!take("\\u"))
                        return std::nullopt;
                    auto low = hex4();
                    if (!low || *low < 0xDC00 || *low >= 0xE000)
                        return std::nullopt;
                    *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*code >= 0xDC00 && *code < 0xE000) {
                    return std::nullopt;
                }
                appendUtf8(out, *code);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<Value> parseNumber() {
        const std::size_t begin = mPos;
        if (mPos < mText.size() && mText[mPos] == '-')
            ++mPos;
        auto digits = [&] {
            const std::size_t from = mPos;
            while (mPos < mText.size() && mText[mPos] >= '0' && mText[mPos] <= '9')
                ++mPos;
            return mPos - from;
        };
        const std::size_t intStart = mPos;
        const std::size_t intDigits = digits();
        if (intDigits == 0 || (intDigits > 1 && mText[intStart] == '0'))
            return std::nullopt;
        if (mPos < mText.size() && mText[mPos] == '.') {
            ++mPos;
            if (digits() == 0)
                return std::nullopt;
        }
        if (mPos < mText.size() && (mText[mPos] == 'e' || mText[mPos] == 'E')) {
            ++mPos;
            if (mPos < mText.size() && (mText[mPos] == '+' || mText[mPos] == '-'))
                ++mPos;
            if (digits() == 0)
                return std::nullopt;
        }
        const std::string literal(mText.substr(begin, mPos - begin));
        return Value::number(std::strtod(literal.c_str(), nullptr));
    }

    std::string_view mText;
    std::size_t mPos = 0;
};

} // namespace

Value Value::boolean(bool value) {
    Value v;
    v.mKind = Kind::Bool;
    v.mBool = value;
    return v;
}

Value Value::number(double value) {
    Value v;
    v.mKind = Kind::Number;
    v.mNumber = value;
    return v;
}

Value Value::string(std::string value) {
    Value v;
    v.mKind = Kind::String;
    v.mText = std::move(value);
    return v;
}

Value Value::array(std::vector<Value> items) {
    Value v;
    v.mKind = Kind::Array;
    v.mItems = std::move(items);
    return v;
}

Value Value::object(std::vector<std::pair<std::string, Value>> members) {
    Value v;
    v.mKind = Kind::Object;
    v.mMembers = std::move(members);
    return v;
}

const Value *Value::find(std::string_view key) const {
    for (const auto &[name, value] : mMembers)
        if (name == key)
            return &value;
    return nullptr;
}

std::string Value::stringOf(std::string_view key) const {
    const Value *member = find(key);
    if (!member)
        return {};
    if (member->isString())
        return member->text();
    if (auto whole = integerOf(key))
        return std::to_string(*whole);
    return {};
}

std::optional<std::int64_t> Value::integerOf(std::string_view key) const {
    const Value *member = find(key);
    if (!member)
        return std::nullopt;
    if (member->isNumber()) {
        const double number = member->numberValue();
        if (std::trunc(number) != number || std::fabs(number) > 9.0e15)
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (member->isString()) {
        std::int64_t value = 0;
        const auto &text = member->text();
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty())
            return value;
    }
    return std::nullopt;
}

std::optional<Value> parse(std::string_view text) {
    return Parser(text).document();
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string stringObject(const std::vector<std::pair<std::string_view, std::string_view>> &members) {
    std::string out = "{";
    for (const auto &[key, value] : members) {
        if (out.size() > 1)
            out += ",";
        out += quote(key) + ":" + quote(value);
    }
    return out + "}";
}

} // namespace parlovox::json
