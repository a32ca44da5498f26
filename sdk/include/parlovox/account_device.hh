#pragma once

#include <ctime>
#include <string>

namespace parlovox {

// A device the account service knows for an account: one that registered with it (a phone, a computer).
class AccountDevice {
public:
    AccountDevice(std::string uuid, std::string name, std::string userAgent, time_t lastUpdate);

    // The service's key for the device, used to delete it.
    std::string getUuid() const { return mUuid; }
    std::string getName() const { return mName; }
    std::string getUserAgent() const { return mUserAgent; }
    // Seconds since 1970 UTC; 0 when the service did not say.
    time_t getLastUpdateTimestamp() const { return mLastUpdate; }

private:
    std::string mUuid;
    std::string mName;
    std::string mUserAgent;
    time_t mLastUpdate;
};

} // namespace parlovox
