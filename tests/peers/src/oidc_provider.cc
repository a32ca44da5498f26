/*
 * Runs a Python OpenID Connect provider as a child process whose behaviour, faults included, is
 * fixed by the options at construction. The constructor maps them to command-line arguments,
 * launches the script and reads the port it reports. To test another fault, a test creates another
 * object, since nothing here changes a running provider.
 */
#include <testpeers/data_dir.hh>
#include <testpeers/errors.hh>
#include <testpeers/oidc_provider.hh>
#include <testpeers/wait.hh>

#include <fstream>
#include <sstream>

namespace testpeers {

OidcProvider::OidcProvider(Options options) : mOptions(std::move(options)) {
    // Without a run folder a temporary one is used and belongs to this object; a folder given by
    // the caller is created if needed and not owned.
    if (mOptions.runDirectory.empty()) {
        mTempDir.emplace("testpeers-oidc");
        mRunDirectory = mTempDir->path();
    } else {
        mRunDirectory = mOptions.runDirectory;
        std::filesystem::create_directories(mRunDirectory);
    }
    const auto portFile = mRunDirectory / "port";
    std::vector<std::string> command{"/usr/bin/python3",     (dataDirectory() / "oidc" / "oidc_provider.py").string(),
                                     "--port-file",          portFile.string(),
                                     "--request-log",        (mRunDirectory / "requests.jsonl").string(),
                                     "--client-id",          mOptions.clientId,
                                     "--access-token",       mOptions.accessToken,
                                     "--expires-in",         std::to_string(mOptions.expiresIn),
                                     "--refresh-expires-in", std::to_string(mOptions.refreshExpiresIn),
                                     "--key-folder",         mRunDirectory.string()};
    // An empty refresh token means the option is left out entirely, which the script can tell
    // apart from an empty value.
    if (!mOptions.refreshToken.empty())
        command.insert(command.end(), {"--refresh-token", mOptions.refreshToken});
    // The pairs hold pointers so that the option strings are not copied. A fault with an empty
    // value is switched off and adds no argument; setting only tokenRefusal to "x" adds just
    // "--refuse-token x".
    for (const auto &[option, value] : {std::pair{"--id-token-fault", &mOptions.idTokenFault},
                                        std::pair{"--discovery-issuer", &mOptions.discoveryIssuer},
                                        std::pair{"--refuse-authorization", &mOptions.authorizationRefusal},
                                        std::pair{"--refuse-token", &mOptions.tokenRefusal}})
        if (!value->empty())
            command.insert(command.end(), {option, *value});
    // These two are bare switches: their presence is the whole message, so no value follows.
    if (mOptions.withoutTokenEndpoint)
        command.push_back("--no-token-endpoint");
    if (mOptions.idTokenOnRefresh)
        command.push_back("--id-token-on-refresh");
    mProcess = std::make_unique<Process>(Process::Options{command, {}, mRunDirectory, mRunDirectory / "oidc.log", {}});
    const bool ready =
        waitUntil([&]() { return std::filesystem::exists(portFile) || !mProcess->running(); }, mOptions.startTimeout);
    if (!ready || !std::filesystem::exists(portFile))
        throw StartError("the OpenID Connect provider did not start", mProcess->log());
    mPort = static_cast<std::uint16_t>(std::stoi(readFile(portFile)));
}

OidcProvider::~OidcProvider() {
    if (mProcess)
        mProcess->stop();
}

std::string OidcProvider::url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

// Returns an empty string while the script has not yet created the log, because readFile() does so
// for a missing file.
std::string OidcProvider::requestLog() const {
    return readFile(mRunDirectory / "requests.jsonl");
}

std::string OidcProvider::log() const {
    return mProcess ? mProcess->log() : std::string();
}

} // namespace testpeers
