/*
 * Turns the configured command line into a program with arguments, fills in the caller's names and
 * launches the result detached. runFor reads the settings, then build splits the text before it
 * replaces the placeholders. That order matters: spaces or quotes in a name cannot create further
 * arguments.
 */
#include "IncomingCallCommand.hpp"

#include <QDebug>
#include <QProcess>
#include <QRegularExpression>

#include <parlovox/config.hh>

QStringList IncomingCallCommand::build(const QString &commandLine, const QString &userName, const QString &name) {
    static const QRegularExpression placeholder(QStringLiteral("\\$([12])"));
    QStringList command = QProcess::splitCommand(commandLine);
    for (QString &argument : command) {
        // One pass: a user name holding "$2" stays as it is.
        QString replaced;
        // End of the part already copied. For the argument "$1 calls" and the user name "ann lee",
        // the match covers 0 to 2, done becomes 2, and the tail " calls" completes "ann lee
        // calls".
        qsizetype done = 0;
        auto matches = placeholder.globalMatch(argument);
        while (matches.hasNext()) {
            const auto match = matches.next();
            replaced += argument.mid(done, match.capturedStart() - done);
            replaced += match.captured(1) == QLatin1String("1") ? userName : name;
            done = match.capturedEnd();
        }
        replaced += argument.mid(done);
        argument = replaced;
    }
    return command;
}

QStringList IncomingCallCommand::runFor(const parlovox::Config &config, const QString &userName, const QString &name) {
    if (config.getBool("ui", "disable_command_line", false))
        return {};
    const QString commandLine = QString::fromStdString(config.getString("ui", "command_line", ""));
    const QStringList command = build(commandLine, userName, name);
    if (command.isEmpty() || !start(command))
        return {};
    return command;
}

bool IncomingCallCommand::start(const QStringList &command) {
    // Needed although runFor checks too: first() requires a non-empty list.
    if (command.isEmpty())
        return false;
    QProcess process;
    process.setProgram(command.first());
    process.setArguments(command.mid(1));
    if (process.startDetached())
        return true;
    qWarning().noquote() << "Failed to start process." << process.errorString();
    return false;
}
