/*
 * Puts hostile and ordinary input through three SafeFile functions: one reduces a string to a
 * single file name, one tells whether a path sits immediately in a folder, and one creates a file
 * only where nothing stands yet. The name tests are tables of input and expected output and touch
 * no disk. The other two work in one temporary folder shared by the whole run, so each case there
 * uses paths of its own.
 */
#include "tools/SafeFile.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class SafeFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    // A file that cannot be opened reads as empty bytes. The callers compare with non-empty text,
    // so a missing file still fails the comparison.
    static QByteArray readAll(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // When this check fails, QTest runs none of the test functions, so nothing works on an invalid
    // folder.
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void sanitizeNameKeepsOneHarmlessComponent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "codec.so.bz2"
                               << "codec.so.bz2";
        QTest::newRow("parent path") << "../../.bashrc"
                                     << ".bashrc";
        QTest::newRow("absolute path") << "/etc/passwd"
                                       << "passwd";
        QTest::newRow("backslashes") << "..\\..\\evil.dll"
                                     << "evil.dll";
        QTest::newRow("mixed separators") << "a/b\\c/d.txt"
                                          << "d.txt";
        // Nothing follows the last separator, so the component is empty and the fallback name
        // takes its place.
        QTest::newRow("ends with a separator") << "folder/"
                                               << "file";
        QTest::newRow("empty") << ""
                               << "file";
        QTest::newRow("dot") << "."
                             << "file";
        QTest::newRow("dot dot") << ".."
                                 << "file";
        QTest::newRow("dot dot after a path") << "x/.."
                                              << "file";
        QTest::newRow("three dots stay") << "..."
                                         << "...";
        // Only the control characters go: the escape byte is dropped, while the printable "[31m"
        // behind it stays.
        QTest::newRow("C0 controls") << QStringLiteral("re\nport\r\t\x01\x1b[31m.txt") << "report[31m.txt";
        QTest::newRow("DEL and C1 controls") << QStringLiteral("a\x7f\u0085\u009bb") << "ab";
        QTest::newRow("bidirectional override") << QStringLiteral("invoice\u202Egpj.exe") << "invoicegpj.exe";
        QTest::newRow("every bidirectional mark")
            << QStringLiteral("\u202A\u202B\u202C\u202Dx\u200E\u200F\u061Cy\u2066\u2067\u2068\u2069.pdf") << "xy.pdf";
        // These sit right beside the removed ranges: U+200D before U+200E, U+202F after U+202E,
        // U+2065 before U+2066. A range one too wide would drop them.
        QTest::newRow("neighbours of the marks stay")
            << QStringLiteral("a\u00A0b\u200Dc\u2065d\u202F") << QStringLiteral("a\u00A0b\u200Dc\u2065d\u202F");
        QTest::newRow("only controls") << QStringLiteral("\x01\x02") << "file";
        // Stripping the control joins the two dots into "..", so the test for dot names has to
        // come after the stripping.
        QTest::newRow("controls around dot dot") << QStringLiteral(".\x01.") << "file";
        QTest::newRow("unicode kept") << QStringLiteral("résumé 😀.pdf") << QStringLiteral("résumé 😀.pdf");
    }
    void sanitizeNameKeepsOneHarmlessComponent() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(SafeFile::sanitizeName(name), expected);
    }

    void sanitizeNameCutsAtTheByteLimitOnACharacterBoundary_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("bytes");
        QTest::newRow("ascii") << QString(300, QLatin1Char('a')) << 255;
        // Each letter takes 2 bytes in UTF-8, so 127 of them make 254 and one more would make 256.
        QTest::newRow("two-byte characters") << QString(200, QChar(0x00e9)) << 254;
        // Each emoji takes 4 bytes: 63 fit in 252, and half of the next must not be kept.
        QTest::newRow("surrogate pairs") << QStringLiteral("😀").repeated(70) << 252;
        QTest::newRow("exactly the limit") << QString(255, QLatin1Char('b')) << 255;
        // A name as long as a hostile URL may make it is cut in one pass.
        QTest::newRow("megabytes") << QString(8 * 1024 * 1024, QLatin1Char('m')) << 255;
    }
    void sanitizeNameCutsAtTheByteLimitOnACharacterBoundary() {
        QFETCH(QString, name);
        QFETCH(int, bytes);
        const QString cut = SafeFile::sanitizeName(name);
        QCOMPARE(cut.toUtf8().size(), bytes);
        QVERIFY(name.startsWith(cut));
        // A surrogate pair cut in half cannot survive the trip through UTF-8, so this comparison
        // finds a split that the byte count alone could miss.
        QCOMPARE(QString::fromUtf8(cut.toUtf8()), cut);
    }

    void sanitizeNameKeepsTheExtensionOfALongName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The extension takes 4 of the 255 bytes, which leaves 251 for the stem.
        QTest::newRow("400 characters") << QString(400, QLatin1Char('n')) + ".pdf"
                                        << QString(251, QLatin1Char('n')) + ".pdf";
        QTest::newRow("stem cut before a two-byte letter")
            << QString(250, QLatin1Char('a')) + QChar(0x00e9) + QString(100, QLatin1Char('z')) + ".jpeg"
            << QString(250, QLatin1Char('a')) + ".jpeg";
        QTest::newRow("only the last extension")
            << QString(300, QLatin1Char('a')) + ".tar.gz" << QString(252, QLatin1Char('a')) + ".gz";
        // The override mark is gone before the extension is measured: ".cod" counts 4 bytes, so
        // the stem again gets 251.
        QTest::newRow("controls in the extension")
            << QString(300, QLatin1Char('a')) + QStringLiteral(".\u202Ecod") << QString(251, QLatin1Char('a')) + ".cod";
        // What only looks like an extension is cut as the rest of the name.
        QTest::newRow("an over-long extension")
            << "a." + QString(300, QLatin1Char('x')) << "a." + QString(253, QLatin1Char('x'));
        // A dot at the very start begins the name, not an extension, so the text is cut from the
        // end: 1 + 254 bytes.
        QTest::newRow("a leading dot") << "." + QString(300, QLatin1Char('h')) << "." + QString(254, QLatin1Char('h'));
        QTest::newRow("a short name is untouched") << "notes.txt"
                                                   << "notes.txt";
    }
    void sanitizeNameKeepsTheExtensionOfALongName() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(SafeFile::sanitizeName(name), expected);
    }

    void isDirectlyInChecksTheCanonicalParent() {
        const QString folder = mDir.filePath("in");
        QVERIFY(QDir().mkpath(folder + "/sub"));
        QVERIFY(QFile::link(folder, mDir.filePath("alias")));
        // The file itself does not exist in any of these checks, so the answer must come from its
        // parent. The alias resolves to the folder, "sub" and ".." resolve to other folders, and a
        // missing parent resolves to nothing.
        QVERIFY(SafeFile::isDirectlyIn(folder + "/new.txt", folder));
        QVERIFY(SafeFile::isDirectlyIn(mDir.filePath("alias/new.txt"), folder));
        QVERIFY(!SafeFile::isDirectlyIn(folder + "/sub/new.txt", folder));
        QVERIFY(!SafeFile::isDirectlyIn(folder + "/../new.txt", folder));
        QVERIFY(!SafeFile::isDirectlyIn(folder + "/missing/new.txt", folder));
    }

    void createExclusiveMakesOnlyNewPrivateFiles_data() {
        // Says what stands at the path beforehand, and also names the case's folder and outside
        // file so that the cases stay apart.
        QTest::addColumn<QString>("planted");
        QTest::newRow("nothing there") << "";
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a file") << "link";
        QTest::newRow("a dangling link") << "dangling";
        QTest::newRow("a folder") << "folder";
    }
    void createExclusiveMakesOnlyNewPrivateFiles() {
        QFETCH(QString, planted);
        const QString folder = mDir.filePath("create-" + planted);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/out.bin";
        const QString outside = mDir.filePath("outside-" + planted);
        // The dangling case needs a link whose far end is absent. The result is ignored, as
        // usually there is nothing to remove.
        QFile::remove(outside);
        if (planted == "file" || planted == "link") {
            QFile file(planted == "file" ? path : outside);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("before");
        }
        if (planted == "link" || planted == "dangling")
            QVERIFY(QFile::link(outside, path));
        if (planted == "folder")
            QVERIFY(QDir().mkpath(path));

        QFile file;
        QString reason;
        const bool created = SafeFile::createExclusive(path, file, &reason);
        // Only the case with nothing planted may succeed. A link counts as something there even
        // when its target is missing.
        QCOMPARE(created, planted.isEmpty());
        if (!created) {
            QVERIFY(!reason.isEmpty());
            QVERIFY(!file.isOpen());
            // Nothing was written through a link, nothing created at its far end.
            QCOMPARE(QFile::exists(outside), planted == "link");
            if (planted == "link")
                QCOMPARE(readAll(outside), QByteArray("before"));
            return;
        }
        QCOMPARE(file.write("new"), qint64(3));
        file.close();
        QCOMPARE(readAll(path), QByteArray("new"));
        // Qt lists the owner's rights a second time as those of the current user, so mode 0600
        // shows as these four flags. A right for group or others would break the equality.
        QCOMPARE(QFileInfo(path).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
};

QTEST_GUILESS_MAIN(SafeFileTest)
#include "tst_safefile.moc"
