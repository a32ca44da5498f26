#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>
#include <testpeers/xvfb.hh>

using namespace std::chrono_literals;

// The program installed as a user installs it (`cmake --install` into ~/.local), and the desktop as it then sees
// it: the entry, the icon, the link schemes and the autostart entry, all in private HOME and XDG folders.
namespace {
constexpr int WaitMs = 30000;

struct Run {
    int exitCode = -1;
    QString output;
};

// Output goes to a file, not a pipe: a launcher returns while the program it started still writes, and a closed
// pipe would end that program.
Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env) {
    QTemporaryFile output;
    if (!output.open())
        return {-1, QStringLiteral("no temporary file for the output of %1").arg(program)};
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(output.fileName());
    process.start(program, arguments);
    const bool finished = process.waitForFinished(WaitMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    const QString text = QString::fromUtf8(output.readAll());
    if (!finished)
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, text)};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, text};
}

bool writeFile(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString execLine(const QString &entry) {
    static const QRegularExpression exec(QStringLiteral("^Exec=(.*)$"), QRegularExpression::MultilineOption);
    return exec.match(QString::fromUtf8(readFile(entry))).captured(1);
}

QStringList invitedUsers(const std::string &messages) {
    QStringList users;
    static const QRegularExpression invite(QStringLiteral("^INVITE sip:([^@ ]+)@"),
                                           QRegularExpression::MultilineOption);
    for (auto it = invite.globalMatch(QString::fromStdString(messages)); it.hasNext();)
        users << it.next().captured(1);
    return users;
}

QByteArray receivedLine(const QString &command) {
    return QStringLiteral("Received command from other application (%1 bytes).").arg(command.toUtf8().size()).toUtf8();
}

// The installed program, started as the first instance.
class Program {
public:
    ~Program() {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.terminate();
        if (!mProcess.waitForFinished(10000))
            mProcess.kill();
        mProcess.waitForFinished(5000);
    }

    void start(const QString &binary, const QProcessEnvironment &env) {
        mProcess.setProcessEnvironment(env);
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        // Without --verbose the program's own lines only reach its log files.
        mProcess.start(binary, {"--verbose"});
    }

    bool waitFor(const QByteArray &text, qsizetype from = 0) {
        return QTest::qWaitFor(
            [&]() {
                mOutput += mProcess.readAll();
                return mOutput.indexOf(text, from) >= 0;
            },
            WaitMs);
    }

    qsizetype mark() {
        mOutput += mProcess.readAll();
        return mOutput.size();
    }

    // The end of the output, which is what explains a failure; test messages are cut short.
    QByteArray tail() const { return mOutput.right(900); }

    QProcess mProcess;
    QByteArray mOutput;
};
} // namespace

class InstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir mRoot;
    std::unique_ptr<testpeers::Xvfb> mDisplay;

    QString home() const { return mRoot.filePath("home"); }
    QString prefix() const { return mRoot.filePath("home/.local"); }
    QString dataHome() const { return prefix() + "/share"; }
    QString configHome() const { return mRoot.filePath("home/.config"); }
    QString installed(const QString &relative) const { return prefix() + '/' + relative; }
    QString entry() const { return installed("share/applications/quilbex7.desktop"); }

    // A desktop session without a desktop environment of its own: the desktop tools take their generic paths.
    QProcessEnvironment environment(const QString &configFolder) const {
        auto env = QProcessEnvironment::systemEnvironment();
        for (const auto *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
                                 "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "DBUS_SESSION_BUS_ADDRESS", "LD_LIBRARY_PATH", "XDG_DATA_DIRS", "DESTDIR"})
            env.remove(name);
        env.insert("HOME", home());
        env.insert("XDG_DATA_HOME", dataHome());
        env.insert("XDG_CONFIG_HOME", configFolder);
        env.insert("XDG_RUNTIME_DIR", mRoot.filePath("runtime"));
        env.insert("TMPDIR", mRoot.filePath("tmp"));
        env.insert("PATH", prefix() + "/bin:" + env.value("PATH"));
        return env;
    }

    QProcessEnvironment environment() const { return environment(configHome()); }

    QProcessEnvironment displayEnvironment() {
        if (!mDisplay)
            mDisplay = std::make_unique<testpeers::Xvfb>(testpeers::Xvfb::Options{});
        auto env = environment();
        env.remove("QT_QPA_PLATFORM");
        for (const auto &[name, value] : mDisplay->environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        return env;
    }

    static Run install(const QString &installPrefix, const QProcessEnvironment &env) {
        return run(CMAKE_COMMAND, {"--install", QUILBEX7_BUILD_DIR, "--prefix", installPrefix}, env);
    }

    // What the engine reads at start: no sound card, and one account at the scripted registrar.
    void writeConfiguration(quint16 registrarPort, bool autoStart) {
        const QString text = QStringLiteral("[sound]\n"
                                            "capture_dev_id=Null: null\n"
                                            "playback_dev_id=Null: null\n"
                                            "[sip]\n"
                                            "default_proxy=0\n"
                                            "[proxy_0]\n"
                                            "reg_identity=sip:alice@quilbex7.test\n"
                                            "reg_proxy=sip:127.0.0.1:%1\n"
                                            "reg_expires=3600\n"
                                            "[ui]\n"
                                            "auto_start=%2\n")
                                 .arg(registrarPort)
                                 .arg(autoStart ? 1 : 0);
        QVERIFY(writeFile(configHome() + "/quilbex7/parlovoxrc", text.toUtf8()));
    }

    // Opens a link the way another program on the desktop does. xdg-open takes a scheme with a digit, as the
    // program's own schemes have, for a file name: those go through GIO, as browsers hand them on.
    void openLink(const QString &link, Program &program) {
        const auto before = program.mark();
        static const QRegularExpression xdgScheme(QStringLiteral("^[A-Za-z+.-]+:"));
        const Run opened = xdgScheme.match(link).hasMatch() ? run("xdg-open", {link}, displayEnvironment())
                                                            : run("gio", {"open", link}, displayEnvironment());
        QVERIFY2(opened.exitCode == 0, qPrintable(opened.output));
        QVERIFY2(program.waitFor(receivedLine(link), before), program.tail().constData());
    }

private slots:
    void initTestCase() {
        QVERIFY(mRoot.isValid());
        for (const auto *folder : {"home/.config", "runtime", "tmp"})
            QVERIFY(QDir(mRoot.path()).mkpath(folder));
        QVERIFY(
            QFile::setPermissions(mRoot.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const Run installation = install(prefix(), environment());
        QVERIFY2(installation.exitCode == 0, qPrintable(installation.output));
    }

    void installsEveryFile_data() {
        QTest::addColumn<QString>("path");
        // Icons: their side in pixels; 0 for other files.
        QTest::addColumn<int>("iconSize");
        QTest::newRow("program") << "bin/quilbex7" << 0;
        QTest::newRow("engine") << QStringLiteral(QUILBEX7_LIBDIR "/libparlovox.so.0") << 0;
        QTest::newRow("engine's media-file module")
            << QStringLiteral(QUILBEX7_LIBDIR "/libparlovox-media-file.so") << 0;
        QTest::newRow("desktop entry") << "share/applications/quilbex7.desktop" << 0;
        QTest::newRow("handlers cache") << "share/applications/mimeinfo.cache" << 0;
        QTest::newRow("software centre description") << "share/metainfo/org.quilbex7.Quilbex7.metainfo.xml" << 0;
        QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/quilbex7.svg" << 0;
        for (const char *sound : {"ring", "ringback", "busy", "call_end", "incoming_chat"})
            QTest::addRow("%s sound", sound) << QStringLiteral("share/quilbex7/sounds/%1.wav").arg(sound) << 0;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
            QTest::addRow("%dx%d icon", size, size)
                << QStringLiteral("share/icons/hicolor/%1x%1/apps/quilbex7.png").arg(size) << size;
    }

    void installsEveryFile() {
        QFETCH(QString, path);
        QFETCH(int, iconSize);
        const QFileInfo file(installed(path));
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));
        if (iconSize == 0)
            return;
        const QImage icon(file.filePath());
        QCOMPARE(icon.size(), QSize(iconSize, iconSize));
        QVERIFY(icon.hasAlphaChannel());
        // The logo's disc in the middle, the transparent corners around it.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(iconSize / 2, iconSize / 4)), 255);
    }

    void desktopToolsAcceptTheFiles_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList{entry()};
        QTest::newRow("software centre description")
            << "appstreamcli"
            << QStringList{"validate", "--no-net", installed("share/metainfo/org.quilbex7.Quilbex7.metainfo.xml")};
    }

    void desktopToolsAcceptTheFiles() {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        const Run check = run(tool, arguments, environment());
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
    }

    // The installed program finds the installed engine, with no help from the environment.
    void installedProgramRunsWithTheInstalledEngine() {
        const Run libraries = run("ldd", {installed("bin/quilbex7")}, environment());
        QCOMPARE(libraries.exitCode, 0);
        static const QRegularExpression engine(QStringLiteral("libparlovox\\.so\\.0 => (\\S+)"));
        const auto match = engine.match(libraries.output);
        QVERIFY2(match.hasMatch(), qPrintable(libraries.output));
        QCOMPARE(QFileInfo(match.captured(1)).canonicalFilePath(),
                 QFileInfo(installed(QUILBEX7_LIBDIR "/libparlovox.so.0")).canonicalFilePath());

        const Run version = run(installed("bin/quilbex7"), {"--version"}, environment());
        QCOMPARE(version.exitCode, 0);
        QVERIFY2(version.output.contains("quilbex7 " QUILBEX7_VERSION), qPrintable(version.output));
    }

    void everySchemeOpensWithTheEntry_data() {
        QTest::addColumn<QString>("scheme");
        for (const auto *scheme : {"sip", "sip-quilbex7", "sips", "sips-quilbex7", "quilbex7-sip", "quilbex7-sips",
                                   "tel", "callto", "quilbex7-config"})
            QTest::newRow(scheme) << scheme;
    }

    void everySchemeOpensWithTheEntry() {
        QFETCH(QString, scheme);
        const Run query = run("xdg-mime", {"query", "default", "x-scheme-handler/" + scheme}, environment());
        QCOMPARE(query.exitCode, 0);
        QCOMPARE(query.output.trimmed(), QStringLiteral("quilbex7.desktop"));
    }

    // Only an install into the user's own data folder makes the program the user's handler.
    void otherInstallsLeaveTheUsersChoices_data() {
        QTest::addColumn<QString>("installPrefix");
        QTest::addColumn<QString>("stage");
        QTest::newRow("another prefix") << mRoot.filePath("opt/quilbex7") << QString();
        QTest::newRow("staged for a package") << prefix() << mRoot.filePath("stage");
    }

    void otherInstallsLeaveTheUsersChoices() {
        QFETCH(QString, installPrefix);
        QFETCH(QString, stage);
        const QString config = mRoot.filePath("untouched-config");
        QVERIFY(QDir().mkpath(config));
        auto env = environment(config);
        if (!stage.isEmpty())
            env.insert("DESTDIR", stage);
        const Run installation = install(installPrefix, env);
        QVERIFY2(installation.exitCode == 0, qPrintable(installation.output));
        QVERIFY(QFile::exists(stage + installPrefix + "/share/applications/quilbex7.desktop"));
        QVERIFY(!QFile::exists(stage + installPrefix + "/share/applications/mimeinfo.cache"));
        QVERIFY(!QFile::exists(config + "/mimeapps.list"));
        QVERIFY(QDir(config).removeRecursively());
    }

    // Links opened on the desktop reach the running program, which calls each address once; a configuration link
    // waits for the user's consent and changes nothing without it.
    void linksOpenedOnTheDesktopReachTheRunningProgram() {
        testpeers::Sipp::Options options;
        options.scenario = "registrar-ringing-busy.xml";
        options.service = "callee";
        // The program may register more than once: the peer serves until stopped, and the calls are counted from
        // what it received.
        options.calls = 100;
        options.timeout = 60s;
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp peer(options);
        QVERIFY(peer.waitListening(20s));
        writeConfiguration(peer.localPort(), false);

        Program program;
        program.start(installed("bin/quilbex7"), displayEnvironment());
        QVERIFY2(program.waitFor("[Main] Running application"), program.tail().constData());

        openLink(QStringLiteral("sip:bob@127.0.0.1:%1").arg(peer.localPort()), program);
        openLink("quilbex7-config:127.0.0.1:9/c.xml", program);
        QVERIFY2(program.waitFor("Request fetch config"), program.tail().constData());
        openLink("tel:+33123456", program);
        openLink(QStringLiteral("quilbex7-sip:carol@127.0.0.1:%1").arg(peer.localPort()), program);

        // Each call ends when the callee refuses it: released once per call.
        QVERIFY2(
            QTest::qWaitFor([&]() { return program.mark() && program.mOutput.count("Call released") >= 3; }, WaitMs),
            program.tail().constData());
        peer.stop();
        const auto result = peer.wait();
        QCOMPARE(invitedUsers(result.messages), (QStringList{"bob", "+33123456", "carol"}));
        QCOMPARE(program.mOutput.count("Received command from other application"), 4);
        // Nothing was applied or restarted behind the user's back.
        QVERIFY2(!program.mOutput.contains("setFetchConfig"), program.tail().constData());
        QVERIFY2(!program.mOutput.contains("Restarting"), program.tail().constData());
        QCOMPARE(program.mProcess.state(), QProcess::Running);
    }

    // The engine rings and chimes with the sounds installed beside the program.
    void installedProgramGivesTheEngineItsSounds() {
        writeConfiguration(testpeers::freePort(), false);
        Program program;
        program.start(installed("bin/quilbex7"), displayEnvironment());
        QVERIFY2(program.waitFor("[Main] Running application"), program.tail().constData());
        const QByteArray line = "Set `SoundResources` factory path: `" +
                                QFileInfo(installed("share/quilbex7/sounds")).canonicalFilePath().toUtf8() + "`";
        QVERIFY2(program.mOutput.contains(line), program.mOutput.constData());
    }

    // The autostart entry of the installed program is its desktop entry: launched at log-in, it starts the
    // installed program with the same Exec line, which hands over to the running first instance.
    void autostartStartsTheInstalledProgram() {
        writeConfiguration(testpeers::freePort(), true);
        const QString autostart = configHome() + "/autostart/quilbex7.desktop";
        QFile::remove(autostart);
        Program program;
        program.start(installed("bin/quilbex7"), displayEnvironment());
        QVERIFY2(program.waitFor("[Main] Running application"), program.tail().constData());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(autostart), WaitMs);
        QCOMPARE(execLine(autostart), QStringLiteral("quilbex7 %u"));
        QCOMPARE(execLine(autostart), execLine(entry()));
        QVERIFY(QString::fromUtf8(readFile(autostart)).split('\n').contains("X-GNOME-Autostart-enabled=true"));
        const Run valid = run("desktop-file-validate", {autostart}, environment());
        QVERIFY2(valid.exitCode == 0, qPrintable(valid.output));

        const auto before = program.mark();
        const Run launched = run("gio", {"launch", autostart}, displayEnvironment());
        QVERIFY2(launched.exitCode == 0, qPrintable(launched.output));
        QVERIFY2(program.waitFor(receivedLine("show"), before), program.tail().constData());
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
