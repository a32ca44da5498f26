#include "config/file_config.hh"

#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>
#include <variant>

#include <strings.h>
#include <sys/stat.h>

#include "config/file_io.hh"
#include "config/xml_fragment.hh"
#include "logging/log.hh"

namespace parlovox {

Config::~Config() = default;

namespace config {

namespace {

constexpr std::string_view LogDomain = "parlovox-config";

void logLine(LogLevel level, const std::string &text) {
    parlovox::log(level, LogDomain, text);
}

} // namespace

std::optional<int> parseInt(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (magnitude > static_cast<unsigned long long>(INT_MAX) + (negative ? 1 : 0))
        return std::nullopt;
    return static_cast<int>(negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude));
}

std::optional<bool> parseBool(std::string_view text) {
    const auto is = [&](const char *word) {
        return text.size() == std::strlen(word) && ::strncasecmp(text.data(), word, text.size()) == 0;
    };
    if (is("true") || is("yes") || is("on"))
        return true;
    if (is("false") || is("no") || is("off"))
        return false;
    if (const auto number = parseInt(text))
        return *number != 0;
    return std::nullopt;
}

std::shared_ptr<FileConfig> FileConfig::create(const std::string &userPath, const std::string &factoryPath) {
    std::shared_ptr<FileConfig> config(new FileConfig(userPath));
    config->loadFactory(factoryPath);
    config->loadUser();
    return config;
}

FileConfig::FileConfig(std::string userPath) : mPath(std::move(userPath)) {}

FileConfig::~FileConfig() {
    flushIfDirty();
}

void FileConfig::loadFactory(const std::string &factoryPath) {
    if (factoryPath.empty())
        return;
    std::string content, error;
    switch (readWholeFile(factoryPath, content, error)) {
    case ReadStatus::Missing:
        return;
    case ReadStatus::Failed:
        logLine(LogLevel::Error, "Factory configuration ignored: " + error);
        return;
    case ReadStatus::Ok:
        break;
    }
    auto parsed = IniDocument::parse(content);
    if (const auto *fault = std::get_if<IniDocument::ParseError>(&parsed)) {
        logLine(LogLevel::Error, "Factory configuration " + factoryPath + " ignored: line " +
                                     std::to_string(fault->line) + ": " + fault->reason);
        return;
    }
    mFactory = std::move(std::get<IniDocument>(parsed));
}

void FileConfig::loadUser() {
    if (mPath.empty())
        return;
    // An interrupted save leaves its temporary behind; the file itself is whole either way.
    removeStaleTemporaries(mPath);

    std::string content, error;
    switch (readWholeFile(mPath, content, error)) {
    case ReadStatus::Missing:
        return;
    case ReadStatus::Failed:
        // Never replace a file we could not read: it may hold settings we would lose.
        mReadOnly = true;
        logLine(LogLevel::Error, "Configuration kept in memory only, settings will not be saved: " + error);
        return;
    case ReadStatus::Ok:
        break;
    }

    auto parsed = IniDocument::parse(content);
    if (const auto *fault = std::get_if<IniDocument::ParseError>(&parsed)) {
        const std::string where = "line " + std::to_string(fault->line) + ": " + fault->reason;
        const std::string aside = moveAside(mPath, std::time(nullptr), error);
        if (aside.empty()) {
            mReadOnly = true;
            logLine(LogLevel::Error, "Configuration file " + mPath + " is damaged (" + where +
                                         ") and could not be moved aside; settings will not be saved: " + error);
        } else {
            logLine(LogLevel::Warning, "Configuration file " + mPath + " is damaged (" + where + "); moved to " +
                                           aside + ", starting from the defaults");
        }
        return;
    }
    mUser = std::move(std::get<IniDocument>(parsed));

    // A file written by other tools may be readable by others; it holds secrets.
    struct stat info {};
    if (::stat(mPath.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        ::chmod(mPath.c_str(), 0600);
}

std::optional<std::string> FileConfig::lookupLocked(const std::string &section, const std::string &key) const {
    if (const std::string *value = mUser.find(section, key))
        return *value;
    if (const std::string *value = mFactory.find(section, key))
        return *value;
    return std::nullopt;
}

bool FileConfig::getBool(const std::string &section, const std::string &key, bool defaultValue) const {
    std::lock_guard lock(mMutex);
    const auto value = lookupLocked(section, key);
    if (!value)
        return defaultValue;
    return parseBool(*value).value_or(defaultValue);
}

int FileConfig::getInt(const std::string &section, const std::string &key, int defaultValue) const {
    std::lock_guard lock(mMutex);
    const auto value = lookupLocked(section, key);
    if (!value)
        return defaultValue;
    return parseInt(*value).value_or(defaultValue);
}

std::string FileConfig::getString(const std::string &section, const std::string &key,
                                  const std::string &defaultValue) const {
    std::lock_guard lock(mMutex);
    return lookupLocked(section, key).value_or(defaultValue);
}

void FileConfig::setBool(const std::string &section, const std::string &key, bool value) {
    setString(section, key, value ? "1" : "0");
}

void FileConfig::setInt(const std::string &section, const std::string &key, int value) {
    setString(section, key, std::to_string(value));
}

void FileConfig::setString(const std::string &section, const std::string &key, const std::string &value) {
    std::lock_guard lock(mMutex);
    setLocked(section, key, value);
}

void FileConfig::setLocked(const std::string &section, const std::string &key, const std::string &value) {
    if (mUser.set(section, key, value))
        markDirtyLocked();
}

bool FileConfig::hasEntry(const std::string &section, const std::string &key) const {
    std::lock_guard lock(mMutex);
    return mUser.find(section, key) || mFactory.find(section, key);
}

void FileConfig::cleanEntry(const std::string &section, const std::string &key) {
    std::lock_guard lock(mMutex);
    if (mUser.erase(section, key))
        markDirtyLocked();
}

void FileConfig::cleanSection(const std::string &section) {
    std::lock_guard lock(mMutex);
    if (mUser.eraseSection(section))
        markDirtyLocked();
}

std::list<std::string> FileConfig::getSectionsNamesList() const {
    std::lock_guard lock(mMutex);
    std::list<std::string> names;
    for (auto &name : mUser.sectionNames())
        names.push_back(std::move(name));
    for (auto &name : mFactory.sectionNames()) {
        if (!mUser.hasSection(name))
            names.push_back(std::move(name));
    }
    return names;
}

int FileConfig::loadFromXmlFile(const std::string &path) {
    const auto entries = readXmlFragment(path);
    if (!entries) {
        logLine(LogLevel::Warning, "Configuration fragment " + path + " is missing or not a configuration");
        return -1;
    }
    std::lock_guard lock(mMutex);
    for (const auto &entry : *entries) {
        if (entry.overwrite || !lookupLocked(entry.section, entry.key))
            setLocked(entry.section, entry.key, entry.value);
    }
    return 0;
}

int FileConfig::sync() {
    return save();
}

void FileConfig::flushIfDue(Clock::time_point now) {
    {
        std::lock_guard lock(mMutex);
        if (!mDirty || now < mRetryAfter)
            return;
        if (now - mLastChange < FlushQuietTime && now - mFirstChange < FlushMaxDelay)
            return;
    }
    save();
}

std::optional<FileConfig::Clock::time_point> FileConfig::nextFlush() const {
    std::lock_guard lock(mMutex);
    if (!mDirty)
        return std::nullopt;
    return std::max(mRetryAfter, std::min(mLastChange + FlushQuietTime, mFirstChange + FlushMaxDelay));
}

int FileConfig::flushIfDirty() {
    if (!isDirty())
        return 0;
    return save();
}

bool FileConfig::isDirty() const {
    std::lock_guard lock(mMutex);
    return mDirty;
}

bool FileConfig::isReadOnly() const {
    std::lock_guard lock(mMutex);
    return mReadOnly;
}

void FileConfig::markDirtyLocked() {
    if (mPath.empty() || mReadOnly)
        return;
    const auto now = Clock::now();
    if (!mDirty)
        mFirstChange = now;
    mLastChange = now;
    mDirty = true;
}

int FileConfig::save() {
    std::string error;
    bool firstFailure = false;
    {
        std::lock_guard lock(mMutex);
        if (mPath.empty() || mReadOnly)
            return -1;
        error = saveLocked();
        if (error.empty()) {
            mDirty = false;
            mSaveFailing = false;
            return 0;
        }
        firstFailure = !mSaveFailing;
        mSaveFailing = true;
        mRetryAfter = Clock::now() + RetryDelay;
    }
    // Logged outside the lock: a log listener may read this configuration.
    if (firstFailure)
        logLine(LogLevel::Error, "Configuration not saved: " + error);
    return -1;
}

std::string FileConfig::saveLocked() {
    std::string error;
    if (!writeFileAtomically(mPath, mUser.serialize(), error))
        return error.empty() ? "unknown error" : error;
    return {};
}

} // namespace config
} // namespace parlovox
