// The core's remote provisioning and version check, over the HTTP client it polls from iterate.
#include "core/core_impl.hh"

#include "account/account_impl.hh"
#include "config/file_config.hh"
#include "core/log_domain.hh"
#include "logging/log.hh"
#include "provisioning/remote_configuration.hh"
#include "provisioning/version_check.hh"

namespace parlovox::core {

namespace {

constexpr const char *ProvisioningSection = "misc";
constexpr const char *ProvisioningKey = "provisioning_uri";

} // namespace

http::Client &CoreImpl::httpClient() {
    if (!mHttp) {
        mHttp = std::make_unique<http::Client>();
        mWake.watch(mHttp->descriptor(), EPOLLIN);
    }
    http::Settings settings;
    settings.caFile = getRootCa();
    settings.connectTimeout = std::chrono::milliseconds(mConfig->getInt("misc", "http_connect_timeout_ms", 10000));
    settings.timeout = std::chrono::milliseconds(mConfig->getInt("misc", "http_timeout_ms", 30000));
    settings.userAgent = mUserAgent;
    mHttp->setSettings(std::move(settings));
    return *mHttp;
}

int CoreImpl::setProvisioningUri(const std::string &uri) {
    if (uri.empty()) {
        mConfig->cleanEntry(ProvisioningSection, ProvisioningKey);
        return 0;
    }
    if (!provisioning::isProvisioningUri(uri)) {
        log(LogLevel::Warning, LogDomain, "provisioning address refused: only http, https and file are fetched");
        return -1;
    }
    mConfig->setString(ProvisioningSection, ProvisioningKey, uri);
    return 0;
}

bool CoreImpl::beginConfiguring() {
    const std::string uri = mConfig->getString(ProvisioningSection, ProvisioningKey, "");
    if (uri.empty())
        return false;
    setGlobalState(GlobalState::Configuring, "Configuring");
    if (mState != GlobalState::Configuring)
        return true; // a listener stopped the core
    provisioning::fetchConfiguration(
        httpClient(), mConfig, uri,
        [this](ConfiguringState status, const std::string &message) { configured(status, message); });
    return true;
}

void CoreImpl::configured(ConfiguringState status, const std::string &message) {
    if (mState != GlobalState::Configuring)
        return;
    if (status == ConfiguringState::Successful) {
        // Accounts and credentials come from the configuration just applied.
        for (auto &account : mAccounts)
            account->detachHost();
        mAccounts.clear();
        mDefaultAccount.reset();
        loadAccounts();
    }
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onConfiguringStatus(self, status, message); });
    if (mState == GlobalState::Configuring)
        finishStart();
}

void CoreImpl::checkForUpdate(const std::string &currentVersion) {
    const std::string root = mConfig->getString("misc", "version_check_url_root", "");
    log(LogLevel::Message, LogDomain, "checking for a version newer than " + currentVersion);
    provisioning::checkVersion(
        httpClient(), root, currentVersion,
        [this](VersionUpdateCheckResult result, const std::string &version, const std::string &url) {
            auto self = shared_from_this();
            mListeners.notify([&](CoreListener &listener) {
                listener.onVersionUpdateCheckResultReceived(self, result, version, url);
            });
        });
}

} // namespace parlovox::core
