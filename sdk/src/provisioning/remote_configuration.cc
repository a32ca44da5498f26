#include "provisioning/remote_configuration.hh"

#include <cstdio>
#include <filesystem>

#include <strings.h>
#include <unistd.h>

#include "logging/log.hh"

namespace parlovox::provisioning {

namespace {

constexpr std::string_view Domain = "provisioning";

bool hasScheme(const std::string &uri, std::string_view scheme) {
    return uri.size() > scheme.size() && ::strncasecmp(uri.c_str(), scheme.data(), scheme.size()) == 0;
}

// The fragment reader works on files; the answer goes through a private temporary one.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string &content) {
        std::error_code error;
        auto folder = std::filesystem::temp_directory_path(error);
        std::string pattern = (error ? std::string("/tmp") : folder.string()) + "/parlovox-provisioning-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            return;
        mPath = pattern;
        std::size_t written = 0;
        while (written < content.size()) {
            const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
        mComplete = written == content.size();
    }
    ~TemporaryFile() {
        if (!mPath.empty())
            ::unlink(mPath.c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool usable() const { return !mPath.empty() && mComplete; }
    const std::string &path() const { return mPath; }

private:
    std::string mPath;
    bool mComplete = false;
};

} // namespace

bool isProvisioningUri(const std::string &uri) {
    return hasScheme(uri, "http://") || hasScheme(uri, "https://") || hasScheme(uri, "file://");
}

bool isRefusedRemoteKey(const std::string &section, const std::string &key) {
    return section == "ui" && (key == "command_line" || key == "disable_command_line");
}

std::optional<std::vector<config::XmlEntry>> parseFragment(const std::string &content) {
    TemporaryFile file(content);
    if (!file.usable())
        return std::nullopt;
    return config::readXmlFragment(file.path());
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
