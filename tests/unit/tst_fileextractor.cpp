/*
 * Runs FileExtractor on bzip2 archives made on the spot and checks the file it writes, the signals
 * it emits and the warnings it logs. A test packs its data with compress() or bomb(), stores it in
 * the shared temporary folder with write(), sets the extractor's paths and lets run() wait for the
 * outcome. Expected warnings are announced with QTest::ignoreMessage() before the call that logs
 * them, and an announced warning that does not come fails the test. The tests share one folder, so
 * they keep apart by using different file names or subfolders.
 */
#include "tools/FileExtractor.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <bzlib.h>

#include <array>

namespace {
QByteArray compress(const QByteArray &data) {
    // bzip2 asks for room of one percent more than the input plus 600 bytes for data that does not
    // shrink. For 300000 bytes that makes 303600, and for an empty input 600.
    QByteArray out(data.size() + data.size() / 100 + 600, Qt::Uninitialized);
    // Goes in as the capacity of the buffer and comes back as the number of bytes written, which
    // is why the array is cut to it afterwards.
    unsigned int length = unsigned(out.size());
    if (BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char *>(data.constData()), unsigned(data.size()), 9, 0,
                                 0) != BZ_OK)
        return {};
    out.resize(length);
    return out;
}

// The noise comes from the global generator, so two calls give different bytes and a test has to
// keep the result to compare with. Positions 0, 97, 194 and so on take a random byte, the others a
// letter by position: 27 % 26 is 1, so position 27 holds 'b'.
QByteArray content(qsizetype size) {
    QByteArray data(size, Qt::Uninitialized);
    // Some repetition so the archive is smaller than its content, some noise so it is not trivial.
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i % 97 == 0 ? QRandomGenerator::global()->bounded(256) : 'a' + i % 26);
    return data;
}

// size zero bytes as one bzip2 stream, compressed piece by piece so the test never holds them: a few hundred
// bytes that expand to size.
QByteArray bomb(qint64 size) {
    // The zeroed struct leaves the allocator pointers null, which makes bzip2 use its default
    // malloc and free.
    bz_stream stream{};
    if (BZ2_bzCompressInit(&stream, 9, 0, 0) != BZ_OK)
        return {};
    // One block of 1 MiB serves as input again and again: 200 MiB take 200 rounds of the loop
    // below.
    const QByteArray zeros(1 << 20, '\0');
    std::array<char, 4096> out{};
    QByteArray result;
    // Calls the compressor until the action is done, emptying the 4096-byte buffer after each
    // call. The expected code means "carry on": a run ends when its input is used up, a finish
    // goes on until bzip2 answers with another code, BZ_STREAM_END on success.
    auto pump = [&](int action, int expected) {
        int code = expected;
        do {
            stream.next_out = out.data();
            stream.avail_out = unsigned(out.size());
            code = BZ2_bzCompress(&stream, action);
            // avail_out is what is left free, so the difference is what this call wrote.
            result.append(out.data(), qsizetype(out.size() - stream.avail_out));
        } while (code == expected && (action == BZ_FINISH || stream.avail_in > 0));
        return code;
    };
    for (qint64 left = size; left > 0; left -= zeros.size()) {
        stream.next_in = const_cast<char *>(zeros.constData());
        // The last piece may be shorter than the block. For 300001 bytes the first piece is
        // already the last; left then falls below zero and the loop ends.
        stream.avail_in = unsigned(qMin<qint64>(left, zeros.size()));
        pump(BZ_RUN, BZ_RUN_OK);
    }
    // The stream is complete only when bzip2 reports its end. Otherwise the result is empty, which
    // the caller checks for.
    const bool ended = pump(BZ_FINISH, BZ_FINISH_OK) == BZ_STREAM_END;
    // Frees the compressor's memory, and so has to run before either return.
    BZ2_bzCompressEnd(&stream);
    return ended ? result : QByteArray();
}

// A file that cannot be opened and an empty one both give an empty array; where the difference
// matters, the tests check for existence as well.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Holds the temporary folder for the whole run; QTemporaryDir deletes it with its content when the
// test object is destroyed.
class FileExtractorTest : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    // Replaces a file of the same name, so the rows of a data-driven test can reuse one. The QFile
    // closes on return, which flushes the data before an extractor opens the path. Returns a null
    // string when the file cannot be opened.
    QString write(const QString &name, const QByteArray &data) {
        const QString path = mDir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(data);
        return path;
    }

    // Runs one extraction to its end; true when it finished.
    static bool run(FileExtractor &extractor) {
        // The spies have to exist before extract(), since a failure can be emitted inside that
        // call.
        QSignalSpy finished(&extractor, &FileExtractor::extractFinished);
        QSignalSpy failed(&extractor, &FileExtractor::extractFailed);
        extractor.extract();
        // The macro runs the event loop while it waits, and on a timeout it returns without a
        // value, which a function returning bool cannot do. The lambda takes that return; the line
        // below then reports false, as nothing has finished.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(finished.size() + failed.size() == 1, 10000); }();
        return finished.size() == 1 && !extractor.getExtracting();
    }

