#include "ProgramEnvironment.hpp"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <testpeers/xvfb.hh>

// One program per user: later starts hand their commands to the first and leave. Every process of a
// test meets in private runtime and temporary folders, on the offscreen platform.
namespace {
constexpr int WaitMs = 30000;

class Program {
public:
    explicit Program(const QProcessEnvironment &env) {
        mProcess.setProcessEnvironment(env);
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Program() {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.terminate();
        if (!mProcess.waitForFinished(10000))
            mProcess.kill();
        mProcess.waitForFinished(5000);
    }

    void start(const QStringList &arguments) { mProcess.start(QUILBEX7_BINARY, arguments); }

    // Waits until the output so far holds text after position from.
    bool waitFor(const QByteArray &text, qsizetype from = 0) {
        return QTest::qWaitFor(
            [&]() {
                mOutput += mProcess.readAll();
                return mOutput.indexOf(text, from) >= 0;
            },
            WaitMs);
    }

    bool finish() {
        const bool finished = mProcess.waitForFinished(WaitMs);
        mOutput += mProcess.readAll();
        return finished;
    }

    qsizetype mark() {
        mOutput += mProcess.readAll();
        return mOutput.size();
    }

    QProcess mProcess;
    QByteArray mOutput;
};

// The primary logs how long a command is, never its text.
QByteArray receivedLine(const QString &command) {
    return QStringLiteral("Received command from other application (%1 bytes).").arg(command.toUtf8().size()).toUtf8();
}
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    std::unique_ptr<testpeers::Xvfb> mDisplay;

    // The environment of a desktop session: the program talks to an X display.
    QProcessEnvironment displayEnvironment() {
        if (!mDisplay)
            mDisplay = std::make_unique<testpeers::Xvfb>();
        auto env = environment();
        env.remove("QT_QPA_PLATFORM");
        for (const auto &[name, value] : mDisplay->environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        return env;
    }

    QProcessEnvironment environment() const { return offscreenProgramEnvironment(mHome); }

    // Starts the first instance and waits until it serves its channel.
    void startPrimary(Program &primary) {
        // Without --verbose the program's own lines only reach its log files.
        primary.start({"--verbose"});
        QVERIFY2(primary.waitFor("[Main] Running application"), primary.mOutput.constData());
    }

    void runSecond(const QStringList &arguments, Program &second) {
        second.start(arguments);
        QVERIFY(second.finish());
        QCOMPARE(second.mProcess.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.mProcess.exitCode(), 0);
        QVERIFY2(second.mOutput.contains("[Main] Running secondary app success. Kill it now."),
                 second.mOutput.constData());
        QVERIFY(!second.mOutput.contains("[Main] Running application"));
    }

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        QVERIFY(QDir(mHome.path()).mkdir("tmp"));
        QVERIFY(QDir(mHome.path()).mkdir("runtime"));
        QVERIFY(
            QFile::setPermissions(mHome.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void secondStartHandsItsCommandsToTheFirst_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("nothing") << QStringList{} << QStringList{"show"};
        QTest::newRow("minimized only") << QStringList{"--minimized"} << QStringList{"show"};
        QTest::newRow("a call to a UTF-8 name") << QStringList{"call sip-address=sip:jürgen@127.0.0.1"}
                                                << QStringList{"call sip-address=sip:jürgen@127.0.0.1"};
        QTest::newRow("fetch-config only") << QStringList{"--fetch-config", "https://127.0.0.1/a.xml"}
                                           << QStringList{"fetch-config=https://127.0.0.1/a.xml"};
        QTest::newRow("two commands and fetch-config")
            << QStringList{"show", "--fetch-config", "https://127.0.0.1/b.xml", "bye"}
            << QStringList{"show", "bye", "fetch-config=https://127.0.0.1/b.xml"};
    }

    void secondStartHandsItsCommandsToTheFirst() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, commands);
        Program primary(environment());
        startPrimary(primary);
        const auto before = primary.mark();

        Program second(environment());
        runSecond(arguments, second);
        qsizetype position = before;
        for (const auto &command : commands) {
            QVERIFY2(primary.waitFor(receivedLine(command), position), primary.mOutput.constData());
            position = primary.mOutput.indexOf(receivedLine(command), position) + 1;
        }
        QCOMPARE(primary.mProcess.state(), QProcess::Running);
    }

