/*
 * Parses a message-summary body line by line into an indication. A line is split at its first
 * colon, and the lower-cased name decides whether the value is the yes/no flag, the counts of a
 * message class, or something to pass over. The reading helpers consume a string_view from the
 * front, so the next one continues where the last stopped. A line that does not read fails the
 * whole body and sets why.
 */
#include "presence/message_summary.hh"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <list>
#include <optional>
#include <string_view>

namespace parlovox::presence {

namespace {

// Also removes the carriage return left when a CRLF body is split at its line feeds. The casts
// matter because isspace is undefined for negative char values.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Returns a lower-cased copy, so header names and the yes/no answer compare without regard to
// case.
std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Reads a count at the start of text and moves past it.
bool readCount(std::string_view &text, int &count) {
    // from_chars does not skip white space itself, so a blank before the number would make it
    // fail.
    text = trim(text);
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), count);
    // A minus sign is accepted by from_chars for an int, hence the check for negatives. A number
    // too large for int sets ec and is rejected too.
    if (parsed.ec != std::errc() || count < 0)
        return false;
    text.remove_prefix(static_cast<std::size_t>(parsed.ptr - text.data()));
    return true;
}

// Reads "a/b" (white space allowed around the slash) at the start of text and moves past it.
bool readPair(std::string_view &text, int &first, int &second) {
    if (!readCount(text, first))
        return false;
    text = trim(text);
    if (text.empty() || text.front() != '/')
        return false;
    text.remove_prefix(1);
    return readCount(text, second);
}

// "new/old" with an optional " (urgent-new/urgent-old)".
std::shared_ptr<const MessageWaitingIndicationSummary> readCounts(std::string_view text) {
    // The urgent counts stay 0 when the bracketed part is absent. For "2/8 (0/2)" the first pair
    // takes 2 and 8, the brackets are cut off, and the second pair takes 0 and 2.
    int nbNew = 0, nbOld = 0, urgentNew = 0, urgentOld = 0;
    if (!readPair(text, nbNew, nbOld))
        return nullptr;
    text = trim(text);
    if (!text.empty()) {
        if (text.front() != '(' || text.back() != ')')
            return nullptr;
        // One character cannot be both brackets, so there are at least two here and the length
        // cannot wrap.
        text = text.substr(1, text.size() - 2);
        if (!readPair(text, urgentNew, urgentOld) || !trim(text).empty())
            return nullptr;
    }
    return std::make_shared<MessageWaitingIndicationSummary>(nbNew, nbOld, urgentNew, urgentOld);
}

// Expects a lower-cased name, since the comparison is exact.
bool isMessageClass(const std::string &name) {
    static constexpr std::string_view Classes[] = {"voice-message",      "fax-message",  "pager-message",
                                                   "multimedia-message", "text-message", "none"};
    return std::find(std::begin(Classes), std::end(Classes), name) != std::end(Classes);
}

} // namespace

std::shared_ptr<const MessageWaitingIndication> parseMessageSummary(const std::string &body, std::string &why) {
    std::optional<bool> waiting;
    std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> summaries;
    bool voiceSeen = false;
    std::string_view rest = body;
    bool started = false;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a line feed takes the whole rest, and the empty view then ends the
        // loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        line = trim(line);
        if (line.empty()) {
            // After the summary, an empty line opens the optional message headers, which we do not use.
            if (started)
                break;
            continue;
        }
        started = true;
        // Later colons stay in the value, so an account line holding a sip: URI still splits after
        // its name.
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            why = "line without a colon: " + std::string(line);
            return nullptr;
        }
        const std::string name = lower(trim(line.substr(0, colon)));
        const std::string_view value = trim(line.substr(colon + 1));
        if (name == "messages-waiting") {
            const std::string answer = lower(value);
            if (answer != "yes" && answer != "no") {
                why = "Messages-Waiting is neither yes nor no: " + std::string(value);
                return nullptr;
            }
            waiting = answer == "yes";
        } else if (isMessageClass(name)) {
            auto summary = readCounts(value);
            if (!summary) {
                why = "unreadable counts for " + name + ": " + std::string(value);
                return nullptr;
            }
            // The summaries are built from counts without their class, so position is what marks
            // the voice one: fax, voice, text becomes voice, fax, text. A repeated voice line goes
            // to the back like other classes.
            if (name == "voice-message" && !voiceSeen) {
                summaries.push_front(summary);
                voiceSeen = true;
            } else {
                summaries.push_back(summary);
            }
        }
        // Message-Account and extension headers carry nothing the indication holds.
    }
    // The optional tells a missing line apart from an explicit no.
    if (!waiting) {
        why = "no Messages-Waiting line";
        return nullptr;
    }
    return std::make_shared<MessageWaitingIndication>(*waiting, std::move(summaries));
}

} // namespace parlovox::presence
