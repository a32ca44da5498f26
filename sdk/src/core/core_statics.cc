#include <parlovox/core.hh>

#include "logging/log_collector.hh"

namespace parlovox {

Core::~Core() = default;

std::string Core::getVersion() {
    return PARLOVOX_VERSION;
}

void Core::enableLogCollection(LogCollectionState state) {
    logging::LogCollector::instance().setEnabled(state == LogCollectionState::Enabled);
}

LogCollectionState Core::logCollectionEnabled() {
    return logging::LogCollector::instance().isEnabled() ? LogCollectionState::Enabled : LogCollectionState::Disabled;
}

void Core::setLogCollectionPrefix(const std::string &prefix) {
    logging::LogCollector::instance().setPrefix(prefix);
}

void Core::setLogCollectionMaxFileSize(size_t bytes) {
    logging::LogCollector::instance().setMaxFileSize(bytes);
}

void Core::setLogCollectionPath(const std::string &path) {
    logging::LogCollector::instance().setFolder(path);
}

std::string Core::getLogCollectionPath() {
    return logging::LogCollector::instance().folder();
}

void Core::resetLogCollection() {
    logging::LogCollector::instance().reset();
}

} // namespace parlovox
