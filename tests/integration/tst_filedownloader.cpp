#include "tools/FileDownloader.hpp"

#include <testpeers/test_ca.hh>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Upper limit for one wait, not a delay: the waits return as soon as their condition holds.
constexpr int WaitMs = 15000;

// A small HTTP/1.0 server on 127.0.0.1, plain or with TLS, answering fixed routes.
class TestServer : public QObject {
public:
    // One canned answer. The header announces the full body size even when stallAfter cuts the
    // body short, so the client knows that more is due.
    struct Route {
        int status = 200;
        QByteArray body;
        // Sends only this many bytes of the body, then falls silent with the connection open.
        qsizetype stallAfter = -1;
        // Sent as the Location header unless empty; used with a redirect status such as 301.
        QByteArray location;
    };
    static Route route(QByteArray body, int status = 200, qsizetype stallAfter = -1, QByteArray location = {}) {
        Route result;
        result.status = status;
        result.body = std::move(body);
        result.stallAfter = stallAfter;
        result.location = std::move(location);
        return result;
    }

    // Without tls the server speaks plain HTTP. The configuration is handed over here, so the
    // pointer is not needed once the constructor returns.
    explicit TestServer(const QSslConfiguration *tls = nullptr) {
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(*tls);
            mServer = std::move(server);
        } else {
            mServer = std::make_unique<QTcpServer>();
        }
        // With QSslServer a socket joins the pending queue once its handshake is done, so serve()
        // gets sockets that are already encrypted and needs no TLS code of its own.
        connect(mServer.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = mServer->nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system pick a free port; url() reads the real one back.
        mServer->listen(QHostAddress::LocalHost, 0);
    }

    // The path is appended as it stands and must bring its own leading slash. It is the last
    // argument filled in, so percent escapes in it are not taken for placeholders.
    QUrl url(const QString &path) const {
        return QUrl(
            QStringLiteral("%1://127.0.0.1:%2%3").arg(mTls() ? "https" : "http").arg(mServer->serverPort()).arg(path));
    }

    // Keyed by the path exactly as it appears in the request line, percent escapes included. It is
    // looked up per request, so a test may add routes while the server is listening.
    QHash<QByteArray, Route> routes;

private:
    bool mTls() const { return qobject_cast<QSslServer *>(mServer.get()) != nullptr; }

    // Sockets stay children of this object until it is destroyed, so a pointer used as a key in
    // mRequests is not reused by a later connection.
    void serve(QTcpSocket *socket) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            mRequests[socket] += socket->readAll();
            const QByteArray &request = mRequests[socket];
            // A request may arrive in pieces; nothing is answered before the blank line that ends
            // its header.
            if (!request.contains("\r\n\r\n"))
                return;
            // The second word of the request line: "GET /codec.zip HTTP/1.1" gives "/codec.zip".
            const QByteArray path = request.split(' ').value(1);
            const Route answer = routes.value(path, TestServer::route("not found", 404));
            QByteArray head = "HTTP/1.0 " + QByteArray::number(answer.status) + " Status\r\n";
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            if (!answer.location.isEmpty())
                head += "Location: " + answer.location + "\r\n";
            socket->write(head + "\r\n");
            // Zero would send the header alone; the default of -1 sends the whole body. Returning
            // here skips the disconnect, so the client sees neither more data nor an end, as a
            // stalled transfer looks.
            if (answer.stallAfter >= 0) {
                socket->write(answer.body.left(answer.stallAfter));
                return;
            }
            socket->write(answer.body);
            // Closes once the pending bytes are written, so the body is not cut off.
            socket->disconnectFromHost();
        });
    }

    std::unique_ptr<QTcpServer> mServer;
    QHash<QTcpSocket *, QByteArray> mRequests;
};

// Server side of TLS, with the certificate and key the given CA issued for its server. A key that
// cannot be read or parsed leaves a null private key, which initTestCase() checks for on the
// trusted server.
QSslConfiguration serverTls(const testpeers::TestCa &ca) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const auto certificates = QSslCertificate::fromPath(QString::fromStdString(ca.server().certificate.string()));
    QFile keyFile(QString::fromStdString(ca.server().privateKey.string()));
    keyFile.open(QIODevice::ReadOnly);
    tls.setLocalCertificateChain(certificates);
    // The test CA makes P-256 keys.
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    // Concerns the client's certificate: the server does not ask for one. The client's check of
    // the server is unaffected.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

// Lower-case hex, the form the downloader's exact checksum comparison expects.
QString sha256(const QByteArray &data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}
} // namespace

