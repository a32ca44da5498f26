/*
 * Gives static access to the program's paths, with no state between calls. Asking for a path can
 * itself touch the disk: the writable ones create and narrow folders or files, and end the program
 * when that fails, so call them only when the path is really needed.
 */
#pragma once

#include <QString>
#include <QStringList>

// Where every file and folder of the program lives. Writable paths are created when missing;
// readable ones are only built. Nothing is cached: every call asks the platform again.
class Paths {
public:
    static bool filePathExists(const QString &path, bool isWritable = false);

    static QString getAppLocalDirPath();
    static QString getAvatarsDirPath();
    static QString getCapturesDirPath();
    static QString getCodecsDirPath();
    static QString getConfigDirPath(bool writable = true);
    // With writable false nothing is created, and the result is empty when a given configPath is
    // found neither as it stands nor in the config folder.
    static QString getConfigFilePath(const QString &configPath = QString(), bool writable = true);
    static QString getCrashpadDirPath();
    static QString getCrashpadAttachmentsDirPath();
    static QString getDatabaseFilePath();
    static QString getDownloadDirPath();
    static QString getFactoryConfigFilePath();
    static QString getCallHistoryFilePath();
    static QString getFriendsListFilePath();
    static QString getKestDatabaseFilePath();
    static QString getLogsDirPath();
    static QString getMessageHistoryFilePath();
    static QString getMetricsDirPath();
    static QString getPackageDataDirPath();
    static QString getPackageMediaPluginsDirPath();
    static QString getPackagePluginsAppDirPath();
    static QString getPackageSoundsResourcesDirPath();
    static QString getPackageTopDirPath();
    static QString getPluginsAppDirPath();
    static QStringList getPluginsAppFolders();
    // Empty when the installation has no bundle; callers must allow for that.
    static QString getRootCaFilePath();
    static QString getUserCertificatesDirPath();
    static QString getVcardDirPath();
    static QString getZrtpSecretsFilePath();
    static QString getAssistantPresetsDirPath();
};
