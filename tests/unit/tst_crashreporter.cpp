/*
 * Tests crash reporting from end to end by letting the test binary run itself again as a child
 * that either crashes or performs a normal start. The parent prepares a temporary profile, reads
 * the exit status, the report files and the child's outcome line, and plays the upload server
 * through a small HTTP receiver. A typical path is a crash that leaves a report, then a start that
 * posts it with the logs and removes it. The parent must keep its event loop running while a child
 * lives, or the receiver could not answer. The last two tests call the URL check and the report
 * format directly.
 */
#include "models/crash/CrashHandler.hpp"
#include "models/crash/CrashReporter.hpp"
#include "models/crash/CrashUploader.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Limits both the parent's wait for a child and the child's own wait for the end of sending.
constexpr int ChildTimeoutMs = 30000;
// The children run under this version, and the tests look for it in the report and in the upload.
constexpr auto AppVersion = "7.4.1-crashtest";

// The child side: the test runs itself again with one of these first arguments.
constexpr auto CrashChildArgument = "--crash-child";
constexpr auto StartChildArgument = "--start-child";
// Marks the child's result among the log lines it prints.
constexpr auto OutcomePrefix = "outcome: ";

// The name quilbex7 also stands in the paths that init() builds, so the two have to change
// together.
void setUpChildApplication() {
    QCoreApplication::setApplicationName("quilbex7");
    QCoreApplication::setOrganizationDomain("quilbex7");
    QCoreApplication::setApplicationVersion(AppVersion);
}

// Real faults where the hardware gives one, so the handler sees what a crash would give it.
[[noreturn]] void crash(const QByteArray &kind) {
    if (kind == "segv") {
        // The outer volatile hides from the compiler that the pointer is null, and the inner one
        // keeps it from dropping the write.
        volatile int *volatile nowhere = nullptr;
        *nowhere = 1;
    } else if (kind == "abort") {
        std::abort();
    } else if (kind == "fpe") {
        // Both operands unknown to the compiler, or it divides without an instruction that traps.
        volatile int one = 1, zero = 0;
        volatile int quotient = one / zero;
        (void)quotient;
    } else if (kind == "ill") {
        __builtin_trap();
    } else if (kind == "bus") {
        // A mapped page past the end of an empty file.
        char name[] = "/tmp/tst_crashreporter_XXXXXX";
        // The file stays empty, so even its first page lies past the end and the write raises
        // SIGBUS. Unlinking it at once leaves nothing behind in /tmp, while the open descriptor
        // keeps the file alive for the mapping.
        const int fd = mkstemp(name);
        unlink(name);
        auto page = static_cast<volatile char *>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        page[0] = 1;
    }
    // Reached for an unknown kind or when the fault did not stop the process. Exit code 3 is a
    // normal exit, so crashChild() fails on it.
    std::fprintf(stderr, "no crash for %s\n", kind.constData());
    std::_Exit(3);
}

int runCrashChild(int argc, char **argv) {
    const rlimit noCore{0, 0};
    // These crashes are intended, so they should not leave core files behind.
    setrlimit(RLIMIT_CORE, &noCore);
    QCoreApplication app(argc, argv);
    setUpChildApplication();
    // The result is ignored on purpose: with consent off nothing is armed, and the child must
    // still crash for consentOffArmsNothing().
    CrashReporter::start();
    crash(argv[2]);
}

// Prints "outcome: started=<0|1> armed=<0|1> uploaded=<n> kept=<n>" once any sending has ended.
int runStartChild(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    setUpChildApplication();
    const bool started = CrashReporter::start();
    int uploaded = 0, kept = 0;
    // Without an uploader there is nothing to wait for, and both counts stay 0.
    if (CrashUploader *uploader = CrashReporter::getInstance()->getUploader()) {
        QEventLoop loop;
        QObject::connect(uploader, &CrashUploader::finished, &loop, [&](int sent, int left) {
            uploaded = sent;
            kept = left;
            loop.quit();
        });
        // Ends the wait if finished never comes. The child then returns 2 and prints no outcome,
        // which startChild() turns into an empty result.
        QTimer::singleShot(ChildTimeoutMs, &loop, [&] { loop.exit(1); });
        if (loop.exec() != 0)
            return 2;
    }
    std::printf("%sstarted=%d armed=%d uploaded=%d kept=%d\n", OutcomePrefix, started, CrashHandler::isInstalled(),
                uploaded, kept);
    return 0;
}

