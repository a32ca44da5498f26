#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

namespace parlovox {

class AuthInfo;
class BearerToken;
class Address;
class Config;
class ConferenceInfo;
class Content;
class DialPlan;
class ParticipantInfo;
class ErrorInfo;
class VideoSourceDescriptor;
class Core;

// Process-wide entry point of the engine, usable before any core exists.
class Factory {
public:
    // Never null; the same object for the whole process.
    static std::shared_ptr<Factory> get();

    ~Factory();
    Factory(const Factory &) = delete;
    Factory &operator=(const Factory &) = delete;

    // A standalone, thread-safe Config on that file, without factory defaults.
    std::shared_ptr<Config> createConfig(const std::string &path);

    // Parses a SIP, SIPS or tel URI or name-addr as written, without interpretation; null when unreadable.
    std::shared_ptr<Address> createAddress(const std::string &text);
    // Never null.
    std::shared_ptr<ErrorInfo> createErrorInfo();
    // Never null.
    std::shared_ptr<VideoSourceDescriptor> createVideoSourceDescriptor();
    // A content describing the file at path (which need not exist); null for an empty path.
    std::shared_ptr<Content> createContentFromFile(const std::string &path);
    // Meetings (meeting/factory_meetings.cc). An empty meeting without organizer; never null.
    std::shared_ptr<ConferenceInfo> createConferenceInfo();
    // The meeting a text/calendar content describes, its state from the method and sequence; null when unreadable.
    std::shared_ptr<ConferenceInfo> createConferenceInfoFromIcalendarContent(std::shared_ptr<Content> content);
    // Null for a null address.
    std::shared_ptr<ParticipantInfo> createParticipantInfo(std::shared_ptr<Address> address);
    // Every country's plan, always in the same order and the same objects.
    std::list<std::shared_ptr<DialPlan>> getDialPlans() const;

    // Folders of the engine; set before createCore.
    void setNfpluginsDir(const std::string &path);
    std::string getNfpluginsDir() const;
    void setTopResourcesDir(const std::string &path);
    std::string getTopResourcesDir() const;
    void setSoundResourcesDir(const std::string &path);
    std::string getSoundResourcesDir() const;
    void setDataResourcesDir(const std::string &path);
    std::string getDataResourcesDir() const;
    void setDataDir(const std::string &path);
    std::string getDataDir() const;
    void setDownloadDir(const std::string &path);
    std::string getDownloadDir() const;
    void setConfigDir(const std::string &path);
    std::string getConfigDir() const;

    // A new core in state Ready, not started: reads and writes configPath over the read-only factory file.
    std::shared_ptr<Core> createCore(const std::string &configPath, const std::string &factoryConfigPath,
                                     void *context);

    std::shared_ptr<AuthInfo> createAuthInfo(const std::string &username, const std::string &userid,
                                             const std::string &passwd, const std::string &ha1,
                                             const std::string &realm, const std::string &domain);
    std::shared_ptr<BearerToken> createBearerToken(const std::string &token, time_t expiresAt);

private:
    Factory();
};

} // namespace parlovox
