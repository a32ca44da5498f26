/*
 * Checks how a composer's attachment strip takes files: how many, how large, of what kind, under
 * which name and with which popups. A typical test makes files in a temporary folder, hands their
 * paths to a proxy's addFiles, calls settle, then reads rows through rowContent and popups through
 * mToasts. The order matters, as addFiles hands work to the SDK thread and the rows are there to
 * read after settle. The folder and the popup record are shared by the tests: init clears the
 * popups, while the files stay, so file names carry the test's or the row's own tag.
 */
#include "App.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "ShownToasts.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/content/ChatMessageContentList.hpp"
#include "cores/chat/content/ChatMessageContentProxy.hpp"
#include "models/core/CoreModel.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <vector>

namespace {
constexpr int EventTimeoutMs = 20000;
using ContentType = ChatMessageContentProxy::FilterContentType;

// Runs what the list posted to the SDK thread, then what that posted back: an addFiles call has then ended.
void settle() {
    // The call returns once the empty function has run in the SDK thread, so work queued there
    // earlier is done by then. What that work posted back waits in this thread's event queue, and
    // no event loop is running here to deliver it, hence the explicit sends.
    inSdkThread([]() {});
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// The handle is the caller's to delete and goes away on return, so the core comes back as a
// borrowed pointer that keeps nothing alive: use it while proxy still has the row. A row without a
// handle gives null. Callers either compare the row count first or check the pointer.
ChatMessageContentCore *rowContent(ChatMessageContentProxy &proxy, int row) {
    auto gui = std::unique_ptr<ChatMessageContentGui>(proxy.getChatMessageContentAtIndex(row));
    return gui ? gui->getCore() : nullptr;
}
} // namespace

// QTest runs the private slots in the order they are declared, with init before each data row; a
// slot ending in _data supplies the rows of its namesake. The helpers above the slots section are
// not run as tests.
class ChatAttachmentsTest : public QObject {
    Q_OBJECT

    ShownToasts mToasts;
    // Removed with the test object, not between tests. A name used twice would meet the earlier
    // file: makeFile would truncate it, but mkfifo and mkdir would fail on it.
    QTemporaryDir mFolder;

