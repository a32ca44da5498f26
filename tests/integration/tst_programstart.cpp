#include "CallLogSeed.hpp"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <testpeers/ports.hh>
#include <testpeers/xvfb.hh>

// The built program started as a user starts it, on a display: its interface is the QML compiled into it, run over
// what earlier sessions left in the profile, and it leaves no compiled QML of its own on the disk.
namespace {
constexpr int WaitMs = 30000;
// Logged once the main window has been created and shown.
constexpr auto WindowShown = "Checking remote provisioning";
constexpr auto ShowReceived = "Received command from other application (4 bytes).";

class Program {
public:
    ~Program() { stop(); }

    void start(const QProcessEnvironment &env) {
        mProcess.setProcessEnvironment(env);
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        // Without --verbose the program's own lines only reach its log files.
        mProcess.start(QStringLiteral(QUILBEX7_BINARY), {"--verbose"});
    }

    // Gives up as soon as the program has ended.
    bool waitFor(const QByteArray &text) {
        [[maybe_unused]] const bool settled = QTest::qWaitFor(
            [&]() {
                mOutput += mProcess.readAll();
                return mOutput.contains(text) || mProcess.state() == QProcess::NotRunning;
            },
            WaitMs);
        mOutput += mProcess.readAll();
        return mOutput.contains(text);
    }

    void stop() {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.terminate();
        if (!mProcess.waitForFinished(10000))
            mProcess.kill();
        mProcess.waitForFinished(5000);
    }

    bool running() const { return mProcess.state() == QProcess::Running; }

    // The end of the output, which is what explains a failure.
    QByteArray tail() {
        mOutput += mProcess.readAll();
        return mOutput.right(900);
    }

    QProcess mProcess;
    QByteArray mOutput;
};
} // namespace

class ProgramStartTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    std::unique_ptr<testpeers::Xvfb> mDisplay;

    QString database() const { return mHome.filePath("data/quilbex7/parlovox.db"); }
    QString cacheHome() const { return mHome.filePath("cache"); }

    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        for (const auto *name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(name);
        env.insert("HOME", mHome.path());
        env.insert("XDG_CONFIG_HOME", mHome.filePath("config"));
        env.insert("XDG_DATA_HOME", mHome.filePath("data"));
        env.insert("XDG_CACHE_HOME", cacheHome());
        env.insert("XDG_RUNTIME_DIR", mHome.filePath("runtime"));
        env.insert("TMPDIR", mHome.filePath("tmp"));
        for (const auto &[name, value] : mDisplay->environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        return env;
    }

    // A later start with no command asks the running program to show itself, and leaves.
    bool showFromSecondStart() {
        QProcess second;
        second.setProcessEnvironment(environment());
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(QUILBEX7_BINARY), {});
        return second.waitForFinished(WaitMs) && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    }

    QStringList crashReports() const {
        return QDir(mHome.filePath("data/quilbex7/crashpad")).entryList({"*.report"}, QDir::Files);
    }

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        for (const auto *folder : {"config/quilbex7", "data", "cache", "runtime", "tmp"})
            QVERIFY(QDir(mHome.path()).mkpath(folder));
        QVERIFY(
            QFile::setPermissions(mHome.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // One account at a registrar that does not answer, and no sound card.
        QFile config(mHome.filePath("config/quilbex7/parlovoxrc"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                                    "ringer_dev_id=Null: null\n[sip]\ndefault_proxy=0\nsip_tls_port=-1\n"
                                    "[proxy_0]\nreg_identity=sip:alice@quilbex7.test\n"
                                    "reg_proxy=sip:127.0.0.1:%1\nreg_expires=3600\n")
                         .arg(testpeers::freePort())
                         .toUtf8());
        config.close();
        mDisplay = std::make_unique<testpeers::Xvfb>(testpeers::Xvfb::Options{});
    }

    // The history's rows are drawn, and some dropped again, while the window settles: the program lives on and
    // still serves a later start.
    void startsOverAnEarlierCallHistory() {
        {
            Program first;
            first.start(environment());
            QVERIFY2(first.waitFor(WindowShown), first.tail().constData());
        }
        QVERIFY(QFile::exists(database()));
        const auto now = QDateTime::currentSecsSinceEpoch();
        std::vector<calllogseed::Log> logs;
        for (int i = 0; i < 12; ++i)
            logs.push_back({"bob" + std::to_string(i), "127.0.0.1", "alice", "quilbex7.test", i % 2 == 0, i % 3,
                            now - i * 3600, 30 * i});
        QVERIFY(calllogseed::insert(database().toStdString(), logs));

        Program program;
        program.start(environment());
        QVERIFY2(program.waitFor(WindowShown), program.tail().constData());
        QVERIFY(showFromSecondStart());
        QVERIFY2(program.waitFor(ShowReceived), program.tail().constData());
        QVERIFY2(program.running(), program.tail().constData());
        QCOMPARE(crashReports(), QStringList());
    }

    // Every QML file comes compiled with the program: the engine has nothing to compile, so nothing to cache.
    void leavesNoCompiledQmlOnDisk() {
        Program program;
        program.start(environment());
        QVERIFY2(program.waitFor(WindowShown), program.tail().constData());
        program.stop();
        // The engine makes its cache folder as it looks for files there; it must stay empty.
        QStringList compiled = QDir(cacheHome() + "/quilbex7/qmlcache").entryList(QDir::Files);
        for (QDirIterator it(cacheHome(), {"*.qmlc", "*.jsc"}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            compiled << it.next();
        QCOMPARE(compiled, QStringList());
    }
};

QTEST_GUILESS_MAIN(ProgramStartTest)
#include "tst_programstart.moc"
