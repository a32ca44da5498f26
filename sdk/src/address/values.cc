// The small value classes: Dictionary, ErrorInfo, Headers.
#include <parlovox/dictionary.hh>
#include <parlovox/error_info.hh>
#include <parlovox/headers.hh>

#include <algorithm>

#include "address/uri.hh"

namespace parlovox {
namespace {

bool isToken(std::string_view text) {
    constexpr std::string_view marks = "-.!%*_+`'~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [marks](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               marks.find(c) != std::string_view::npos;
    });
}

} // namespace

std::list<std::string> Dictionary::getKeys() const {
    std::list<std::string> keys;
    for (const auto &entry : mEntries)
        keys.push_back(entry.first);
    return keys;
}

std::string Dictionary::getString(const std::string &key) const {
    for (const auto &entry : mEntries) {
        if (entry.first == key)
            return entry.second;
    }
    return {};
}

void Dictionary::setString(const std::string &key, const std::string &value) {
    for (auto &entry : mEntries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    mEntries.emplace_back(key, value);
}

bool Dictionary::hasKey(const std::string &key) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [&key](const auto &entry) { return entry.first == key; });
}

void ErrorInfo::set(const std::string &protocol, Reason reason, int protocolCode, const std::string &phrase,
                    const std::string &warnings) {
    mProtocol = protocol;
    mReason = reason;
    mProtocolCode = protocolCode;
    mPhrase = phrase;
    mWarnings = warnings;
}

std::string Headers::getHeader(const std::string &name) const {
    for (const auto &field : mFields) {
        if (address::equalsIgnoreCase(field.first, name))
            return field.second;
    }
    return {};
}

bool Headers::hasHeader(const std::string &name) const {
    return std::any_of(mFields.begin(), mFields.end(),
                       [&name](const auto &field) { return address::equalsIgnoreCase(field.first, name); });
}

std::list<std::string> Headers::getHeaderValues(const std::string &name) const {
    std::list<std::string> values;
    for (const auto &field : mFields) {
        if (address::equalsIgnoreCase(field.first, name))
            values.push_back(field.second);
    }
    return values;
}

std::list<std::string> Headers::getHeaderNames() const {
    std::list<std::string> names;
    for (const auto &field : mFields) {
        if (std::none_of(names.begin(), names.end(),
                         [&field](const std::string &seen) { return address::equalsIgnoreCase(seen, field.first); }))
            names.push_back(field.first);
    }
    return names;
}

int Headers::addHeader(const std::string &name, const std::string &value) {
    if (!isToken(name) || !address::isSafeComponent(value))
        return -1;
    mFields.emplace_back(name, value);
    return 0;
}

void Headers::removeHeader(const std::string &name) {
    mFields.erase(std::remove_if(mFields.begin(), mFields.end(),
                                 [&name](const auto &field) { return address::equalsIgnoreCase(field.first, name); }),
                  mFields.end());
}

} // namespace parlovox
