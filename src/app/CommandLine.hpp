#pragma once

#include "AbstractObject.hpp"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class SingleApplication;

// The program's command line: its options, and the commands a start carries for the primary instance.
class CommandLine : public AbstractObject {
    QUILBEX7_ABSTRACT_OBJECT(CommandLine)
    // Its texts are the application's.
    Q_DECLARE_TR_FUNCTIONS(App)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    // Translated as it is built: the translators must be installed first.
    CommandLine();

    // Reads the arguments; a request for help or for the version is answered and ends the process.
    void process(const QCoreApplication &application);
    bool isSet(const QString &option) const;
    // The positional commands, then the configuration to fetch, as the command interpreter reads them.
    QStringList getCommands() const;
    // The first time, a later start hands its commands (or a request to show itself) to the primary, and the
    // primary runs its own; after that, the primary only runs what waits in its queue.
    void sendCommands(SingleApplication &application);

private:
    QCommandLineParser mParser;
    bool mFirstPass = true;
};
