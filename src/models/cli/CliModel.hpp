#pragma once

#include "AbstractObject.hpp"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QString>

#include <memory>

// What the commands do to calls. The engine host's call functions stand behind it.
class CliCallActions {
public:
    virtual ~CliCallActions() = default;
    // Places a call to the address, reporting its own failures.
    virtual void call(const QString &address) = 0;
    // An empty address or "*" means the current call; each returns false when it found no call.
    virtual bool accept(const QString &address) = 0;
    virtual bool decline(const QString &address) = 0;
    // "*" ends every call.
    virtual bool terminate(const QString &address) = 0;
};

// Turns command texts (a command line, a second start's message, a link) into queued commands and runs them in
// the SDK thread, one per trigger.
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
    void runNextCommand();
    void resetCommandQueue();
    const QList<QueuedCommand> &getCommandQueue() const;

    void setCallActions(std::shared_ptr<CliCallActions> actions);

    void executeShow(Arguments arguments, Origin origin);
    void executeFetchConfig(Arguments arguments, Origin origin);
    void executeCall(Arguments arguments, Origin origin);
    void executeBye(Arguments arguments, Origin origin);
    void executeAccept(Arguments arguments, Origin origin);
    void executeDecline(Arguments arguments, Origin origin);

signals:
    void showMainWindow();

private:
    void addToQueue(const Command &command, const Arguments &arguments, Origin origin);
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

    QList<QueuedCommand> mCommandQueue;
    std::shared_ptr<CliCallActions> mCallActions;
};
