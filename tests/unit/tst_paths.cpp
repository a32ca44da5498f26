/*
 * Checks the paths that Paths hands out: where they lie, whether asking for them creates anything,
 * and which permissions the result has. initTestCase redirects HOME and the XDG variables into one
 * temporary folder before the first getter runs, and init wipes the three roots below it, so a
 * test finds only what it made itself. The WritableFolders table drives two of the tests with one
 * row per getter. Tests of creation look at the disk between two calls, so the order of their
 * lines matters.
 */
#include "Paths.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Pairs a getter with the folder it must return. The pointer type takes no arguments, so getters
// with a flag, such as getConfigDirPath, have tests of their own.
struct WritableFolder {
    QString (*getter)();
    // Has no leading slash, because it is joined to the home path, and ends with one, because the
    // result is compared as a whole string. It also serves as the name of the data row.
    const char *expected; // below the temporary home
};
// A row added here is picked up by both table-driven tests. Its prefix decides the expected
// rights: below data/ the folder must be user-only, below Documents/ it must not be.
const WritableFolder WritableFolders[] = {
    {Paths::getAppLocalDirPath, "data/quilbex7/"},
    {Paths::getAvatarsDirPath, "data/quilbex7/avatars/"},
    {Paths::getCodecsDirPath, "data/quilbex7/codecs/"},
    {Paths::getCrashpadDirPath, "data/quilbex7/crashpad/"},
    {Paths::getCrashpadAttachmentsDirPath, "data/quilbex7/crashpad/attachments/"},
    {Paths::getDownloadDirPath, "data/quilbex7/files/"},
    {Paths::getLogsDirPath, "data/quilbex7/logs/"},
    {Paths::getMetricsDirPath, "data/quilbex7/metrics/"},
    {Paths::getUserCertificatesDirPath, "data/quilbex7/usr-crt/"},
    {Paths::getVcardDirPath, "data/quilbex7/vcards/"},
    {Paths::getPluginsAppDirPath, "data/quilbex7/plugins/app/"},
    {Paths::getCapturesDirPath, "Documents/quilbex7/captures/"},
};

// Mode 0700. Qt reports the owner's rights and the current user's rights as separate flags, so
// both groups are needed for an exact comparison with permissions().
QFile::Permissions userOnlyFolder() {
    return QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
}

// Mode 0600, again with both the owner and the user flags.
QFile::Permissions userOnlyFile() {
    return QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
}
} // namespace

// Every test runs on a fresh profile: HOME and the XDG folders inside a temporary folder.
class PathsTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    // Absolute paths of the three roots, set once by initTestCase and emptied by init.
    QString mData, mConfig, mDocuments;