    // A file of this name and size in the test's folder; sparse, so that large ones cost nothing.
    QString makeFile(const QString &name, qint64 size = 16) {
        const QString path = mFolder.filePath(name);
        QFile file(path);
        // QVERIFY returns from the function without a value, which a helper returning a path
        // cannot do, so a failure here ends the whole run instead.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A count of zero gives an empty list, so the rows with nothing present beforehand also call
    // addFiles with no path and check that this adds no row and shows no popup.
    QStringList makeFiles(int count, const QString &prefix) {
        QStringList paths;
        for (int index = 0; index < count; ++index)
            paths.append(makeFile(QStringLiteral("%1-%2.txt").arg(prefix).arg(index)));
        return paths;
    }

    // A composer's attachment strip.
    std::unique_ptr<ChatMessageContentProxy> composer() {
        auto proxy = std::make_unique<ChatMessageContentProxy>();
        // A proxy whose kind was not set shows no rows, even after addFiles, so this has to come
        // before a test counts anything.
        proxy->setFilterType(static_cast<int>(ContentType::File));
        return proxy;
    }

private slots:
    void init() {
        // Toasts show on the program's own main window, once it is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), 60000);
        mToasts.clear();
    }

    // Popups are checked in the order the user sees them; missing paths never use up one of the twelve places.
    void attachmentsKeepToTwelveAndTellWhatWasLeft_data() {
        // present files are added by a first call; added existing paths and missing absent ones go
        // together into a second. rows is the count after both calls, texts the popups of the
        // second in order.
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("missing");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("texts");
        const QString max1 = QStringLiteral("You can send 12 files maximum at a time. 1 file was ignored");
        // %missing is this test's own marker: the test function builds the path from the row's
        // name and puts it in before comparing.
        const QString notFound = QStringLiteral("File was not found: %missing");
        QTest::newRow("thirteen at once") << 0 << 13 << 0 << 12 << QStringList{max1};
        // Ten rows leave 12 - 10 = 2 places, so the third new file is the one ignored. The limit
        // counts what the strip already holds, not just the paths of one call.
        QTest::newRow("ten then three") << 10 << 3 << 0 << 12 << QStringList{max1};
        QTest::newRow("two over") << 0 << 14 << 0 << 12
                                  << QStringList{QStringLiteral(
                                         "You can send 12 files maximum at a time. 2 files were ignored")};
        QTest::newRow("twelve exactly") << 0 << 12 << 0 << 12 << QStringList{};
        QTest::newRow("one missing among existing") << 0 << 2 << 1 << 2 << QStringList{notFound};
        // One absent path is named in the popup; from two on, the popup gives their number
        // instead.
        QTest::newRow("two missing") << 0 << 1 << 2 << 1 << QStringList{QStringLiteral("2 files were not found")};
        QTest::newRow("missing first, then over") << 0 << 13 << 1 << 12 << QStringList{notFound, max1};
        // Fifteen paths are given, but the three absent ones do not count: twelve rows and no
        // popup about the maximum.
        QTest::newRow("missing paths keep no place")
            << 0 << 12 << 3 << 12 << QStringList{QStringLiteral("3 files were not found")};
        QTest::newRow("nothing") << 0 << 0 << 0 << 0 << QStringList{};
    }

    void attachmentsKeepToTwelveAndTellWhatWasLeft() {
        QFETCH(int, present);
        QFETCH(int, added);
        QFETCH(int, missing);
        QFETCH(int, rows);
        QFETCH(QStringList, texts);
        auto proxy = composer();
        // The row's name goes into the file names, as in "ten_then_three-0.txt", because rows
        // share one folder. The "-before" part below keeps the first batch from naming the same
        // paths as the second.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        proxy->addFiles(makeFiles(present, tag + QStringLiteral("-before")));
        settle();
        QCOMPARE(proxy->getCount(), present);
        QVERIFY(mToasts.popups().empty());

        QStringList paths = makeFiles(added, tag);
        QString lastMissing;
        // Prepending reverses the absent paths: with two of them the list starts gone-1, gone-0.
        // lastMissing matters to the rows with a single absent path, where it is the one the popup
        // names.
        for (int index = 0; index < missing; ++index) {
            lastMissing = mFolder.filePath(QStringLiteral("%1-gone-%2.txt").arg(tag).arg(index));
            // Before the existing files, so that a missing path cannot slip in as one past the limit.
            paths.prepend(lastMissing);
        }
        proxy->addFiles(paths);
        settle();
        QCOMPARE(proxy->getCount(), rows);
        QStringList expected;
        for (const QString &text : texts)
            expected.append(QString(text).replace(QStringLiteral("%missing"), lastMissing));
        // Comparing whole lists also fails on one popup too many or on two in the wrong order.
        QCOMPARE(mToasts.descriptions(), expected);
        for (const auto &popup : mToasts.popups()) {
            QCOMPARE(popup.title, QStringLiteral("Error adding file"));
            QVERIFY(!popup.isSuccess);
        }
        // The first twelve existing paths, in the order given.
        const QStringList accepted = paths.mid(missing, rows - present);
        for (int row = present; row < rows; ++row)
            QCOMPARE(rowContent(*proxy, row)->getFilePath(), accepted.at(row - present));
    }

    void attachmentsAboveTheSizeLimitAreRefused_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("texts");
        // 524288000 is 500 x 1024 x 1024 bytes. The limit itself is still accepted; the refusal
        // starts one byte above it.
        QTest::newRow("exactly the limit") << qint64(524288000) << 1 << QStringList{};
        QTest::newRow("one byte more")
            << qint64(524288001) << 0
            << QStringList{
                   QStringLiteral("1 files were ignored cause they exceed the maximum size. (Size limit=524288000)")};
    }

    void attachmentsAboveTheSizeLimitAreRefused() {
        QFETCH(qint64, size);
        QFETCH(int, rows);
        QFETCH(QStringList, texts);
        auto proxy = composer();
        // Has to be declared before the warning is written. QTest also fails the test if the
        // announced message does not come, so this checks the log line too, letter for letter.
        if (rows == 0)
            QTest::ignoreMessage(QtWarningMsg, "[ChatMessageContentList]: Unable to send file. (Size limit=524288000)");
        const QString path = makeFile(QStringLiteral("big-%1.bin").arg(size), size);
        proxy->addFiles({path});
        settle();
        QCOMPARE(proxy->getCount(), rows);
        QCOMPARE(mToasts.descriptions(), texts);
        if (rows)
            QCOMPARE(rowContent(*proxy, 0)->getFileSize(), quint64(size));
    }