private slots:
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void writesTheInstallName_data() {
        QTest::addColumn<QString>("extractName");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("install name") << "libcodec.so"
                                      << "libcodec.so" << qsizetype(300000);
        // With no name set, the archive's own name loses its last suffix: codec.so.bz2 gives
        // codec.so.
        QTest::newRow("name of the archive without its suffix") << ""
                                                                << "codec.so" << qsizetype(1000);
        // An archive of nothing is still a valid stream and has to leave an empty file, not a
        // failure.
        QTest::newRow("empty content") << "empty.so"
                                       << "empty.so" << qsizetype(0);
    }
    void writesTheInstallName() {
        QFETCH(QString, extractName);
        QFETCH(QString, expectedName);
        QFETCH(qsizetype, size);
        const QByteArray data = content(size);
        const QString archive = write("codec.so.bz2", compress(data));
        const QString folder = mDir.filePath("out");
        QVERIFY(QDir().mkpath(folder));

        FileExtractor extractor;
        extractor.setFile(archive);
        extractor.setExtractFolder(folder);
        extractor.setExtractName(extractName);
        QSignalSpy extracting(&extractor, &FileExtractor::extractingChanged);
        QVERIFY(run(extractor));
        QCOMPARE(extractor.getExtractedFilePath(), folder + "/" + expectedName);
        QCOMPARE(readAll(folder + "/" + expectedName), data);
        // Extracting changes twice, on at the start and off at the end.
        QCOMPARE(extracting.size(), 2);
        QVERIFY(QFile::exists(archive));
        // The archive itself stays after extraction. remove() deletes the extracted file, so a
        // second call finds nothing to delete and returns false.
        QVERIFY(extractor.remove());
        QVERIFY(!extractor.remove());
    }

    void joinsConcatenatedStreams() {
        const QByteArray first = content(5000), second = content(7000);
        // bzip2 allows whole streams one after the other in a file. Reading must go on after the
        // end of the first, or the result would stop at 5000 of the 12000 bytes.
        const QString archive = write("joined.bz2", compress(first) + compress(second));
        FileExtractor extractor;
        extractor.setFile(archive);
        extractor.setExtractFolder(mDir.path());
        QVERIFY(run(extractor));
        QCOMPARE(readAll(mDir.filePath("joined")), first + second);
    }

    void replacesAnOldResult() {
        const QString archive = write("fresh.bz2", compress("new content"));
        // The old text has 24 characters and the new one 11, so a file written over without being
        // emptied would show a leftover tail.
        write("fresh", "old content that must go");
        FileExtractor extractor;
        extractor.setFile(archive);
        extractor.setExtractFolder(mDir.path());
        QVERIFY(run(extractor));
        QCOMPARE(readAll(mDir.filePath("fresh")), QByteArray("new content"));
    }

    void failsWithItsReason_data() {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("code");
        // The first block's stored CRC follows the 4-byte stream header and the 6-byte block magic; a flipped
        // byte in the middle of the Huffman data could as well end the stream early, depending on the content.
        QByteArray corrupt = compress(content(20000));
        // Index 10 is the first byte after those 4 + 6 bytes. Inverting its bits makes it differ
        // for certain, whatever the random content gave.
        corrupt[10] = char(~corrupt[10]);
        QTest::newRow("corrupt block") << corrupt << "data integrity error" << 2;
        QTest::newRow("not bzip2") << QByteArray("plain text, not an archive") << "not a bzip2 file" << 2;
        // The header and the start of the data are right, but the input runs out before the end of
        // the stream.
        QTest::newRow("cut short") << compress(content(20000)).left(300) << "compressed file ends unexpectedly" << 2;
    }
    void failsWithItsReason() {
        QFETCH(QByteArray, archive);
        QFETCH(QString, reason);
        QFETCH(int, code);
        const QString path = write("broken.so.bz2", archive);
        FileExtractor extractor;
        extractor.setFile(path);
        extractor.setExtractFolder(mDir.path());
        // A failure in the stream logs two warnings, one with the reason and one with the code,
        // and both have to be announced before the run.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("[FileExtractor]: `%1`: %2").arg(path, reason)));
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("Unable to extract file with bzip2: `%1` (code: %2).").arg(path).arg(code)));
        QVERIFY(!run(extractor));
        // No half-written result stays behind.
        QVERIFY(!QFile::exists(mDir.filePath("broken.so")));
    }

    void failsOnAnUnreadableSource() {
        const QString missing = mDir.filePath("missing.bz2");
        FileExtractor extractor;
        extractor.setFile(missing);
        extractor.setExtractFolder(mDir.path());
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("Unable to extract file with bzip2: `%1` (code: -1).").arg(missing)));
        QSignalSpy failed(&extractor, &FileExtractor::extractFailed);
        extractor.extract();
        // A missing source fails inside extract() itself, so the signal is counted at once without
        // running the event loop. It has code -1 and no separate reason.
        QCOMPARE(failed.size(), 1);
        QVERIFY(!extractor.getExtracting());
    }

    void failsWhenTheTargetCannotBeWritten() {
        const QString archive = write("blocked.bz2", compress("data"));
        // A folder in the way of the result cannot be deleted as a file.
        QVERIFY(QDir().mkpath(mDir.filePath("target/blocked/inside")));
        FileExtractor extractor;
        extractor.setFile(archive);
        extractor.setExtractFolder(mDir.filePath("target"));
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("Could not write into `%1`.").arg(mDir.filePath("target/blocked"))));
        QSignalSpy failed(&extractor, &FileExtractor::extractFailed);
        extractor.extract();
        // Here too the failure comes before extract() returns.
        QCOMPARE(failed.size(), 1);
    }

    void freezesItsPathsWhileExtracting() {
        const QString archive = write("frozen.bz2", compress("data"));
        FileExtractor extractor;
        extractor.setFile(archive);
        extractor.setExtractFolder(mDir.path());
        extractor.setExtractName("frozen.out");
        QSignalSpy finished(&extractor, &FileExtractor::extractFinished);
        extractor.extract();
        // extract() returns while the work is still under way; the setters below are tried in that
        // state.
        QVERIFY(extractor.getExtracting());
        QTest::ignoreMessage(QtWarningMsg, "[FileExtractor]: Unable to extract file. Already extracting!");
        extractor.extract();
        QTest::ignoreMessage(QtWarningMsg, "[FileExtractor]: Unable to set file, a file is extracting.");
        extractor.setFile("other.bz2");
        QTest::ignoreMessage(QtWarningMsg, "[FileExtractor]: Unable to set extract folder, a file is extracting.");
        extractor.setExtractFolder("/elsewhere");
        // This warning has no class prefix, unlike those above. The announced text has to match
        // the logged one exactly.
        QTest::ignoreMessage(QtWarningMsg, "Unable to set extract name, a file is extracting.");
        extractor.setExtractName("other");
        QCOMPARE(extractor.getFile(), archive);
        QCOMPARE(extractor.getExtractName(), "frozen.out");
        // One finish in total: the refused second extract() started nothing. The file then turns
        // up in the first folder under the first name, so the folder was kept too.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(readAll(mDir.filePath("frozen.out")), QByteArray("data"));
    }

    void writesOnlyDirectlyInItsFolder_data() {
        QTest::addColumn<QString>("extractName");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("parent") << "../escape.so"
                                << "escape.so";
        QTest::newRow("parent after a folder") << "sub/../../deeper.so"
                                               << "deeper.so";
        // Backslashes separate folders as slashes do, on whatever platform the test runs.
        QTest::newRow("backslashes") << "..\\..\\win.so"
                                     << "win.so";
        QTest::newRow("absolute") << "/tmp/abs.so"
                                  << "abs.so";
        // Nothing usable is left of this name, so the fallback name "file" takes its place.
        QTest::newRow("dot dot") << ".."
                                 << "file";
        // The line feed and the character 0x01 are dropped and the rest is kept. The escape \x01
        // ends at the dot, which is no hex digit.
        QTest::newRow("control characters") << QStringLiteral("co\ndec\x01.so") << "codec.so";
    }
    void writesOnlyDirectlyInItsFolder() {
        QFETCH(QString, extractName);
        QFETCH(QString, expectedName);
        QTemporaryDir top;
        // Two levels below the temporary folder: a name that climbs out by one lands in "a" and by
        // two in the top folder, and both are listed at the end.
        const QString folder = top.filePath("a/b");
        QVERIFY(QDir().mkpath(folder));
        const QString archive = write("named.bz2", compress("payload"));
        FileExtractor extractor;
        extractor.setFile(archive);
        extractor.setExtractFolder(folder);
        extractor.setExtractName(extractName);
        QVERIFY(run(extractor));
        QCOMPARE(extractor.getExtractedFilePath(), folder + "/" + expectedName);
        QCOMPARE(readAll(folder + "/" + expectedName), QByteArray("payload"));
        // The result is the single file in its folder, and the two folders above hold none.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({expectedName}));
        QCOMPARE(QDir(top.filePath("a")).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(top.path()).entryList(QDir::Files), QStringList());
    }

    void replacesAPlantedLinkWithoutFollowingIt_data() {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("dangling link") << true;
        QTest::newRow("link to a file") << false;
    }
    void replacesAPlantedLinkWithoutFollowingIt() {
        QFETCH(bool, dangling);
        QTemporaryDir top;
        const QString folder = top.filePath("out");
        QVERIFY(QDir().mkpath(folder));
        const QString outside = top.filePath("victim");
        if (!dangling) {
            QFile victim(outside);
            QVERIFY(victim.open(QIODevice::WriteOnly));
            victim.write("untouched");
        }
        // The link sits exactly where the result belongs. Opening that path for writing would
        // follow it and change or create the file outside.
        QVERIFY(QFile::link(outside, folder + "/codec.so"));
        FileExtractor extractor;
        extractor.setFile(write("codec.so.bz2", compress("fresh")));
        extractor.setExtractFolder(folder);
        QVERIFY(run(extractor));
        const QFileInfo result(folder + "/codec.so");
        QVERIFY(!result.isSymLink());
        QCOMPARE(readAll(result.filePath()), QByteArray("fresh"));
        // The dangling link's target must not have been created, and the existing one must still
        // be there with its old text.
        QCOMPARE(QFile::exists(outside), !dangling);
        if (!dangling)
            QCOMPARE(readAll(outside), QByteArray("untouched"));
    }

    void stopsAtTheOutputLimit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("limit");
        // A limit of -1 in the rows below leaves the extractor's default in place. Output of
        // exactly the limit still fits; one byte more does not.
        QTest::addColumn<bool>("fits");
        QTest::newRow("at the limit") << qint64(300000) << qint64(300000) << true;
        QTest::newRow("one byte over") << qint64(300001) << qint64(300000) << false;
        // 200 MB from under 200 bytes against the default limit.
        QTest::newRow("bomb") << qint64(200) * 1024 * 1024 << qint64(-1) << false;
    }
    void stopsAtTheOutputLimit() {
        QFETCH(qint64, size);
        QFETCH(qint64, limit);
        QFETCH(bool, fits);
        const QByteArray archive = bomb(size);
        // Checks that bomb() worked and that the archive is tiny, so its own size says nothing
        // about the output to come.
        QVERIFY(!archive.isEmpty() && archive.size() < 1000);
        const QString path = write("zeros.bz2", archive);
        const QString folder = mDir.filePath("limited");
        QVERIFY(QDir().mkpath(folder));
        FileExtractor extractor;
        extractor.setFile(path);
        extractor.setExtractFolder(folder);
        if (limit > 0)
            extractor.setMaxOutputBytes(limit);
        const qint64 effective = extractor.getMaxOutputBytes();
        QCOMPARE(effective, limit > 0 ? limit : FileExtractor::DefaultMaxOutputBytes);
        if (!fits) {
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("[FileExtractor]: `%1`: output larger than "
                                                                         "%2 bytes")
                                                              .arg(path)
                                                              .arg(effective)));
            QTest::ignoreMessage(
                QtWarningMsg,
                qPrintable(QStringLiteral("Unable to extract file with bzip2: `%1` (code: 2).").arg(path)));
        }
        QCOMPARE(run(extractor), fits);
        // QFileInfo reports size 0 for a missing file, so the check after it settles that no
        // partial output is left.
        QCOMPARE(QFileInfo(folder + "/zeros").size(), fits ? size : 0);
        QCOMPARE(QFile::exists(folder + "/zeros"), fits);
        // The rows share this path, so the result is cleared for the next one. After a failed
        // extraction there is nothing to remove, which does no harm.
        QFile::remove(folder + "/zeros");
    }

    void setsOnlyChangedValues() {
        FileExtractor extractor;
        QSignalSpy name(&extractor, &FileExtractor::extractNameChanged);
        extractor.setExtractName("a");
        // Setting the value it already has emits no second signal.
        extractor.setExtractName("a");
        QCOMPARE(name.size(), 1);
    }
};

// The extractor needs an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(FileExtractorTest)
#include "tst_fileextractor.moc"