    // Later starts on a desktop hand their command over and end cleanly every time, one after the other, while the
    // first keeps serving them.
    void manySecondStartsOnADisplayAllHandOver() {
        constexpr int Starts = 200;
        constexpr qint64 BudgetMs = 90000;
        const auto env = displayEnvironment();
        Program primary(env);
        startPrimary(primary);
        const auto before = primary.mark();
        QElapsedTimer elapsed;
        elapsed.start();
        for (int i = 0; i < Starts; ++i) {
            QProcess second;
            second.setProcessEnvironment(env);
            second.setProcessChannelMode(QProcess::MergedChannels);
            second.start(QUILBEX7_BINARY, {"show"});
            const bool finished = second.waitForFinished(10000);
            const QByteArray output = second.readAll();
            QVERIFY2(finished, output.constData());
            QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
                     qPrintable(QStringLiteral("start %1 ended with status %2, code %3:\n%4")
                                    .arg(i)
                                    .arg(second.exitStatus())
                                    .arg(second.exitCode())
                                    .arg(QString::fromUtf8(output))));
            QVERIFY2(elapsed.elapsed() < BudgetMs, qPrintable(QStringLiteral("only %1 starts in time").arg(i + 1)));
            // A full output pipe would stop the first instance, which logs every command.
            QCoreApplication::processEvents();
            primary.mark();
        }
        const QByteArray line = receivedLine("show");
        QVERIFY2(QTest::qWaitFor([&]() { return primary.mark() && primary.mOutput.mid(before).count(line) >= Starts; },
                                 WaitMs),
                 primary.mOutput.mid(before).right(4000).constData());
        QCOMPARE(primary.mOutput.mid(before).count(line), Starts);
        QCOMPARE(primary.mProcess.state(), QProcess::Running);
    }

    // Any process of the user can write to the channel: what it writes is not copied into the logs.
    void commandTextStaysOutOfTheLog() {
        Program primary(environment());
        startPrimary(primary);
        const auto before = primary.mark();
        const QString text = QStringLiteral("http://marker-7f3a.invalid/\n[Main] forged line");
        Program second(environment());
        runSecond({text}, second);
        QVERIFY2(primary.waitFor(receivedLine(text), before), primary.mOutput.constData());
        QVERIFY2(primary.waitFor("unsupported scheme", before), primary.mOutput.constData());
        QVERIFY2(!primary.mOutput.contains("marker-7f3a"), primary.mOutput.constData());
    }

    void socketIsOwnerOnly() {
        Program primary(environment());
        startPrimary(primary);
        QStringList sockets;
        for (QDirIterator it(mHome.filePath("runtime"), QDir::System | QDir::Files); it.hasNext();) {
            const auto path = it.next();
            struct stat info {};
            QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
            if (!S_ISSOCK(info.st_mode))
                continue;
            sockets << path;
            QCOMPARE(info.st_mode & 0777, mode_t(0600));
            QCOMPARE(info.st_uid, ::geteuid());
        }
        QCOMPARE(sockets.size(), 1);
    }

    void startAfterAKilledFirstBecomesFirst() {
        {
            Program first(environment());
            startPrimary(first);
            first.mProcess.kill();
            QVERIFY(first.mProcess.waitForFinished(WaitMs));
        }
        Program next(environment());
        startPrimary(next);
        QVERIFY2(next.mOutput.contains("does not answer"), next.mOutput.constData());
        // And it serves the starts after it.
        const auto before = next.mark();
        Program second(environment());
        runSecond({}, second);
        QVERIFY2(next.waitFor(receivedLine("show"), before), next.mOutput.constData());
    }

    // Help and version only print: run beside a running first, from its profile or another one, they say nothing
    // of instances, and the first keeps its claim and goes on serving later starts.
    void helpAndVersionLeaveTheFirstAlone_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("otherProfile");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("help, same profile") << QStringLiteral("--help") << false << QByteArray("Usage: ");
        QTest::newRow("help, other profile") << QStringLiteral("--help") << true << QByteArray("Usage: ");
        QTest::newRow("version, other profile")
            << QStringLiteral("--version") << true << QByteArray("quilbex7 " QUILBEX7_VERSION);
    }

    void helpAndVersionLeaveTheFirstAlone() {
        QFETCH(QString, option);
        QFETCH(bool, otherProfile);
        QFETCH(QByteArray, printed);
        Program primary(environment());
        startPrimary(primary);
        const auto before = primary.mark();

        QTemporaryDir otherHome;
        QVERIFY(QDir(otherHome.path()).mkdir("runtime"));
        QVERIFY(QFile::setPermissions(otherHome.filePath("runtime"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Another profile of the same user: its own folders, the temporary folder that holds the instances' block.
        auto other = offscreenProgramEnvironment(otherHome);
        other.insert("TMPDIR", environment().value("TMPDIR"));
        Program printing(otherProfile ? other : environment());
        printing.start({option});
        QVERIFY(printing.finish());
        QCOMPARE(printing.mProcess.exitCode(), 0);
        QVERIFY2(printing.mOutput.startsWith(printed), printing.mOutput.constData());

        Program second(environment());
        runSecond({}, second);
        QVERIFY2(primary.waitFor(receivedLine("show"), before), primary.mOutput.constData());
    }

    // SIGTERM, as a session sends it at its end, is a normal quit: the claim goes with the program.
    void firstThatWasTerminatedLeavesNoClaim() {
        {
            Program first(environment());
            startPrimary(first);
            first.mProcess.terminate();
            QVERIFY(first.finish());
            QCOMPARE(first.mProcess.exitStatus(), QProcess::NormalExit);
            QCOMPARE(first.mProcess.exitCode(), 0);
            QVERIFY2(first.mOutput.contains("[Main] Exiting app with the code : 0"), first.mOutput.constData());
        }
        Program next(environment());
        startPrimary(next);
        QVERIFY2(!next.mOutput.contains("does not answer"), next.mOutput.constData());
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
