/*
 * Passes each engine log line on unchanged as logReceived, which LoggerModel::init connects to its
 * own onLogReceived.
 */
#include "LoggerListener.hpp"

void LoggerListener::onLogMessageWritten(const std::shared_ptr<parlovox::LoggingService> &logService,
                                         const std::string &domain, parlovox::LogLevel level,
                                         const std::string &message) {
    emit logReceived(logService, domain, level, message);
}
