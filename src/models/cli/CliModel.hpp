#pragma once

#include "AbstractObject.hpp"
#include "CliCallActions.hpp"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QString>

#include <memory>

// Turns command texts (a command line, a second start's message, a link) into queued commands and runs them in
// the SDK thread. Each text runs its own commands, in order. A configuration to fetch stops the run: the commands
// after it wait for the restart that applies it (runNextCommand), and are dropped when it is refused.
class CliModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CliModel)

public:
    // Where a text came from: what a link may do is less than what the user typed.
    enum class Origin { Interface, CommandLine, Link };

    using Arguments = QHash<QString, QString>;

    struct Argument {
        int type = 0;
        bool isOptional = false;
    };

    using Handler = void (CliModel::*)(Arguments, Origin);

    struct Command {
        QHash<QString, Argument> argumentsSpecs;
        QString functionName;
        const char *functionDescription = nullptr;
        Handler function = nullptr;
        bool acceptsAnyArgument = true;

        // Checks the arguments against the specs, then runs the handler on the model.
        void execute(const Arguments &arguments, CliModel *model, Origin origin) const;
    };

    struct QueuedCommand {
        Command command;
        CliModel *model = nullptr;
        Arguments arguments;
        Origin origin = Origin::CommandLine;
    };

    CliModel();
    ~CliModel() override;

    static std::shared_ptr<CliModel> getInstance();

    static std::pair<QString, Command> makeCommandEntry(const QString &name, const char *description, Handler handler,
                                                        const QHash<QString, Argument> &specs, bool acceptsAnyArgument);
    static const QMap<QString, Command> &commandTable();
    static const QStringList &linkSchemes();

    // The command name at the start of the text when the table has it, else an empty string.
    QString parseFunctionName(const QString &text, bool quiet) const;
    static Arguments parseArguments(const QString &text);

    void executeCommand(const QString &text, Origin origin = Origin::CommandLine);
    // Runs the commands that wait for an applied configuration.
    void runNextCommand();
    // The user refused a configuration: its question is closed and what waited for it is dropped.
    void resetCommandQueue();
    const QList<QueuedCommand> &getCommandQueue() const;

    void setCallActions(std::shared_ptr<CliCallActions> actions);
    // The user's answer to confirmationRequested; a second answer, or one for no question, does nothing.
    void answerConfirmation(int id, bool confirmed);

    void executeShow(Arguments arguments, Origin origin);
    void executeFetchConfig(Arguments arguments, Origin origin);
    void executeCall(Arguments arguments, Origin origin);
    void executeBye(Arguments arguments, Origin origin);
    void executeAccept(Arguments arguments, Origin origin);
    void executeDecline(Arguments arguments, Origin origin);

signals:
    void showMainWindow();
    // A link asks to act on calls: the action only runs once the user has agreed (answerConfirmation).
    // command is "bye" or "decline"; peers names who is on the other end.
    void confirmationRequested(int id, const QString &command, const QString &peers);

private:
    void addToQueue(const Command &command, const Arguments &arguments, Origin origin);
    // Runs the queue in order until it is empty or a command waits for a configuration.
    void runQueue();
    void dropWaitingCommands();
    void executeCommandLine(const QString &name, const QString &text, Origin origin);
    void executeLink(const QString &text);
    void queueQueryCommands(const QString &query);
    void executeUri(const Command &command, const QString &address, Arguments arguments);
    void executeUrl(const Command &command, const QString &text);
    QString interpretedAddress(const QString &text) const;
    static bool isEngineReady();
    // Runs the handler again at the next change of the engine's state; true when the engine is not ready yet.
    bool waitForEngine(Handler handler, const Arguments &arguments, Origin origin);
    // The address a call command acts on: empty for the current call, "*" for every call.
    QString callTarget(const Arguments &arguments) const;
    void actOnCalls(CliCallActions::Action action, const QString &command, Handler handler, const Arguments &arguments,
                    Origin origin);

    struct PendingConfirmation {
        CliCallActions::Action action;
        QString command;
        QStringList callIds;
    };

    QList<QueuedCommand> mCommandQueue;
    // Set by a fetch-config that handed its configuration on: what follows it waits.
    bool mWaitingForConfiguration = false;
    // Configurations asked for and neither refused nor applied yet.
    int mConfigurationsAsked = 0;
    std::shared_ptr<CliCallActions> mCallActions = std::make_shared<EngineCallActions>();
    QHash<int, PendingConfirmation> mPendingConfirmations;
    int mLastConfirmationId = 0;
};