private slots:
    // Runs once, before the first init. The environment has to be in place before a getter is
    // called, or the tests would work on the real profile. The documents folder gets no variable
    // of its own and is expected directly below HOME.
    void initTestCase() {
        QVERIFY(mHome.isValid());
        mData = mHome.filePath("data");
        mConfig = mHome.filePath("config");
        mDocuments = mHome.filePath("Documents");
        qputenv("HOME", mHome.path().toUtf8());
        qputenv("XDG_DATA_HOME", mData.toUtf8());
        qputenv("XDG_CONFIG_HOME", mConfig.toUtf8());
        QCoreApplication::setApplicationName("quilbex7");
        QCoreApplication::setOrganizationDomain("quilbex7");
        // The usual desktop mask: anything wider than user-only comes from it, not from our choice.
        ::umask(022);
    }

    // Qt calls this before each test and also before each data row, so no row inherits folders
    // from the one before. Removing a folder that does not exist counts as success, which covers
    // the first run.
    void init() {
        QDir(mData).removeRecursively();
        QDir(mConfig).removeRecursively();
        QDir(mDocuments).removeRecursively();
    }

    // The column carries the table index, since a plain int needs no metatype registration as a
    // function pointer would.
    void writableFoldersAreCreatedOnceAndEndWithSeparator_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(WritableFolders)); ++row)
            QTest::newRow(WritableFolders[row].expected) << row;
    }

    void writableFoldersAreCreatedOnceAndEndWithSeparator() {
        QFETCH(int, row);
        const auto &folder = WritableFolders[row];
        const QString path = folder.getter();
        // filePath() keeps the trailing slash, so for the logs row this compares with the home
        // path followed by /data/quilbex7/logs/ and fails if the separator is missing.
        QCOMPARE(path, mHome.filePath(folder.expected));
        QVERIFY(QDir(path).exists());
        // The file name can be appended directly because the path ends with a separator. The
        // marker must survive the second getter call, which shows that an existing folder is left
        // in place and not made anew.
        QFile marker(path + "marker");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QCOMPARE(folder.getter(), path);
        QVERIFY(QFile::exists(path + "marker"));
    }

    void zrtpCacheIsCreatedEmptyAndKeptOnceFilled() {
        const QString path = Paths::getZrtpSecretsFilePath();
        QCOMPARE(path, mHome.filePath("data/quilbex7/zidcache"));
        // Qt gives size 0 for a missing file too; that the file exists is checked in
        // secretFilesAreCreatedUserOnly.
        QCOMPARE(QFileInfo(path).size(), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("secret-cache");
        file.close();
        QCOMPARE(Paths::getZrtpSecretsFilePath(), path);
        // The 12 bytes of "secret-cache" are still there, so the second call did not truncate the
        // file.
        QCOMPARE(QFileInfo(path).size(), qint64(12));
    }

    // Everything below the data and config homes is the user's alone; the documents folder keeps the usual rights.
    void privateFoldersAndFilesAreUserOnly_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(WritableFolders)); ++row)
            QTest::newRow(WritableFolders[row].expected) << row;
    }
    void privateFoldersAndFilesAreUserOnly() {
        QFETCH(int, row);
        const QString path = WritableFolders[row].getter();
        const bool inDocuments = path.startsWith(mDocuments);
        // One comparison covers both cases: a private folder must match exactly, a documents
        // folder must differ. With mask 022 an ordinary new folder gets 0755, which is not 0700.
        QCOMPARE(QFileInfo(path).permissions() == userOnlyFolder(), !inDocuments);
        // Climbs from the folder to just below the data home: for crashpad/attachments it checks
        // attachments, crashpad and quilbex7, then stops at data. The guard is essential, since a
        // path below Documents never meets mData and the loop would not end.
        if (!inDocuments)
            for (QDir up(path); up.absolutePath() != mData; up.cdUp())
                QCOMPARE(QFileInfo(up.absolutePath()).permissions(), userOnlyFolder());
    }

    void secretFilesAreCreatedUserOnly_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("ZRTP secrets") << 0;
        QTest::newRow("configuration") << 1;
        QTest::newRow("call history") << 2;
    }
    void secretFilesAreCreatedUserOnly() {
        QFETCH(int, which);
        // The configuration file is asked for with true, because with false the getter only names
        // it. The other two getters create their file on a plain call.
        const QString path = which == 0   ? Paths::getZrtpSecretsFilePath()
                             : which == 1 ? Paths::getConfigFilePath(QString(), true)
                                          : Paths::getCallHistoryFilePath();
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).permissions(), userOnlyFile());
        QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions(), userOnlyFolder());
    }

    void widerRightsOfAnOlderVersionAreNarrowed() {
        const QString logs = mHome.filePath("data/quilbex7/logs");
        const QString cache = mHome.filePath("data/quilbex7/zidcache");
        // Also creates the parent folder, which the cache file below needs, since opening a file
        // does not create folders.
        QVERIFY(QDir().mkpath(logs));
        QFile file(cache);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("retained secrets");
        file.close();
        // Rights are set explicitly to 0755 for the folder and 0644 for the file. The getters must
        // then narrow entries that already exist, and keep the 16 bytes of the cache.
        QVERIFY(QFile::setPermissions(logs, userOnlyFolder() | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther));
        QVERIFY(QFile::setPermissions(cache, userOnlyFile() | QFile::ReadGroup | QFile::ReadOther));

        QCOMPARE(Paths::getLogsDirPath(), logs + "/");
        QCOMPARE(Paths::getZrtpSecretsFilePath(), cache);
        QCOMPARE(QFileInfo(logs).permissions(), userOnlyFolder());
        QCOMPARE(QFileInfo(cache).permissions(), userOnlyFile());
        QCOMPARE(QFileInfo(cache).size(), qint64(16));
        // The shared data home above ours keeps its usual rights.
        QVERIFY(QFileInfo(mData).permissions().testFlag(QFile::ReadOther));
    }

    void configFolderIsCreatedOnlyWhenWritable() {
        const QString expected = mHome.filePath("config/quilbex7/");
        // The call with false comes first: once the call with true has created the folder, its
        // absence could no longer be checked.
        QCOMPARE(Paths::getConfigDirPath(false), expected);
        QVERIFY(!QDir(expected).exists());
        QCOMPARE(Paths::getConfigDirPath(true), expected);
        QVERIFY(QDir(expected).exists());
    }

    void defaultConfigFileIsNamedWithoutCreationUnlessWritable() {
        const QString expected = mHome.filePath("config/quilbex7/parlovoxrc");
        // An empty name selects the default file, whose path is returned even while the file is
        // missing. A given name that is found nowhere yields an empty string instead, as the next
        // test shows.
        QCOMPARE(Paths::getConfigFilePath(QString(), false), expected);
        QVERIFY(!QFile::exists(expected));
        QCOMPARE(Paths::getConfigFilePath(QString(), true), expected);
        QVERIFY(QFile::exists(expected));
        QCOMPARE(QFileInfo(expected).size(), 0);
    }

    void bareConfigNameIsLookedUpInTheConfigFolder() {
        QTemporaryDir work;
        // A bare name also depends on the current folder, so the test moves into an empty one to
        // control both places.
        QVERIFY(QDir::setCurrent(work.path()));
        const QString name = "other-rc";
        QCOMPARE(Paths::getConfigFilePath(name, false), QString());

        QVERIFY(QDir().mkpath(mHome.filePath("config/quilbex7")));
        QFile inConfig(mHome.filePath("config/quilbex7/") + name);
        QVERIFY(inConfig.open(QIODevice::WriteOnly));
        inConfig.close();
        // Canonical paths make the comparison independent of how the path is spelled or of
        // symbolic links.
        QCOMPARE(QFileInfo(Paths::getConfigFilePath(name, false)).canonicalFilePath(),
                 QFileInfo(inConfig.fileName()).canonicalFilePath());

        // With true the name resolves to the current folder, although the configuration folder
        // holds a file of that name.
        const QString created = Paths::getConfigFilePath(name, true);
        QCOMPARE(created, QDir(work.path()).absoluteFilePath(name));
        QVERIFY(QFile::exists(created));
    }

    void databasePathsCreateOnlyTheirFolder() {
        const QString db = Paths::getDatabaseFilePath();
        QCOMPARE(db, mHome.filePath("data/quilbex7/parlovox.db"));
        QVERIFY(QDir(mHome.filePath("data/quilbex7")).exists());
        QVERIFY(!QFile::exists(db));
        QVERIFY(!QFile::exists(Paths::getFriendsListFilePath()));
        // Unlike the two getters above, this one creates its file.
        QVERIFY(QFile::exists(Paths::getCallHistoryFilePath()));
    }

    // The test binary's folder has no "share" beside it: the installation is never written to.
    void missingInstallationFoldersAreReportedEmpty() {
        QCOMPARE(Paths::getFactoryConfigFilePath(), QString());
        QCOMPARE(Paths::getPackageMediaPluginsDirPath(), QString());
        QCOMPARE(Paths::getRootCaFilePath(), QString());
        // Comes after the getters, so it would also notice a folder created by one of them.
        QVERIFY(!QDir(QCoreApplication::applicationDirPath() + "/../share").exists());
    }

    void filePathExistsChecksFolderWritabilityAndFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath("f");
        QVERIFY(!Paths::filePathExists(file));
        // Here the folder itself is missing, while in the line above only the file is.
        QVERIFY(!Paths::filePathExists(dir.filePath("missing/f")));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(Paths::filePathExists(file, true));
        // Mode 0400: the file still counts as existing when writing is not asked for.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        QVERIFY(Paths::filePathExists(file, false));
        if (geteuid() != 0) // root writes anything
            QVERIFY(!Paths::filePathExists(file, true));
    }
};

// Creates a QCoreApplication without a GUI, which applicationDirPath() needs.
QTEST_GUILESS_MAIN(PathsTest)
#include "tst_paths.moc"
