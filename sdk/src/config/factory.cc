#include <parlovox/factory.hh>

#include "config/file_config.hh"

namespace parlovox {

Factory::Factory() = default;

Factory::~Factory() = default;

std::shared_ptr<Factory> Factory::get() {
    static const std::shared_ptr<Factory> factory(new Factory);
    return factory;
}

std::shared_ptr<Config> Factory::createConfig(const std::string &path) {
    return config::FileConfig::create(path, {});
}

} // namespace parlovox
