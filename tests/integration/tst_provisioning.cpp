/*
 * Runs the application in this process and plays remote configurations and version checks through
 * it from request to result. Two Python servers, one plain and one over TLS, hand out files that
 * the tests write into a shared temporary folder. A test sends a command as another instance
 * would, finds the resulting question in the main window, clicks a button and then compares the
 * core's configuration, the command queue and the toasts. Accepting a question restarts the core
 * and replaces the main window, so windows and dialogs are looked up anew or held in guarded
 * pointers. The tests share one application and its configuration, and a later test relies on what
 * an earlier one applied.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/cli/CliModel.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/RequestDialog.hpp"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <parlovox/config.hh>
#include <parlovox/core.hh>

namespace {
// Limit in milliseconds for one step. Waits that span a restart or the first start use three times
// as much, 60000.
constexpr int WaitMs = 20000;
// Debian's interpreter, whatever the PATH says.
constexpr auto Python = "/usr/bin/python3";

// The release file is only read over https: a small TLS file server with a certificate of its own.
constexpr auto HttpsServer = R"(
import functools, http.server, ssl, sys
port, folder, certificate, key = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
server = http.server.HTTPServer(("127.0.0.1", port), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
server.serve_forever()
)";

// Port 0 lets the system choose a free port. The listening socket closes on return, so the number
// is free to be bound by a server or to stay without a listener. The result is 0 when listening
// fails, which initTestCase checks for the first port.
quint16 freePort() {
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

// The empty default makes an absent key and an empty one look alike, so the tests compare with an
// empty string to show that nothing was written.
std::string configValue(const char *section, const char *key) {
    return inSdkThread(
        [section, key]() { return CoreModel::getInstance()->getCore()->getConfig()->getString(section, key, ""); });
}

// Builds a configuration with one entry in the section app, set to yes. With the key
// accepted_marker, configValue("app", "accepted_marker") gives "yes" once the file has been
// applied. The key goes in unescaped, so it has to be plain text for an XML attribute.
QString fragment(const QString &key) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<config xmlns=\"https://quilbex7.test/xsds/pvconfig.xsd\">\n"
                          "  <section name=\"app\"><entry name=\"%1\" overwrite=\"true\">yes</entry></section>\n"
                          "</config>\n")
        .arg(key);
}

} // namespace

namespace {
// The application's lines about the engine's state, as they are logged.
QStringList gStateLines;
// Set by initTestCase and put back by cleanupTestCase.
QtMessageHandler gPreviousHandler = nullptr;

// Keeps a copy of the lines that start with the state prefix. Tests count whole lines, so a change
// to the logged wording has to be followed here and in the comparison.
void recordMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.startsWith("[App]: Core global state changed"))
        gStateLines << message;
    // Messages are passed on, recorded or not, so the test output keeps them.
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}
} // namespace

// Remote configurations asked for as a second start asks, and the version check, answered and shown on the program's
// own main window.
class ProvisioningTest : public QObject {
    Q_OBJECT

    QTemporaryDir mServed;
    // Serves mServed over plain http, for the configurations.
    QProcess mServer;
    // Serves the same folder over TLS, for the version check.
    QProcess mHttpsServer;
    // Both ports are 0 until initTestCase has chosen them, so url() and secureUrl() are of use
    // only after that.
    quint16 mPort = 0;
    quint16 mHttpsPort = 0;
    // Counts the answers to version checks. A test notes the value before it asks and waits for
    // one more.
    int mUpdateAnswers = 0;

    // Asked for again at each use, because a restart destroys the window and makes another. The
    // helpers below allow for null in between.
    static QQuickWindow *window() { return App::getInstance()->getMainWindow(); }

    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(mPort).arg(path); }
    QString secureUrl(const QString &path) const {
        return QStringLiteral("https://127.0.0.1:%1/%2").arg(mHttpsPort).arg(path);
    }

    // A process that has started may not have bound its port yet. Each try uses a new socket and
    // blocks for at most 200 ms, and tries go on until one connects or WaitMs runs out, which
    // gives false.
    static bool listening(quint16 port) {
        return QTest::qWaitFor(
            [port]() {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port);
                return probe.waitForConnected(200);
            },
            WaitMs);
    }

    // Makes the parent folders first, so a path such as releases-1/linux/RELEASE works in an empty
    // folder, and replaces a file that is already there. The file is closed on return, so its
    // content is complete before a test asks for it.
    void serve(const QString &path, const QString &content) {
        QDir(mServed.path()).mkpath(QFileInfo(mServed.filePath(path)).path());
        QFile file(mServed.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
    }

    // The questions open on the main window, oldest first.
    static QList<QObject *> openDialogs() {
        // Dialogs are recognised by their properties: one that carries a requestDialog and is
        // opened counts. Without a window the list is empty, so callers can poll it during a
        // restart.
        QList<QObject *> dialogs;
        if (window())
            for (auto object : window()->findChildren<QObject *>())
                if (object->property("requestDialog").isValid() && object->property("opened").toBool())
                    dialogs << object;
        return dialogs;
    }

    static RequestDialog *dialog() {
        // The last of the list is the newest question, or null when none is open.
        const auto dialogs = openDialogs();
        return dialogs.isEmpty()
                   ? nullptr
                   : qobject_cast<RequestDialog *>(dialogs.last()->property("requestDialog").value<QObject *>());
    }

    // A click on the confirm or cancel button of the window's dialog that asks the question.
    static void answer(RequestDialog *question, bool confirm) {
        // The list is kept to know how many dialogs were open before the click. The right one is
        // found by the question it carries, as several may be open at once.
        const auto dialogs = openDialogs();
        QObject *shown = nullptr;
        for (auto dialog : dialogs)
            if (dialog->property("requestDialog").value<QObject *>() == question)
                shown = dialog;
        QVERIFY(shown);
        auto button = shown->findChild<QQuickItem *>(confirm ? "firstButton" : "secondButton");
        QVERIFY(button);
        // Pending layout work has to be done first, or the button's position computed below could
        // be out of date and the click would miss.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        // Exactly one dialog has to go: with two open before the click, one must remain.
        QTRY_COMPARE_WITH_TIMEOUT(openDialogs().size(), dialogs.size() - 1, WaitMs);
    }

    // The toasts of the main window, oldest first, as title|description|success.
    static QList<QObject *> toasts() {
        // Reads the toasts from the popupList property of the item named popupLayout. Without a
        // window or that item the result is empty, the same as with no toast.
        QList<QObject *> shown;
        auto list = window() ? window()->findChild<QQuickItem *>(QStringLiteral("popupLayout")) : nullptr;
        if (list)
            for (const auto &value : list->property("popupList").toList())
                shown << value.value<QObject *>();
        return shown;
    }

    // A failed download reads like "Error|Remote provisioning failed : reason|false". Flattening
    // to text lets a test compare title, description and kind in one step.
    static QStringList popups() {
        QStringList shown;
        for (auto toast : toasts())
            shown << toast->property("title").toString() + "|" + toast->property("description").toString() + "|" +
                         (toast->property("isSuccess").toBool() ? "true" : "false");
        return shown;
    }

    // Closes what earlier steps left and waits until it is gone, so that a later look at popups()
    // finds only new toasts. The loop runs over its own list, which closing a toast does not
    // change. Open questions are left alone.
    static void resetWindow() {
        for (auto toast : toasts())
            QMetaObject::invokeMethod(toast, "close");
        QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), WaitMs);
    }

    // Asks for a configuration as a second start would, and returns the dialog the user sees.
    QPointer<RequestDialog> requestConfiguration(const QString &command) {
        resetWindow();
        // Waiting for one more than this number keeps a question that was already open from being
        // taken for the new one. With one open, the wait ends at two.
        const auto asked = openDialogs().size();
        // Raises the signal directly, so no second process is needed.
        emit App::getInstance()->receivedMessage(0, command.toUtf8());
        if (!QTest::qWaitFor([asked]() { return openDialogs().size() == asked + 1 && dialog(); }, WaitMs))
            return nullptr;
        // The guarded pointer turns null when the dialog object is deleted, which the tests use to
        // see that an answered question is gone.
        return dialog();
    }

    // After the restart the interface comes back with a new main window.
    void finishRestart(const QSignalSpy &restarting, const QPointer<QQuickWindow> &before) {
        // The signal comes once when the restart begins and once when it ends. The spy has to
        // exist before the question is answered, or the first change could be missed and the count
        // would never reach two.
        QTRY_COMPARE_WITH_TIMEOUT(restarting.size(), 2, WaitMs * 3);
        QVERIFY(before.isNull());
        // The new window and the started core are awaited separately, as a test needs both before
        // it goes on.
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), WaitMs * 3);
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->isCoreStarted(), WaitMs);
    }

private slots:
    void initTestCase() {
        // Installed first, so that state lines are recorded from here on. The handler it replaces
        // is kept for forwarding.
        gPreviousHandler = qInstallMessageHandler(recordMessages);
        QVERIFY(mServed.isValid());
        mPort = freePort();
        QVERIFY(mPort != 0);
        mServer.setProcessChannelMode(QProcess::ForwardedChannels);
        mServer.start(Python, {"-m", "http.server", QString::number(mPort), "--bind", "127.0.0.1", "--directory",
                               mServed.path()});
        // Starting the process does not mean it accepts connections, so the first request has to
        // wait for this.
        QVERIFY(listening(mPort));

        const QString certificate = mServed.filePath("server.crt");
        const QString key = mServed.filePath("server.key");
        // Makes a self-signed certificate for one day. The address stands in subjectAltName
        // because that is where clients look for the IP address they connect to, and -nodes leaves
        // the key unencrypted so the server can load it without a passphrase.
        QProcess openssl;
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
        QVERIFY(openssl.waitForFinished(WaitMs) && openssl.exitCode() == 0);
        mHttpsPort = freePort();
        mHttpsServer.setProcessChannelMode(QProcess::ForwardedChannels);
        // With -c, Python puts "-c" in sys.argv[0], so the port is sys.argv[1] and the key
        // sys.argv[4], in the order the script reads them.
        mHttpsServer.start(Python, {"-c", HttpsServer, QString::number(mHttpsPort), mServed.path(), certificate, key});
        QVERIFY(listening(mHttpsPort));
        // Queued behind the application's own handling of the same answer.
        connect(CoreModel::getInstance().get(), &CoreModel::versionUpdateCheckResultReceived, this,
                [this]() { ++mUpdateAnswers; });
        // The certificate is signed by itself, so the core accepts the TLS server only when that
        // same certificate is its root.
        inSdkThread([certificate]() {
            CoreModel::getInstance()->getCore()->setRootCa(certificate.toStdString());
            return 0;
        });

        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), WaitMs * 3);
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->isCoreStarted(), WaitMs);
    }

    // The former handler comes back before the servers are stopped, and each server gets up to
    // five seconds to end.
    void cleanupTestCase() {
        qInstallMessageHandler(gPreviousHandler);
        for (auto *server : {&mServer, &mHttpsServer}) {
            server->terminate();
            server->waitForFinished(5000);
        }
    }

    void refusedConfigurationChangesNothing() {
        serve("refused.xml", fragment("refused_marker"));
        // The core before the answer. Finding the same one afterwards shows that no restart
        // replaced it.
        const auto core = inSdkThread([]() { return CoreModel::getInstance()->getCore(); });
        // A command waits behind the configuration; refusing drops it too.
        auto dialog = requestConfiguration("show fetch-config=" + url("refused.xml"));
        QVERIFY(dialog);
        QCOMPARE(dialog->getDetails(), url("refused.xml"));
        QCOMPARE(dialog->getMessage(), "Do you want to download and apply remote provisioning from this address ?");
        // Only show waits in the queue; fetch-config has become the question on screen.
        QCOMPARE(inSdkThread([]() { return CliModel::getInstance()->getCommandQueue().size(); }), 1);
        answer(dialog, false);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), WaitMs);
        // The queue is read in the SDK thread and may be emptied after the dialog has gone, hence
        // the polling.
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return CliModel::getInstance()->getCommandQueue().size(); }), 0,
                                  WaitMs);
        QVERIFY(!App::getInstance()->isRestarting());
        QCOMPARE(inSdkThread([]() { return CoreModel::getInstance()->getCore(); }), core);
        QCOMPARE(configValue("misc", "provisioning_uri"), std::string());
        QCOMPARE(configValue("app", "refused_marker"), std::string());
    }

    void acceptedConfigurationIsAppliedAfterARestart() {
        serve("accepted.xml", fragment("accepted_marker"));
        const auto core = inSdkThread([]() { return CoreModel::getInstance()->getCore(); });
        auto dialog = requestConfiguration("fetch-config=" + url("accepted.xml"));
        QVERIFY(dialog);
        // Both spies are set before the click, so the first change of each is caught.
        QSignalSpy restarting(App::getInstance(), &App::isRestartingChanged);
        QSignalSpy started(App::getInstance(), &App::coreStartedChanged);
        // Drops the lines of the first start, so that the count below covers this restart alone.
        gStateLines.clear();
        const QPointer<QQuickWindow> before = window();
        answer(dialog, true);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), WaitMs);
        finishRestart(restarting, before);
        // The restart has to build a new core, not start the old one again.
        QVERIFY(inSdkThread([]() { return CoreModel::getInstance()->getCore(); }) != core);
        QCOMPARE(configValue("app", "accepted_marker"), std::string("yes"));
        // The order matters as well as the count: restarting goes true then false, while the core
        // goes from stopped to started.
        QCOMPARE(restarting.size(), 2);
        QCOMPARE(restarting.at(0).at(0).toBool(), true);
        QCOMPARE(restarting.at(1).at(0).toBool(), false);
        QCOMPARE(started.size(), 2);
        QCOMPARE(started.at(0).at(0).toBool(), false);
        QCOMPARE(started.at(1).at(0).toBool(), true);
        // The new core's states reach the application once each: no connection was made twice.
        QCOMPARE(gStateLines.count("[App]: Core global state changed : 2"), 1);
        // Success raises no toast, unlike the failed download in unreachableConfigurationSaysWhy.
        QCOMPARE(popups(), QStringList{});
    }

    // What came with an accepted configuration runs once the restart that applies it is over, and only once.
    void commandsWaitingForAnAcceptedConfigurationRunAfterTheRestart() {
        // The command show stands ahead of fetch-config and has a visible effect, showMainWindow,
        // which the test counts.
        serve("followed.xml", fragment("followed_marker"));
        int shown = 0;
        const auto counting =
            connect(CliModel::getInstance().get(), &CliModel::showMainWindow, this, [&shown]() { ++shown; });
        auto dialog = requestConfiguration("show fetch-config=" + url("followed.xml"));
        QVERIFY(dialog);
        QSignalSpy restarting(App::getInstance(), &App::isRestartingChanged);
        const QPointer<QQuickWindow> before = window();
        answer(dialog, true);
        finishRestart(restarting, before);
        QCOMPARE(configValue("app", "followed_marker"), std::string("yes"));
        // The restart alone does not run the waiting command. It takes the empty message below.
        QCOMPARE(shown, 0);
        // As the program does after every restart.
        emit App::getInstance()->receivedMessage(0, QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(shown, 1, WaitMs);
        emit App::getInstance()->receivedMessage(0, QByteArray());
        // Going through the SDK thread and then handling events gives a second run the chance to
        // show up before the counter is read again.
        QCOMPARE(inSdkThread([]() { return CliModel::getInstance()->getCommandQueue().size(); }), 0);
        QCoreApplication::processEvents();
        QCOMPARE(shown, 1);
        disconnect(counting);
    }

    // With two questions open, accepting one does not run what came with the other.
    void commandsOfAnotherQuestionDoNotRunAfterARestart() {
        // Only second.xml is written. The question about first.xml is never accepted, so nothing
        // has to be served for it.
        serve("second.xml", fragment("second_marker"));
        int shown = 0;
        const auto counting =
            connect(CliModel::getInstance().get(), &CliModel::showMainWindow, this, [&shown]() { ++shown; });
        auto first = requestConfiguration("show fetch-config=" + url("first.xml"));
        QVERIFY(first);
        auto second = requestConfiguration("fetch-config=" + url("second.xml"));
        QVERIFY(second);
        QVERIFY(first != second);
        // The one entry is the show that came with the first question; the second brought no other
        // command.
        QCOMPARE(inSdkThread([]() { return CliModel::getInstance()->getCommandQueue().size(); }), 1);
        QSignalSpy restarting(App::getInstance(), &App::isRestartingChanged);
        const QPointer<QQuickWindow> before = window();
        // The newer question is the one on top.
        answer(second, true);
        finishRestart(restarting, before);
        QCOMPARE(configValue("app", "second_marker"), std::string("yes"));
        // The restart has dropped the first question's command. The empty message that follows
        // would otherwise run it and raise shown to 1.
        QCOMPARE(inSdkThread([]() { return CliModel::getInstance()->getCommandQueue().size(); }), 0);
        emit App::getInstance()->receivedMessage(0, QByteArray());
        QCOMPARE(inSdkThread([]() { return CliModel::getInstance()->getCommandQueue().size(); }), 0);
        QCoreApplication::processEvents();
        QCOMPARE(shown, 0);
        disconnect(counting);
    }

    // Needs acceptedConfigurationIsAppliedAfterARestart to have run before, since the last check
    // reads the marker it left. Qt Test runs the slots in the order of their declaration.
    void unreachableConfigurationSaysWhy() {
        // Nothing listens on this port, so the download fails at the connection.
        const QString nowhere = QStringLiteral("http://127.0.0.1:%1/gone.xml").arg(freePort());
        auto dialog = requestConfiguration("fetch-config=" + nowhere);
        QVERIFY(dialog);
        QSignalSpy restarting(App::getInstance(), &App::isRestartingChanged);
        const QPointer<QQuickWindow> before = window();
        answer(dialog, true);
        // The restart runs to its end although the download fails, and the error is shown in the
        // new window.
        finishRestart(restarting, before);
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, WaitMs);
        const QStringList popup = popups().first().split('|');
        QCOMPARE(popup.at(0), "Error");
        // The text has to be longer than the prefix, which means that a reason follows it.
        QVERIFY2(popup.at(1).startsWith("Remote provisioning failed : ") &&
                     popup.at(1).size() > QString("Remote provisioning failed : ").size(),
                 qPrintable(popup.at(1)));
        QCOMPARE(popup.at(2), "false");
        // The earlier configuration stays.
        QCOMPARE(configValue("app", "accepted_marker"), std::string("yes"));
    }

    // An empty release means that no RELEASE file is written, and an empty popup means that no
    // toast may appear. A release line holds the version, a space and the download address.
    void versionCheckAnswersArePopups_data() {
        QTest::addColumn<QString>("release");
        QTest::addColumn<bool>("requestedByUser");
        QTest::addColumn<QString>("popup");
        // Taken from the running program, so the up-to-date rows hold for whatever version is
        // built.
        const QString current = QCoreApplication::applicationVersion();
        // The & of the address has to appear as &amp; inside the link, since the toast's text is
        // markup. An https address becomes a link, while the http one in the next row stays plain
        // text.
        QTest::newRow("new version") << "99.0.0 https://127.0.0.1/dl?a=1&b=2" << false
                                     << "New version available !|A new version of Parlovox (99.0.0) is available at "
                                        "<a href='https://127.0.0.1/dl?a=1&amp;b=2'><font color='#4E6074'>Download "
                                        "it !</font></a>|true";
        QTest::newRow("new version without a secure link")
            << "99.0.0 http://127.0.0.1/dl" << false
            << "New version available !|A new version of Parlovox (99.0.0) is available at http://127.0.0.1/dl|true";
        QTest::newRow("up to date, asked")
            << current + " https://127.0.0.1/dl" << true << "Up to date|Up to date Your version is up to date|true";
        QTest::newRow("up to date, automatic") << current + " https://127.0.0.1/dl" << false << QString();
        QTest::newRow("failed check") << QString() << false
                                      << "Error|An error occured while trying to check update. Please try again later "
                                         "or contact support team.|false";
    }

    void versionCheckAnswersArePopups() {
        QFETCH(QString, release);
        QFETCH(bool, requestedByUser);
        QFETCH(QString, popup);
        // Gives each row a folder of its own: releases-1 for the first, releases-5 for the fifth.
        // The last row writes no file, and in a shared folder it would find the one from the row
        // before.
        static int round = 0;
        const QString root = QStringLiteral("releases-%1").arg(++round);
        if (!release.isEmpty())
            serve(root + "/linux/RELEASE", release + "\n");
        // The address has to be in the configuration before the check starts. The server adds
        // nothing to the path: the program asks for linux/RELEASE below this root.
        inSdkThread([this, root]() {
            CoreModel::getInstance()->getCore()->getConfig()->setString("misc", "version_check_url_root",
                                                                        secureUrl(root).toStdString());
            return 0;
        });
        resetWindow();
        // Noted before the check, so an answer that comes quickly is still counted as new.
        const int answers = mUpdateAnswers;
        App::getInstance()->checkForUpdate(requestedByUser);
        QTRY_COMPARE_WITH_TIMEOUT(mUpdateAnswers, answers + 1, WaitMs);
        // Compared at once, without polling: the counter rises after the application has handled
        // the answer, so a toast would already be there. That is also what makes the row expecting
        // no toast meaningful.
        QCOMPARE(popups(), popup.isEmpty() ? QStringList{} : QStringList{popup});
    }
};

// The application lives in the test's own process, which is what lets the tests reach App,
// CoreModel and the windows directly.
int main(int argc, char *argv[]) {
    return inprocess::run<ProvisioningTest>(argc, argv);
}

#include "tst_provisioning.moc"