    // A named pipe dropped on the composer used to hold the program for good; a folder is no file either.
    void whatIsNoRegularFileIsRefusedWithAMessage_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("pipe");
        QTest::newRow("folder") << QStringLiteral("folder");
    }

    void whatIsNoRegularFileIsRefusedWithAMessage() {
        QFETCH(QString, kind);
        const QString path = mFolder.filePath(QStringLiteral("dropped-%1").arg(kind));
        // Opening a named pipe to read waits until somebody opens it to write, and nobody does
        // here: a list that opened it would not come back from settle. mkfifo is a system call,
        // hence the path in the file system's own encoding.
        if (kind == QStringLiteral("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(path));
        auto proxy = composer();
        // The ordinary file beside the refused path must still go in: one refusal does not drop
        // the rest of the call.
        proxy->addFiles({path, makeFile(QStringLiteral("beside-%1.txt").arg(kind))});
        settle();
        QCOMPARE(proxy->getCount(), 1);
        QCOMPARE(mToasts.descriptions(), QStringList{QStringLiteral("`%1` is not a file that can be sent.").arg(path)});
        // Keeps a picture of the window with the popup on it. save answers false when the file
        // cannot be written, so the output folder has to exist.
        QVERIFY(App::getInstance()->getMainWindow()->grabWindow().save(
            QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/chatattachments-refused-%1.png").arg(kind)));
    }

    // The place a refused file took in its call is not given to another.
    void aTooBigFileStillTakesItsPlaceAmongTheTwelve() {
        auto proxy = composer();
        QStringList paths = makeFiles(11, QStringLiteral("eleven"));
        // Eleven files and the large one make exactly twelve paths, so the popup about the maximum
        // stays away. Index 5 puts five files before it and six after, and the count of 11 shows
        // that the later ones were added as well.
        paths.insert(5, makeFile(QStringLiteral("huge.bin"), 524288001));
        QTest::ignoreMessage(QtWarningMsg, "[ChatMessageContentList]: Unable to send file. (Size limit=524288000)");
        proxy->addFiles(paths);
        settle();
        QCOMPARE(proxy->getCount(), 11);
        QCOMPARE(mToasts.descriptions(),
                 QStringList{QStringLiteral(
                     "1 files were ignored cause they exceed the maximum size. (Size limit=524288000)")});
    }

    // A content the sender did not name is known by its file's whole name, extension included.
    void aContentWithoutNameIsNamedAfterItsFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("downloaded");
        // QTest turns plain literals into QString for a QString column, so they match the type
        // that QFETCH asks for.
        QTest::newRow("file with dots") << "report.final.pdf" << false << "report.final.pdf" << true;
        // A folder gives its name like a file does, but does not count as downloaded.
        QTest::newRow("folder") << "albums" << true << "albums" << false;
        QTest::newRow("no path") << QString() << false << QString() << false;
    }

    void aContentWithoutNameIsNamedAfterItsFile() {
        QFETCH(QString, file);
        QFETCH(bool, folder);
        QFETCH(QString, name);
        QFETCH(bool, downloaded);
        QString path;
        if (folder) {
            QVERIFY(QDir(mFolder.path()).mkpath(file));
            path = mFolder.filePath(file);
        } else if (!file.isEmpty()) {
            path = makeFile(file);
        }
        // The content is made in the SDK thread, where the engine's objects are handled, and path
        // is copied into the function. The null second argument stands where a message would be:
        // this content belongs to none. Without a path, setFilePath is not called at all.
        auto content = inSdkThread([path]() {
            auto made = CoreModel::getInstance()->getCore()->createContent();
            if (!path.isEmpty())
                made->setFilePath(path.toStdString());
            return ChatMessageContentCore::create(made, nullptr);
        });
        QCOMPARE(content->getName(), name);
        QCOMPARE(content->getFilePath(), path);
        QCOMPARE(content->wasDownloaded(), downloaded);
        // Whatever the path names, the picture is asked for it; none without a path.
        QCOMPARE(content->getThumbnail(), path.isEmpty() ? QUrl() : QUrl(QStringLiteral("image://thumbnail/") + path));
    }

    // What the strip shows of an attachment, and what the send takes from it.
    void anAttachmentDescribesItsFile() {
        auto proxy = composer();
        const QString path = makeFile(QStringLiteral("report.final.pdf"), 4321);
        proxy->addFiles({path, path});
        settle();
        QCOMPARE(proxy->getCount(), 2);
        auto content = rowContent(*proxy, 0);
        QVERIFY(content);
        QCOMPARE(content->getName(), QStringLiteral("report.final.pdf"));
        QCOMPARE(content->getFilePath(), path);
        QCOMPARE(content->getFileSize(), quint64(4321));
        QVERIFY(content->isFile());
        QVERIFY(!content->isFileTransfer());
        QVERIFY(!content->isText());
        QVERIFY(!content->isVoiceRecording());
        QVERIFY(content->wasDownloaded());
        QCOMPARE(content->getThumbnail(), QUrl(QStringLiteral("image://thumbnail/") + path));
        QCOMPARE(proxy->getAll().size(), 2);
        // The same file twice is two attachments, one object each.
        QVERIFY(rowContent(*proxy, 1) != content);
    }

    void attachmentsAreRemovedOneByOneOrAllAtOnce() {
        auto proxy = composer();
        proxy->addFiles(makeFiles(3, QStringLiteral("remove")));
        settle();
        QCOMPARE(proxy->getCount(), 3);
        auto second = std::unique_ptr<ChatMessageContentGui>(proxy->getChatMessageContentAtIndex(1));
        // Read before the removal, since the core need not outlive its row. The handle itself is
        // owned here and stays valid during removeContent.
        const QString secondPath = second->getCore()->getFilePath();
        // The count is compared right after, without settle: a removal takes effect in the calling
        // thread, unlike addFiles.
        proxy->removeContent(second.get());
        QCOMPARE(proxy->getCount(), 2);
        for (int row = 0; row < 2; ++row)
            QVERIFY(rowContent(*proxy, row)->getFilePath() != secondPath);
        proxy->removeContent(nullptr);
        QCOMPARE(proxy->getCount(), 2);

        // Made after the removals, so that it records the resets of clear alone.
        QSignalSpy resets(proxy.get(), &QAbstractItemModel::modelReset);
        proxy->clear();
        QCOMPARE(proxy->getCount(), 0);
        QVERIFY(resets.count() >= 1);
        // An empty strip is cleared with one reset as well.
        proxy->clear();
        QCOMPARE(proxy->getCount(), 0);
    }

    // Only the File kind shows attachments; the index look-up stays inside the shown rows.
    void theKindOfAProxyDecidesWhatItShows_data() {
        QTest::addColumn<int>("filterType");
        QTest::addColumn<int>("rows");
        // -1 is no kind but a sign for the test function to leave setFilterType out.
        QTest::newRow("never set") << -1 << 0;
        QTest::newRow("unknown") << static_cast<int>(ContentType::Unknown) << 0;
        QTest::newRow("file") << static_cast<int>(ContentType::File) << 2;
        QTest::newRow("text") << static_cast<int>(ContentType::Text) << 0;
        QTest::newRow("voice") << static_cast<int>(ContentType::Voice) << 0;
        QTest::newRow("conference") << static_cast<int>(ContentType::Conference) << 0;
        // All lets the two files through as File does. A value outside the enumeration, as in the
        // row below, shows nothing and so acts like Unknown.
        QTest::newRow("all") << static_cast<int>(ContentType::All) << 2;
        QTest::newRow("outside the enumeration") << 9 << 0;
    }

    void theKindOfAProxyDecidesWhatItShows() {
        QFETCH(int, filterType);
        QFETCH(int, rows);
        ChatMessageContentProxy proxy;
        if (filterType >= 0)
            proxy.setFilterType(filterType);
        proxy.addFiles(makeFiles(2, QStringLiteral("kind-%1").arg(filterType)));
        settle();
        QCOMPARE(proxy.getCount(), rows);
        QCOMPARE(proxy.getAll().size(), rows);
        // -1 and rows are the nearest indexes outside the shown range. Where the kind hides both
        // files, rows is 0, so index 0 gives null although the list behind the filter was given
        // two files.
        QVERIFY(!proxy.getChatMessageContentAtIndex(-1));
        QVERIFY(!proxy.getChatMessageContentAtIndex(rows));
        QVERIFY(!proxy.getChatMessageGui());
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<ChatAttachmentsTest>(argc, argv);
}

#include "tst_chatattachments.moc"
