/*
 * Carries Qt messages into the engine's logging service and engine lines back towards the console.
 * A message queued by QtLogger is written to the service at the matching level; the service
 * reports its lines to the listener, and onLogReceived passes on those of other domains in verbose
 * mode. init attaches the listener and starts the collection with fixed settings, and applyConfig
 * sets the folder and the level once the configuration is known.
 */
#include "LoggerModel.hpp"

#include "LoggerListener.hpp"
#include "Paths.hpp"
#include "QtLogger.hpp"

#include <QLoggingCategory>

#include <parlovox/core.hh>

namespace {
constexpr auto AppDomain = "app";
} // namespace

LoggerModel::LoggerModel(QObject *parent) : QObject(parent) {
    auto qtLogger = QtLogger::getInstance();
    // Qt messages can be logged in any thread. Queued delivery brings them to this object's thread
    // before the engine is touched, and keeps a message logged while another is being handled from
    // re-entering the handler.
    connect(qtLogger, &QtLogger::qtLogReceived, this, &LoggerModel::onQtLogReceived, Qt::QueuedConnection);
    connect(qtLogger, &QtLogger::requestVerboseEnabled, this, &LoggerModel::enableVerbose, Qt::QueuedConnection);
    connect(qtLogger, &QtLogger::requestQtOnlyEnabled, this, &LoggerModel::enableQtOnly, Qt::QueuedConnection);
    connect(this, &LoggerModel::parlovoxLogReceived, qtLogger, &QtLogger::onParlovoxLog, Qt::QueuedConnection);
}

LoggerModel::~LoggerModel() {
    // The listener comes off the service first, so that no line is delivered to it while this
    // object is being torn down.
    if (auto service = parlovox::LoggingService::get())
        service->removeListener(mListener);
    mLoggingService.reset();
    mListener.reset();
}

void LoggerModel::init() {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.connections.warning=false"));
    mListener = std::make_shared<LoggerListener>();
    // Lines written in another thread are queued to this object's thread; those written in its own
    // arrive at once.
    connect(mListener.get(), &LoggerListener::logReceived, this, &LoggerModel::onLogReceived);
    mLoggingService = parlovox::LoggingService::get();
    if (mLoggingService) {
        mLoggingService->setDomain(AppDomain);
        // Detailed until applyConfig reads the settings, so that the debug lines of the start are
        // not lost.
        mLoggingService->setLogLevel(parlovox::LogLevel::Debug);
        mLoggingService->addListener(mListener);
        mLoggingService->enableStackTraceDumps(true);
    }
    parlovox::Core::setLogCollectionPrefix(LogFilePrefix);
    parlovox::Core::setLogCollectionMaxFileSize(LogFileMaxSize);
    enable(true);
}

// Called with the settings' configuration; the folder is read only here and so changes at the next start.
void LoggerModel::applyConfig(const std::shared_ptr<parlovox::Config> &config) {
    // Without a configuration, what init set stays in force.
    if (!config)
        return;
    QString folder = QString::fromStdString(config->getString("ui", "logs_folder", ""));
    if (folder.isEmpty())
        folder = Paths::getLogsDirPath();
    parlovox::Core::setLogCollectionPath(folder.toStdString());
    enableFullLogs(config->getInt("ui", "full_logs_enabled", 0) != 0);
    enable(true);
}

void LoggerModel::enableFullLogs(bool full) {
    if (auto service = parlovox::LoggingService::get())
        service->setLogLevel(full ? parlovox::LogLevel::Debug : parlovox::LogLevel::Message);
}

void LoggerModel::enable(bool enabled) {
    parlovox::Core::enableLogCollection(enabled ? parlovox::LogCollectionState::Enabled
                                                : parlovox::LogCollectionState::Disabled);
}

bool LoggerModel::isVerbose() const {
    return mVerbose;
}

bool LoggerModel::isQtOnly() const {
    return mQtOnly;
}

void LoggerModel::enableVerbose(bool verbose) {
    // QtLogger keeps a flag of its own for Qt messages; this one decides about engine lines only.
    if (verbose == mVerbose)
        return;
    mVerbose = verbose;
    emit verboseEnabledChanged();
}

// Qt-only keeps every engine line but the program's own out of the console.
void LoggerModel::enableQtOnly(bool qtOnly) {
    if (qtOnly == mQtOnly)
        return;
    mQtOnly = qtOnly;
    if (auto service = parlovox::LoggingService::get())
        service->setDomain(qtOnly ? AppDomain : "");
    emit qtOnlyEnabledChanged();
}

void LoggerModel::onQtLogReceived(QtMsgType type, const QString &msg) {
    auto service = parlovox::LoggingService::get();
    if (!service)
        return;
    const std::string text = msg.toStdString();
    switch (type) {
    case QtDebugMsg:
        service->debug(text);
        break;
    case QtWarningMsg:
        service->warning(text);
        break;
    case QtCriticalMsg:
        service->error(text);
        break;
    case QtFatalMsg:
        service->fatal(text);
        break;
    case QtInfoMsg:
        service->message(text);
        break;
    }
}

// The program's own lines come back here too: they were printed when they were emitted.
void LoggerModel::onLogReceived(const std::shared_ptr<parlovox::LoggingService> &logService, const std::string &domain,
                                parlovox::LogLevel level, const std::string &message) {
    Q_UNUSED(logService)
    if (domain != AppDomain && mVerbose && !mQtOnly)
        emit parlovoxLogReceived(domain, level, message);
}