// One part of a multipart body; fileName stays empty for a plain form field.
struct Part {
    QByteArray name, fileName, body;
};

struct Request {
    QByteArray method, path, contentType, body;

    // Splits the multipart body at its boundary. A content type without a boundary gives no parts,
    // and a body that breaks off gives those completed before the break.
    QList<Part> parts() const {
        QList<Part> parts;
        const qsizetype at = contentType.indexOf("boundary=");
        if (at < 0)
            return parts;
        // Skips the nine characters of "boundary=" and takes the rest of the header, so the
        // boundary has to be its last parameter. Quotes around it are not part of the delimiter
        // and are removed below.
        QByteArray boundary = contentType.mid(at + 9).trimmed();
        if (boundary.startsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        const QByteArray delimiter = "--" + boundary;
        qsizetype from = body.indexOf(delimiter);
        while (from >= 0) {
            from += delimiter.size();
            // Two dashes right after the delimiter mark the end of the whole body.
            if (body.mid(from, 2) == "--")
                break;
            // The line break before a delimiter belongs to the delimiter, so it is searched for
            // together with it and stays out of the part's content.
            const qsizetype next = body.indexOf("\r\n" + delimiter, from);
            if (next < 0)
                break;
            // Leaves out the line break after the delimiter. For the body
            // "--b\r\nH\r\n\r\nx\r\n--b--", from is 3 and next is 11, so six bytes from position 5
            // are taken: the header H, the blank line and the content x.
            const QByteArray raw = body.mid(from + 2, next - from - 2);
            const qsizetype headersEnd = raw.indexOf("\r\n\r\n");
            const QByteArray headers = raw.left(headersEnd);
            Part part;
            part.body = raw.mid(headersEnd + 4);
            for (const QByteArray &line : headers.split('\n')) {
                if (!line.toLower().startsWith("content-disposition"))
                    continue;
                for (QByteArray item : line.split(';')) {
                    item = item.trimmed();
                    // Cuts off the key and both quotes: name="pid" has 10 characters, and the 3
                    // from position 6 are pid. For filename= the offsets are four higher. Names
                    // containing a semicolon would already have been cut by the split.
                    if (item.startsWith("name="))
                        part.name = item.mid(6, item.size() - 7);
                    else if (item.startsWith("filename="))
                        part.fileName = item.mid(10, item.size() - 11);
                }
            }
            parts << part;
            // Steps over the line break on to the delimiter itself, which the start of the loop
            // then skips.
            from = next + 2;
        }
        return parts;
    }

    // Returns the first part of that name. A missing part and an empty one look the same to the
    // caller.
    QByteArray field(const QByteArray &name) const {
        for (const Part &part : parts())
            if (part.name == name)
                return part.body;
        return {};
    }
};

// A minimal HTTP/1.1 receiver on 127.0.0.1: records each request and answers with the status it is given.
class Receiver : public QObject {
    Q_OBJECT
public:
    explicit Receiver(int status) : mStatus(status) {
        connect(&mServer, &QTcpServer::newConnection, this, &Receiver::onConnection);
    }
    // Port 0 lets the system choose a free port, so url() is of use only after this has succeeded.
    bool listen() { return mServer.listen(QHostAddress::LocalHost, 0); }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(mServer.serverPort()).arg(CrashReporter::UploadPath);
    }
    // Counts connections even if no complete request follows, so a test can show that nobody
    // connected at all.
    int connectionCount() const { return mConnections; }
    QList<Request> requests;

signals:
    void received();

private:
    void onConnection() {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QTcpSocket *socket = mServer.nextPendingConnection()) {
            ++mConnections;
            socket->setParent(this);
            // A request can arrive in several pieces. The lambda holds this buffer, so each socket
            // collects its own bytes for as long as the connection to the lambda exists.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype headersEnd = buffer->indexOf("\r\n\r\n");
                if (headersEnd < 0)
                    return;
                Request request;
                qsizetype length = 0;
                const QList<QByteArray> lines = buffer->left(headersEnd).split('\n');
                // value() gives an empty array where an element is missing, so a malformed first
                // line leads to an empty method or path instead of an access out of range.
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.path = first.value(1);
                for (const QByteArray &line : lines.mid(1)) {
                    const qsizetype colon = line.indexOf(':');
                    const QByteArray name = line.left(colon).trimmed().toLower();
                    const QByteArray value = line.mid(colon + 1).trimmed();
                    if (name == "content-length")
                        length = value.toLongLong();
                    else if (name == "content-type")
                        request.contentType = value;
                }
                // Waits for the rest of the body; the next readyRead parses the headers again from
                // the start. With the headers ending at 100 and a length of 50, 154 bytes are
                // needed. Without a Content-Length the request counts as complete after its
                // headers.
                if (buffer->size() < headersEnd + 4 + length)
                    return;
                request.body = buffer->mid(headersEnd + 4, length);
                requests << request;
                socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(mStatus) +
                              " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                // Closes only after the answer has been written out, as disconnectFromHost() waits
                // for pending data.
                socket->disconnectFromHost();
                emit received();
            });
        }
    }

    QTcpServer mServer;
    int mStatus;
    int mConnections = 0;
};
} // namespace

