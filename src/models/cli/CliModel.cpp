/*
 * Takes a command text apart into queued commands and runs them one after another. executeCommand
 * sets aside what an earlier text left waiting, then tries the text as a command word and, failing
 * that, as a link; both paths fill mCommandQueue and end in runQueue. A configuration fetch stops
 * that loop, and runNextCommand resumes it. A command that comes before the engine is on waits on
 * a one-shot connection, outside the queue. The origin travels with the command, because links
 * meet checks that typed text does not.
 */
#include "CliModel.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QUrl>

#include <algorithm>
#include <mutex>
#include <utility>

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

namespace {
// Keep this in lower case: executeLink compares a lowered scheme with configScheme, which uses the
// word as it stands.
constexpr auto ProductWord = "quilbex7";

std::shared_ptr<CliModel> gCliModel;
std::mutex gCliModelMutex;

// Expects lowered text. Group 1 is the bare word, while the whole match also takes the blanks
// after it, which executeCommandLine cuts off together with the word.
const QRegularExpression &functionNameRegex() {
    static const QRegularExpression regex(QStringLiteral("^\\s*([a-z-]+)\\s*"));
    return regex;
}

// Group 1 is the key, group 2 a quoted value without its quotes, group 3 an unquoted one. A blank
// separates key and value as well as '=' does, so "bye now" reads as key "bye" with value "now".
const QRegularExpression &argumentRegex() {
    static const QRegularExpression regex(
        QStringLiteral("(?:(?:([\\w-]+)\\s*)(?:=|\\s)(?:\"([^\"\\\\]*(?:\\\\.[^\"\\\\]*)*)\"|([^\\s]+)\\s*))"));
    return regex;
}

QString configScheme() {
    return QString::fromLatin1(ProductWord) + QStringLiteral("-config");
}

// Qt skips characters outside the base64 alphabet by default, so a value that was never encoded
// gives odd text instead of an error.
QString fromBase64(const QString &value) {
    return QString::fromUtf8(QByteArray::fromBase64(value.toUtf8()));
}

// A bare user name, with or without a sip scheme and angle brackets.
bool isUsername(const QString &text) {
    // '@', '?' and a further ':' are not in the set: "sip:bob" matches, "sip:bob@host" does not.
    static const QRegularExpression regex(QStringLiteral("^(?:sips?:)?<?[A-Za-z0-9+_.-]+>?$"));
    return regex.match(text).hasMatch();
}
} // namespace

// The core model has to exist before the first getInstance, because its signals are connected
// nowhere else.
CliModel::CliModel() {
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    // Slots run in the thread their receiver lives in, so the model joins the core model's thread
    // before it connects.
    if (coreModel->thread() != thread())
        moveToThread(coreModel->thread());
    // A configuration that cannot be had takes the commands waiting for it along.
    connect(coreModel.get(), &CoreModel::fetchConfigFailed, this, &CliModel::dropWaitingCommands);
    // Counted so that the restart below can tell a single configuration from several.
    connect(coreModel.get(), &CoreModel::requestFetchConfig, this, [this]() { ++mConfigurationsAsked; });
    // A configuration is applied. With more than one asked for, it may not be the one the waiting commands came
    // with.
    connect(coreModel.get(), &CoreModel::requestRestart, this, [this]() {
        // Two requests leave 2, and the waiting commands go; one leaves 1, and they stay for
        // runNextCommand. The exchange sets the count back to zero in both cases.
        if (std::exchange(mConfigurationsAsked, 0) > 1)
            dropWaitingCommands();
    });
}

CliModel::~CliModel() = default;

std::shared_ptr<CliModel> CliModel::getInstance() {
    // Held while the constructor runs, so the constructor must not call getInstance itself:
    // std::mutex is not recursive.
    std::lock_guard lock(gCliModelMutex);
    if (!gCliModel)
        gCliModel = std::make_shared<CliModel>();
    return gCliModel;
}

std::pair<QString, CliModel::Command> CliModel::makeCommandEntry(const QString &name, const char *description,
                                                                 Handler handler, const QHash<QString, Argument> &specs,
                                                                 bool acceptsAnyArgument) {
    // parseFunctionName looks up lowered words, so a key with a capital in it would never be
    // found.
    const QString key = name.toLower();
    return {key, Command{specs, key, description, handler, acceptsAnyArgument}};
}

