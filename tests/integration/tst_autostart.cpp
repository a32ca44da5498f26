/*
 * Checks the autostart file from both ends: what the program writes when the setting or
 * Autostart::setEnabled changes, and what really starts when `gio launch` is given that file. The
 * programs to start are small shell scripts that write the path they were started by into a marker
 * file, so a test can compare that path with the program it asked for. The tests work on the one
 * file that Autostart::filePath() names, and each switches autostart off again at its end. They
 * run in order in one process and share a temporary folder for the scripts and markers.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/platform/Autostart.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int EventTimeoutMs = 20000;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller.
QString readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// The autostart entry as the desktop reads it: the XDG autostart file, started by GLib's own launcher.
class AutostartTest : public QObject {
    Q_OBJECT

    QTemporaryDir mPrograms;

private slots:
    void initTestCase() { QVERIFY(mPrograms.isValid()); }

    // The setting drives the file: on writes it with the program's quoted path, off removes it.
    void settingWritesAndRemovesTheEntry() {
        const QString path = Autostart::filePath();
        QCOMPARE(path, QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("autostart/quilbex7.desktop"));
        QVERIFY(!App::getInstance()->isAutoStartEnabled());

        // The setting is changed in the SDK thread and the file follows at some later moment, so
        // the test polls for the file instead of looking once.
        inSdkThread([]() {
            SettingsModel::getInstance()->setAutoStart(true);
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), EventTimeoutMs);
        QVERIFY(App::getInstance()->isAutoStartEnabled());
        const QString entry = readAll(path);
        QVERIFY2(entry.startsWith("[Desktop Entry]\n"), qPrintable(entry));
        // Whole lines are compared after splitting at the line breaks, so a longer line that
        // merely contains the expected text does not count.
        for (const QString &line : {QStringLiteral("Type=Application"),
                                    QStringLiteral("Exec=\"%1\"").arg(QCoreApplication::applicationFilePath()),
                                    QStringLiteral("X-GNOME-Autostart-enabled=true")})
            QVERIFY2(entry.split('\n').contains(line), qPrintable(entry));

        inSdkThread([]() {
            SettingsModel::getInstance()->setAutoStart(false);
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(path), EventTimeoutMs);
        QVERIFY(!App::getInstance()->isAutoStartEnabled());
        // Turning off what is already off is no failure.
        QVERIFY(Autostart::setEnabled(false, QCoreApplication::applicationFilePath()));
    }

    // Whatever the folder is called, the launcher starts exactly that program.
    void launcherStartsTheQuotedProgram_data() {
        QTest::addColumn<QString>("folder");
        // Each name becomes a real folder on the way to the program, so its special characters
        // land in the quoted Exec path and have to survive both the writing and the launcher's
        // parsing.
        QTest::newRow("plain") << "bin";
        QTest::newRow("blank") << "my programs";
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("dollar and back quote") << "$HOME `id`";
        QTest::newRow("backslash") << "back\\slash";
        QTest::newRow("single quote and semicolon") << "it's; true";
    }

    void launcherStartsTheQuotedProgram() {
        QFETCH(QString, folder);
        const QString directory = mPrograms.filePath(folder);
        QVERIFY(QDir().mkpath(directory));
        const QString program = QDir(directory).filePath("quilbex7");
        const QString marker = mPrograms.filePath("started");
        // All rows use the same marker path, so one left by the row before would end the wait
        // below before this row's program had run.
        QFile::remove(marker);
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes $0, the path it was started by, without a line break, so the marker
        // can be compared with the program path as it is. The marker lies outside the oddly named
        // folder, so no row's name gets into the script's own quoting.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$0\" > '%1'\n").arg(marker).toUtf8());
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        QVERIFY(Autostart::setEnabled(true, program));
        QProcess launcher;
        auto environment = QProcessEnvironment::systemEnvironment();
        // This changes a copy of the environment that goes to the launcher alone; the test process
        // keeps its own variable.
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        launcher.setProcessEnvironment(environment);
        launcher.setProcessChannelMode(QProcess::MergedChannels);
        launcher.start("gio", {"launch", Autostart::filePath()});
        QVERIFY(launcher.waitForFinished(EventTimeoutMs));
        QVERIFY2(launcher.exitCode() == 0, launcher.readAll().constData());
        // The shell creates the marker before printf fills it, and the launcher's exit does not
        // mean that the program is done. The wait therefore asks for content as well as for the
        // file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && !readAll(marker).isEmpty(), EventTimeoutMs);
        QCOMPARE(readAll(marker), program);
        QVERIFY(Autostart::setEnabled(false, program));
    }

    // A program that runs from its installation starts at log-in through its own desktop entry: the Exec line
    // stays when the program's name finds that program, and names its path otherwise.
    void installedProgramStartsWithItsDesktopEntry_data() {
        QTest::addColumn<bool>("onPath");
        QTest::newRow("found by name") << true;
        QTest::newRow("not on the path") << false;
    }

    void installedProgramStartsWithItsDesktopEntry() {
        QFETCH(bool, onPath);
        // The flag turns into a number, giving "installed 1" and "installed 0". Each row thus has
        // its own prefix and marker, and the blank makes the path one that needs its quotes.
        const QString prefix = mPrograms.filePath(QStringLiteral("installed %1").arg(onPath));
        QVERIFY(QDir().mkpath(prefix + "/bin"));
        const QString program = prefix + "/bin/quilbex7";
        const QString marker = prefix + "/started";
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$0\" > '%1'\n").arg(marker).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QDir().mkpath(prefix + "/share/applications"));
        QFile installed(prefix + "/share/applications/quilbex7.desktop");
        QVERIFY(installed.open(QIODevice::WriteOnly));
        installed.write("[Desktop Entry]\nType=Application\nName=Quilbex7\nIcon=quilbex7\nExec=quilbex7 %u\n"
                        "MimeType=x-scheme-handler/sip;\n\n[Desktop Action Other]\nName=Other\nExec=quilbex7 show\n");
        installed.close();
        // From <prefix>/bin/quilbex7 the lookup arrives at
        // <prefix>/share/applications/quilbex7.desktop, so program and entry must lie under the
        // same prefix.
        QCOMPARE(Autostart::installedEntryPath(program), installed.fileName());

        const QByteArray path = qgetenv("PATH");
        if (onPath)
            qputenv("PATH", QFile::encodeName(prefix + "/bin:") + path);
        // PATH matters during this call, which decides whether the bare name finds the program.
        // The result is kept and checked only after PATH is restored, because a failing QVERIFY
        // leaves the function at once.
        const bool written = Autostart::setEnabled(true, program);
        qputenv("PATH", path);
        QVERIFY(written);
        const QStringList lines = readAll(Autostart::filePath()).split('\n');
        const QString exec = onPath ? QStringLiteral("Exec=quilbex7 %u") : QStringLiteral("Exec=\"%1\"").arg(program);
        QVERIFY2(lines.contains(exec), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("Icon=quilbex7"));
        // The key belongs to the main group, ahead of the action's; the action's own Exec line is left alone.
        QCOMPARE(lines.count("X-GNOME-Autostart-enabled=true"), 1);
        // The count above rules out an index of -1 for the key, and a lost action group would give
        // -1 on the right and fail here.
        QVERIFY(lines.indexOf("X-GNOME-Autostart-enabled=true") < lines.indexOf("[Desktop Action Other]"));
        QVERIFY(lines.contains("Exec=quilbex7 show"));

        QProcess launcher;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        // The kept Exec line holds a bare name, so the launcher needs the same folder in front of
        // its PATH to find this script.
        if (onPath)
            environment.insert("PATH", prefix + "/bin:" + environment.value("PATH"));
        launcher.setProcessEnvironment(environment);
        launcher.setProcessChannelMode(QProcess::MergedChannels);
        launcher.start("gio", {"launch", Autostart::filePath()});
        QVERIFY(launcher.waitForFinished(EventTimeoutMs));
        QVERIFY2(launcher.exitCode() == 0, launcher.readAll().constData());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && !readAll(marker).isEmpty(), EventTimeoutMs);
        // Started by name, the script may see its path in another spelling, so both sides are
        // resolved to the canonical file before they are compared.
        QCOMPARE(QFileInfo(readAll(marker)).canonicalFilePath(), QFileInfo(program).canonicalFilePath());
        QVERIFY(Autostart::setEnabled(false, program));
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<AutostartTest>(argc, argv);
}

#include "tst_autostart.moc"
