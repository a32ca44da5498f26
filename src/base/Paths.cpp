/*
 * Builds paths from the platform's per-user folders, from the installation found next to the
 * executable, or from the built-in resources. Paths to be written go through writableDirPath or
 * writableFilePath, which create what is missing and end the program with qFatal when they cannot.
 * readablePath only converts separators, so its result may name something that does not exist, or
 * be empty when the installation has no such folder.
 */
#include "Paths.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr auto ConfigFileName = "parlovoxrc";
constexpr auto FactoryConfigFileName = "parlovoxrc-factory";
constexpr auto PackageName = "quilbex7";

// Qt derives this folder from the organization and application names, so both must be set before a
// path is asked for.
QString dataRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString configRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

// The slash added to the root keeps siblings out: "/a/bc" starts with "/a/b" but does not lie
// within it. An empty root matches nothing; otherwise each absolute path would count as inside it,
// since all start with a slash.
bool isWithin(const QString &path, const QString &root) {
    const QString clean = QDir::cleanPath(path);
    const QString top = QDir::cleanPath(root);
    return !top.isEmpty() && (clean == top || clean.startsWith(top + QLatin1Char('/')));
}

// Our folders under the data and config homes hold accounts, histories and keys: each is made user-only as it
// is created (no moment with wider rights), and one left wider by an older version is narrowed.
bool makePrivateDirs(const QString &path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // Walks the path from the top, one folder at a time, since mkdir makes a single level. For
    // "logs" under a data root that does not exist yet, missing folders above the root get the
    // usual rights, cut by the umask, while the root and "logs" get 0700.
    const bool exists = QFileInfo(clean).isDir();
    QString current;
    for (const QString &part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        current += QLatin1Char('/') + part;
        const bool ours = isWithin(current, dataRoot()) || isWithin(current, configRoot());
        // Folders above an existing one need not even be readable to us.
        if (exists && !ours)
            continue;
        const QByteArray native = QFile::encodeName(current);
        struct stat info {};
        if (::stat(native.constData(), &info) != 0) {
            // EEXIST is no failure: another process may have made the folder between the stat and
            // this call.
            if (::mkdir(native.constData(), ours ? 0700 : 0777) != 0 && errno != EEXIST)
                return false;
        } else if (ours && S_ISDIR(info.st_mode) && (info.st_mode & 077) != 0 && info.st_uid == ::geteuid()) {
            ::chmod(native.constData(), 0700);
        }
    }
    // The outcome is judged by what now stands there, so a plain file in the folder's place gives
    // false.
    return QFileInfo(clean).isDir();
}

void ensureDirPath(const QString &path) {
    if (!makePrivateDirs(path))
        qFatal("Unable to access at directory: `%s`", path.toUtf8().constData());
}

// The files made here (configuration, ZRTP secrets, call history) are private from their first byte; one an
// older version left wider is narrowed.
void ensureFilePath(const QString &path) {
    ensureDirPath(QFileInfo(path).path());
    const QByteArray native = QFile::encodeName(path);
    // The mode 0600 applies only to a file created here; an existing one keeps its rights until
    // the fchmod below. O_CREAT without O_TRUNC leaves its content alone, and O_NOFOLLOW makes the
    // open fail on a symbolic link.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // A path that cannot be opened this way but exists, such as a folder or a link to an
        // existing file, is accepted as it is, rights included.
        if (!QFile::exists(path))
            qFatal("Unable to access at path: `%s`", path.toUtf8().constData());
        return;
    }
    // Checked and narrowed through the open descriptor, so both steps concern the same file even
    // if the name is given to another one meanwhile. Files of other users and anything but regular
    // files are left alone.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0 && info.st_uid == ::geteuid())
        ::fchmod(fd, 0600);
    ::close(fd);
}

QString readablePath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QString writableDirPath(const QString &path) {
    ensureDirPath(path);
    return QDir::toNativeSeparators(path);
}

QString writableFilePath(const QString &path) {
    ensureFilePath(path);
    return QDir::toNativeSeparators(path);
}

// Finds the folder that holds "lib" and "share". In a macOS bundle that is the parent of "MacOS";
// elsewhere it is the executable's own folder if "lib" or "lib64" lies in it, otherwise the
// parent, as /opt/x for /opt/x/bin. A parent without the expected folders brings a warning but is
// still returned.
QDir locatePackageDir() {
    QDir dir(QCoreApplication::applicationDirPath());
    if (dir.dirName() == QLatin1String("MacOS")) {
        dir.cdUp();
        return dir;
    }
    if (dir.exists(QStringLiteral("lib")) || dir.exists(QStringLiteral("lib64")))
        return dir;
    dir.cdUp();
    if (!dir.exists(QStringLiteral("lib")) && !dir.exists(QStringLiteral("lib64")) &&
        !dir.exists(QStringLiteral("plugins")))
        qWarning() << "The application's location is not correct: You have to put your 'bin/' folder next to 'lib/' "
                      "or 'plugins/' folder.";
    return dir;
}

// The installation is never written to: without a "share" folder there is no folder to give.
QString packageShareDirPath() {
    QDir dir = locatePackageDir();
    return dir.cd(QStringLiteral("share")) ? dir.absolutePath() : QString();
}

QString inPackageShare(const QString &relative) {
    const QString share = packageShareDirPath();
    return share.isEmpty() ? QString() : share + relative;
}
} // namespace

