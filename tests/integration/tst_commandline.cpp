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
        QTest::newRow("help") << QStringList{"--help"} << "" << 0 << "-h, --help";
        QTest::newRow("short help") << QStringList{"-h"} << "" << 0 << "Show this help";
        QTest::newRow("version") << QStringList{"--version"} << "" << 0 << "quilbex7 " QUILBEX7_VERSION;
        QTest::newRow("short version") << QStringList{"-v"} << "" << 0 << "quilbex7 " QUILBEX7_VERSION;
        QTest::newRow("help wins over a command") << QStringList{"call", "--help"} << "" << 0 << "[command]";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "offscreen" << 1 << "Unknown option 'bogus'";
        QTest::newRow("missing value") << QStringList{"--fetch-config"} << "offscreen" << 1
                                       << "Missing value after '--fetch-config'";
    }

    void printsAndExitsWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QProcess program;
        program.setProcessEnvironment(environment(platform));
        program.start(QUILBEX7_BINARY, arguments);
        QVERIFY(program.waitForFinished(20000));
        const QString output = program.readAllStandardOutput() + program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QVERIFY2(output.contains(expected), qPrintable(output));
        // Nothing was started: no window, no configuration written.
        QVERIFY(!QFile::exists(mHome.filePath("config/quilbex7/parlovoxrc")));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
