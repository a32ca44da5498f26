#include "ProgramEnvironment.hpp"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/sipp.hh>
#include <testpeers/xvfb.hh>

// The end of a session (SIGTERM) with a registered account: the account leaves the registrar as the program
// starts to exit, and the program is gone soon after.
namespace {
constexpr int WaitMs = 30000;
constexpr auto AlicePassword = "alice-Exit-4kq8";

// The status kamailio gives an OPTIONS for alice: the program's answer while she is registered, 404 after.
// Each probe of the suite is a transaction of its own: kamailio serves every test, and a probe that took the branch
// of an earlier one would be absorbed as its retransmission and never answered.
int probeAlice(const testpeers::Kamailio &kamailio, std::chrono::milliseconds timeout) {
    static int probes = 0;
    const int id = ++probes;
    const QString request = QStringLiteral("OPTIONS sip:alice@%1 SIP/2.0\r\n"
                                           "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-exit-%2;rport\r\n"
                                           "Max-Forwards: 70\r\n"
                                           "From: <sip:probe@elsewhere.test>;tag=exit%2\r\n"
                                           "To: <sip:alice@%1>\r\n"
                                           "Call-ID: exit-probe-%2@127.0.0.1\r\n"
                                           "CSeq: 1 OPTIONS\r\n"
                                           "Content-Length: 0\r\n\r\n")
                                .arg(QString::fromStdString(kamailio.domain()))
                                .arg(id);
    const auto answer = testpeers::sipRequest(testpeers::Transport::Udp, testpeers::Kamailio::Host,
                                              kamailio.port(testpeers::Transport::Udp), request.toStdString(), timeout);
    return answer ? testpeers::sipStatus(*answer) : 0;
}
// Whether kamailio's answer says alice has no binding left; when she has one, the program's last words and the
// registrar's log are printed line by line (a failure message would be cut short).
bool unregistered(int status, const QByteArray &output, const testpeers::Kamailio &kamailio) {
    if (status == 404)
        return true;
    qWarning() << "alice's binding outlived the program; kamailio answered" << status;
    for (const auto &line : output.right(30000).split('\n'))
        qInfo().noquote() << "program:" << line;
    for (const auto &line : QByteArray::fromStdString(kamailio.log()).right(30000).split('\n'))
        qInfo().noquote() << "kamailio:" << line;
    return false;
}
} // namespace

class ExitTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    std::unique_ptr<testpeers::Kamailio> mKamailio;
    int mSipPort = 0;

    QProcessEnvironment environment() const { return offscreenProgramEnvironment(mHome); }

    // On a display with a window manager, where the notification windows are real windows.
    static QProcessEnvironment onDisplay(QProcessEnvironment env, const testpeers::Xvfb &display) {
        env.remove("QT_QPA_PLATFORM");
        for (const auto &[name, value] : display.environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        return env;
    }

    // Started and registered with alice on kamailio; the output read so far is kept in output.
    bool startRegistered(QProcess &program, const QProcessEnvironment &env, QByteArray &output) {
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QUILBEX7_BINARY, {"--verbose"});
        if (!program.waitForStarted(WaitMs))
            return false;
        const bool registered = QTest::qWaitFor(
            [&]() {
                output += program.readAll();
                return probeAlice(*mKamailio, std::chrono::seconds(1)) == 200;
            },
            WaitMs);
        output += program.readAll();
        return registered;
    }

    // alice's account and password, on the loopback kamailio.
    bool writeConfiguration(const QString &uiLines = {}) {
        const QString folder = mHome.filePath("config/quilbex7");
        if (!QDir().mkpath(folder))
            return false;
        QFile file(folder + "/parlovoxrc");
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QString domain = QString::fromStdString(mKamailio->domain());
        file.write(QStringLiteral("[sip]\n"
                                  "bind_address=127.0.0.1\n"
                                  "sip_tls_port=-1\n"
                                  "sip_tcp_port=-1\n"
                                  "sip_udp_port=%4\n"
                                  "shutdown_timeout_ms=3000\n"
                                  "[ui]\n"
                                  "rc_version=7\n"
                                  "%5"
                                  "[proxy_0]\n"
                                  "reg_identity=sip:alice@%1\n"
                                  "reg_proxy=sip:%2\n"
                                  "reg_sendregister=1\n"
                                  "[auth_info_0]\n"
                                  "username=alice\n"
                                  "passwd=%3\n"
                                  "realm=%1\n"
                                  "domain=%1\n")
                       .arg(domain, QString::fromStdString(mKamailio->address(testpeers::Transport::Udp)),
                            QString::fromLatin1(AlicePassword))
                       .arg(mSipPort)
                       .arg(uiLines)
                       .toUtf8());
        return true;
    }

    // Hands a command to the running program through a second start; true once the program has taken it.
    bool sendCommand(QProcess &program, QByteArray &output, const QProcessEnvironment &env, const QString &command) {
        const QByteArray taken = QStringLiteral("Received command from other application (%1 bytes).")
                                     .arg(command.isEmpty() ? 4 : command.toUtf8().size())
                                     .toUtf8();
        const qsizetype from = output.size();
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QUILBEX7_BINARY, command.isEmpty() ? QStringList{} : QStringList{command});
        if (!second.waitForFinished(WaitMs))
            return false;
        return QTest::qWaitFor(
            [&]() {
                output += program.readAll();
                return output.indexOf(taken, from) >= 0;
            },
            WaitMs);
    }

    // The X window of the program wider than a notification card: its main window, as large as the window manager
    // and the geometry kept from the last run leave it.
    static QString mainWindowId(qint64 pid, const QProcessEnvironment &env) {
        QProcess search;
        search.setProcessEnvironment(env);
        search.start("xdotool", {"search", "--pid", QString::number(pid)});
        search.waitForFinished(WaitMs);
        for (const auto &id : QString::fromUtf8(search.readAll()).split('\n', Qt::SkipEmptyParts)) {
            QProcess geometry;
            geometry.setProcessEnvironment(env);
            geometry.start("xdotool", {"getwindowgeometry", id});
            geometry.waitForFinished(WaitMs);
            const auto size = QRegularExpression("Geometry: (\\d+)x").match(QString::fromUtf8(geometry.readAll()));
            if (size.hasMatch() && size.captured(1).toInt() > 600)
                return id;
        }
        return {};
    }

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        QVERIFY(QDir(mHome.path()).mkdir("tmp"));
        QVERIFY(QDir(mHome.path()).mkdir("runtime"));
        QVERIFY(
            QFile::setPermissions(mHome.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", AlicePassword}};
            options.transports = {testpeers::Transport::Udp};
            mKamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        mSipPort = testpeers::freePort();
        QVERIFY(writeConfiguration());
    }

    void terminationUnregistersAtOnceAndExits() {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QUILBEX7_BINARY, {"--verbose"});
        QVERIFY(program.waitForStarted(WaitMs));
        QVERIFY2(QTest::qWaitFor([&]() { return probeAlice(*mKamailio, std::chrono::seconds(1)) == 200; }, WaitMs),
                 (program.readAll() + QByteArray::fromStdString(mKamailio->log())).constData());

        // A second start hands "show" to this one: once it says so, its event loop is up and idle, as when a user
        // quits.
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(QUILBEX7_BINARY, {});
        QVERIFY(second.waitForFinished(WaitMs));
        QByteArray output;
        QVERIFY2(QTest::qWaitFor(
                     [&]() {
                         output += program.readAll();
                         return output.contains("Received command from other application (4 bytes).");
                     },
                     WaitMs),
                 output.constData());

        QElapsedTimer sinceTermination;
        sinceTermination.start();
        program.terminate();
        std::optional<QDateTime> unregisteredAt;
        while (!unregisteredAt && sinceTermination.elapsed() < 5000)
            if (probeAlice(*mKamailio, std::chrono::milliseconds(200)) == 404)
                unregisteredAt = QDateTime::currentDateTime();
        QVERIFY2(program.waitForFinished(5000), output.constData());
        const qint64 exitedAfter = sinceTermination.elapsed();
        output += program.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(unregisteredAt, output.constData());

        // Gone from the registrar as the program starts to exit, not after its half-second grace period. Counted
        // from the program's own line, so that a loaded machine's delay in delivering the signal does not count.
        const auto requested =
            QRegularExpression("(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}) \\[app\\] MESSAGE \\[Main\\] "
                               "Termination requested")
                .match(QString::fromUtf8(output));
        QVERIFY2(requested.hasMatch(), output.constData());
        const auto exitStarted = QDateTime::fromString(requested.captured(1), "yyyy-MM-dd hh:mm:ss:zzz");
        QVERIFY(exitStarted.isValid());
        const qint64 unregisteredAfter = exitStarted.msecsTo(*unregisteredAt);
        qInfo() << "unregistered" << unregisteredAfter << "ms after the exit began; exited" << exitedAfter
                << "ms after the signal";
        QVERIFY2(unregisteredAfter < 400, output.constData());
    }

    // A registrar whose nonce expired challenges the un-REGISTER: the program answers it before it is gone, so
    // no binding is left behind.
    void terminationAnswersTheChallengeOfTheUnregister() {
        auto kept = std::move(mKamailio);
        const auto restore = qScopeGuard([&]() {
            mKamailio = std::move(kept);
            writeConfiguration();
        });
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", AlicePassword}};
            options.transports = {testpeers::Transport::Udp};
            options.extraConfig = "modparam(\"auth\", \"nonce_expire\", 1)\n";
            mKamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        QVERIFY(writeConfiguration());
        QProcess program;
        QByteArray output;
        QVERIFY2(startRegistered(program, environment(), output),
                 (output + QByteArray::fromStdString(mKamailio->log())).constData());
        QVERIFY2(sendCommand(program, output, environment(), {}), output.constData());
        // Well past the nonce's lifetime (kamailio counts it in whole seconds).
        QTest::qWait(3000);

        program.terminate();
        QVERIFY2(program.waitForFinished(5000), output.constData());
        output += program.readAll();
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(unregistered(probeAlice(*mKamailio, std::chrono::seconds(3)), output, *mKamailio));
    }

    // With exit-on-close, closing the main window ends the program even while a call's notification is up.
    void closingTheMainWindowExitsDespiteACallNotification() {
        QVERIFY(writeConfiguration("exit_on_close=1\n"));
        const auto restore = qScopeGuard([this]() { writeConfiguration(); });
        std::unique_ptr<testpeers::Xvfb> display;
        try {
            testpeers::Xvfb::Options options;
            options.windowManager = true;
            display = std::make_unique<testpeers::Xvfb>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const auto env = onDisplay(environment(), *display);
        QProcess program;
        QByteArray output;
        QVERIFY2(startRegistered(program, env, output),
                 (output + QByteArray::fromStdString(mKamailio->log())).constData());
        QVERIFY2(sendCommand(program, output, env, {}), output.constData());
        testpeers::Sipp::Options options;
        options.scenario = "direct-declined.xml";
        options.target = "127.0.0.1:" + std::to_string(mSipPort);
        options.service = "alice";
        options.keys = {{"domain", mKamailio->domain()}};
        options.timeout = std::chrono::seconds(30);
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp caller(options);
        QVERIFY2(QTest::qWaitFor(
                     [&]() {
                         output += program.readAll();
                         return output.contains("Notification visibility : visible = true");
                     },
                     WaitMs),
                 output.constData());

        QString window;
        QVERIFY(
            QTest::qWaitFor([&]() { return !(window = mainWindowId(program.processId(), env)).isEmpty(); }, WaitMs));
        // As a user closes it: the window manager's close key, on the main window.
        QProcess close;
        close.setProcessEnvironment(env);
        close.start("xdotool", {"windowactivate", "--sync", window, "key", "--clearmodifiers", "alt+F4"});
        QVERIFY(close.waitForFinished(WaitMs));
        QCOMPARE(close.exitCode(), 0);
        // Well before the notification's own 30 s are over.
        const bool exited = program.waitForFinished(10000);
        output += program.readAll();
        if (!exited) {
            program.kill();
            program.waitForFinished(WaitMs);
        }
        QVERIFY2(exited, output.right(4000).constData());
        QCOMPARE(program.exitCode(), 0);
        const auto result = caller.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QVERIFY(unregistered(probeAlice(*mKamailio, std::chrono::seconds(3)), output, *mKamailio));
    }

    // A ringing call's notification window is up when the session ends: the program declines the call, leaves
    // the registrar and exits like any other time, also when an earlier call of the session left its calls window.
    void terminationWhileACallNotificationIsShownExits_data() {
        QTest::addColumn<bool>("earlierCall");
        QTest::newRow("first call of the session") << false;
        QTest::newRow("after a call in the calls window") << true;
    }

    void terminationWhileACallNotificationIsShownExits() {
        QFETCH(bool, earlierCall);
        std::unique_ptr<testpeers::Xvfb> display;
        try {
            testpeers::Xvfb::Options options;
            options.windowManager = true;
            display = std::make_unique<testpeers::Xvfb>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const auto env = onDisplay(environment(), *display);
        QProcess program;
        QByteArray output;
        QVERIFY2(startRegistered(program, env, output),
                 (output + QByteArray::fromStdString(mKamailio->log())).constData());
        // Once "show" is taken, the window is up and the loop idle.
        QVERIFY2(sendCommand(program, output, env, {}), output.constData());

        if (earlierCall) {
            testpeers::Sipp::Options options;
            options.scenario = "direct-callee.xml";
            options.service = "bob";
            options.localPort = static_cast<std::uint16_t>(testpeers::freePort());
            options.timeout = std::chrono::seconds(30);
            options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
            testpeers::Sipp callee(options);
            QVERIFY(callee.waitListening(std::chrono::milliseconds(WaitMs)));
            QVERIFY2(sendCommand(program, output, env,
                                 QStringLiteral("call sip-address=sip:bob@127.0.0.1:%1").arg(callee.localPort())),
                     output.constData());
            QVERIFY2(QTest::qWaitFor(
                         [&]() {
                             output += program.readAll();
                             return output.contains("Streams running");
                         },
                         WaitMs),
                     output.constData());
            QVERIFY2(sendCommand(program, output, env, QStringLiteral("bye")), output.constData());
            const auto result = callee.wait();
            QVERIFY2(result.success, result.describe().c_str());
        }

        testpeers::Sipp::Options options;
        options.scenario = "direct-declined.xml";
        options.target = "127.0.0.1:" + std::to_string(mSipPort);
        options.service = "alice";
        options.keys = {{"domain", mKamailio->domain()}};
        options.timeout = std::chrono::seconds(30);
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp caller(options);
        QVERIFY2(QTest::qWaitFor(
                     [&]() {
                         output += program.readAll();
                         return output.contains("Notification visibility : visible = true");
                     },
                     WaitMs),
                 output.constData());

        QElapsedTimer sinceTermination;
        sinceTermination.start();
        program.terminate();
        const bool exited = program.waitForFinished(5000);
        output += program.readAll();
        if (!exited) {
            // Its threads' stacks tell where it hangs.
            QProcess gdb;
            gdb.start("gdb", {"-p", QString::number(program.processId()), "-batch", "-ex", "thread apply all bt"});
            gdb.waitForFinished(WaitMs);
            output += gdb.readAll();
            program.kill();
            program.waitForFinished(WaitMs);
        }
        QVERIFY2(exited, output.right(20000).constData());
        qInfo() << "exited" << sinceTermination.elapsed() << "ms after the signal";
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const auto result = caller.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QVERIFY(unregistered(probeAlice(*mKamailio, std::chrono::seconds(3)), output, *mKamailio));
    }
};

QTEST_GUILESS_MAIN(ExitTest)
#include "tst_exit.moc"