const QMap<QString, CliModel::Command> &CliModel::commandTable() {
    // Built once, on first use, and constant from then on, so references to its entries stay
    // valid. QT_TRANSLATE_NOOP only marks the text for the translation tools; the entry holds the
    // untranslated key.
    static const QMap<QString, Command> table = []() {
        QMap<QString, Command> entries;
        const auto add = [&entries](const std::pair<QString, Command> &entry) {
            entries.insert(entry.first, entry.second);
        };
        add(makeCommandEntry("show", QT_TRANSLATE_NOOP("CliModel", "show_function_description"), &CliModel::executeShow,
                             {}, true));
        add(makeCommandEntry("fetch-config", QT_TRANSLATE_NOOP("CliModel", "fetch_config_function_description"),
                             &CliModel::executeFetchConfig, {}, true));
        // The one command with a required argument. The commands on existing calls declare none,
        // since for them a missing address means the current call.
        add(makeCommandEntry("call", QT_TRANSLATE_NOOP("CliModel", "call_function_description"), &CliModel::executeCall,
                             {{"sip-address", {0, false}}}, true));
        add(makeCommandEntry("bye", QT_TRANSLATE_NOOP("CliModel", "bye_function_description"), &CliModel::executeBye,
                             {}, true));
        add(makeCommandEntry("accept", QT_TRANSLATE_NOOP("CliModel", "accept_function_description"),
                             &CliModel::executeAccept, {}, true));
        add(makeCommandEntry("decline", QT_TRANSLATE_NOOP("CliModel", "decline_function_description"),
                             &CliModel::executeDecline, {}, true));
        return entries;
    }();
    return table;
}

const QStringList &CliModel::linkSchemes() {
    static const QStringList schemes = []() {
        const QString product = QString::fromLatin1(ProductWord).toLower();
        return QStringList{
            "sip",    "sip-" + product,   "sips", "sips-" + product, product + "-sip", product + "-sips", "tel",
            "callto", product + "-config"};
    }();
    return schemes;
}

// A failed check logs and returns without running the handler, and runQueue goes on with the next
// command.
void CliModel::Command::execute(const Arguments &arguments, CliModel *model, Origin origin) const {
    if (!acceptsAnyArgument) {
        for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
            if (!argumentsSpecs.contains(it.key())) {
                qWarning().noquote()
                    << QStringLiteral("Command with invalid argument: `%1 (%2)`.").arg(functionName, it.key());
                return;
            }
        }
    }
    for (auto it = argumentsSpecs.cbegin(); it != argumentsSpecs.cend(); ++it) {
        if (it->isOptional)
            continue;
        // value() gives an empty string for an absent key, so a missing argument and an empty one
        // are refused alike.
        if (arguments.value(it.key()).isEmpty()) {
            qWarning().noquote()
                << QStringLiteral("Missing argument for command: '%1' (%2).").arg(functionName, it.key());
            return;
        }
    }
    qDebug() << "Execute" << functionName;
    (model->*function)(arguments, origin);
}

// The word ends at the first character that is neither a letter nor '-': "sip:bob" gives "sip",
// which is not in the table, and executeCommand then takes the text for a link. quiet suits
// probing argument names, where a miss is normal.
QString CliModel::parseFunctionName(const QString &text, bool quiet) const {
    const auto match = functionNameRegex().match(text.toLower());
    if (!match.hasMatch()) {
        if (!quiet)
            qWarning().noquote() << QStringLiteral("Unable to parse function name of command: `%1`.").arg(text);
        return {};
    }
    const QString candidate = match.captured(1);
    if (commandTable().contains(candidate)) {
        qDebug().noquote() << QStringLiteral("Function parsed : %1").arg(candidate);
        return candidate;
    }
    if (!quiet)
        qWarning().noquote() << QStringLiteral("This command doesn't exist: `%1`.").arg(candidate);
    return {};
}

// For example, a=1 b="x y" gives a → 1 and b → x y. A key written twice keeps its last value, and
// backslashes inside quotes stay in the value.
CliModel::Arguments CliModel::parseArguments(const QString &text) {
    Arguments arguments;
    auto it = argumentRegex().globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString quoted = match.captured(2);
        arguments.insert(match.captured(1), quoted.isEmpty() ? match.captured(3) : quoted);
    }
    return arguments;
}

void CliModel::addToQueue(const Command &command, const Arguments &arguments, Origin origin) {
    mCommandQueue.append(QueuedCommand{command, this, arguments, origin});
}

const QList<CliModel::QueuedCommand> &CliModel::getCommandQueue() const {
    return mCommandQueue;
}

