/*
 * Feeds texts to the CliModel singleton and compares what it does, and what it leaves in its
 * queue, with expected lists. An Actions object is installed as the model's call actions and also
 * receives lines from signal handlers, so one list shows calls, window requests, configuration
 * fetches and questions in the order they happened. The model and that list are worked on through
 * inSdkThread, which runs a lambda in the SDK thread and hands back its result. initTestCase has
 * to install the recorder and see the engine on before the other tests run, because they all share
 * the same singletons and the same recorder.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/cli/CliModel.hpp"
#include "models/core/CoreModel.hpp"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <parlovox/core.hh>

namespace {
// What the commands did, in order; written and read in the SDK thread only. Each address names one call, the
// current call is "current".
class Actions : public CliCallActions {
public:
    // Recorded exactly as handed over, so the expected lists also show how the model rewrote a
    // link's scheme before calling.
    void call(const QString &address) override { done << "call " + address; }
    // Plays the list of live calls: an empty address gives the id "current", the nobody address
    // gives no call, and other texts come back as their own id. The star is not expanded here, so
    // a bye to every call is logged as "bye *".
    QStringList findCalls(const QString &address) override {
        if (address == QStringLiteral("sip:nobody@127.0.0.1"))
            return {};
        return {address.isEmpty() ? QStringLiteral("current") : address};
    }
    // Terminate is logged as "bye", the word the command texts use. Ids are joined with a bare
    // comma, so two calls would read "bye a,b".
    bool act(Action action, const QStringList &callIds) override {
        // An action absent from this table would be logged with an empty verb, since QHash::value
        // then returns a default string.
        static const QHash<Action, QString> names{
            {Action::Accept, "accept"}, {Action::Decline, "decline"}, {Action::Terminate, "bye"}};
        // Refusing before anything is logged plays calls that ended between the question and the
        // answer: the caller gets false and the list stays as it was.
        if (gone)
            return false;
        done << names.value(action) + " " + callIds.join(',');
        return true;
    }
    QString describe(const QStringList &callIds) override { return callIds.join(", "); }

    // A test clears this list just before its trigger; otherwise the lines of the preceding step
    // would be compared as well.
    QStringList done;
    // The calls ended before the user answered.
    bool gone = false;
};

// Turns a waiting command into one comparable line, the function name followed by its key=value
// pairs.
QString describe(const CliModel::QueuedCommand &queued) {
    QStringList pairs;
    for (auto it = queued.arguments.cbegin(); it != queued.arguments.cend(); ++it)
        pairs << it.key() + "=" + it.value();
    // Sorting makes the line independent of the order in which the container yields its arguments.
    pairs.sort();
    // Without arguments the join is empty and a blank is left after the name: "show " is trimmed
    // to "show".
    return (queued.command.functionName + " " + pairs.join(' ')).trimmed();
}

// Standard alphabet with padding kept. The encoded bytes are plain ASCII, so fromLatin1 loses
// nothing.
QString base64(const QString &text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}
} // namespace

// Qt Test runs a slot once per row when a slot of the same name with the suffix _data supplies
// rows, and the others once, in the order of declaration. The model's queue outlives each row and
// slot, so a test that needs an empty one has to reset it.
class CliTest : public QObject {
    Q_OBJECT

    std::shared_ptr<Actions> mActions = std::make_shared<Actions>();
    // Id of the latest confirmationRequested, written by its handler and read again when the
    // question is answered. A text that asks nothing leaves the old id here, so it is meaningful
    // only after an "ask" line was logged.
    int mLastQuestion = 0;

    // Runs a text as the command handler would and says what happened and what is left waiting.
    std::pair<QStringList, QStringList> execute(const QString &text, CliModel::Origin origin) {
        // Reset, run and read share one lambda, so no other work posted to the SDK thread comes
        // between them. Signals emitted in that thread reach the recording handlers directly, and
        // their lines are already in the list when it is copied.
        return inSdkThread([this, text, origin]() {
            auto cli = CliModel::getInstance();
            // Drops what an earlier row left waiting, such as the "show" held behind a
            // configuration, which would otherwise turn up in this row's result.
            cli->resetCommandQueue();
            mActions->done.clear();
            cli->executeCommand(text, origin);
            QStringList waiting;
            for (const auto &queued : cli->getCommandQueue())
                waiting << describe(queued);
            // The pair holds copies, so the main thread can compare them without touching the live
            // list.
            return std::pair{mActions->done, waiting};
        });
    }

private slots:
    void initTestCase() {
        auto cli = CliModel::getInstance();
        // The handlers below take the model as their context object, so the thread it lives in
        // decides where a queued delivery runs.
        QCOMPARE(cli->thread(), App::getParlovoxThread());
        inSdkThread([this]() {
            auto cli = CliModel::getInstance();
            // The test keeps its own shared pointer to the same object, through which it reads the
            // list and sets gone while the model uses it.
            cli->setCallActions(mActions);
            auto coreModel = CoreModel::getInstance();
            // With the model as context, even a queued delivery lands in the SDK thread, the only
            // one that may write the list. The test object lives in the main thread and would draw
            // the delivery there.
            connect(cli.get(), &CliModel::showMainWindow, cli.get(), [this]() { mActions->done << "show"; });
            connect(coreModel.get(), &CoreModel::requestFetchConfig, cli.get(), [this](const QString &path, bool ask) {
                // Both strings go into one arg call, so a percent sign followed by a digit inside
                // the path is not taken for a place marker. The flag becomes the suffix " asking".
                mActions->done << QStringLiteral("fetch-config %1%2").arg(path, ask ? " asking" : "");
            });
            connect(coreModel.get(), &CoreModel::fetchConfigFailed, cli.get(),
                    [this]() { mActions->done << "fetch-config refused"; });
            connect(cli.get(), &CliModel::confirmationRequested, cli.get(),
                    [this](int id, const QString &command, const QString &peers) {
                        mActions->done << QStringLiteral("ask %1 %2").arg(command, peers);
                        mLastQuestion = id;
                    });
            return 0;
        });
        // Polls for up to ten seconds. A command given before the engine is on is held back, so
        // without this wait the first rows could find an empty list.
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return CoreModel::getInstance()->getCore()->getGlobalState(); }),
                                  parlovox::GlobalState::On, 10000);
    }

    // Each row holds a text, its origin, the lines expected at once and the commands expected to
    // stay queued. Two empty lists mean that the text had no recorded effect and left nothing
    // behind.
    void commandTextsBecomeCommands_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("origin");
        QTest::addColumn<QStringList>("done");
        QTest::addColumn<QStringList>("waiting");
        // The origin travels through the table as an int and is cast back in
        // commandTextsBecomeCommands.
        const int line = int(CliModel::Origin::CommandLine);
        const int ui = int(CliModel::Origin::Interface);
        const QString bob = "sip:bob@127.0.0.1";

        QTest::newRow("show") << "show" << line << QStringList{"show"} << QStringList{};
        QTest::newRow("upper case and blanks") << "  SHOW" << line << QStringList{"show"} << QStringList{};
        QTest::newRow("call with its address")
            << "call sip-address=" + bob << line << QStringList{"call " + bob} << QStringList{};
        // A call without an address does nothing at all; it does not fall back on the current call
        // as accept does below.
        QTest::newRow("call without address") << "call" << line << QStringList{} << QStringList{};
        // The unknown argument is skipped without spoiling the one after it.
        QTest::newRow("call with an unknown argument first")
            << "call x=1 sip-address=" + bob << line << QStringList{"call " + bob} << QStringList{};
        QTest::newRow("bye to every call") << "bye sip-address=*" << line << QStringList{"bye *"} << QStringList{};
        // The missing address reaches findCalls as an empty text, which the recorder answers with
        // "current".
        QTest::newRow("accept the current call") << "accept" << line << QStringList{"accept current"} << QStringList{};
        QTest::newRow("decline a named call")
            << "decline sip-address=" + bob << line << QStringList{"decline " + bob} << QStringList{};
        // findCalls returns an empty list and act must not be reached: if it were, a line "bye "
        // with no id would be logged.
        QTest::newRow("no call to end") << "bye sip-address=sip:nobody@127.0.0.1" << line << QStringList{}
                                        << QStringList{};
        QTest::newRow("fetch-config asks once")
            << "fetch-config=https://127.0.0.1/c.xml" << line
            << QStringList{"fetch-config https://127.0.0.1/c.xml asking"} << QStringList{};
        // Same text as in the row above; only the origin differs, and it alone removes the "
        // asking" suffix.
        QTest::newRow("fetch-config from the interface does not ask")
            << "fetch-config=https://127.0.0.1/c.xml" << ui << QStringList{"fetch-config https://127.0.0.1/c.xml"}
            << QStringList{};
        // The quotes hold the blanks inside one value. A file that is absent ends in
        // fetchConfigFailed, with no requestFetchConfig before it.
        QTest::newRow("quoted file that exists nowhere")
            << "fetch-config=\"no such file.xml\"" << line << QStringList{"fetch-config refused"} << QStringList{};
        // Though "show" stands first, the configuration is taken out of its arguments and run
        // ahead. What waits is a bare "show", without the fetch-config argument.
        QTest::newRow("a command among the arguments runs first")
            << "show fetch-config=https://127.0.0.1/c.xml" << line
            << QStringList{"fetch-config https://127.0.0.1/c.xml asking"} << QStringList{"show"};

        QTest::newRow("sip link") << bob << line << QStringList{"call " + bob} << QStringList{};
        QTest::newRow("sips link") << "sips:bob@127.0.0.1" << line << QStringList{"call " + bob} << QStringList{};
        QTest::newRow("callto link") << "callto:bob@127.0.0.1" << line << QStringList{"call " + bob} << QStringList{};
        // Only the scheme is rewritten; the plus sign and the digits stay as the user part of the
        // address.
        QTest::newRow("tel link") << "tel:+33123456@127.0.0.1" << line << QStringList{"call sip:+33123456@127.0.0.1"}
                                  << QStringList{};
        QTest::newRow("upper-case scheme")
            << "SIP:bob@127.0.0.1" << line << QStringList{"call " + bob} << QStringList{};
        QTest::newRow("product call scheme")
            << "quilbex7-sip:bob@127.0.0.1" << line << QStringList{"call " + bob} << QStringList{};
        // Dropped whole: no call, no window and nothing queued.
        QTest::newRow("unsupported scheme") << "http://127.0.0.1/x" << line << QStringList{} << QStringList{};
        // The method parameter names the command and the part before the question mark names the
        // call. Where the typed bye acts at once, the link only raises a question.
        QTest::newRow("link asks before ending a call")
            << bob + "?method=bye" << line << QStringList{"ask bye " + bob} << QStringList{};
        QTest::newRow("link asks before declining a call")
            << bob + "?method=decline" << line << QStringList{"ask decline " + bob} << QStringList{};
        // With no matching call the question itself is left out, so the user is not asked about
        // nothing.
        QTest::newRow("link names no call")
            << "sip:nobody@127.0.0.1?method=bye" << line << QStringList{} << QStringList{};
        // Neither an action nor a question follows, unlike bye and decline from a link, and unlike
        // accept given as a command.
        QTest::newRow("link never answers") << bob + "?method=accept" << line << QStringList{} << QStringList{};
        QTest::newRow("link with an unknown method") << bob + "?method=dance" << line << QStringList{} << QStringList{};
        // With no inner scheme given, https is filled in. The window is shown before the fetch is
        // requested, and the order of the two lines is part of the check.
        QTest::newRow("configuration link without scheme")
            << "quilbex7-config://127.0.0.1/c.xml" << line
            << QStringList{"show", "fetch-config https://127.0.0.1/c.xml asking"} << QStringList{};
        // The address fetched is the decoded parameter; the "x" before the question mark has no
        // part in the result.
        QTest::newRow("configuration link in Base64")
            << "quilbex7-config:x?fetch-config=" + base64("https://127.0.0.1/b.xml") << line
            << QStringList{"show", "fetch-config https://127.0.0.1/b.xml asking"} << QStringList{};
        // The refusal comes after the window was shown, so both lines are expected.
        QTest::newRow("configuration link over plain http")
            << "quilbex7-config:http://127.0.0.1/c.xml" << line << QStringList{"show", "fetch-config refused"}
            << QStringList{};
        // The call waits as a command with a sip-address argument, so it is printed in the form
        // describe gives and not as the "call" line the recorder would log.
        QTest::newRow("call link carrying a configuration")
            << bob + "?fetch-config=" + base64("https://127.0.0.1/d.xml") << line
            << QStringList{"fetch-config https://127.0.0.1/d.xml asking"} << QStringList{"call sip-address=" + bob};
    }

    void commandTextsBecomeCommands() {
        QFETCH(QString, text);
        QFETCH(int, origin);
        QFETCH(QStringList, done);
        QFETCH(QStringList, waiting);
        const auto [actual, queue] = execute(text, CliModel::Origin(origin));
        QCOMPARE(actual, done);
        QCOMPARE(queue, waiting);
    }

    // A link's bye or decline acts only on the user's yes, once, on the calls it was asked about.
    void linkCallActionsWaitForTheUser_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("confirmed");
        // Becomes the recorder's gone flag, raised after the question was asked and before it is
        // answered.
        QTest::addColumn<bool>("callsGone");
        QTest::addColumn<QStringList>("done");
        const QString bob = "sip:bob@127.0.0.1";
        QTest::newRow("bye confirmed") << bob + "?method=bye" << true << false << QStringList{"bye " + bob};
        QTest::newRow("bye refused") << bob + "?method=bye" << false << false << QStringList{};
        QTest::newRow("decline confirmed") << bob + "?method=decline" << true << false << QStringList{"decline " + bob};
        QTest::newRow("call ended before the answer") << bob + "?method=bye" << true << true << QStringList{};
    }

    void linkCallActionsWaitForTheUser() {
        QFETCH(QString, link);
        QFETCH(bool, confirmed);
        QFETCH(bool, callsGone);
        QFETCH(QStringList, done);
        const auto [asked, queue] = execute(link, CliModel::Origin::CommandLine);
        // A failed comparison leaves the slot, so first() below is not reached with an empty list.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().startsWith("ask "));
        // Has to be announced before the answer that causes the warning. Qt Test also fails the
        // test if an announced message never comes, so this checks the warning too.
        if (callsGone)
            QTest::ignoreMessage(QtWarningMsg, "[CliModel]: Cannot find a call to bye.");
        const auto actions = inSdkThread([this, confirmed, callsGone]() {
            mActions->done.clear();
            mActions->gone = callsGone;
            auto cli = CliModel::getInstance();
            // The first answer has to use up the question. If it did not, the second yes below
            // would log the action twice in the confirmed rows and turn the no into a yes in the
            // refused one.
            cli->answerConfirmation(mLastQuestion, confirmed);
            // A second answer, or one to no question, finds nothing to do.
            cli->answerConfirmation(mLastQuestion, true);
            cli->answerConfirmation(mLastQuestion + 1000, true);
            // Lowered again because the same recorder serves the tests that follow.
            mActions->gone = false;
            return mActions->done;
        });
        QCOMPARE(actions, done);
    }

    // Each text runs its own commands; what waits behind a configuration runs once, after the restart that
    // applies it, and a later text neither runs it nor drops it unless it waits for a configuration itself.
    void waitingCommandsRunOnlyForTheirConfiguration() {
        const auto [first, waiting] =
            execute("show fetch-config=https://127.0.0.1/c.xml", CliModel::Origin::CommandLine);
        QCOMPARE(first, QStringList{"fetch-config https://127.0.0.1/c.xml asking"});
        QCOMPARE(waiting, QStringList{"show"});
        // Unlike execute, this leaves the queue alone and clears only the log, so each step sees
        // what the earlier ones left waiting.
        const auto after = [this](const std::function<void(CliModel &)> &trigger) {
            return inSdkThread([this, trigger]() {
                mActions->done.clear();
                auto cli = CliModel::getInstance();
                trigger(*cli);
                QStringList left;
                for (const auto &queued : cli->getCommandQueue())
                    left << describe(queued);
                return std::pair{mActions->done, left};
            });
        };
        const auto [link, stillWaiting] =
            after([](CliModel &cli) { cli.executeCommand("sip:bob@127.0.0.1", CliModel::Origin::CommandLine); });
        QCOMPARE(link, QStringList{"call sip:bob@127.0.0.1"});
        QCOMPARE(stillWaiting, QStringList{"show"});
        // Called directly, runNextCommand plays the moment when the configuration has been
        // applied: "show" runs and the queue is empty.
        const auto [restart, empty] = after([](CliModel &cli) { cli.runNextCommand(); });
        QCOMPARE(restart, QStringList{"show"});
        QCOMPARE(empty, QStringList{});
        const auto [again, none] = after([](CliModel &cli) { cli.runNextCommand(); });
        QCOMPARE(again, QStringList{});

        // A second configuration question replaces the first: only its own followers wait.
        execute("show fetch-config=https://127.0.0.1/c.xml", CliModel::Origin::CommandLine);
        const auto [second, replaced] = after([](CliModel &cli) {
            cli.executeCommand("sip:carol@127.0.0.1?fetch-config=" + base64("https://127.0.0.1/d.xml"),
                               CliModel::Origin::CommandLine);
        });
        QCOMPARE(second, QStringList{"fetch-config https://127.0.0.1/d.xml asking"});
        QCOMPARE(replaced, QStringList{"call sip-address=sip:carol@127.0.0.1"});
        // A configuration that cannot be had takes its own followers along, not the earlier text's.
        const auto [failed, kept] = after([](CliModel &cli) {
            cli.executeCommand("call sip-address=sip:dave@127.0.0.1 fetch-config=\"no such file.xml\"",
                               CliModel::Origin::CommandLine);
        });
        QCOMPARE(failed, QStringList{"fetch-config refused"});
        // A refused configuration must leave the queue as the previous step set it; replacing the
        // waiting commands before the refusal is known would lose carol's call.
        QCOMPARE(kept, QStringList{"call sip-address=sip:carol@127.0.0.1"});
    }

    // A command that arrives while the engine is off runs once, when the engine is on again.
    void commandBeforeTheEngineIsOnRunsOnceAfter() {
        inSdkThread([this]() {
            mActions->done.clear();
            // Stopping and commanding in one lambda leaves no gap in which other work in this
            // thread could start the engine again.
            CoreModel::getInstance()->getCore()->stop();
            CliModel::getInstance()->executeCommand("call sip-address=sip:carol@127.0.0.1",
                                                    CliModel::Origin::CommandLine);
            return 0;
        });
        // Still empty, so the command was neither run at once nor logged as a failure.
        QCOMPARE(inSdkThread([this]() { return mActions->done; }), QStringList{});
        App::getInstance()->initCore();
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([this]() { return mActions->done; }),
                                  (QStringList{"call sip:carol@127.0.0.1"}), 10000);
        // The engine's next changes run it no more.
        App::getInstance()->initCore();
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return CoreModel::getInstance()->getCore()->getGlobalState(); }),
                                  parlovox::GlobalState::On, 10000);
        // A repeated run would show here as a second, equal line.
        QCOMPARE(inSdkThread([this]() { return mActions->done; }), QStringList{"call sip:carol@127.0.0.1"});
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<CliTest>(argc, argv);
}

#include "tst_cli.moc"
