/*
 * Drives the running program from inside its own process: a link goes in as a click in a text or
 * as a message from a second start, and the outcome is read from the main window's dialogs, the
 * engine's calls and what a scripted SIP peer received. Most tests register an account at that
 * peer, feed links one by one, then wait for the peer to end and compare the users it was asked to
 * invite. Engine objects are reached through inSdkThread, while dialogs are handled in the test's
 * own thread. Calls, accounts, dialogs and recorders are shared by the tests, so cleanup() empties
 * them after each one. The configuration test comes last because it restarts the program.
 */
#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/cli/CliModel.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/RequestDialog.hpp"
#include "tools/Utils.hpp"

#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/sipp.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/wait.hh>

using namespace std::chrono_literals;

namespace {
// An upper bound for one event, since the waiting macros return as soon as their condition holds.
// Slow steps multiply it: start-up gets 3 times, 60 s, and the restart 6 times, 120 s.
constexpr int EventTimeoutMs = 20000;

// The address is read in the SDK thread and leaves it as a QString, so the caller holds no engine
// object for it.
QString remoteUser(const std::shared_ptr<parlovox::Call> &call) {
    return inSdkThread([call]() { return QString::fromStdString(call->getRemoteAddress()->getUsername()); });
}

// A registrar that then answers `calls` calls and waits for our BYE on each.
testpeers::Sipp::Options peerOptions(unsigned calls) {
    testpeers::Sipp::Options options;
    options.scenario = "registrar-callee.xml";
    options.service = "callee";
    // The registration takes one run of the scenario as well, so two calls need three runs. The
    // peer then ends by itself, and a call that was not placed shows up as a failed wait().
    options.calls = calls + 1;
    options.timeout = 30s;
    options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
    return options;
}

QStringList invitedUsers(const std::string &messages) {
    QStringList users;
    static const QRegularExpression invite(QStringLiteral("^INVITE sips?:([^@ ]+)@"),
                                           QRegularExpression::MultilineOption);
    for (auto it = invite.globalMatch(QString::fromStdString(messages)); it.hasNext();)
        users << it.next().captured(1);
    return users;
}

// Encodes a parameter value the way the links carry it: "1" becomes "MQ==". Base64 is plain ASCII,
// so reading it as Latin-1 loses nothing.
QString base64(const QString &text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// What the user does with the question a step raises.
enum class Answer { NoQuestion, Refuse, Escape, LeaveOpen };

// A text handed to the running program; callee is who it must call, if anyone.
struct Step {
    QString text;
    // With NoQuestion the test does not wait for a dialog after handing over the text.
    Answer answer = Answer::NoQuestion;
    // Empty when the text must place no call; the test then goes straight to the next step.
    QString callee;
};
} // namespace

// The test table stores its cells by metatype, so a column of steps needs one. The macro has to
// stand at global scope, outside the namespace that holds Step.
Q_DECLARE_METATYPE(QList<Step>)

// Stands in for the desktop's handlers of the schemes a text's link may hand it: records what it was asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // Kept in the order of opening and cleared after each test, so a test can compare the whole
    // list and notice an extra entry.
    QList<QUrl> urls;

public slots:
    // Has to be a slot: QDesktopServices finds it by its name, "open", and calls it with the URL.
    void open(const QUrl &url) { urls << url; }
};

// Links handed to the running program, as a second start or the desktop hands them, against a scripted callee.
class LinksTest : public QObject {
    Q_OBJECT

    int mShown = 0;
    OpenedUrls mOpened;
    // QDesktopServices hands URLs of these schemes to mOpened instead of the desktop. A test that
    // opens another scheme needs it added here, or the link would start a real program.
    static constexpr const char *DesktopSchemes[] = {"http", "https", "file", "smb", "sipx"};

    // Asked for anew each time, because a restart replaces the main window and a stored pointer
    // would dangle.
    static QQuickWindow *window() { return App::getInstance()->getMainWindow(); }