// Replaces the default engine actions. With a null pointer, call does nothing and the other call
// commands find no calls.
void CliModel::setCallActions(std::shared_ptr<CliCallActions> actions) {
    mCallActions = std::move(actions);
}

void CliModel::executeCommand(const QString &text, Origin origin) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // Commands of an earlier text that wait for its configuration are not this text's to run.
    const QList<QueuedCommand> earlier = std::exchange(mCommandQueue, {});
    const QString name = parseFunctionName(text, false);
    if (!name.isEmpty())
        executeCommandLine(name, text, origin);
    else
        executeLink(text);
    // Nothing of this text is left waiting, so the earlier commands go back to wait for their
    // configuration: a "show" sent in the meantime does not cost them their place. If this text
    // was itself another configuration request, mConfigurationsAsked settles their fate at the
    // restart.
    if (mCommandQueue.isEmpty()) {
        mCommandQueue = earlier;
    } else if (!earlier.isEmpty()) {
        // Only one configuration question can be followed up: the latest.
        qInfo().noquote() << log().arg(
            QStringLiteral("Dropped %1 command(s) that waited for an earlier configuration.").arg(earlier.size()));
    }
}

// The command word is queued once, with its own value when written "name=value"; any other pair named after a
// command is a command of its own.
void CliModel::executeCommandLine(const QString &name, const QString &text, Origin origin) {
    qInfo().noquote() << log().arg(QStringLiteral("Detecting cli command: `%1`…").arg(name));
    // Only the search uses the lowered copy; its positions are applied to the text itself, so that
    // values keep their capitals.
    const auto nameMatch = functionNameRegex().match(text.toLower());
    const qsizetype nameEnd = nameMatch.capturedEnd(1);
    const bool ownValue = nameEnd < text.size() && text.at(nameEnd) == '=';
    // Without its own value the word must be cut off first, or "call sip-address=bob" would read
    // as key "call" with value "sip-address=bob".
    const Arguments arguments = parseArguments(ownValue ? text : text.mid(nameMatch.capturedEnd(0)));
    Arguments remaining;
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
        // With "fetch-config=X bye=1" the name ends at 12, where '=' stands, so ownValue is true.
        // The fetch-config pair skips the lookup and stays an argument, or the command would be
        // queued twice; bye is found in the table and becomes a command of its own.
        const QString other = ownValue && it.key().toLower() == name ? QString() : parseFunctionName(it.key(), true);
        if (!other.isEmpty())
            addToQueue(commandTable().value(other), {{it.key(), it.value()}}, origin);
        else
            remaining.insert(it.key(), it.value());
    }
    // Queued last, so commands given as pairs run before the one that opens the text.
    addToQueue(commandTable().value(name), remaining, origin);
    runQueue();
}