// Every test runs on a fresh profile; the reporter itself only ever runs in child processes, as it would at the
// program's start, so that no handler is armed in the test runner.
class CrashReporterTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    QString mCrashFolder, mLogsFolder, mConfigFile;

    // Replaces the whole file, so a key that is not passed is absent for the next child. A failing
    // check in here ends only this helper, not the test that called it.
    void writeConfig(const QByteArray &appSection) {
        QVERIFY(QDir().mkpath(QFileInfo(mConfigFile).path()));
        QFile file(mConfigFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[app]\n" + appSection);
    }

    // Each file contains its own name, so the upload test can tell whether a content arrived under
    // the right one.
    void writeLogs() {
        QVERIFY(QDir().mkpath(mLogsFolder));
        for (const char *name : {"quilbex7.log", "quilbex71.log", "quilbex72.log"}) {
            QFile file(QDir(mLogsFolder).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("log lines of ") + name + "\n");
        }
    }

    QStringList reports() const { return CrashUploader::pendingReports(mCrashFolder); }

    // Runs this test binary again as a child; the receivers of the test keep serving meanwhile.
    void runChild(const QStringList &arguments, QProcess &process) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the child's home, data and config folders into the temporary folder, so that it
        // finds the files of the test and not the profile of the user.
        environment.insert("HOME", mHome.path());
        environment.insert("XDG_DATA_HOME", mHome.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", mHome.filePath("config"));
        process.setProcessEnvironment(environment);
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setArguments(arguments);
        // The spy exists before the start, so even a child that ends at once is noticed. Its
        // wait() runs the event loop, which lets a Receiver in this process answer; a blocking
        // wait would stall the upload.
        QSignalSpy finished(&process, &QProcess::finished);
        process.start();
        QVERIFY2(finished.wait(ChildTimeoutMs), "the child did not end in time");
    }

    void crashChild(const QByteArray &kind, int expectedSignal) {
        QProcess process;
        runChild({CrashChildArgument, kind}, process);
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        // After a crash exit on Unix, QProcess gives the number of the signal as the exit code.
        QCOMPARE(process.exitCode(), expectedSignal);
    }

    // The next start of the program: its one line of outcome, empty when it did not end well.
    QByteArray startChild() {
        QProcess process;
        runChild({StartChildArgument}, process);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning() << "child failed:" << process.readAllStandardError();
            return {};
        }
        // The child may print log lines as well, so only the line with the prefix counts, and it
        // is returned without that prefix.
        for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
            if (line.startsWith(OutcomePrefix))
                return line.mid(qstrlen(OutcomePrefix)).trimmed();
        return {};
    }

