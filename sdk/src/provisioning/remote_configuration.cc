#include "provisioning/remote_configuration.hh"

#include <strings.h>

#include "logging/log.hh"

namespace parlovox::provisioning {

namespace {

constexpr std::string_view Domain = "provisioning";

bool hasScheme(const std::string &uri, std::string_view scheme) {
    return uri.size() > scheme.size() && ::strncasecmp(uri.c_str(), scheme.data(), scheme.size()) == 0;
}

} // namespace

bool isProvisioningUri(const std::string &uri) {
    return hasScheme(uri, "http://") || hasScheme(uri, "https://") || hasScheme(uri, "file://");
}

bool isRefusedRemoteKey(const std::string &section, const std::string &key) {
    return section == "ui" && (key == "command_line" || key == "disable_command_line");
}

std::optional<std::vector<config::XmlEntry>> parseFragment(const std::string &content) {
    // Never through a file: the fragment may hold passwords.
    return config::readXmlFragmentText(content);
}

int applyRemoteEntries(Config &config, const std::vector<config::XmlEntry> &entries) {
    int refused = 0;
    for (const auto &entry : entries) {
        if (isRefusedRemoteKey(entry.section, entry.key)) {
            ++refused;
            continue;
        }
        if (entry.overwrite || !config.hasEntry(entry.section, entry.key))
            config.setString(entry.section, entry.key, entry.value);
    }
    return refused;
}

http::Client::Id fetchConfiguration(http::Client &client, std::shared_ptr<Config> config, const std::string &uri,
                                    ConfiguredCallback done) {
    http::Request request;
    request.url = uri;
    request.schemes = "http,https,file";
    return client.start(
        std::move(request), [config = std::move(config), done = std::move(done)](const http::Response &response) {
            if (const auto problem = response.problem(); !problem.empty()) {
                log(LogLevel::Warning, Domain, "remote configuration not fetched: " + problem);
                done(ConfiguringState::Failed, "Could not fetch the configuration: " + problem);
                return;
            }
            const auto entries = parseFragment(response.body);
            if (!entries) {
                log(LogLevel::Warning, Domain, "remote configuration is not a configuration document");
                done(ConfiguringState::Failed, "The fetched file is not a configuration document");
                return;
            }
            const int refused = applyRemoteEntries(*config, *entries);
            if (refused > 0)
                log(LogLevel::Warning, Domain,
                    "remote configuration: ignored " + std::to_string(refused) + " command-line setting(s)");
            log(LogLevel::Message, Domain,
                "remote configuration applied: " + std::to_string(entries->size() - static_cast<std::size_t>(refused)) +
                    " entries");
            done(ConfiguringState::Successful, "");
        });
}

} // namespace parlovox::provisioning