    // The confirmation dialogs open on the main window, oldest first.
    static QList<QObject *> openDialogs() {
        // A dialog is recognised by its properties: property() gives an invalid value on objects
        // that have no requestDialog, and a dialog that exists but is closed fails the second
        // check.
        QList<QObject *> dialogs;
        for (auto object : window()->findChildren<QObject *>())
            if (object->property("requestDialog").isValid() && object->property("opened").toBool())
                dialogs << object;
        return dialogs;
    }

    // The questions the open dialogs ask.
    static QList<RequestDialog *> questions() {
        // Keeps one entry per open dialog, in the same order. The cast gives null for a dialog
        // without a RequestDialog, which is why tests verify the pointer before using it.
        QList<RequestDialog *> asked;
        for (auto dialog : openDialogs())
            asked << qobject_cast<RequestDialog *>(dialog->property("requestDialog").value<QObject *>());
        return asked;
    }

    // A click on a button of the newest dialog: without a title the first confirms and the second refuses.
    static void answerLast(bool confirm) {
        // The list is taken before the click, so its size is the number to count down from. A
        // failed check here returns from this helper alone, and the calling test goes on to its
        // next line.
        const auto dialogs = openDialogs();
        QVERIFY(!dialogs.isEmpty());
        auto button = dialogs.last()->findChild<QQuickItem *>(confirm ? "firstButton" : "secondButton");
        QVERIFY(button);
        // Where the dialog's layout has placed it by now.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        // Mouse events take window coordinates, so the button's centre is mapped from its own: a
        // button of 100 by 40 is hit at its point (50, 20).
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(openDialogs().size(), dialogs.size() - 1, EventTimeoutMs);
    }

