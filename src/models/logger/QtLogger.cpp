/*
 * Receives Qt messages in whichever thread logs them, prints them when verbose or when nobody
 * listens yet, and emits them for LoggerModel to write into the engine's log. Engine lines come
 * the other way through onParlovoxLog and share printLog, so both kinds look alike on the console.
 * One static object serves the whole process. A fatal engine line leads to a dialog and then to
 * the end of the process.
 */
#include "QtLogger.hpp"

#include "SafeConnection.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QMetaMethod>

#include <exception>

namespace {
constexpr auto AppDomain = "app";
constexpr auto DateFormat = "yyyy-MM-dd hh:mm:ss:zzz";
// printLog fills %1 and %3 with nothing, so the warning "disk full" in domain app prints as a
// space, the time, then [app] WARNING disk full.
constexpr auto LineFormat = "%1 %2 %3[%4]%1 %5 %6\n";

// Built during static initialisation, so that the handler is in place before main runs.
QtLogger gQtLogger;
} // namespace

QtLogger::QtLogger() {
    qInstallMessageHandler(&QtLogger::onQtLog);
}

QtLogger::~QtLogger() {
    // Qt's default handler takes over again, so a message logged later does not reach a destroyed
    // object.
    qInstallMessageHandler(nullptr);
}

QtLogger *QtLogger::getInstance() {
    return &gQtLogger;
}

parlovox::LogLevel QtLogger::toSdk(QtMsgType type) {
    return ParlovoxEnums::toSdk(type);
}

QString QtLogger::levelWord(parlovox::LogLevel level) {
    switch (level) {
    case parlovox::LogLevel::Debug:
        return QStringLiteral("DEBUG");
    case parlovox::LogLevel::Trace:
        return QStringLiteral("TRACE");
    case parlovox::LogLevel::Message:
        return QStringLiteral("MESSAGE");
    case parlovox::LogLevel::Warning:
        return QStringLiteral("WARNING");
    case parlovox::LogLevel::Error:
        return QStringLiteral("ERROR");
    case parlovox::LogLevel::Fatal:
        return QStringLiteral("FATAL");
    }
    return QString();
}

void QtLogger::onQtLog(QtMsgType type, const QMessageLogContext &context, const QString &msg) {
    Q_UNUSED(context)
    auto logger = getInstance();
    // Until LoggerModel listens, the console is the only place a message can go.
    const bool listened = logger->isSignalConnected(QMetaMethod::fromSignal(&QtLogger::qtLogReceived));
    if (logger->mVerbose || !listened) {
        QString out;
        printLog(&out, AppDomain, toSdk(type), msg.toStdString());
    }
    emit logger->qtLogReceived(type, msg);
}

void QtLogger::printLog(QString *out, const std::string &domain, parlovox::LogLevel level, const std::string &message) {
    FILE *stream = stdout;
    *out = QString::fromStdString(message);
    switch (level) {
    case parlovox::LogLevel::Warning:
    case parlovox::LogLevel::Error:
    case parlovox::LogLevel::Fatal:
        stream = stderr;
        break;
    default:
        break;
    }
    // One pass, so that a placeholder inside the domain or the message is printed as written.
    const QString line = QString::fromLatin1(LineFormat)
                             .arg(QString(), QDateTime::currentDateTime().toString(QString::fromLatin1(DateFormat)),
                                  QString(), QString::fromStdString(domain), levelWord(level), *out);
    // The text is an argument, not the format, so a percent sign in a message is printed as it is.
    fprintf(stream, "%s", line.toLocal8Bit().constData());
    // Flushed line by line, so that the last lines are out even if the process dies next.
    fflush(stream);
}

void QtLogger::enableVerbose(bool verbose) {
    auto logger = getInstance();
    // Set at once for the Qt messages that follow; LoggerModel's own flag changes when the signal
    // reaches its thread.
    logger->mVerbose = verbose;
    emit logger->requestVerboseEnabled(verbose);
}

void QtLogger::enableQtOnly(bool qtOnly) {
    emit getInstance()->requestQtOnlyEnabled(qtOnly);
}

void QtLogger::onParlovoxLog(const std::string &domain, parlovox::LogLevel level, const std::string &message) {
    QString out;
    printLog(&out, domain, level, message);
    if (level == parlovox::LogLevel::Fatal) {
        auto app = QCoreApplication::instance();
        if (app)
            CrossThread::post(app, [this, out]() { showFatalDialog(out); });
    }
}

void QtLogger::showFatalDialog(const QString &message) {
    QMessageBox::critical(nullptr, QStringLiteral("quilbex7 will crash"), message, QMessageBox::Ok,
                          QMessageBox::NoButton);
    // The box returns only when the user closes it, so the text can be read before the process
    // ends.
    std::terminate();
}
