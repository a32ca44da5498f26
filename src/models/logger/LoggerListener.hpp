#pragma once

#include <QObject>

#include <memory>
#include <string>

#include <parlovox/logging.hh>

// Turns each engine log line into a Qt signal, emitted in the thread that wrote the line.
class LoggerListener : public QObject, public parlovox::LoggingServiceListener {
    Q_OBJECT
public:
    void onLogMessageWritten(const std::shared_ptr<parlovox::LoggingService> &logService, const std::string &domain,
                             parlovox::LogLevel level, const std::string &message) override;

signals:
    void logReceived(const std::shared_ptr<parlovox::LoggingService> &logService, const std::string &domain,
                     parlovox::LogLevel level, const std::string &message);
};
