#pragma once

#include <stdexcept>
#include <string>

namespace testpeers {

// A peer that did not start or did not become ready in time. what() ends with the peer's log, so a test that
// lets it escape (or prints it) shows why.
class StartError : public std::runtime_error {
public:
    StartError(const std::string &reason, std::string log);

    const std::string &reason() const { return mReason; }
    const std::string &log() const { return mLog; }

private:
    std::string mReason;
    std::string mLog;
};

} // namespace testpeers
