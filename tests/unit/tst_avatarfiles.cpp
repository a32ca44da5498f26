/*
 * Checks how AvatarFiles::fileOf() turns a picture's address into a path. Each row pairs an
 * address with the expected file name, an empty name meaning that no path may come back. The
 * avatars folder is moved into a temporary home first, so the user's own data is not involved.
 */
#include "Paths.hpp"
#include "models/account/AvatarFiles.hpp"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The addresses of kept pictures, and the files they may name: never one outside the avatars folder.
class AvatarFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        // Must precede the first question for the avatars folder, which is derived from this
        // variable.
        qputenv("XDG_DATA_HOME", mHome.filePath("data").toUtf8());
    }

    void namesTheFileOfAKeptPicture_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("file");
        QTest::newRow("kept picture") << "image://avatar/me.png"
                                      << "me.png";
        QTest::newRow("name with spaces") << "image://avatar/my picture.jpg"
                                          << "my picture.jpg";
        QTest::newRow("another provider") << "image://thumbnail/me.png"
                                          << "";
        QTest::newRow("a file on disk") << "file:///home/user/me.png"
                                        << "";
        QTest::newRow("no name") << "image://avatar/"
                                 << "";
        QTest::newRow("parent folder") << "image://avatar/.."
                                       << "";
        QTest::newRow("path up") << "image://avatar/../config/quilbex7rc"
                                 << "";
        QTest::newRow("sub folder") << "image://avatar/sub/me.png"
                                    << "";
        // A single backslash after C++ escaping. It is refused although it is an ordinary
        // character in file names on Linux.
        QTest::newRow("backslash") << "image://avatar/..\\me.png"
                                   << "";
        QTest::newRow("control character") << QStringLiteral("image://avatar/me\n.png") << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void namesTheFileOfAKeptPicture() {
        QFETCH(QString, uri);
        QFETCH(QString, file);
        // A null and an empty QString compare equal, so either counts as a refusal.
        const QString expected = file.isEmpty() ? QString() : QDir(Paths::getAvatarsDirPath()).filePath(file);
        QCOMPARE(AvatarFiles::fileOf(uri), expected);
        if (!expected.isEmpty())
            QVERIFY(expected.startsWith(mHome.filePath("data")));
    }
};

QTEST_GUILESS_MAIN(AvatarFilesTest)
#include "tst_avatarfiles.moc"
