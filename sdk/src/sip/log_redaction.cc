/*
 * Collects the SIP library's printf-style output in a shared buffer, cuts it into whole lines and
 * logs each after redactSecrets. Joining comes first because a pattern cannot match a value split
 * over two calls.
 */
#include "sip/log_redaction.hh"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <regex>

#include <sofia-sip/su_log.h>

#include "logging/log.hh"

namespace parlovox::sip {

std::string redactSecrets(std::string_view line) {
    static const std::regex header(R"(((?:proxy-)?authorization\s*:\s*)[^\r\n]*)", std::regex::icase);
    static const std::regex parameter(
        R"(((?:response|password|ha1|passwd|access_token|refresh_token)\s*=\s*)("[^"]*"|[^,\s]*))", std::regex::icase);
    // SDES master keys of a=crypto lines.
    static const std::regex inlineKey(R"((inline:)[^\s|;"]*)", std::regex::icase);
    // The header rule hides the rest of the line: 'Authorization: Digest username="a"' becomes
    // "Authorization: <hidden>". The other two rules handle values elsewhere.
    std::string text = std::regex_replace(std::string(line), header, "$1<hidden>");
    text = std::regex_replace(text, inlineKey, "$1<hidden>");
    return std::regex_replace(text, parameter, "$1<hidden>");
}

namespace {

std::mutex lineMutex;
std::string pendingLine;

void sofiaLogger(void *, const char *format, va_list arguments) {
    char buffer[2048];
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length <= 0)
        return;
    std::lock_guard lock(lineMutex);
    // vsnprintf returns the untruncated length, so a 5000-character message is capped at the 2047
    // characters the buffer really holds.
    pendingLine.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
    std::size_t end;
    // Logging under the lock keeps lines in order; the log sink must not log through Sofia itself,
    // as the mutex is not recursive.
    while ((end = pendingLine.find('\n')) != std::string::npos) {
        const std::string line = pendingLine.substr(0, end);
        pendingLine.erase(0, end + 1);
        if (!line.empty())
            log(LogLevel::Debug, "sofia", redactSecrets(line));
    }
    // A message dump without line ends must not grow without bound.
    if (pendingLine.size() > 16384)
        pendingLine.clear();
}

} // namespace

void routeSofiaLogs() {
    su_log_redirect(nullptr, sofiaLogger, nullptr);
}

} // namespace parlovox::sip