private slots:
    void init() {
        // The temporary folder lasts for the whole run, so the two folders the children use are
        // emptied before each test.
        QVERIFY(mHome.isValid());
        for (const char *folder : {"data", "config"})
            QDir(mHome.filePath(folder)).removeRecursively();
        mCrashFolder = mHome.filePath("data/quilbex7/crashpad");
        mLogsFolder = mHome.filePath("data/quilbex7/logs");
        mConfigFile = mHome.filePath("config/quilbex7/parlovoxrc");
    }

    void crashLeavesOneReportWithAnnotations_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("segmentation fault") << QByteArray("segv") << int(SIGSEGV) << QByteArray("SIGSEGV");
        QTest::newRow("abort") << QByteArray("abort") << int(SIGABRT) << QByteArray("SIGABRT");
        QTest::newRow("bus error") << QByteArray("bus") << int(SIGBUS) << QByteArray("SIGBUS");
        QTest::newRow("division by zero") << QByteArray("fpe") << int(SIGFPE) << QByteArray("SIGFPE");
        QTest::newRow("illegal instruction") << QByteArray("ill") << int(SIGILL) << QByteArray("SIGILL");
    }

    // Consent is on without the key: the crash is reported, then the process still dies of its signal.
    void crashLeavesOneReportWithAnnotations() {
        QFETCH(QByteArray, kind);
        QFETCH(int, signal);
        QFETCH(QByteArray, name);
        crashChild(kind, signal);
        // The checks in crashChild() return only from that helper, so the test has to stop here by
        // itself.
        if (QTest::currentTestFailed())
            return;

        const QStringList found = reports();
        QCOMPARE(found.size(), 1);
        // No partly written report may remain beside the finished one.
        QCOMPARE(QDir(mCrashFolder).entryList({"*.partial"}, QDir::Files), QStringList());
        QFile file(found.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray report = file.readAll();
        QCOMPARE(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
        // The folder must grant nothing to the group or to others.
        QCOMPARE(QFileInfo(mCrashFolder).permissions() & others, QFile::Permissions());

        QMap<QByteArray, QByteArray> fields;
        for (const auto &[key, value] : CrashUploader::readFields(report))
            fields.insert(key, value);
        QCOMPARE(fields.value("signal"), QByteArray::number(signal));
        QCOMPARE(fields.value("signal_name"), name);
        // The value differs from run to run, so only its being a positive number is checked.
        QVERIFY(fields.value("pid").toInt() > 0);
        QCOMPARE(fields.value("format"), QByteArray("minidump"));
        QCOMPARE(fields.value("database"), QByteArray("parlovox-desktop"));
        QCOMPARE(fields.value("product"), QByteArray("Quilbex7"));
        QCOMPARE(fields.value("version"), QByteArray(AppVersion));

        const qsizetype backtrace = report.indexOf("\n\nbacktrace:\n");
        QVERIFY2(backtrace > 0, report.constData());
        // The marker is 13 characters long: two line breaks, the ten of "backtrace:" and one more
        // line break. What follows are the frames, and they have to name this test's own binary.
        const QByteArray frames = report.mid(backtrace + 13);
        QVERIFY2(frames.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8()),
                 frames.constData());
    }

    void consentOffArmsNothing() {
        writeConfig("send_logs_to_crashlytics=0\n");
        // The child still has to die of SIGSEGV, so switching reporting off must not hide the
        // crash itself.
        crashChild("segv", SIGSEGV);
        QCOMPARE(reports(), QStringList());
        QSettings settings(QDir(mCrashFolder).filePath(CrashReporter::SettingsFileName), QSettings::IniFormat);
        // A missing key would read as false as well, so its presence is checked first.
        QVERIFY(settings.contains(CrashReporter::UploadsEnabledKey));
        QCOMPARE(settings.value(CrashReporter::UploadsEnabledKey).toBool(), false);
    }

    // Each start writes the consent into the crash folder's settings. A start that finds it there already leaves
    // the file as it is: rewriting it syncs a lock file to the disk, which a busy disk makes slow.
    void uploadsOptionFollowsConsentWithoutRewrites() {
        const QString file = QDir(mCrashFolder).filePath(CrashReporter::SettingsFileName);
        const auto uploads = [&]() {
            return QSettings(file, QSettings::IniFormat).value(CrashReporter::UploadsEnabledKey).toBool();
        };
        // Tells a rewrite from an untouched file: QSettings saves an INI file by putting a new one
        // in its place, which changes the inode. 0 stands for a missing file.
        const auto inode = [&]() {
            struct stat status {};
            return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : ino_t(0);
        };
        writeConfig("send_logs_to_crashlytics=1\n");
        QVERIFY(!startChild().isEmpty());
        QVERIFY(uploads());
        const auto written = inode();
        QVERIFY(written != 0);

        QVERIFY(!startChild().isEmpty());
        QVERIFY(uploads());
        // The second start found the same consent, so the file must still be the one written by
        // the first.
        QCOMPARE(inode(), written);

        writeConfig("send_logs_to_crashlytics=0\n");
        QVERIFY(!startChild().isEmpty());
        QVERIFY(!uploads());
        QVERIFY(inode() != written);

        // Switching back on shows that an existing "off" is replaced too, not only an "on" or a
        // missing value.
        writeConfig("send_logs_to_crashlytics=1\n");
        QVERIFY(!startChild().isEmpty());
        QVERIFY(uploads());
    }

    void consentOffSendsNothing() {
        Receiver receiver(200);
        QVERIFY(receiver.listen());
        writeConfig("send_logs_to_crashlytics=0\ncrash_reports_url=" + receiver.url().toUtf8() + "\n");
        QVERIFY(QDir().mkpath(mCrashFolder));
        // A report left from before gives the child something it could send; with an empty folder
        // the test would prove nothing.
        QFile left(QDir(mCrashFolder).filePath("100-42.report"));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("signal=11\n\nbacktrace:\n");
        left.close();
        writeLogs();

        QCOMPARE(startChild(), QByteArray("started=0 armed=0 uploaded=0 kept=0"));
        // Any connection the child made is already queued at the server: one pass of events would see it.
        QCoreApplication::processEvents();
        QCOMPARE(receiver.connectionCount(), 0);
        // Without consent the report is neither sent nor deleted.
        QCOMPARE(reports().size(), 1);
    }

    void nextStartPostsReportWithLogsAndRemovesIt() {
        Receiver receiver(200);
        QVERIFY(receiver.listen());
        // The consent key is left out, so this also shows that sending is on by default.
        writeConfig("crash_reports_url=" + receiver.url().toUtf8() + "\n");
        crashChild("segv", SIGSEGV);
        QCOMPARE(reports().size(), 1);
        QFile reportFile(reports().first());
        QVERIFY(reportFile.open(QIODevice::ReadOnly));
        // Read before the next start, because a successful upload deletes the file and the posted
        // copy is compared with it later.
        const QByteArray report = reportFile.readAll();
        reportFile.close();
        writeLogs();
        QVERIFY(QDir().mkpath(mCrashFolder + "/attachments"));
        QFile extra(mCrashFolder + "/attachments/extra.txt");
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.write("attached from the folder\n");
        extra.close();

        QCOMPARE(startChild(), QByteArray("started=1 armed=1 uploaded=1 kept=0"));
        QCOMPARE(reports(), QStringList());
        QCOMPARE(receiver.requests.size(), 1);

        const Request &request = receiver.requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray(CrashReporter::UploadPath));
        QVERIFY(request.contentType.startsWith("multipart/form-data"));
        QCOMPARE(request.field("product"), QByteArray("Quilbex7"));
        QCOMPARE(request.field("database"), QByteArray("parlovox-desktop"));
        QCOMPARE(request.field("format"), QByteArray("minidump"));
        QCOMPARE(request.field("version"), QByteArray(AppVersion));
        QCOMPARE(request.field("signal_name"), QByteArray("SIGSEGV"));
        QCOMPARE(request.field("report"), report);

        QMap<QByteArray, QByteArray> files;
        // Only parts with a file name are attachments; the plain form fields were checked above.
        for (const Part &part : request.parts())
            if (!part.fileName.isEmpty())
                files.insert(part.fileName, part.body);
        for (const char *name : {"quilbex7.log", "quilbex71.log", "quilbex72.log"})
            QCOMPARE(files.value(name), QByteArray("log lines of ") + name + "\n");
        QCOMPARE(files.value("extra.txt"), QByteArray("attached from the folder\n"));
    }

    void failedUploadKeepsReportForNextStart_data() {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << true << 500;
        // No server answers in this case, so the status is not used.
        QTest::newRow("refused") << false << 0;
    }

    void failedUploadKeepsReportForNextStart() {
        QFETCH(bool, listening);
        QFETCH(int, status);
        QString url;
        // Declared outside the branch so that the receiver is still listening when the child
        // starts further down.
        std::unique_ptr<Receiver> failing;
        if (listening) {
            failing = std::make_unique<Receiver>(status);
            QVERIFY(failing->listen());
            url = failing->url();
        } else {
            // A port that was free a moment ago and has no listener now.
            Receiver closed(200);
            QVERIFY(closed.listen());
            url = closed.url();
        }
        writeConfig("crash_reports_url=" + url.toUtf8() + "\n");
        crashChild("abort", SIGABRT);
        const QStringList left = reports();
        QCOMPARE(left.size(), 1);

        QCOMPARE(startChild(), QByteArray("started=1 armed=1 uploaded=0 kept=1"));
        // The same path must remain, so the failed attempt neither removed nor renamed the report.
        QCOMPARE(reports(), left);
        if (failing)
            QCOMPARE(failing->requests.size(), 1);

        // No new crash happens from here on, so the one report uploaded below must be the one kept
        // from the failed attempt.
        Receiver working(200);
        QVERIFY(working.listen());
        writeConfig("crash_reports_url=" + working.url().toUtf8() + "\n");
        QCOMPARE(startChild(), QByteArray("started=1 armed=1 uploaded=1 kept=0"));
        QCOMPARE(reports(), QStringList());
        QCOMPARE(working.requests.size(), 1);
    }

    void sendsOnlyOverHttpsOrToLoopback_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://crash.example.net/post/bp/crash/crashpad.php" << true;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/p" << true;
        QTest::newRow("http to ::1") << "http://[::1]:8080/p" << true;
        QTest::newRow("http elsewhere") << "http://crash.example.net/p" << false;
        // Plain http is accepted for loopback addresses but not for a host name, even localhost.
        QTest::newRow("http to a name") << "http://localhost/p" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/p" << false;
        // The scheme alone is not enough: with three slashes the host is empty and the URL is
        // refused.
        QTest::newRow("no host") << "https:///p" << false;
    }

    void sendsOnlyOverHttpsOrToLoopback() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(CrashUploader::isAllowedUrl(QUrl(url)), allowed);
    }

    void annotationsCannotBreakTheReportFormat() {
        // In a key, both the equals sign and the line break become underscores, as either would
        // end the key early. In a value the line breaks become spaces, while an equals sign may
        // stay.
        const std::string text = CrashHandler::formatAnnotations({{"a=b\nc", "one\ntwo\rthree=four"}});
        QCOMPARE(QByteArray::fromStdString(text), QByteArray("a_b_c=one two three=four\n"));
        const auto fields = CrashUploader::readFields(QByteArray::fromStdString(text) + "\nbacktrace:\nx=y\n");
        // The line x=y comes after the blank line and so must not count as a field. The value
        // keeps its own equals sign, as a field is split only at the first one.
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields.first().second, QByteArray("one two three=four"));
    }
};

int main(int argc, char **argv) {
    // The child modes are handled before the test's own application object is created, since each
    // of them creates one itself. This mode needs a third argument because runCrashChild() reads
    // the kind of crash from argv[2].
    if (argc >= 3 && qstrcmp(argv[1], CrashChildArgument) == 0)
        return runCrashChild(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], StartChildArgument) == 0)
        return runStartChild(argc, argv);
    QCoreApplication app(argc, argv);
    CrashReporterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashreporter.moc"
