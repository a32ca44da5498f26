#include <mutex>

#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include "core/core_impl.hh"

namespace parlovox {

namespace {

// Folders are process-wide like the factory; set from one thread before cores are made, read by cores later.
struct Folders {
    std::mutex mutex;
    std::string nfplugins, topResources, soundResources, dataResources, data, download, config;
};

Folders &folders() {
    static Folders instance;
    return instance;
}

void store(std::string Folders::*field, const std::string &path) {
    auto &all = folders();
    std::lock_guard lock(all.mutex);
    all.*field = path;
}

std::string load(std::string Folders::*field) {
    auto &all = folders();
    std::lock_guard lock(all.mutex);
    return all.*field;
}

} // namespace

void Factory::setNfpluginsDir(const std::string &path) {
    store(&Folders::nfplugins, path);
}
std::string Factory::getNfpluginsDir() const {
    return load(&Folders::nfplugins);
}
void Factory::setTopResourcesDir(const std::string &path) {
    store(&Folders::topResources, path);
}
std::string Factory::getTopResourcesDir() const {
    return load(&Folders::topResources);
}
void Factory::setSoundResourcesDir(const std::string &path) {
    store(&Folders::soundResources, path);
}
std::string Factory::getSoundResourcesDir() const {
    return load(&Folders::soundResources);
}
void Factory::setDataResourcesDir(const std::string &path) {
    store(&Folders::dataResources, path);
}
std::string Factory::getDataResourcesDir() const {
    return load(&Folders::dataResources);
}
void Factory::setDataDir(const std::string &path) {
    store(&Folders::data, path);
}
std::string Factory::getDataDir() const {
    return load(&Folders::data);
}
void Factory::setDownloadDir(const std::string &path) {
    store(&Folders::download, path);
}
std::string Factory::getDownloadDir() const {
    return load(&Folders::download);
}
void Factory::setConfigDir(const std::string &path) {
    store(&Folders::config, path);
}
std::string Factory::getConfigDir() const {
    return load(&Folders::config);
}

std::shared_ptr<Core> Factory::createCore(const std::string &configPath, const std::string &factoryConfigPath, void *) {
    return core::CoreImpl::create(configPath, factoryConfigPath);
}

std::shared_ptr<AuthInfo> Factory::createAuthInfo(const std::string &username, const std::string &userid,
                                                  const std::string &passwd, const std::string &ha1,
                                                  const std::string &realm, const std::string &domain) {
    return std::make_shared<AuthInfo>(username, userid, passwd, ha1, realm, domain);
}

std::shared_ptr<BearerToken> Factory::createBearerToken(const std::string &token, time_t expiresAt) {
    return std::make_shared<BearerToken>(token, expiresAt);
}

} // namespace parlovox