void CliModel::executeLink(const QString &text) {
    QStringList parts = text.split(':');
    QString address;
    QString scheme = QStringLiteral("sip");
    if (parts.size() == 1) {
        address = QStringLiteral("sip:") + text;
    } else {
        scheme = parts.first().toLower();
        if (!linkSchemes().contains(scheme)) {
            qWarning().noquote()
                << QStringLiteral("Not a valid URI (%1 characters): unsupported scheme.").arg(text.size());
            return;
        }
        // Every accepted scheme becomes sip here, so "tel:123" is handled as "sip:123"; joining
        // puts back the later colons. The text itself keeps its scheme for the branches that read
        // it again.
        parts[0] = QStringLiteral("sip");
        address = parts.join(':');
    }

    if (scheme == configScheme()) {
        const Arguments arguments = parseArguments(text);
        QString url;
        // The link either names the address in base64 as fetch-config=…, or is the address itself
        // after the first colon.
        if (arguments.contains("fetch-config")) {
            url = fromBase64(arguments.value("fetch-config"));
        } else {
            QUrl rest(text.mid(text.indexOf(':') + 1));
            // "//host/path" has no scheme and becomes https, which executeFetchConfig demands of
            // links; a scheme written out is kept and judged there.
            if (rest.scheme().isEmpty())
                rest.setScheme(QStringLiteral("https"));
            url = rest.toString();
        }
        // Runs at once instead of through the queue, ahead of the fetch.
        commandTable().value("show").execute({}, this, Origin::Link);
        addToQueue(commandTable().value("fetch-config"), {{"fetch-config", url}}, Origin::Link);
    } else {
        QString shown = address;
        std::shared_ptr<parlovox::Address> parsed;
        if (isUsername(address)) {
            // The added domain only serves to get a bare name parsed. If parsing fails, shown
            // keeps the address built above.
            parsed = parlovox::Factory::get()->createAddress((address + "@to.remove").toStdString());
            if (parsed) {
                parsed->setDomain("");
                const QString bare = QString::fromStdString(parsed->asString());
                if (!bare.isEmpty())
                    shown = bare;
            }
        } else {
            parsed = parlovox::Factory::get()->createAddress(address.toStdString());
        }
        qInfo().noquote() << log().arg(QStringLiteral("Detecting URI command (%1 characters)…").arg(text.size()));
        QString method;
        if (parsed) {
            // The method header is plain text, unlike the argument headers below, which are
            // base64. A parsed link without one means a call.
            method = QString::fromStdString(parsed->getHeader("method"));
            if (method.isEmpty())
                method = QStringLiteral("call");
        } else {
            // A link that does not parse as an address can still name its command in the query: in
            // "method=bye" the '=' is at 6, so the name is the first 6 characters and the value
            // starts at 7. Without a '?' the method stays empty and the link is refused below.
            const QStringList query = text.split('?');
            if (query.size() >= 2) {
                method = QStringLiteral("call");
                for (const auto &item : query.at(1).split('&')) {
                    const auto equal = item.indexOf('=');
                    if (equal > 0 && item.left(equal) == "method") {
                        method = item.mid(equal + 1);
                        break;
                    }
                }
            }
        }
        method = method.toLower();
        if (method.isEmpty()) {
            qWarning().noquote() << log().arg("There is no method set in the link.");
            return;
        }
        if (!commandTable().contains(method)) {
            qWarning().noquote() << log().arg("The method of the link is not a command.");
            return;
        }
        const Command &command = commandTable()[method];
        if (parsed) {
            Arguments arguments;
            // Arguments the command declares are read from headers of the same name. executeUri
            // then replaces sip-address with the address of the link itself.
            for (auto it = command.argumentsSpecs.cbegin(); it != command.argumentsSpecs.cend(); ++it)
                arguments.insert(it.key(),
                                 fromBase64(QString::fromStdString(parsed->getHeader(it.key().toStdString()))));
            executeUri(command, shown, arguments);
        } else {
            executeUrl(command, text);
        }
    }
    runQueue();
}

// Both callers run this before they queue their main command. In a link with method=call and a
// fetch-config, the fetch therefore comes first and the call waits for the restart. Keys that are
// not commands, such as method, are passed over.
void CliModel::queueQueryCommands(const QString &query) {
    for (const auto &part : query.split('&')) {
        const Arguments pairs = parseArguments(part);
        for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
            const QString name = parseFunctionName(it.key(), true);
            if (name.isEmpty())
                continue;
            const QString value = fromBase64(it.value());
            qDebug().noquote() << QStringLiteral("CliModel : Detecting parameter : %1").arg(name);
            addToQueue(commandTable().value(name), {{it.key(), value}}, Origin::Link);
        }
    }
}

void CliModel::executeUri(const Command &command, const QString &address, Arguments arguments) {
    const QString query = QUrl(address).query();
    qInfo().noquote() << QStringLiteral("CliModel : execute uri, query of %1 characters").arg(query.size());
    queueQueryCommands(query);
    // Only the part before the query is interpreted: "sip:bob?method=bye" leaves "bob".
    QString target = address.section('?', 0, 0);
    if (target.startsWith("sip:"))
        target.remove("sip:");
    const QString interpreted = interpretedAddress(target);
    qInfo().noquote() << "CliModel: getting sip address " + (interpreted.isEmpty() ? "null !" : interpreted);
    // Only the main command is given up; those queued from the query still run, because
    // executeLink goes on to runQueue.
    if (interpreted.isEmpty()) {
        qWarning().noquote() << "CliModel: Could not get sip address from the link; not adding process";
        return;
    }
    arguments.insert("sip-address", interpreted);
    addToQueue(command, arguments, Origin::Link);
}

