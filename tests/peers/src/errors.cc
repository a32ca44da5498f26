#include <testpeers/errors.hh>

namespace testpeers {

namespace {

// Peers can log a lot before failing; the end of the log is where the reason is.
constexpr std::size_t MaxLogInMessage = 32 * 1024;

std::string compose(const std::string &reason, const std::string &log) {
    std::string text = reason + "\n--- peer log ---\n";
    if (log.size() > MaxLogInMessage) {
        text += "[...]\n";
        text += log.substr(log.size() - MaxLogInMessage);
    } else {
        text += log.empty() ? std::string("(empty)") : log;
    }
    return text;
}

} // namespace

StartError::StartError(const std::string &reason, std::string log)
    : std::runtime_error(compose(reason, log)), mReason(reason), mLog(std::move(log)) {}

} // namespace testpeers
