/*
 * Checks which path TemporaryFile hands out for a content, when it reports that path readable, and
 * when it deletes an exported copy. FakeContent stands in for an engine content and makes real
 * copies on disk, so a deletion shows in the file system; other tests go through the Parlovox
 * factory or plain paths. The files lie in one temporary directory shared by the tests, so each
 * test writes under names of its own.
 */
#include "tools/TemporaryFile.hpp"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/content.hh>
#include <parlovox/factory.hh>

namespace {
// An engine content whose export makes a real plain copy next to the file.
class FakeContent : public TemporaryFile::Source {
public:
    FakeContent(const QString &path, bool encrypted) : mPath(path), mEncrypted(encrypted) {}
    QString filePath() const override { return mPath; }
    bool isFileEncrypted() const override { return mEncrypted; }
    QString exportPlainFile() const override {
        // The number grows with each export because QFile::copy refuses to overwrite: for
        // secret.bin the first export gives secret.bin.plain1 and the next secret.bin.plain2. A
        // failed copy yields an empty path.
        const QString copy = mPath + QStringLiteral(".plain%1").arg(++mExports);
        return QFile::copy(mPath, copy) ? copy : QString();
    }
    int exports() const { return mExports; }

private:
    QString mPath;
    bool mEncrypted;
    mutable int mExports = 0;
};
} // namespace

class TemporaryFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    QString write(const QString &name) {
        const QString path = mDir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("content");
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void choosesThePath_data() {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<bool>("exportPlainFile");
        QTest::addColumn<bool>("storeActive");
        QTest::addColumn<bool>("exported");
        QTest::addColumn<bool>("readable");
        QTest::newRow("plain file") << false << false << false << false << true;
        QTest::newRow("encrypted, store off: unreadable as is") << true << false << false << false << false;
        // The active store alone brings about the export here, though none was asked for.
        QTest::newRow("encrypted, store on: exported") << true << false << true << true << true;
        QTest::newRow("export asked") << false << true << false << true << true;
    }
    void choosesThePath() {
        QFETCH(bool, encrypted);
        QFETCH(bool, exportPlainFile);
        QFETCH(bool, storeActive);
        QFETCH(bool, exported);
        QFETCH(bool, readable);
        // The row's tag goes into the file name, so no row meets a file left by another.
        const QString path = write(QStringLiteral("file-%1").arg(QTest::currentDataTag()));
        FakeContent content(path, encrypted);
        TemporaryFile file;
        file.createFileFromSource(content, exportPlainFile, storeActive);
        // Each row has a fresh content, so its first export ends in .plain1.
        QCOMPARE(file.getFilePath(), exported ? path + ".plain1" : path);
        QCOMPARE(file.getIsReadable(), readable);
    }

    void removesTheExportedCopy() {
        const QString path = write("secret.bin");
        const QString other = write("other.bin");
        FakeContent content(path, true);
        auto file = std::make_unique<TemporaryFile>();
        file->createFileFromSource(content, true, false);
        const QString first = file->getFilePath();
        QVERIFY(QFile::exists(first));

        // Replaced by another path: the copy goes.
        file->createFileFromSource(FakeContent(other, false), false, false);
        QVERIFY(!QFile::exists(first));
        QCOMPARE(file->getFilePath(), other);

        // The same content counts on, so this copy is secret.bin.plain2.
        file->createFileFromSource(content, true, false);
        const QString second = file->getFilePath();
        QVERIFY(QFile::exists(second));
        // Destroying the owner must delete the copy it still holds, without another
        // createFileFromSource() call.
        file.reset();
        QVERIFY(!QFile::exists(second));
        // The engine's own files are never touched.
        QVERIFY(QFile::exists(path));
        QVERIFY(QFile::exists(other));
    }

    // A file the engine describes is kept in the clear: even an asked export gives the file itself, which is
    // therefore never deleted.
    void engineFileIsReadableAsItIs_data() {
        QTest::addColumn<bool>("exportPlainFile");
        QTest::newRow("as is") << false;
        QTest::newRow("export asked") << true;
    }
    void engineFileIsReadableAsItIs() {
        QFETCH(bool, exportPlainFile);
        const QString path = write(QStringLiteral("engine-%1.png").arg(exportPlainFile));
        auto content = parlovox::Factory::get()->createContentFromFile(path.toStdString());
        QVERIFY(content);
        QVERIFY(content->isFile());
        QVERIFY(!content->isFileEncrypted());
        QCOMPARE(content->getName(), QFileInfo(path).fileName().toStdString());
        // The file holds the text "content", not PNG data, so this type can only follow from the
        // name.
        QCOMPARE(content->getType() + "/" + content->getSubtype(), std::string("image/png"));
        // Seven bytes, the length of the text that write() puts into the file.
        QCOMPARE(content->getFileSize(), std::size_t(7));
        {
            // The inner scope destroys the object before the last check, which would otherwise
            // miss a deletion made in the destructor.
            TemporaryFile file;
            QSignalSpy changed(&file, &TemporaryFile::filePathChanged);
            file.createFileFromContent(content, exportPlainFile);
            QCOMPARE(file.getFilePath(), path);
            QVERIFY(file.getIsReadable());
            QCOMPARE(changed.size(), 1);
        }
        QVERIFY(QFile::exists(path));
    }

    // No content, or no path to describe: nothing changes.
    void missingContentChangesNothing() {
        const QString path = write("kept.txt");
        TemporaryFile file;
        file.createFile(path);
        // The spies start after the first createFile(), so its own signals stay out of the zero
        // counts.
        QSignalSpy changed(&file, &TemporaryFile::filePathChanged);
        QSignalSpy readable(&file, &TemporaryFile::isReadableChanged);
        file.createFileFromContent(nullptr, true);
        file.createFile(QString());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(readable.size(), 0);
        QCOMPARE(file.getFilePath(), path);
        QVERIFY(!parlovox::Factory::get()->createContentFromFile(""));
    }

    void sameFileTwiceEmitsNothing() {
        const QString path = write("twice.txt");
        TemporaryFile file;
        // Here the spies come first: the count of one is the first call's signal, and the second
        // call must add none.
        QSignalSpy changed(&file, &TemporaryFile::filePathChanged);
        QSignalSpy readable(&file, &TemporaryFile::isReadableChanged);
        file.createFile(path);
        file.createFile(path);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(readable.size(), 1);
        QVERIFY(file.getIsReadable());
    }
};

QTEST_GUILESS_MAIN(TemporaryFileTest)
#include "tst_temporaryfile.moc"
