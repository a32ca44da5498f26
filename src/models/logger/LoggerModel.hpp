#pragma once

#include <QObject>
#include <QtGlobal>

#include <memory>
#include <string>

#include <parlovox/config.hh>
#include <parlovox/logging.hh>

class LoggerListener;

// Joins the program's Qt messages and the engine's lines in the engine's log files, and prints engine lines
// on the console in verbose mode. Lives in the SDK thread with its owner, CoreModel.
class LoggerModel : public QObject {
    Q_OBJECT
public:
    static constexpr auto LogFilePrefix = "quilbex7";
    static constexpr size_t LogFileMaxSize = 52428800;

    explicit LoggerModel(QObject *parent = nullptr);
    ~LoggerModel() override;

    void init();
    void applyConfig(const std::shared_ptr<parlovox::Config> &config);
    void enableFullLogs(bool full);
    static void enable(bool enabled);

    bool isVerbose() const;
    bool isQtOnly() const;

    void enableVerbose(bool verbose);
    void enableQtOnly(bool qtOnly);
    void onQtLogReceived(QtMsgType type, const QString &msg);
    void onLogReceived(const std::shared_ptr<parlovox::LoggingService> &logService, const std::string &domain,
                       parlovox::LogLevel level, const std::string &message);

signals:
    void parlovoxLogReceived(const std::string &domain, parlovox::LogLevel level, const std::string &message);
    void verboseEnabledChanged();
    void qtOnlyEnabledChanged();

private:
    bool mVerbose = false;
    bool mQtOnly = false;
    std::shared_ptr<LoggerListener> mListener;
    std::shared_ptr<parlovox::LoggingService> mLoggingService;
};