void CliModel::executeUrl(const Command &command, const QString &text) {
    const QStringList parts = text.split('?');
    const QString query = parts.size() >= 2 ? parts.at(1) : text;
    QString target;
    if (parts.size() >= 2 && parts.first().contains(':'))
        target = parts.first().section(':', 1, 1);
    qDebug().noquote() << QStringLiteral("CliModel : execute url, query of %1 characters").arg(query.size());
    queueQueryCommands(query);
    Arguments arguments;
    // Without a target the command is queued with no address: bye and decline then mean the
    // current call, while call is refused for its missing argument.
    if (!target.isEmpty()) {
        const QString interpreted = interpretedAddress(target);
        if (interpreted.isEmpty()) {
            qWarning().noquote() << "CliModel: Could not get sip address from the link; not adding process";
            return;
        }
        arguments.insert("sip-address", interpreted);
    }
    addToQueue(command, arguments, Origin::Link);
}

// Empty stands for no core as well as for an address that cannot be interpreted; callers cannot
// tell the two apart.
QString CliModel::interpretedAddress(const QString &text) const {
    const auto coreModel = CoreModel::getInstance();
    const auto core = coreModel ? coreModel->getCore() : nullptr;
    const auto address = core ? core->interpretUrl(text.toStdString(), false) : nullptr;
    return address ? QString::fromStdString(address->asStringUriOnly()) : QString();
}

void CliModel::runNextCommand() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mCommandQueue.isEmpty()) {
        qInfo().noquote() << log().arg("Queue is empty. Nothing to do.");
        return;
    }
    runQueue();
}

void CliModel::runQueue() {
    // Cleared on entry so that a new run gets past the point where the last one stopped. With
    // fetch-config and call queued, the fetch sets it again, the loop ends, and call stays in the
    // queue.
    mWaitingForConfiguration = false;
    while (!mCommandQueue.isEmpty() && !mWaitingForConfiguration) {
        qInfo().noquote() << log().arg("Processing command from queue");
        // Taken off first: a handler may empty the queue.
        const QueuedCommand next = mCommandQueue.takeFirst();
        next.command.execute(next.arguments, next.model, next.origin);
    }
}

void CliModel::resetCommandQueue() {
    // With two configurations asked for and one refused, 1 remains, and its restart keeps the
    // commands that wait by then. The floor is needed because a restart may already have zeroed
    // the count.
    mConfigurationsAsked = std::max(0, mConfigurationsAsked - 1);
    dropWaitingCommands();
}

// Reaches only the queue: a command held back by waitForEngine lives in its connection and still
// runs.
void CliModel::dropWaitingCommands() {
    if (!mCommandQueue.isEmpty())
        qInfo().noquote() << log().arg(QStringLiteral("Dropped %1 waiting command(s).").arg(mCommandQueue.size()));
    mCommandQueue.clear();
}

bool CliModel::isEngineReady() {
    const auto coreModel = CoreModel::getInstance();
    const auto core = coreModel ? coreModel->getCore() : nullptr;
    return core && core->getGlobalState() == parlovox::GlobalState::On;
}

// The caller must return when this is true. Without a core model nothing is connected, and the
// command is lost.
bool CliModel::waitForEngine(Handler handler, const Arguments &arguments, Origin origin) {
    if (isEngineReady())
        return false;
    const auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return true;
    // The handler calls waitForEngine again, so a change to a state other than On just arms the
    // next wait. Single shot keeps later changes from repeating the command, and the arguments are
    // captured by copy because the queue entry is gone by then.
    connect(
        coreModel.get(), &CoreModel::globalStateChanged, this,
        [this, handler, arguments, origin]() { (this->*handler)(arguments, origin); }, Qt::SingleShotConnection);
    return true;
}

// An empty result also stands for an address that could not be interpreted; actOnCalls tells the
// cases apart by looking at the argument itself.
QString CliModel::callTarget(const Arguments &arguments) const {
    const QString address = arguments.value("sip-address");
    if (address.isEmpty() || address == "*")
        return address;
    return interpretedAddress(address);
}

void CliModel::executeShow(Arguments, Origin) {
    emit showMainWindow();
}

