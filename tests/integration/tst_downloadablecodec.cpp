/*
 * Installs the H.264 plug-in end to end from a Python HTTP server on loopback, then checks
 * refusal, failure and update paths. initTestCase publishes a copy of the archive and fills mUrl
 * and mDigest, which later cases read. init empties the codecs folder before each row, but a
 * plug-in the engine has already loaded is not undone by that, so the cases that expect no H264
 * stand before the first successful install. The download cases build a core on the SDK thread,
 * attach signal spies, start the download, and then judge the signals and the folder's content.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "cores/payloadtype/DownloadablePayloadTypeCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/payloadtype/DownloadedCodecs.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>

namespace {
// An upper bound in milliseconds: the QTRY macros return as soon as their condition holds, so only
// a failing run spends it all.
constexpr int EventTimeoutMs = 20000;
constexpr auto InstallName = "libnfh264.so";

// The loop runs on the SDK thread and only a bool comes back, so no payload type object is handled
// outside that thread.
bool engineListsH264() {
    return inSdkThread([]() {
        for (const auto &type : CoreModel::getInstance()->getCore()->getVideoPayloadTypes())
            if (type->getMimeType() == "H264")
                return true;
        return false;
    });
}

// A file that cannot be opened gives a null string, which compares equal to an empty one, so a
// missing file fails a comparison with expected text instead of stopping the test.
QString readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A failed QVERIFY leaves only this helper: the failure is recorded, yet the caller carries on.
// The file closes when the function returns, so the content is on disk for the caller's next step.
void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

// The H.264 plug-in as the program downloads it: served as a .so.bz2 by a plain HTTP server on loopback, checked
// against its digest, decompressed into the codecs folder and loaded, after which the engine offers H264.
class DownloadableCodecTest : public QObject {
    Q_OBJECT

    QTemporaryDir mServed;
    QProcess mServer;
    // Built from the port the server reports. It is also the text expected in H264.txt after an
    // install.
    QString mUrl;
    QString mDigest;

    // The cases differ in the checksum alone; type, names and address stay the same. The core is
    // created on the SDK thread and handed back to the test thread.
    QSharedPointer<DownloadablePayloadTypeCore> makeCore(const QString &checksum) {
        return inSdkThread([this, checksum]() {
            return DownloadablePayloadTypeCore::create(PayloadTypeCore::Video, QStringLiteral("H264"),
                                                       QStringLiteral("H.264"), mUrl, QString::fromLatin1(InstallName),
                                                       checksum);
        });
    }

    // Sorted by name so that lists compare in a fixed order. A folder that does not exist gives an
    // empty list too, so "nothing installed" holds whether or not the folder was created.
    static QStringList codecFiles() { return QDir(Paths::getCodecsDirPath()).entryList(QDir::Files, QDir::Name); }

private slots:
    void initTestCase() {
        QVERIFY(mServed.isValid());
        const QString archive = QStringLiteral(NFH264_ARCHIVE);
        QVERIFY(QFile::copy(archive, mServed.filePath(QFileInfo(archive).fileName())));
        mDigest = readAll(archive + QStringLiteral(".sha256"));
        // A SHA-256 digest is 32 bytes, so 64 hexadecimal characters. A missing file would give 0
        // and a trailing line end 65, and either would spoil the comparisons made later.
        QCOMPARE(mDigest.size(), 64);
        // Port 0: the server takes a free port and says which.
        mServer.start(QStringLiteral("python3"),
                      {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", mServed.path()});
        QVERIFY(mServer.waitForStarted());
        static const QRegularExpression serving(QStringLiteral("port (\\d+)"));
        QString said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += QString::fromUtf8(mServer.readAllStandardOutput()), serving.match(said).hasMatch()),
            EventTimeoutMs);
        mUrl = QStringLiteral("http://127.0.0.1:%1/%2")
                   .arg(serving.match(said).captured(1), QFileInfo(archive).fileName());
        // The cases query the engine's payload types and configuration, so they must not begin
        // before the core is fully on.
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return CoreModel::getInstance()->getCore()->getGlobalState(); }),
                                  parlovox::GlobalState::On, EventTimeoutMs);
    }

    void cleanupTestCase() {
        // Waiting after the request to stop lets the process end before its QProcess is destroyed.
        // Members go in reverse order, so the served folder is removed last.
        mServer.terminate();
        mServer.waitForFinished();
    }

    void init() { QDir(Paths::getCodecsDirPath()).removeRecursively(); }

    // A digest that differs, one in upper case, or none: nothing is installed and the download is not kept.
    void aWrongDigestInstallsNothing_data() {
        QTest::addColumn<QString>("checksum");
        QTest::newRow("other digest") << QString(64, QLatin1Char('0'));
        QTest::newRow("upper case") << QStringLiteral("UPPER");
        QTest::newRow("no digest") << QString();
    }

    void aWrongDigestInstallsNothing() {
        QFETCH(QString, checksum);
        // The row holds a marker that is replaced here by the real digest in capitals: the same 64
        // digits, refused because the comparison respects letter case.
        if (checksum == QStringLiteral("UPPER"))
            checksum = mDigest.toUpper();
        auto core = makeCore(checksum);
        // The spies must exist before downloadAndExtract, or a signal sent early would go
        // uncounted.
        QSignalSpy downloadError(core.get(), &DownloadablePayloadTypeCore::downloadError);
        QSignalSpy extractSuccess(core.get(), &DownloadablePayloadTypeCore::extractSuccess);
        // This is an expectation as well as a filter: Qt Test fails the case if the warning does
        // not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Bad checksum")));
        core->downloadAndExtract();
        QTRY_COMPARE_WITH_TIMEOUT(downloadError.size(), 1, EventTimeoutMs);
        QCOMPARE(extractSuccess.size(), 0);
        QCOMPARE(codecFiles(), QStringList());
        QVERIFY(!engineListsH264());
    }

    void installsThePluginAndTheEngineListsH264() {
        // Guards the final check: if H264 were already offered here, finding it after the install
        // would prove nothing.
        QVERIFY(!engineListsH264());
        auto core = makeCore(mDigest);
        QSignalSpy loaded(core.get(), &DownloadablePayloadTypeCore::loaded);
        QSignalSpy extractSuccess(core.get(), &DownloadablePayloadTypeCore::extractSuccess);
        QSignalSpy failures(core.get(), &DownloadablePayloadTypeCore::downloadError);
        core->downloadAndExtract();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, EventTimeoutMs);
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(failures.size(), 0);
        // Compared as text. The folder path already ends in a separator, as the direct
        // concatenations below rely on, so the expected path has two slashes before the name.
        QCOMPARE(extractSuccess.first().first().toString(),
                 Paths::getCodecsDirPath() + QStringLiteral("/") + QString::fromLatin1(InstallName));
        // The library and its version file; the archive is gone.
        QCOMPARE(codecFiles(), QStringList({"H264.txt", InstallName}));
        // The version file records the address the library came from. shouldDownloadUpdate answers
        // false below because that address equals the core's own.
        QCOMPARE(readAll(Paths::getCodecsDirPath() + QStringLiteral("H264.txt")), mUrl);
        QVERIFY(engineListsH264());
        QVERIFY(!inSdkThread([&core]() { return core->shouldDownloadUpdate(); }));
        QVERIFY(DownloadedCodecs::isIntact(Paths::getCodecsDirPath() + QString::fromLatin1(InstallName)));
    }

    // A library changed after its installation is not loaded by the next start.
    void aTamperedLibraryIsRefusedAtTheNextStart() {
        auto core = makeCore(mDigest);
        QSignalSpy loaded(core.get(), &DownloadablePayloadTypeCore::loaded);
        core->downloadAndExtract();
        // The library must be completely installed before it is changed, otherwise the extra byte
        // could be overwritten by the install itself.
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, EventTimeoutMs);
        const QString library = Paths::getCodecsDirPath() + QString::fromLatin1(InstallName);
        QFile changed(library);
        QVERIFY(changed.open(QIODevice::Append));
        changed.write("x");
        // Closing writes the buffered byte to disk; before that, isIntact could still read the
        // unchanged file.
        changed.close();
        QVERIFY(!DownloadedCodecs::isIntact(library));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refusing codec `%1`").arg(InstallName)));
        // Pending updates are put in place first and the folder is loaded second, so the check at
        // loading sees the file that is really going to be used. The expected warning above is the
        // proof of the refusal.
        inSdkThread([]() {
            ToolModel::updateCodecs();
            ToolModel::loadDownloadedCodecs();
            return true;
        });
    }

    // A missing archive and a server that stops sending: the error, and no file left.
    void aFailedDownloadInstallsNothing_data() {
        QTest::addColumn<bool>("stalls");
        QTest::newRow("not found") << false;
        QTest::newRow("no data for a whole period") << true;
    }

    void aFailedDownloadInstallsNothing() {
        QFETCH(bool, stalls);
        QTcpServer server;
        QList<QTcpSocket *> held;
        if (stalls) {
            QVERIFY(server.listen(QHostAddress::LocalHost, 0));
            // Headers and a first part, then nothing more while the connection stays open.
            connect(&server, &QTcpServer::newConnection, this, [&server, &held]() {
                QTcpSocket *socket = server.nextPendingConnection();
                held << socket;
                connect(socket, &QTcpSocket::readyRead, socket, [socket]() {
                    socket->readAll();
                    // The header announces 1000000 bytes and only 1000 follow, so the client keeps
                    // waiting for 999000 more and only its stall timeout can end the download.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
                    socket->write(QByteArray(1000, 'B'));
                });
            });
        }
        const QString url = stalls ? QStringLiteral("http://127.0.0.1:%1/stalled.so.bz2").arg(server.serverPort())
                                   : mUrl.section('/', 0, -2) + QStringLiteral("/missing.so.bz2");
        // The setting is 300 only while the core is created and is 0 again before the download
        // starts, so the core has to take the value during creation for it to have an effect.
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setInt("app", "codec_download_stall_timeout", 300);
        });
        auto core = inSdkThread([url]() {
            return DownloadablePayloadTypeCore::create(PayloadTypeCore::Video, QStringLiteral("H264"),
                                                       QStringLiteral("H.264"), url, QString::fromLatin1(InstallName),
                                                       QString(64, QLatin1Char('0')));
        });
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setInt("app", "codec_download_stall_timeout", 0);
        });
        QSignalSpy downloadError(core.get(), &DownloadablePayloadTypeCore::downloadError);
        QSignalSpy extractSuccess(core.get(), &DownloadablePayloadTypeCore::extractSuccess);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(stalls ? QStringLiteral("failed: timeout")
                                                                     : QStringLiteral("Download of .* failed")));
        core->downloadAndExtract();
        QTRY_COMPARE_WITH_TIMEOUT(downloadError.size(), 1, EventTimeoutMs);
        QCOMPARE(extractSuccess.size(), 0);
        QCOMPARE(codecFiles(), QStringList());
        // The sockets stay open until the error has been seen. Closing one earlier would end the
        // transfer by disconnection instead of by timeout.
        qDeleteAll(held);
    }

    // An update is kept aside as "<name>.in" and takes the library's place at the next start.
    void anUpdateWaitsForTheNextStart() {
        // An older release is installed.
        QVERIFY(QDir().mkpath(Paths::getCodecsDirPath()));
        const QString library = Paths::getCodecsDirPath() + QString::fromLatin1(InstallName);
        writeFile(library, "older release");
        QVERIFY(DownloadedCodecs::trust(library));
        // This address differs from mUrl, and that difference is what makes shouldDownloadUpdate
        // answer true below.
        writeFile(Paths::getCodecsDirPath() + QStringLiteral("H264.txt"), "http://127.0.0.1:1/older.so.bz2");
        auto core = makeCore(mDigest);
        QVERIFY(inSdkThread([&core]() { return core->shouldDownloadUpdate(); }));
        QSignalSpy loaded(core.get(), &DownloadablePayloadTypeCore::loaded);
        // The file in the library's place is still plain text when loading is attempted, so this
        // warning and a loaded signal carrying false are the expected outcome here.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a library file")));
        core->downloadAndExtract(true);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, EventTimeoutMs);
        QCOMPARE(loaded.first().first().toBool(), false);
        QCOMPARE(codecFiles(), QStringList({"H264.txt", InstallName, QString::fromLatin1(InstallName) + ".in"}));
        // The version file names the new address at once, while the old library stays in place
        // until updateCodecs runs.
        QCOMPARE(readAll(Paths::getCodecsDirPath() + QStringLiteral("H264.txt")), mUrl);
        QCOMPARE(readAll(library), QStringLiteral("older release"));
        inSdkThread([]() {
            ToolModel::updateCodecs();
            return true;
        });
        QCOMPARE(codecFiles(), QStringList({"H264.txt", InstallName}));
        // The new content is only required to differ: readAll decodes as UTF-8, which would not
        // reproduce a binary library faithfully.
        QVERIFY(readAll(library) != QStringLiteral("older release"));
        QVERIFY(DownloadedCodecs::isIntact(library));
        QVERIFY(!inSdkThread([&core]() { return core->shouldDownloadUpdate(); }));
    }

    void decidesWhetherAnInstalledCopyIsOutdated_data() {
        // A null version means that no version file is written. "=", "upper" and "newline" are
        // markers that the test turns into variants of mUrl; other text is written as it stands.
        QTest::addColumn<bool>("library");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("update");
        QTest::newRow("not installed") << false << QString() << false;
        QTest::newRow("current") << true << "=" << false;
        QTest::newRow("current in other letter case") << true << "upper" << false;
        QTest::newRow("another release") << true << "http://127.0.0.1:1/older.so.bz2" << true;
        // The comparison ignores letter case but trims nothing, so one extra line end already
        // counts as another release.
        QTest::newRow("a line end after the address") << true << "newline" << true;
        QTest::newRow("version file missing") << true << QString() << true;
        // Without the library the answer is false whatever the version file says: only an
        // installed copy can be outdated.
        QTest::newRow("version without library") << false << "=" << false;
    }

    void decidesWhetherAnInstalledCopyIsOutdated() {
        QFETCH(bool, library);
        QFETCH(QString, version);
        QFETCH(bool, update);
        QVERIFY(QDir().mkpath(Paths::getCodecsDirPath()));
        if (library)
            writeFile(Paths::getCodecsDirPath() + QString::fromLatin1(InstallName), "ELF");
        // The test is for null, not for empty, because null is the sign that the file must be
        // absent.
        if (!version.isNull()) {
            const QString text = version == "="         ? mUrl
                                 : version == "upper"   ? mUrl.toUpper()
                                 : version == "newline" ? mUrl + "\n"
                                                        : version;
            writeFile(Paths::getCodecsDirPath() + QStringLiteral("H264.txt"), text.toUtf8());
        }
        auto core = makeCore(mDigest);
        // The warning is expected only when a library is present without a version file. Expecting
        // it in other rows would fail them, since it would not appear.
        if (library && version.isNull())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to read codec version")));
        QCOMPARE(inSdkThread([&core]() { return core->shouldDownloadUpdate(); }), update);
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<DownloadableCodecTest>(argc, argv);
}

#include "tst_downloadablecodec.moc"
