#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parlovox::json {

// A parsed JSON value. Objects keep their members in document order; numbers are doubles.
class Value {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Value() = default;
    static Value boolean(bool value);
    static Value number(double value);
    static Value string(std::string value);
    static Value array(std::vector<Value> items);
    static Value object(std::vector<std::pair<std::string, Value>> members);

    Kind kind() const { return mKind; }
    bool isString() const { return mKind == Kind::String; }
    bool isNumber() const { return mKind == Kind::Number; }
    bool isArray() const { return mKind == Kind::Array; }
    bool isObject() const { return mKind == Kind::Object; }

    // The text of a string; empty for anything else.
    const std::string &text() const { return mText; }
    double numberValue() const { return mNumber; }
    bool boolValue() const { return mBool; }
    const std::vector<Value> &items() const { return mItems; }
    const std::vector<std::pair<std::string, Value>> &members() const { return mMembers; }

    // The first member named key of an object; null when absent or not an object.
    const Value *find(std::string_view key) const;
    // The member's text when it is a string, its integer digits when it is a whole number; empty otherwise.
    std::string stringOf(std::string_view key) const;
    // The member as a whole number (a number or a string of digits); nothing otherwise.
    std::optional<std::int64_t> integerOf(std::string_view key) const;

private:
    Kind mKind = Kind::Null;
    bool mBool = false;
    double mNumber = 0;
    std::string mText;
    std::vector<Value> mItems;
    std::vector<std::pair<std::string, Value>> mMembers;
};

// Nothing when text is not one complete JSON value (RFC 8259), or nests deeper than 64 levels.
std::optional<Value> parse(std::string_view text);

// text as a JSON string literal, quotes included.
std::string quote(std::string_view text);

// A flat object of string members, in the given order: {"a":"1","b":"2"}.
std::string stringObject(const std::vector<std::pair<std::string_view, std::string_view>> &members);

} // namespace parlovox::json
