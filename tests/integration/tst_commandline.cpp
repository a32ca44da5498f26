#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program's own command line, run as a user would run it.
class CommandLineTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;

    QProcessEnvironment environment(const QString &platform) const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        env.insert("HOME", mHome.path());
        env.insert("XDG_CONFIG_HOME", mHome.filePath("config"));
        env.insert("XDG_DATA_HOME", mHome.filePath("data"));
        // The single-instance key and socket live there: never meet another run of the program.
        env.insert("TMPDIR", mHome.path());
        env.insert("XDG_RUNTIME_DIR", mHome.path());
        return env;
    }

private slots:
    void printsAndExitsWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");
        // What the output begins with: help and version print that text alone, no log line before it.
        QTest::addColumn<QString>("start");
        QTest::newRow("help") << QStringList{"--help"} << "" << 0 << "-h, --help"
                              << "Usage: ";
        QTest::newRow("short help") << QStringList{"-h"} << "" << 0 << "Show this help"
                                    << "Usage: ";
        QTest::newRow("version") << QStringList{"--version"} << "" << 0 << "quilbex7 " QUILBEX7_VERSION
                                 << "quilbex7 " QUILBEX7_VERSION "\n";
        QTest::newRow("short version") << QStringList{"-v"} << "" << 0 << "quilbex7 " QUILBEX7_VERSION
                                       << "quilbex7 " QUILBEX7_VERSION "\n";
        QTest::newRow("help wins over a command") << QStringList{"call", "--help"} << "" << 0 << "[command]"
                                                  << "Usage: ";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "offscreen" << 1 << "Unknown option 'bogus'"
                                        << "";
        QTest::newRow("missing value") << QStringList{"--fetch-config"} << "offscreen" << 1
                                       << "Missing value after '--fetch-config'"
                                       << "";
    }

    void printsAndExitsWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QFETCH(QString, start);
        QProcess program;
        program.setProcessEnvironment(environment(platform));
        // As a terminal shows it: log lines on the error channel come before the text they would precede.
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QUILBEX7_BINARY, arguments);
        QVERIFY(program.waitForFinished(20000));
        const QString output = program.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QVERIFY2(output.contains(expected), qPrintable(output));
        QVERIFY2(output.startsWith(start), qPrintable(output));
        // Nothing was started: no window, no configuration written.
        QVERIFY(!QFile::exists(mHome.filePath("config/quilbex7/parlovoxrc")));
    }

    // A QML debugger can read and change all the interface holds: only a debug build lets one attach.
    void enablesQmlDebuggingInDebugBuildsOnly() {
        QProcess program;
        program.setProcessEnvironment(environment(QString()));
        program.start(QUILBEX7_BINARY, {"--version"});
        QVERIFY(program.waitForFinished(20000));
        const QString output = program.readAllStandardOutput() + program.readAllStandardError();
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(output.contains("QML debugging is enabled"), bool(QUILBEX7_DEBUG_BUILD));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
