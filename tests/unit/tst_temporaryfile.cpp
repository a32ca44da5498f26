#include "tools/TemporaryFile.hpp"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// An engine content whose export makes a real plain copy next to the file.
class FakeContent : public TemporaryFile::Source {
public:
    FakeContent(const QString &path, bool encrypted) : mPath(path), mEncrypted(encrypted) {}
    QString filePath() const override { return mPath; }
    bool isFileEncrypted() const override { return mEncrypted; }
    QString exportPlainFile() const override {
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
        QTest::newRow("encrypted, store on: exported") << true << false << true << true << true;
        QTest::newRow("export asked") << false << true << false << true << true;
    }
    void choosesThePath() {
        QFETCH(bool, encrypted);
        QFETCH(bool, exportPlainFile);
        QFETCH(bool, storeActive);
        QFETCH(bool, exported);
        QFETCH(bool, readable);
        const QString path = write(QStringLiteral("file-%1").arg(QTest::currentDataTag()));
        FakeContent content(path, encrypted);
        TemporaryFile file;
        file.createFileFromSource(content, exportPlainFile, storeActive);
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

        file->createFileFromSource(content, true, false);
        const QString second = file->getFilePath();
        QVERIFY(QFile::exists(second));
        file.reset();
        QVERIFY(!QFile::exists(second));
        // The engine's own files are never touched.
        QVERIFY(QFile::exists(path));
        QVERIFY(QFile::exists(other));
    }

    void sameFileTwiceEmitsNothing() {
        const QString path = write("twice.txt");
        TemporaryFile file;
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
