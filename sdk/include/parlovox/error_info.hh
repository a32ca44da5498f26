#pragma once

#include <string>

#include <parlovox/enums.hh>

namespace parlovox {

// Why something failed: the protocol's own code and phrase next to the engine's Reason.
class ErrorInfo {
public:
    void set(const std::string &protocol, Reason reason, int protocolCode, const std::string &phrase,
             const std::string &warnings);

    std::string getProtocol() const { return mProtocol; }
    Reason getReason() const { return mReason; }
    int getProtocolCode() const { return mProtocolCode; }
    std::string getPhrase() const { return mPhrase; }
    std::string getWarnings() const { return mWarnings; }

private:
    std::string mProtocol;
    Reason mReason = Reason::None;
    int mProtocolCode = 0;
    std::string mPhrase;
    std::string mWarnings;
};

} // namespace parlovox
