#include "CommandLine.hpp"

#include "SingleApplication.hpp"

#include <QCommandLineOption>
#include <QDebug>

CommandLine::CommandLine() {
    mParser.setApplicationDescription(tr("application_description"));
    mParser.addPositionalArgument(QStringLiteral("command"),
                                  tr("command_line_arg_order").replace("%1", QStringLiteral("Quilbex7")),
                                  QStringLiteral("[command]"));
    const QCommandLineOption help(QStringList{"h", "help"}, tr("command_line_option_show_help"));
    const QCommandLineOption version(QStringList{"v", "version"}, tr("command_line_option_show_app_version"));
    const QCommandLineOption fetchConfig(
        "fetch-config", tr("command_line_option_config_to_fetch").replace("%1", QStringLiteral("quilbex7")),
        tr("command_line_option_config_to_fetch_arg"));
    const QCommandLineOption minimized("minimized", tr("command_line_option_minimized"));
    const QCommandLineOption verbose(QStringList{"V", "verbose"}, tr("command_line_option_log_to_stdout"));
    const QCommandLineOption qtLogsOnly("qt-logs-only", tr("command_line_option_print_app_logs_only"));
    mParser.addOptions({help, version, fetchConfig, minimized, verbose, qtLogsOnly});
}

void CommandLine::process(const QCoreApplication &application) {
    mParser.process(application);
    if (mParser.isSet(QStringLiteral("help")))
        mParser.showHelp(0);
    if (mParser.isSet(QStringLiteral("version")))
        mParser.showVersion();
}

bool CommandLine::isSet(const QString &option) const {
    return mParser.isSet(option);
}

QStringList CommandLine::getCommands() const {
    QStringList commands = mParser.positionalArguments();
    if (mParser.isSet(QStringLiteral("fetch-config")))
        commands << QStringLiteral("fetch-config=") + mParser.value(QStringLiteral("fetch-config"));
    return commands;
}

void CommandLine::sendCommands(SingleApplication &application) {
    const QStringList commands = getCommands();
    if (mFirstPass) {
        mFirstPass = false;
        if (application.isSecondaryInstance()) {
            if (commands.isEmpty()) {
                qDebug().noquote() << log().arg("No arguments. Sending show command");
                application.sendToPrimary("show", -1, SingleApplication::ReturnAtOnce);
            } else {
                qDebug().noquote() << log().arg("Sending") << commands;
                for (const auto &command : commands)
                    application.sendToPrimary(command.toUtf8(), -1, SingleApplication::ReturnAtOnce);
            }
        } else if (!commands.isEmpty()) {
            qDebug().noquote() << log().arg("Executing ") << commands;
            for (const auto &command : commands)
                emit application.receivedMessage(0, command.toUtf8());
        }
    } else if (application.isPrimaryInstance()) {
        qDebug().noquote() << log().arg("Run waiting process");
        emit application.receivedMessage(0, QByteArray());
    }
}
