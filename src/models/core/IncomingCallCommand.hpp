#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace parlovox {
class Config;
}

// The program the user set to start on an incoming call ("command_line" in section "ui"), with the caller's user
// name for "$1" and name for "$2". It is started directly, never through a shell, so whatever the caller put in
// its name stays one argument and is never read as a command.
class IncomingCallCommand {
public:
    // Program first, then its arguments: the text split at spaces outside double quotes (quotes removed), each
    // placeholder replaced inside its own argument in one pass. Empty for an empty text.
    static QStringList build(const QString &commandLine, const QString &userName, const QString &name);
    // Starts the configured program unless "disable_command_line" is set or none is configured; returns what
    // was started (empty when nothing). Does not wait for it.
    static QStringList runFor(const parlovox::Config &config, const QString &userName, const QString &name);
    // Starts command[0] with the rest as arguments, detached; false (with a log line) when it could not start.
    static bool start(const QStringList &command);
};
