#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace parlovox {
class Config;
}

// The copies of the configuration kept before a migration ("<config>.v<version>.bak"), so that a user can go
// back to the file as it was. A copy holds the same kind of secrets as the live file and gets the same care:
// it is the user's alone, and a clear password stays in it only while the live file also still keeps one.
class ConfigBackup {
public:
    // Writes the copy of the file as it was before migrating from version.
    static bool keep(const QString &configFilePath, int version, const QByteArray &content);
    // Brings every copy of configFilePath in line with the live configuration: user-only rights, and each clear
    // password the engine has since replaced by its digests replaced the same way (or dropped when the live
    // file no longer knows the account).
    static void protectAll(const QString &configFilePath, const parlovox::Config &live);
    // The existing copies of configFilePath.
    static QStringList list(const QString &configFilePath);

private:
    static void protect(const QString &copyPath, const parlovox::Config &live);
};
