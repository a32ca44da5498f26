#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <string>

#include <parlovox/logging.hh>

// Qt's message handler for the whole process, installed before main runs. It prints console lines and hands
// every Qt message on to LoggerModel, which writes it into the engine's log files.
class QtLogger : public QObject {
    Q_OBJECT
public:
    QtLogger();
    ~QtLogger() override;

    static QtLogger *getInstance();

    static void onQtLog(QtMsgType type, const QMessageLogContext &context, const QString &msg);
    // One console line; out receives the message text.
    static void printLog(QString *out, const std::string &domain, parlovox::LogLevel level, const std::string &message);
    static parlovox::LogLevel toSdk(QtMsgType type);
    static QString levelWord(parlovox::LogLevel level);

    static void enableVerbose(bool verbose);
    static void enableQtOnly(bool qtOnly);

    void onParlovoxLog(const std::string &domain, parlovox::LogLevel level, const std::string &message);
    void showFatalDialog(const QString &message);

signals:
    void qtLogReceived(QtMsgType type, QString msg);
    void requestVerboseEnabled(bool verbose);
    void requestQtOnlyEnabled(bool qtOnly);

private:
    bool mVerbose = false;
};