    // Escape on the newest dialog, which holds the keyboard focus once open.
    static void escapeLast() {
        const auto dialogs = openDialogs();
        QVERIFY(!dialogs.isEmpty());
        // A key press goes to the focus item of an active window, so activation is awaited first;
        // without it Escape might not reach the dialog.
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window()->isActive(), EventTimeoutMs);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(openDialogs().size(), dialogs.size() - 1, EventTimeoutMs);
    }

    // Emits the application's own signal for a message from another instance, so the text takes
    // that path without a second process.
    static void openLink(const QString &link) { emit App::getInstance()->receivedMessage(0, link.toUtf8()); }

    // Adds an account at the peer, makes it the default and returns once it is registered. Links
    // such as tel:+33123456 and callto:dave name no domain, so they rely on there being a default
    // account. The peer must already be listening.
    std::shared_ptr<parlovox::Account> registerAt(testpeers::Sipp &peer) {
        auto account = inSdkThread([port = peer.localPort()]() {
            auto core = engine();
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@quilbex7.test"));
            params->setServerAddress(parlovox::Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(port)));
            params->setExpires(3600);
            auto account = core->createAccount(params);
            core->addAccount(account);
            core->setDefaultAccount(account);
            return account;
        });
        // The waiting macro contains a plain return, which would not compile in a function that
        // returns a value; the lambda gives it a void one. When the wait fails, the account is
        // still returned and the test is marked as failed.
        [&]() {
            QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([account]() { return account->getState(); }) ==
                                         parlovox::RegistrationState::Ok,
                                     EventTimeoutMs);
        }();
        return account;
    }

    // Waits for Released, not just for terminate() to return, so that the ended call is not
    // mistaken for the one the next link places.
    static void hangUp(const std::shared_ptr<parlovox::Call> &call) {
        inSdkThread([call]() { return call->terminate(); });
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::Released, EventTimeoutMs);
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), EventTimeoutMs * 3);
        // With this as context the slot runs in the test's thread, whichever thread emits the
        // signal, so the counter needs no lock. The count can therefore arrive a little late, and
        // tests wait for it.
        connect(CliModel::getInstance().get(), &CliModel::showMainWindow, this, [this]() { ++mShown; });
        // Null sound devices let calls run on a machine without a sound card.
        inSdkThread([]() {
            auto config = engine()->getConfig();
            config->setString("sound", "capture_dev_id", "Null: null");
            config->setString("sound", "playback_dev_id", "Null: null");
            return true;
        });
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getGlobalState(); }), parlovox::GlobalState::On,
                                  EventTimeoutMs);
        for (const char *scheme : DesktopSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &mOpened, "open");
    }

    // Leaves no scheme pointing at mOpened, which is destroyed with this object.
    void cleanupTestCase() {
        for (const char *scheme : DesktopSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void cleanup() {
        // Calls end before the accounts go, so no call is left running on an account that is being
        // removed.
        inSdkThread([]() { return engine()->terminateAllCalls(); });
        QTRY_VERIFY_WITH_TIMEOUT(calls().empty(), EventTimeoutMs);
        inSdkThread([]() {
            for (const auto &account : engine()->getAccountList())
                engine()->removeAccount(account);
            return true;
        });
        // Questions left open are refused, as the user would at last.
        while (!openDialogs().isEmpty())
            answerLast(false);
        // The recorders are reset last, so that what the steps above set off does not count for
        // the next test.
        mShown = 0;
        mOpened.urls.clear();
    }

    // A click on a web link of a text opens it on the desktop at once.
    void aTextsWebLinkOpensAtOnce_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("http") << QStringLiteral("http://www.example.org/page");
        // QUrl lower-cases the scheme when it parses, so this link still finds the handler set for
        // "https".
        QTest::newRow("https in capitals") << QStringLiteral("HTTPS://example.org");
    }

    void aTextsWebLinkOpensAtOnce() {
        QFETCH(QString, link);
        Utils::activateLink(link, window());
        // Compared without waiting: the link has to be open by the time activateLink returns.
        QCOMPARE(mOpened.urls, QList<QUrl>{QUrl(link)});
        QVERIFY(openDialogs().isEmpty());
    }

    // A click on a call link of a text places the call through the engine: nothing is asked, nothing goes to the
    // desktop.
    void aTextsCallLinkPlacesTheCall() {
        // The space before the second link is deliberate: the call has to be placed in spite of
        // it.
        const QList<std::pair<QString, QString>> links{{"sip:bob@quilbex7.test", "bob"},
                                                       {" sips:carol@quilbex7.test", "carol"}};
        testpeers::Sipp peer(peerOptions(unsigned(links.size())));
        QVERIFY(peer.waitListening(20s));
        registerAt(peer);
        for (const auto &[link, user] : links) {
            Utils::activateLink(link, window());
            QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
            const auto call = calls().front();
            QCOMPARE(remoteUser(call), user);
            QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
            QVERIFY(openDialogs().isEmpty());
            hangUp(call);
        }
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QCOMPARE(invitedUsers(result.messages), (QStringList{"bob", "carol"}));
        QVERIFY(mOpened.urls.isEmpty());
    }

    // Any other scheme opens only on the user's yes in the window's question, which asks once and is gone after.
    void aTextsOtherLinkOpensOnlyOnYes_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("file, confirmed") << QStringLiteral("file:///etc/passwd") << true;
        QTest::newRow("file, refused") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("smb, confirmed") << QStringLiteral("smb://server/share") << true;
        // The scheme begins like sip and sips, so this row fails if call links are recognised by a
        // prefix without the colon.
        QTest::newRow("sipx is no call") << QStringLiteral("sipx:alice@example.org") << true;
    }

    void aTextsOtherLinkOpensOnlyOnYes() {
        QFETCH(QString, link);
        QFETCH(bool, confirm);
        Utils::activateLink(link, window());
        // The question has to be there as soon as activateLink returns, so nothing is awaited
        // here.
        QCOMPARE(openDialogs().size(), 1);
        // A QPointer turns null when its object is deleted, which is how the end of the test sees
        // that the question is gone.
        QPointer<RequestDialog> question = questions().first();
        QVERIFY(question);
        QCOMPARE(question->getDetails(), link);
        QCOMPARE(openDialogs().first()->property("text").toString(), question->getMessage());
        QCOMPARE(openDialogs().first()->property("details").toString(), link);
        QVERIFY2(mOpened.urls.isEmpty(), "nothing opens before the answer");
        // Set up before the answer, since a spy records just the signals emitted after it was
        // made.
        QSignalSpy answered(question.get(), &RequestDialog::result);
        answerLast(confirm);
        QCOMPARE(answered.size(), 1);
        QCOMPARE(mOpened.urls, confirm ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
        QTRY_VERIFY_WITH_TIMEOUT(question.isNull(), EventTimeoutMs);
        QVERIFY(calls().empty());
    }

    // A link whose text carries marks that reorder it shows otherwise than it opens: whatever its scheme it asks
    // first, and the question writes the marks out so that the address reads as it is.
    void aLinkWithReorderingMarksOpensOnlyOnYes_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("details");
        QTest::addColumn<bool>("confirm");
        // U+202E makes the text after it read from right to left, so "gnp.exe" shows as "exe.png".
        // The details must spell the mark as [U+202E], which leaves the rest in its real order.
        QTest::newRow("https, confirmed") << QStringLiteral("https://127.0.0.1:8443/\u202Egnp.exe")
                                          << "https://127.0.0.1:8443/[U+202E]gnp.exe" << true;
        QTest::newRow("https, refused") << QStringLiteral("https://127.0.0.1:8443/\u202Egnp.exe")
                                        << "https://127.0.0.1:8443/[U+202E]gnp.exe" << false;
        // Without the marks this link would place a call at once, so the row shows that the marks
        // outrank the scheme.
        QTest::newRow("sip, refused") << QStringLiteral("sip:\u2067bob\u2069@quilbex7.test")
                                      << "sip:[U+2067]bob[U+2069]@quilbex7.test" << false;
    }
    void aLinkWithReorderingMarksOpensOnlyOnYes() {
        QFETCH(QString, link);
        QFETCH(QString, details);
        QFETCH(bool, confirm);
        Utils::activateLink(link, window());
        QCOMPARE(openDialogs().size(), 1);
        QCOMPARE(openDialogs().first()->property("details").toString(), details);
        QVERIFY2(mOpened.urls.isEmpty() && calls().empty(), "nothing opens before the answer");
        answerLast(confirm);
        // On a yes the link itself opens, with its mark, and not the written-out form shown in the
        // question.
        QCOMPARE(mOpened.urls, confirm ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
        QVERIFY(calls().empty());
    }

    // Closed with Escape, the question is refused: nothing opens.
    void aTextsOtherLinkClosedWithEscapeOpensNothing() {
        Utils::activateLink(QStringLiteral("file:///etc/passwd"), window());
        QCOMPARE(openDialogs().size(), 1);
        QPointer<RequestDialog> question = questions().first();
        QSignalSpy answered(question.get(), &RequestDialog::result);
        escapeLast();
        QCOMPARE(answered.size(), 1);
        // A result of 0 is the refusal, so Escape counts as an answer and does not leave the
        // question pending.
        QCOMPARE(answered.first().first().toInt(), 0);
        QVERIFY(mOpened.urls.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(question.isNull(), EventTimeoutMs);
    }

    // A window that cannot ask leaves the link closed.
    void aWindowThatCannotAskOpensNothing() {
        QQuickWindow plain;
        Utils::activateLink(QStringLiteral("file:///etc/passwd"), &plain);
        QVERIFY(mOpened.urls.isEmpty());
        // This looks at the main window: the question must not turn up there in place of the
        // window that was passed in.
        QVERIFY(openDialogs().isEmpty());
    }

    // Each call scheme becomes a sip address, and each link places exactly one call.
    void callLinksPlaceOneCallEach() {
        const QList<std::pair<QString, QString>> links{{"sip:bob@quilbex7.test", "bob"},
                                                       {"sips:carol@quilbex7.test", "carol"},
                                                       {"tel:+33123456", "+33123456"},
                                                       {"callto:dave", "dave"}};
        testpeers::Sipp peer(peerOptions(unsigned(links.size())));
        QVERIFY(peer.waitListening(20s));
        registerAt(peer);
        for (const auto &[link, user] : links) {
            openLink(link);
            QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
            const auto call = calls().front();
            QCOMPARE(remoteUser(call), user);
            QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
            hangUp(call);
        }
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        // An exact match of the lists: a link that called twice would add a second entry, even if
        // the extra call had already ended.
        QCOMPARE(invitedUsers(result.messages), (QStringList{"bob", "carol", "+33123456", "dave"}));
        QVERIFY(questions().isEmpty());
    }

    // Each text runs its own commands, once and in order; a refused or unanswered configuration keeps what came
    // with it from running with a later text.
    void linkSequencesRunTheirOwnCommands_data() {
        // Every row ends with the call to carol, which shows that the program still serves the
        // next text and that nothing held back from an earlier one runs along with it.
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("shown");
        // Commands that still wait for an open question at the end.
        QTest::addColumn<int>("waiting");
        // No row confirms the question, so no server has to listen at this address.
        const QString secure = base64("https://127.0.0.1:9/c.xml");
        // One link with two commands, a call and a configuration. Refusing the configuration has
        // to drop the call too, so "evil" must be missing from the invited users.
        const QString evilWithConfig = "sip:evil@quilbex7.test?fetch-config=" + secure;
        const Step carol{"sip:carol@quilbex7.test", Answer::NoQuestion, "carol"};

        QTest::newRow("accepted") << QList<Step>{{"sip:bob@quilbex7.test", Answer::NoQuestion, "bob"}, carol} << 0 << 0;
        QTest::newRow("configuration refused by the user")
            << QList<Step>{{evilWithConfig, Answer::Refuse, {}}, carol} << 0 << 0;
        QTest::newRow("configuration closed with Escape")
            << QList<Step>{{evilWithConfig, Answer::Escape, {}}, carol} << 0 << 0;
        // Over plain http no question is expected: the link is turned down at once, together with
        // its call.
        QTest::newRow("configuration over plain http refused")
            << QList<Step>{{"sip:evil@quilbex7.test?fetch-config=" + base64("http://127.0.0.1:9/c.xml"),
                            Answer::NoQuestion,
                            {}},
                           carol}
            << 0 << 0;
        // One command still waits behind the open question, yet the call to carol goes through
        // without it.
        QTest::newRow("question never answered")
            << QList<Step>{{evilWithConfig, Answer::LeaveOpen, {}}, carol} << 0 << 1;
        QTest::newRow("several commands in one link")
            << QList<Step>{{"sip:bob@quilbex7.test?show=" + base64("1"), Answer::NoQuestion, "bob"}, carol} << 1 << 0;
        QTest::newRow("several commands in one command line")
            << QList<Step>{{"call sip-address=sip:bob@quilbex7.test show=1", Answer::NoQuestion, "bob"}, carol} << 1
            << 0;
        // The second question opens while the first is still there, so the count goes from 0 to 1
        // to 2. Refusing the newer one has to leave no command waiting, although the older
        // question stays open until cleanup().
        QTest::newRow("configuration refused after an unanswered one")
            << QList<Step>{{evilWithConfig, Answer::LeaveOpen, {}},
                           {"sip:mallory@quilbex7.test?fetch-config=" + secure, Answer::Refuse, {}},
                           carol}
            << 0 << 0;
    }

    void linkSequencesRunTheirOwnCommands() {
        QFETCH(QList<Step>, steps);
        QFETCH(int, shown);
        QFETCH(int, waiting);
        QStringList callees;
        // Collected before the first step because the peer has to know at its start how many calls
        // to serve.
        for (const auto &step : steps)
            if (!step.callee.isEmpty())
                callees << step.callee;
        testpeers::Sipp peer(peerOptions(unsigned(callees.size())));
        QVERIFY(peer.waitListening(20s));
        registerAt(peer);
        for (const auto &step : steps) {
            // Questions left open by earlier steps are still in the list, so the new one shows as
            // an increase and not as a count of one.
            const auto asked = questions().size();
            openLink(step.text);
            if (step.answer != Answer::NoQuestion) {
                QTRY_COMPARE_WITH_TIMEOUT(questions().size(), asked + 1, EventTimeoutMs);
                QCOMPARE(questions().last()->getDetails(), QStringLiteral("https://127.0.0.1:9/c.xml"));
                // LeaveOpen matches neither branch, and the dialog stays for the steps that
                // follow.
                if (step.answer == Answer::Refuse)
                    answerLast(false);
                else if (step.answer == Answer::Escape)
                    escapeLast();
            }
            // Nothing is awaited for a step that must not call. A call placed by mistake is caught
            // later, by the single call expected for the next callee or by the list of invited
            // users.
            if (step.callee.isEmpty())
                continue;
            QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
            const auto call = calls().front();
            QCOMPARE(remoteUser(call), step.callee);
            QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
            hangUp(call);
        }
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QCOMPARE(invitedUsers(result.messages), callees);
        // Awaited because the signal may still be on its way to this thread.
        QTRY_COMPARE_WITH_TIMEOUT(mShown, shown, EventTimeoutMs);
        QCOMPARE(inSdkThread([]() { return int(CliModel::getInstance()->getCommandQueue().size()); }), waiting);
    }

    // A link that ends a call asks first: a no leaves the call running, a yes ends that call.
    void byeLinkEndsTheCallOnlyWhenTheUserAgrees() {
        testpeers::Sipp peer(peerOptions(1));
        QVERIFY(peer.waitListening(20s));
        registerAt(peer);
        openLink("sip:bob@quilbex7.test");
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        const auto call = calls().front();
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::StreamsRunning, EventTimeoutMs);

        openLink("sip:bob@quilbex7.test?method=bye");
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, EventTimeoutMs);
        QVERIFY(questions().first());
        QCOMPARE(questions().first()->getMessage(), QStringLiteral("A link asks to end the call with:"));
        QCOMPARE(questions().first()->getDetails(), QStringLiteral("sip:bob@quilbex7.test"));
        // The dialog shows the question as it is asked.
        QCOMPARE(openDialogs().first()->property("text").toString(),
                 QStringLiteral("A link asks to end the call with:"));
        // The question is out: the link has been handled, and the call is untouched.
        QCOMPARE(stateOf(call), parlovox::Call::State::StreamsRunning);
        answerLast(false);
        // The answer travels to the SDK thread ahead of this look.
        QCOMPARE(stateOf(call), parlovox::Call::State::StreamsRunning);

        openLink("sip:bob@quilbex7.test?method=bye");
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, EventTimeoutMs);
        answerLast(true);
        // No hangUp() here: the confirmed link alone has to end the call, which also lets the peer
        // finish its last run.
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(call), parlovox::Call::State::Released, EventTimeoutMs);
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
    }
    // Last: a configuration link asks first; Cancel fetches and applies nothing, Confirm fetches the configuration
    // from the https server, applies it and restarts the program on it.
    void aConfigurationLinkAppliesOnlyOnConfirm() {
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const testpeers::TestCa ca(files.filePath("ca").toStdString());
        const quint16 port = testpeers::freePort();
        const QString script = files.filePath("provisioning.py");
        // The server creates this file on its first request, so while it is absent nothing has
        // been fetched.
        const QString requests = files.filePath("requests.log");
        {
            // The inner block closes the file, which writes out its buffer before python3 reads
            // the script.
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The server notes each path before it answers and appends it, so repeated requests
            // show as separate lines. It sends the same document for any path, which is why the
            // path is checked in the log.
            file.write("import http.server, ssl, sys\n"
                       "port, cert, key, log = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]\n"
                       "body = b'''<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<config xmlns=\"https://quilbex7.test/xsds/pvconfig.xsd\">\n"
                       "  <section name=\"app\"><entry name=\"provisioned\" overwrite=\"true\">yes</entry></section>\n"
                       "</config>\n'''\n"
                       "class Handler(http.server.BaseHTTPRequestHandler):\n"
                       "    def do_GET(self):\n"
                       "        with open(log, 'a') as out: out.write(self.path + '\\n')\n"
                       "        self.send_response(200)\n"
                       "        self.send_header('Content-Type', 'application/xml')\n"
                       "        self.send_header('Content-Length', str(len(body)))\n"
                       "        self.end_headers()\n"
                       "        self.wfile.write(body)\n"
                       "server = http.server.HTTPServer(('127.0.0.1', port), Handler)\n"
                       "context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
                       "context.load_cert_chain(cert, key)\n"
                       "server.socket = context.wrap_socket(server.socket, server_side=True)\n"
                       "server.serve_forever()\n");
        }
        // The order of the arguments has to match the script's sys.argv: port, certificate, key,
        // log.
        testpeers::Process server(
            {.command = {"python3", script.toStdString(), std::to_string(port), ca.server().certificate.string(),
                         ca.server().privateKey.string(), requests.toStdString()},
             .logFile = files.filePath("server.log").toStdString()});
        // The link may be followed right after the answer, so the server must already hold its
        // port by then.
        QVERIFY(testpeers::waitUntil([&] { return testpeers::portBound(testpeers::Transport::Tcp, port); }, 30s));
        const std::string caFile = ca.caCertificate().string();
        // The server's certificate comes from the test's own authority, which the engine has to
        // know before it can accept the https connection.
        inSdkThread([caFile]() {
            engine()->setRootCa(caFile);
            return true;
        });
        // Looks up the engine on each call, since the restart replaces it. The value is empty
        // until the configuration has been applied.
        const auto provisioned = []() {
            return inSdkThread(
                []() { return QString::fromStdString(engine()->getConfig()->getString("app", "provisioned", "")); });
        };
        const QString address = QStringLiteral("https://127.0.0.1:%1/quilbex7.xml").arg(port);
        const QString link = "sip:provider@quilbex7.test?fetch-config=" + base64(address);

        openLink(link);
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, EventTimeoutMs);
        QCOMPARE(questions().first()->getMessage(),
                 QStringLiteral("Do you want to download and apply remote provisioning from this address ?"));
        QCOMPARE(questions().first()->getDetails(), address);
        answerLast(false);
        // The refusal is handled in the SDK thread before this look.
        QCOMPARE(inSdkThread([]() { return int(CliModel::getInstance()->getCommandQueue().size()); }), 0);
        QVERIFY(!QFile::exists(requests));
        QCOMPARE(provisioned(), QString());

        // Turns null when the old window is destroyed. Together with a new window() that tells a
        // real restart from a window that merely stayed open.
        QPointer<QQuickWindow> before = window();
        openLink(link);
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, EventTimeoutMs);
        answerLast(true);
        // The program restarts on the new configuration: a new main window, the server asked once.
        QTRY_VERIFY_WITH_TIMEOUT(before.isNull() && window(), EventTimeoutMs * 6);
        QTRY_COMPARE_WITH_TIMEOUT(provisioned(), QStringLiteral("yes"), EventTimeoutMs * 3);
        QFile log(requests);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The whole log is compared, so it has to hold the path of the link's address and nothing
        // else.
        QCOMPARE(log.readAll(), QByteArray("/quilbex7.xml\n"));
    }
};

// The tests use App::getInstance() and its window directly, so the program and the test object
// have to share one process; inprocess::run takes the place of the usual QTEST main macro.
int main(int argc, char *argv[]) {
    return inprocess::run<LinksTest>(argc, argv);
}

#include "tst_links.moc"
