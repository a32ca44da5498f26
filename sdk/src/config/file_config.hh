#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <parlovox/config.hh>

#include "config/ini_document.hh"

namespace parlovox::config {

// The Config the engine hands out: a user file written atomically (mode 0600) over read-only factory
// defaults. Thread-safe. Writes mark it dirty; the owner flushes through flushIfDue() (debounced), sync() or
// destruction.
class FileConfig final : public Config {
public:
    using Clock = std::chrono::steady_clock;
    // Quiet time after the last write before a debounced flush, and the longest a write waits.
    static constexpr Clock::duration FlushQuietTime = std::chrono::milliseconds(500);
    static constexpr Clock::duration FlushMaxDelay = std::chrono::seconds(3);
    static constexpr Clock::duration RetryDelay = std::chrono::seconds(5);

    // Empty paths mean no file: an empty userPath keeps everything in memory (sync fails).
    static std::shared_ptr<FileConfig> create(const std::string &userPath, const std::string &factoryPath);

    ~FileConfig() override;

    bool getBool(const std::string &section, const std::string &key, bool defaultValue) const override;
    int getInt(const std::string &section, const std::string &key, int defaultValue) const override;
    std::string getString(const std::string &section, const std::string &key,
                          const std::string &defaultValue) const override;
    void setBool(const std::string &section, const std::string &key, bool value) override;
    void setInt(const std::string &section, const std::string &key, int value) override;
    void setString(const std::string &section, const std::string &key, const std::string &value) override;
    bool hasEntry(const std::string &section, const std::string &key) const override;
    void cleanEntry(const std::string &section, const std::string &key) override;
    void cleanSection(const std::string &section) override;
    std::list<std::string> getSectionsNamesList() const override;
    int loadFromXmlFile(const std::string &path) override;
    int sync() override;

    // Saves when writes are pending and have settled (see FlushQuietTime); for the core's iterate.
    void flushIfDue(Clock::time_point now = Clock::now());
    // When flushIfDue() will write; none while nothing waits to be written.
    std::optional<Clock::time_point> nextFlush() const;
    // Saves now when writes are pending. 0 when nothing was pending or the save worked.
    int flushIfDirty();

    bool isDirty() const;
    // True when the user file exists but could not be read: it is then never written.
    bool isReadOnly() const;
    const std::string &path() const { return mPath; }

private:
    explicit FileConfig(std::string userPath);
    void loadFactory(const std::string &factoryPath);
    void loadUser();

    std::optional<std::string> lookupLocked(const std::string &section, const std::string &key) const;
    void setLocked(const std::string &section, const std::string &key, const std::string &value);
    void markDirtyLocked();
    // Returns the error text, empty on success.
    std::string saveLocked();
    int save();

    const std::string mPath;
    mutable std::mutex mMutex;
    IniDocument mUser;
    IniDocument mFactory;
    bool mReadOnly = false;
    bool mDirty = false;
    Clock::time_point mFirstChange{};
    Clock::time_point mLastChange{};
    Clock::time_point mRetryAfter{};
    bool mSaveFailing = false;
};

// Parsers shared with the tests: a bad number or word gives nothing.
std::optional<int> parseInt(std::string_view text);
std::optional<bool> parseBool(std::string_view text);

} // namespace parlovox::config
