/*
 * Turns the text of the configuration file into a FocusConfig, checking values as it goes. Keys
 * that are missing keep the defaults of the settings types, and unknown keys are passed over
 * without a word. The first bad value ends the reading with a sentence in error, so a half-filled
 * configuration is not returned. Checks that concern the final values, defaults included, come
 * last.
 */
#include "focus/focus_config.hh"

#include "config/ini_document.hh"
#include "text/numbers.hh"

namespace parlovox::focus {

std::optional<FocusConfig> readFocusConfig(std::string_view text, std::string &error) {
    auto parsed = config::IniDocument::parse(text);
    if (const auto *fault = std::get_if<config::IniDocument::ParseError>(&parsed)) {
        error = "line " + std::to_string(fault->line) + ": " + fault->reason;
        return std::nullopt;
    }
    const auto &document = std::get<config::IniDocument>(parsed);
    FocusConfig config;
    const auto field = [&](const char *key, std::string &into) {
        if (const auto *value = document.find("focus", key))
            into = *value;
    };
    field("bind_address", config.server.bindAddress);
    field("audio_video_factory", config.server.audioVideoFactory);
    field("chat_factory", config.server.chatFactory);
    field("outbound_proxy", config.server.outboundProxy);
    field("log_folder", config.logFolder);
    field("log_level", config.logLevel);
    field("database", config.server.database);
    if (const auto *port = document.find("focus", "sip_port")) {
        const auto number = text::parseNumber<int>(*port);
        // The empty result is tested first, as the comparisons dereference it. Port 0 is refused,
        // so the file cannot ask the system to choose one.
        if (!number || *number < 1 || *number > 65535) {
            error = "sip_port must be a port number (1-65535)";
            return std::nullopt;
        }
        config.server.sipPort = *number;
    }
    if (const auto *encryption = document.find("focus", "media_encryption")) {
        const std::string value = *encryption;
        // The match is exact: "SRTP" in capitals is refused, not read as "srtp".
        if (value == "srtp")
            config.server.mediaEncryption = MediaEncryption::SRTP;
        else if (value == "dtls")
            config.server.mediaEncryption = MediaEncryption::DTLS;
        else if (value == "zrtp")
            config.server.mediaEncryption = MediaEncryption::ZRTP;
        else if (value == "none")
            config.server.mediaEncryption = MediaEncryption::None;
        else {
            error = "media_encryption must be srtp, dtls, zrtp or none";
            return std::nullopt;
        }
    }
    if (const auto *interval = document.find("focus", "rooms_request_interval")) {
        const auto seconds = text::parseNumber<int>(*interval);
        if (!seconds || *seconds < 1 || *seconds > 3600) {
            error = "rooms_request_interval must be a number of seconds (1-3600)";
            return std::nullopt;
        }
        config.server.roomsRequestInterval = std::chrono::seconds(*seconds);
    }
    // Each row refers to a field of config, so writing through into below sets the setting itself,
    // and a new bound needs only a new row.
    const struct {
        const char *key;
        std::size_t &into;
    } bounds[] = {{"max_conferences", config.server.maxConferences},
                  {"max_conferences_per_user", config.server.maxConferencesPerUser},
                  {"max_subscriptions_per_user", config.server.maxSubscriptionsPerUser}};
    for (const auto &bound : bounds)
        if (const auto *value = document.find("focus", bound.key)) {
            const auto number = text::parseNumber<int>(*value);
            if (!number || *number < 1 || *number > 100000) {
                error = std::string(bound.key) + " must be a number (1-100000)";
                return std::nullopt;
            }
            // The range check has to precede this cast: -1 would otherwise turn into an enormous
            // bound.
            bound.into = static_cast<std::size_t>(*number);
        }
    // Only "1" turns this on; "true" or "yes" turns it off without an error.
    if (const auto *messages = document.find("focus", "log_messages"))
        config.server.logMessages = *messages == "1";
    if (config.server.audioVideoFactory.empty() || config.server.chatFactory.empty() ||
        config.server.audioVideoFactory == config.server.chatFactory) {
        error = "the two factories need two different names";
        return std::nullopt;
    }
    // Checked here because levelOf in the main program quietly takes a name it does not know for
    // "message".
    if (config.logLevel != "debug" && config.logLevel != "message" && config.logLevel != "warning" &&
        config.logLevel != "error") {
        error = "log_level must be debug, message, warning or error";
        return std::nullopt;
    }
    return config;
}

} // namespace parlovox::focus