// Downloads from servers on the loopback: digests, names that never overwrite, stalls and TLS failures.
class FileDownloaderTest : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    std::unique_ptr<testpeers::TestCa> mCa;
    // Never added to the client's trusted CAs, so a server using its certificate must be rejected.
    std::unique_ptr<testpeers::TestCa> mStrangerCa;
    std::unique_ptr<TestServer> mHttp;
    std::unique_ptr<TestServer> mHttps;
    std::unique_ptr<TestServer> mUntrusted;
    QByteArray mPayload;

    // Empties the folder if an earlier data row left files in it, so numbering such as "(1)"
    // starts afresh. Only the last folder of a nested name is wiped: "hostile/inside" leaves files
    // in "hostile" alone.
    QString freshFolder(const QString &name) {
        const QString folder = mDir.filePath(name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }

    // Sorted by name, so "codec(1).zip" comes before "codec.zip". Subfolders, hidden files and
    // broken links are not listed.
    static QStringList files(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // Runs one download to its end; the path on success, empty on failure.
    static QString run(FileDownloader &downloader) {
        // Both spies are in place before download() starts, so an end signalled from within that
        // call is counted too.
        QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
        QSignalSpy failed(&downloader, &FileDownloader::downloadFailed);
        downloader.download();
        // The bracketed strings match neither a path nor the empty result of a failure, so a
        // download that hangs or ends wrongly fails the caller's comparison in both kinds of test.
        if (!QTest::qWaitFor([&] { return finished.size() + failed.size() > 0; }, WaitMs))
            return QStringLiteral("<no end>");
        // Exactly one of the two signals may come, and the downloader must no longer report itself
        // as downloading by then.
        if (finished.size() + failed.size() != 1 || downloader.getDownloading())
            return QStringLiteral("<bad end>");
        return finished.isEmpty() ? QString() : finished.first().first().toString();
    }

private slots:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        try {
            mCa = std::make_unique<testpeers::TestCa>(mDir.filePath("ca").toStdString());
            mStrangerCa = std::make_unique<testpeers::TestCa>(mDir.filePath("stranger-ca").toStdString());
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // The downloader trusts what the process trusts: here, our own CA.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.addCaCertificates(QString::fromStdString(mCa->caCertificate().string()));
        // Process-wide, so it must be set before the first download.
        QSslConfiguration::setDefaultConfiguration(client);

        const QSslConfiguration trusted = serverTls(*mCa);
        QVERIFY(!trusted.privateKey().isNull());
        const QSslConfiguration untrusted = serverTls(*mStrangerCa);
        mHttp = std::make_unique<TestServer>();
        mHttps = std::make_unique<TestServer>(&trusted);
        mUntrusted = std::make_unique<TestServer>(&untrusted);

        // 200003 bytes; the distinct ending makes a truncated or shifted copy compare unequal.
        mPayload = QByteArray(200000, 'x') + "end";
        for (TestServer *server : {mHttp.get(), mHttps.get(), mUntrusted.get()}) {
            server->routes["/codec.zip"] = TestServer::route(mPayload);
            server->routes["/readme"] = TestServer::route("read me");
            server->routes["/dir/"] = TestServer::route("index");
            server->routes["/stall.bin"] = TestServer::route(mPayload, 200, 1000);
            // Points at the plain server whichever server answers, so asking mHttps for it gives a
            // redirect from https to http.
            server->routes["/moved.zip"] = TestServer::route("", 301, -1, mHttp->url("/codec.zip").toEncoded());
        }
    }

    void rightDigestSucceedsAndNeverOverwrites_data() {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("http") << "http";
        QTest::newRow("https") << "https";
    }
    void rightDigestSucceedsAndNeverOverwrites() {
        QFETCH(QString, scheme);
        const QString folder = freshFolder("right-" + scheme);
        QFile existing(folder + "/codec.zip");
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("older file");
        existing.close();

        FileDownloader downloader;
        downloader.setUrl((scheme == "https" ? mHttps : mHttp)->url("/codec.zip"));
        downloader.setDownloadFolder(folder);
        downloader.setChecksum(sha256(mPayload));
        // "codec.zip" is taken, so the number goes before the suffix; the second run finds "(1)"
        // taken as well and moves on to "(2)".
        QCOMPARE(run(downloader), folder + "/codec(1).zip");
        QCOMPARE(run(downloader), folder + "/codec(2).zip");
        QCOMPARE(files(folder), QStringList({"codec(1).zip", "codec(2).zip", "codec.zip"}));
        QFile downloaded(folder + "/codec(2).zip");
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QCOMPARE(downloaded.readAll(), mPayload);
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("older file"));
        QCOMPARE(downloader.getReadBytes(), mPayload.size());
        QCOMPARE(downloader.getTotalBytes(), mPayload.size());

        QVERIFY(downloader.remove());
        // The file is already gone, so a second removal must report failure.
        QVERIFY(!downloader.remove());
    }

    void namesFilesFromTheUrl_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("no suffix") << "/readme" << QStringList({"readme", "readme(1)"});
        QTest::newRow("path ending with a slash") << "/dir/" << QStringList({"download", "download(1)"});
    }
    // Both downloads of a row share one folder and one downloader, so the second name shows where
    // the number goes without a suffix. A path with no last segment falls back to "download".
    void namesFilesFromTheUrl() {
        QFETCH(QString, path);
        QFETCH(QStringList, names);
        const QString folder = freshFolder("names");
        FileDownloader downloader;
        downloader.setUrl(mHttp->url(path));
        downloader.setDownloadFolder(folder);
        for (const QString &name : names)
            QCOMPARE(run(downloader), folder + "/" + name);
    }

    // Whatever the URL's path says, the file is one new entry directly in the folder.
    void hostileNamesBecomeOneSafeName_data() {
        // The names are judged after decoding: "/a%2F..%2F..%2Fslash.txt" becomes
        // "a/../../slash.txt", of which the part after the last slash is kept. In the last row 251
        // letters and ".bin" make 255.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("control characters") << QByteArray("/bad%0Aname%07%1B.txt") << "badname.txt";
        QTest::newRow("encoded slashes") << QByteArray("/a%2F..%2F..%2Fslash.txt") << "slash.txt";
        QTest::newRow("backslashes") << QByteArray("/..%5C..%5Cback.txt") << "back.txt";
        // Cut to the longest name a file may have, its extension kept.
        QTest::newRow("too long") << "/" + QByteArray(300, 'n') + ".bin" << QString(251, QLatin1Char('n')) + ".bin";
    }
    void hostileNamesBecomeOneSafeName() {
        QFETCH(QByteArray, path);
        QFETCH(QString, name);
        const QString folder = freshFolder("hostile/inside");
        mHttp->routes[path] = TestServer::route("hostile");
        FileDownloader downloader;
        // Joined in encoded form, so the escapes reach the server as they are written in the
        // route's key.
        downloader.setUrl(QUrl::fromEncoded(mHttp->url(QString()).toEncoded() + path));
        downloader.setDownloadFolder(folder);
        QCOMPARE(run(downloader), folder + "/" + name);
        QCOMPARE(files(folder), QStringList({name}));
        // The parent folder must stay empty: "a/../../slash.txt" joined to the folder unstripped
        // would end up there.
        QCOMPARE(files(mDir.filePath("hostile")), QStringList());
    }

    void plantedLinksAreNeverWrittenThrough_data() {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("dangling link") << true;
        QTest::newRow("link to a file") << false;
    }
    // A dangling link does not count as existing for QFile::exists(), yet opening it for writing
    // would create its target. The link must therefore count as a taken name, which gives
    // "readme(1)" in both rows.
    void plantedLinksAreNeverWrittenThrough() {
        QFETCH(bool, dangling);
        const QString folder = freshFolder("linked");
        const QString outside = mDir.filePath("linked-victim");
        // The target lies outside the fresh folder, so a file from an earlier row has to be
        // removed separately.
        QFile::remove(outside);
        if (!dangling) {
            QFile victim(outside);
            QVERIFY(victim.open(QIODevice::WriteOnly));
            victim.write("untouched");
        }
        QVERIFY(QFile::link(outside, folder + "/readme"));
        FileDownloader downloader;
        downloader.setUrl(mHttp->url("/readme"));
        downloader.setDownloadFolder(folder);
        QCOMPARE(run(downloader), folder + "/readme(1)");
        QCOMPARE(QFile::exists(outside), !dangling);
        if (!dangling) {
            QFile victim(outside);
            QVERIFY(victim.open(QIODevice::ReadOnly));
            QCOMPARE(victim.readAll(), QByteArray("untouched"));
        }
        // The link itself must survive too, not be replaced by a downloaded file.
        QVERIFY(QFileInfo(folder + "/readme").isSymLink());
    }

    void wrongDigestDeletesTheFile() {
        const QString folder = freshFolder("wrong");
        FileDownloader downloader;
        downloader.setUrl(mHttp->url("/codec.zip"));
        downloader.setDownloadFolder(folder);
        // The comparison is exact: the upper-case form of the right digest is wrong.
        downloader.setChecksum(sha256(mPayload).toUpper());
        // Expected messages are registered before the run, and the test fails if one does not
        // appear. The digest logged is the one computed from the data, in lower case.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("[FileDownloader]: File cannot be downloaded : Bad checksum " +
                                                       sha256(mPayload)));
        QCOMPARE(run(downloader), QString());
        QVERIFY(files(folder).isEmpty());
    }

    void stallFailsWithTimeout() {
        const QString folder = freshFolder("stall");
        FileDownloader downloader;
        // Far below WaitMs, so the downloader's own timeout ends the run, not the limit in run().
        downloader.setStallTimeout(300);
        const QUrl url = mHttp->url("/stall.bin");
        downloader.setUrl(url);
        downloader.setDownloadFolder(folder);
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("[FileDownloader]: Download of %1 failed: timeout.").arg(url.toString())));
        QCOMPARE(run(downloader), QString());
        // The count of what arrived before the silence is kept after the failure, while the
        // partial file is deleted.
        QCOMPARE(downloader.getReadBytes(), 1000);
        QVERIFY(files(folder).isEmpty());
    }

    void failuresLeaveNoFile_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("path");
        // Start of the warning expected after the "[FileDownloader]: " prefix; it tells a TLS
        // failure from other network errors.
        QTest::addColumn<QString>("log");
        QTest::newRow("untrusted certificate") << "untrusted"
                                               << "/codec.zip"
                                               << "SSL error: ";
        QTest::newRow("not found") << "http"
                                   << "/missing.zip"
                                   << "Download of ";
        // https to http is a redirect the network library refuses to follow.
        QTest::newRow("insecure redirect") << "https"
                                           << "/moved.zip"
                                           << "Download of ";
    }
    void failuresLeaveNoFile() {
        QFETCH(QString, server);
        QFETCH(QString, path);
        QFETCH(QString, log);
        const QString folder = freshFolder("failure");
        TestServer *source = server == "untrusted" ? mUntrusted.get() : server == "https" ? mHttps.get() : mHttp.get();
        FileDownloader downloader;
        downloader.setUrl(source->url(path));
        downloader.setDownloadFolder(folder);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^\\[FileDownloader\\]: " + QRegularExpression::escape(log)));
        QTest::failOnWarning(QRegularExpression("Bad checksum|finished to"));
        // The TLS failure also logs the network error line; nothing else may show.
        if (server == "untrusted") {
            // Each ignoreMessage() stands for one message, so with the one registered above this
            // row expects two "SSL error: " lines and one "Download of" line.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[FileDownloader\\]: SSL error: "));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[FileDownloader\\]: Download of .* failed: "));
        }
        QCOMPARE(run(downloader), QString());
        QVERIFY(files(folder).isEmpty());
    }

    void refusesChangesWhileDownloading() {
        const QString folder = freshFolder("busy");
        FileDownloader downloader;
        downloader.setUrl(mHttp->url("/codec.zip"));
        downloader.setDownloadFolder(folder);
        QSignalSpy urlChanged(&downloader, &FileDownloader::urlChanged);
        // Setting the same URL again is no change and must not emit the signal.
        downloader.setUrl(mHttp->url("/codec.zip"));
        QCOMPARE(urlChanged.size(), 0);

        QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
        // No event loop runs between here and finished.wait(), and the server shares this thread,
        // so the transfer cannot end before the refused calls below are made.
        downloader.download();
        QTest::ignoreMessage(QtWarningMsg, "[FileDownloader]: Unable to download file. Already downloading!");
        downloader.download();
        QTest::ignoreMessage(QtWarningMsg, "[FileDownloader]: Unable to set url, a file is downloading.");
        downloader.setUrl(mHttp->url("/readme"));
        QTest::ignoreMessage(QtWarningMsg, "[FileDownloader]: Unable to set download folder, a file is downloading.");
        downloader.setDownloadFolder(mDir.path());
        QVERIFY(finished.wait(WaitMs));
        QCOMPARE(finished.size(), 1);
        // The original name in the original folder shows that the refused setters changed nothing.
        QCOMPARE(files(folder), QStringList({"codec.zip"}));
    }

    void destroyingAbortsTheTransfer() {
        const QString folder = freshFolder("destroyed");
        auto downloader = std::make_unique<FileDownloader>();
        downloader->setUrl(mHttp->url("/stall.bin"));
        downloader->setDownloadFolder(folder);
        downloader->download();
        // Waits until the 1000 bytes have arrived, so the downloader is destroyed in the middle of
        // a transfer and not before it began.
        QTRY_COMPARE_WITH_TIMEOUT(downloader->getReadBytes(), 1000, WaitMs);
        downloader.reset();
        // No events are processed after the reset, so the partial file must be gone by the time
        // the destructor returns.
        QVERIFY(files(folder).isEmpty());
    }
};

// Runs on a QCoreApplication: there is an event loop for the sockets and signals, and no display
// is needed.
QTEST_GUILESS_MAIN(FileDownloaderTest)
#include "tst_filedownloader.moc"