void CliModel::executeFetchConfig(Arguments arguments, Origin origin) {
    qInfo().noquote() << log().arg("Run fetch-config function");
    if (!arguments.contains("fetch-config"))
        return;
    const QString address = arguments.value("fetch-config");
    // A link may only bring a configuration from a server that proves who it is.
    if (origin == Origin::Link && QUrl(address).scheme().toLower() != "https") {
        qWarning().noquote() << log().arg("Refused configuration address from a link: not https.");
        // The signal comes back to dropWaitingCommands, so whatever the link queued behind this
        // fetch goes too. executeCommand then finds an empty queue and puts the earlier commands
        // back.
        if (auto coreModel = CoreModel::getInstance())
            emit coreModel->fetchConfigFailed(
                QCoreApplication::translate("CliModel", "fetching_config_link_not_https_error_message"));
        return;
    }
    // Set before the engine is checked: commands behind the fetch must also wait while the engine
    // is still starting.
    mWaitingForConfiguration = true;
    if (isEngineReady()) {
        qInfo().noquote() << log().arg("Global state is on, use config");
        // Only what the user typed in the interface skips the question.
        CoreModel::getInstance()->useFetchConfig(address, origin != Origin::Interface);
    } else {
        qInfo().noquote() << log().arg("Global state is not on, wait for change of state to use config");
        // The later run starts from the top with the same origin, so the https check applies
        // again.
        waitForEngine(&CliModel::executeFetchConfig, arguments, origin);
    }
}

void CliModel::executeCall(Arguments arguments, Origin origin) {
    const QString address = arguments.value("sip-address");
    // The empty check comes first, so that a command with nothing to call does not wait for the
    // engine.
    if (address.isEmpty() || waitForEngine(&CliModel::executeCall, arguments, origin))
        return;
    if (mCallActions)
        mCallActions->call(address);
}

void CliModel::executeAccept(Arguments arguments, Origin origin) {
    // Answering would open the microphone for whoever wrote the link.
    if (origin == Origin::Link) {
        qWarning().noquote() << log().arg("Command not allowed from a link: `accept`.");
        return;
    }
    // Passes itself as the handler, so that a run delayed by the engine goes through the link
    // check again.
    actOnCalls(CliCallActions::Action::Accept, QStringLiteral("accept"), &CliModel::executeAccept, arguments, origin);
}

void CliModel::executeDecline(Arguments arguments, Origin origin) {
    // A link may ask for this, but actOnCalls puts it to the user first.
    actOnCalls(CliCallActions::Action::Decline, QStringLiteral("decline"), &CliModel::executeDecline, arguments,
               origin);
}

void CliModel::executeBye(Arguments arguments, Origin origin) {
    actOnCalls(CliCallActions::Action::Terminate, QStringLiteral("bye"), &CliModel::executeBye, arguments, origin);
}

// The calls are chosen when the command runs; a link's command then waits for the user, who is shown who is
// on the other end of them.
void CliModel::actOnCalls(CliCallActions::Action action, const QString &command, Handler handler,
                          const Arguments &arguments, Origin origin) {
    if (waitForEngine(handler, arguments, origin))
        return;
    const QString target = callTarget(arguments);
    // An address that was given but not understood must not reach findCalls as empty text, which
    // means the current call: "bye" to an unreadable address would end whatever call is running.
    const bool unresolved = !arguments.value("sip-address").isEmpty() && target.isEmpty();
    const QStringList calls = unresolved || !mCallActions ? QStringList() : mCallActions->findCalls(target);
    if (calls.isEmpty()) {
        // Ending every call when there is none is no failure.
        if (target != QStringLiteral("*"))
            qWarning().noquote() << log().arg(QStringLiteral("Cannot find a call to %1.").arg(command));
        return;
    }
    // What the user typed, in the interface or on the command line, needs no question.
    if (origin != Origin::Link) {
        mCallActions->act(action, calls);
        return;
    }
    const int id = ++mLastConfirmationId;
    // Stored before the signal goes out, since a directly connected receiver may answer at once.
    // Several questions can be open together, each under its own id, counted from 1.
    mPendingConfirmations.insert(id, {action, command, calls});
    qInfo().noquote() << log().arg(QStringLiteral("Asking the user before `%1` from a link.").arg(command));
    emit confirmationRequested(id, command, mCallActions->describe(calls));
}

void CliModel::answerConfirmation(int id, bool confirmed) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto pending = mPendingConfirmations.find(id);
    if (pending == mPendingConfirmations.end())
        return;
    // Copied because erasing invalidates the iterator, and erased before acting so that a second
    // answer finds nothing.
    const PendingConfirmation request = *pending;
    mPendingConfirmations.erase(pending);
    if (!confirmed) {
        qInfo().noquote() << log().arg(QStringLiteral("The user refused `%1` from a link.").arg(request.command));
        return;
    }
    // If the calls ended while the question was open, act finds none of them and only the warning
    // follows; a newer call is left alone.
    if (!mCallActions || !mCallActions->act(request.action, request.callIds))
        qWarning().noquote() << log().arg(QStringLiteral("Cannot find a call to %1.").arg(request.command));
}
