#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "cores/payloadtype/DownloadablePayloadTypeCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>

namespace {
constexpr int EventTimeoutMs = 10000;
constexpr auto InstallName = "libnfh264.so";

bool engineListsH264() {
    return inSdkThread([]() {
        for (const auto &type : CoreModel::getInstance()->getCore()->getVideoPayloadTypes())
            if (type->getMimeType() == "H264")
                return true;
        return false;
    });
}

QString readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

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
    QString mUrl;
    QString mDigest;

    QSharedPointer<DownloadablePayloadTypeCore> makeCore(const QString &checksum) {
        return inSdkThread([this, checksum]() {
            return DownloadablePayloadTypeCore::create(PayloadTypeCore::Video, QStringLiteral("H264"),
                                                       QStringLiteral("H.264"), mUrl, QString::fromLatin1(InstallName),
                                                       checksum);
        });
    }

    static QStringList codecFiles() { return QDir(Paths::getCodecsDirPath()).entryList(QDir::Files, QDir::Name); }

private slots:
    void initTestCase() {
        QVERIFY(mServed.isValid());
        const QString archive = QStringLiteral(NFH264_ARCHIVE);
        QVERIFY(QFile::copy(archive, mServed.filePath(QFileInfo(archive).fileName())));
        mDigest = readAll(archive + QStringLiteral(".sha256"));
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
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return CoreModel::getInstance()->getCore()->getGlobalState(); }),
                                  parlovox::GlobalState::On, EventTimeoutMs);
    }

    void cleanupTestCase() {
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
        if (checksum == QStringLiteral("UPPER"))
            checksum = mDigest.toUpper();
        auto core = makeCore(checksum);
        QSignalSpy downloadError(core.get(), &DownloadablePayloadTypeCore::downloadError);
        QSignalSpy extractSuccess(core.get(), &DownloadablePayloadTypeCore::extractSuccess);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Bad checksum")));
        core->downloadAndExtract();
        QTRY_COMPARE_WITH_TIMEOUT(downloadError.size(), 1, EventTimeoutMs);
        QCOMPARE(extractSuccess.size(), 0);
        QCOMPARE(codecFiles(), QStringList());
        QVERIFY(!engineListsH264());
    }

    void installsThePluginAndTheEngineListsH264() {
        QVERIFY(!engineListsH264());
        auto core = makeCore(mDigest);
        QSignalSpy loaded(core.get(), &DownloadablePayloadTypeCore::loaded);
        QSignalSpy extractSuccess(core.get(), &DownloadablePayloadTypeCore::extractSuccess);
        QSignalSpy failures(core.get(), &DownloadablePayloadTypeCore::downloadError);
        core->downloadAndExtract();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, EventTimeoutMs);
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(failures.size(), 0);
        QCOMPARE(extractSuccess.first().first().toString(),
                 Paths::getCodecsDirPath() + QStringLiteral("/") + QString::fromLatin1(InstallName));
        // The library and its version file; the archive is gone.
        QCOMPARE(codecFiles(), QStringList({"H264.txt", InstallName}));
        QCOMPARE(readAll(Paths::getCodecsDirPath() + QStringLiteral("H264.txt")), mUrl);
        QVERIFY(engineListsH264());
        QVERIFY(!inSdkThread([&core]() { return core->shouldDownloadUpdate(); }));
    }

    // An update is kept aside as "<name>.in" and takes the library's place at the next start.
    void anUpdateWaitsForTheNextStart() {
        auto core = makeCore(mDigest);
        QSignalSpy loaded(core.get(), &DownloadablePayloadTypeCore::loaded);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a library file")));
        core->downloadAndExtract(true);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, EventTimeoutMs);
        QCOMPARE(loaded.first().first().toBool(), false);
        QCOMPARE(codecFiles(), QStringList({"H264.txt", QString::fromLatin1(InstallName) + ".in"}));
        inSdkThread([]() {
            ToolModel::updateCodecs();
            return true;
        });
        QCOMPARE(codecFiles(), QStringList({"H264.txt", InstallName}));
    }

    void decidesWhetherAnInstalledCopyIsOutdated_data() {
        QTest::addColumn<bool>("library");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("update");
        QTest::newRow("not installed") << false << QString() << false;
        QTest::newRow("current") << true << "=" << false;
        QTest::newRow("current in other letter case") << true << "upper" << false;
        QTest::newRow("another release") << true << "http://127.0.0.1:1/older.so.bz2" << true;
        QTest::newRow("a line end after the address") << true << "newline" << true;
        QTest::newRow("version file missing") << true << QString() << true;
        QTest::newRow("version without library") << false << "=" << false;
    }

    void decidesWhetherAnInstalledCopyIsOutdated() {
        QFETCH(bool, library);
        QFETCH(QString, version);
        QFETCH(bool, update);
        QVERIFY(QDir().mkpath(Paths::getCodecsDirPath()));
        if (library)
            writeFile(Paths::getCodecsDirPath() + QString::fromLatin1(InstallName), "ELF");
        if (!version.isNull()) {
            const QString text = version == "="         ? mUrl
                                 : version == "upper"   ? mUrl.toUpper()
                                 : version == "newline" ? mUrl + "\n"
                                                        : version;
            writeFile(Paths::getCodecsDirPath() + QStringLiteral("H264.txt"), text.toUtf8());
        }
        auto core = makeCore(mDigest);
        if (library && version.isNull())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to read codec version")));
        QCOMPARE(inSdkThread([&core]() { return core->shouldDownloadUpdate(); }), update);
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<DownloadableCodecTest>(argc, argv);
}

#include "tst_downloadablecodec.moc"