// With isWritable, a file that exists but cannot be written gives false too.
bool Paths::filePathExists(const QString &path, bool isWritable) {
    const QFileInfo info(path);
    if (!QDir(info.path()).exists())
        return false;
    if (isWritable && !info.isWritable())
        return false;
    return QFile::exists(path);
}

QString Paths::getAppLocalDirPath() {
    return writableDirPath(dataRoot() + "/");
}

QString Paths::getAvatarsDirPath() {
    return writableDirPath(dataRoot() + "/avatars/");
}

// The documents folder normally lies outside the data and config roots, so folders missing here
// are made with the usual rights rather than user-only ones.
QString Paths::getCapturesDirPath() {
    return writableDirPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/" + PackageName +
                           "/captures/");
}

QString Paths::getCodecsDirPath() {
    return writableDirPath(dataRoot() + "/codecs/");
}

QString Paths::getConfigDirPath(bool writable) {
    const QString path = configRoot() + QDir::separator();
    return writable ? writableFilePath(path) : readablePath(path);
}

// Without configPath the default file in the config folder is meant. A given path is taken
// relative to the working directory; for reading, a file not found there is looked for in the
// config folder, and if that fails too the result is empty. For writing there is no such search:
// the file is created where the path points.
QString Paths::getConfigFilePath(const QString &configPath, bool writable) {
    QString candidate;
    if (configPath.isEmpty()) {
        candidate = configRoot() + "/" + ConfigFileName;
    } else {
        const QFileInfo info(configPath);
        if (writable || (info.exists() && info.isFile())) {
            candidate = info.absoluteFilePath();
        } else {
            const QFileInfo inConfigDir(getConfigDirPath(false) + QDir::separator() + configPath);
            if (inConfigDir.exists() && inConfigDir.isFile())
                candidate = inConfigDir.absoluteFilePath();
        }
    }
    return writable ? writableFilePath(candidate) : readablePath(candidate);
}

QString Paths::getCrashpadDirPath() {
    return writableDirPath(dataRoot() + "/crashpad/");
}

QString Paths::getCrashpadAttachmentsDirPath() {
    return writableDirPath(dataRoot() + "/crashpad/attachments/");
}

// Only the folder is created; the database file itself may not exist yet. The same holds for
// getKestDatabaseFilePath.
QString Paths::getDatabaseFilePath() {
    return writableDirPath(dataRoot()) + "/parlovox.db";
}

QString Paths::getDownloadDirPath() {
    return writableDirPath(dataRoot() + "/files/");
}

QString Paths::getFactoryConfigFilePath() {
    return readablePath(inPackageShare(QStringLiteral("/%1/%2").arg(PackageName, FactoryConfigFileName)));
}

QString Paths::getCallHistoryFilePath() {
    return writableFilePath(dataRoot() + "/call-history.db");
}

QString Paths::getFriendsListFilePath() {
    return readablePath(dataRoot() + "/friends.db");
}

QString Paths::getKestDatabaseFilePath() {
    return writableDirPath(dataRoot()) + "/x3dh.c25519.sqlite3";
}

QString Paths::getLogsDirPath() {
    return writableDirPath(dataRoot() + "/logs/");
}

QString Paths::getMessageHistoryFilePath() {
    return readablePath(dataRoot() + "/message-history.db");
}

QString Paths::getMetricsDirPath() {
    return writableDirPath(dataRoot() + "/metrics/");
}

QString Paths::getPackageDataDirPath() {
    return readablePath(inPackageShare(QStringLiteral("/") + PackageName));
}

QString Paths::getPackageMediaPluginsDirPath() {
    QDir dir = locatePackageDir();
    return dir.cd(QStringLiteral("lib/nuvaflux/plugins")) ? readablePath(dir.absolutePath()) : QString();
}

QString Paths::getPackagePluginsAppDirPath() {
    return readablePath(locatePackageDir().absolutePath() + "/plugins/app/");
}

// The ringtone, call tones and chat sound, with the program's other read-only resources.
QString Paths::getPackageSoundsResourcesDirPath() {
    return readablePath(inPackageShare(QStringLiteral("/%1/sounds").arg(PackageName)));
}

QString Paths::getPackageTopDirPath() {
    return readablePath(packageShareDirPath());
}

QString Paths::getPluginsAppDirPath() {
    return writableDirPath(dataRoot() + "/plugins/app/");
}

QStringList Paths::getPluginsAppFolders() {
    return {getPluginsAppDirPath(), getPackagePluginsAppDirPath()};
}

// A missing bundle is not created: the engine then verifies against the system's trust store.
QString Paths::getRootCaFilePath() {
    const QString path = inPackageShare(QStringLiteral("/%1/rootca.pem").arg(PackageName));
    if (path.isEmpty() || !filePathExists(path)) {
        qInfo() << "Root ca path does not exist. Using the system trust store.";
        return QString();
    }
    return readablePath(path);
}

QString Paths::getUserCertificatesDirPath() {
    return writableDirPath(dataRoot() + "/usr-crt/");
}

QString Paths::getVcardDirPath() {
    return writableDirPath(dataRoot() + "/vcards/");
}

QString Paths::getZrtpSecretsFilePath() {
    return writableFilePath(dataRoot() + "/zidcache");
}

// The leading colon marks a Qt resource, compiled into the program: it can be read through Qt's
// file classes but not through plain system calls.
QString Paths::getAssistantPresetsDirPath() {
    return QStringLiteral("://data/assistant/");
}
