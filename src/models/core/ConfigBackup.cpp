/*
 * Writes, finds and cleans up the copies of the configuration file. keep stores the given bytes
 * under a name built from the version, and list finds copies again by that name pattern alone.
 * protectAll runs protect on each of them, which narrows the file's rights, then compares its
 * account sections with the live configuration to decide which clear passwords may stay.
 */
#include "ConfigBackup.hpp"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <parlovox/config.hh>
#include <parlovox/factory.hh>

namespace {
constexpr auto AuthSectionPrefix = "auth_info_";
constexpr const char *DigestKeys[] = {"ha1", "ha1_md5", "ha1_sha256", "realm", "algorithm"};

bool sameText(const std::string &a, const std::string &b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The live record for the same account as section of copy: same user name, user id and domain.
std::string liveSectionFor(const parlovox::Config &copy, const std::string &section, const parlovox::Config &live) {
    // Sections are matched by content because the same account can have another section name in
    // each file. A key missing on both sides reads as empty and counts as equal. The realm is not
    // compared, since the live file may have learned it after the copy was made.
    for (const std::string &candidate : live.getSectionsNamesList()) {
        if (candidate.rfind(AuthSectionPrefix, 0) != 0)
            continue;
        const auto same = [&](const char *key) {
            return live.getString(candidate, key, "") == copy.getString(section, key, "");
        };
        if (same("username") && same("userid") &&
            sameText(live.getString(candidate, "domain", ""), copy.getString(section, "domain", "")))
            return candidate;
    }
    return {};
}
} // namespace

bool ConfigBackup::keep(const QString &configFilePath, int version, const QByteArray &content) {
    QSaveFile copy(QStringLiteral("%1.v%2.bak").arg(configFilePath).arg(version));
    if (!copy.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "[ConfigBackup] Cannot keep a copy of the configuration:" << copy.errorString();
        return false;
    }
    // Set before the content is written, so that the secrets do not sit in a file with wider
    // rights, even for a moment.
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    copy.write(content);
    // Also reports a write that failed above; an earlier copy for the same version then stays as
    // it was.
    if (!copy.commit()) {
        qWarning().noquote() << "[ConfigBackup] Cannot keep a copy of the configuration:" << copy.errorString();
        return false;
    }
    return true;
}

QStringList ConfigBackup::list(const QString &configFilePath) {
    const QFileInfo config(configFilePath);
    // For "app.conf" this accepts "app.conf.v3.bak" but not "app.conf.vx.bak" or
    // "app.conf.v3.bak.old". The name is escaped so that its dots match only dots.
    const QRegularExpression name(
        QStringLiteral("^%1\\.v\\d+\\.bak$").arg(QRegularExpression::escape(config.fileName())));
    QStringList copies;
    const QDir folder = config.dir();
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.match(entry).hasMatch())
            copies << folder.filePath(entry);
    return copies;
}

void ConfigBackup::protectAll(const QString &configFilePath, const parlovox::Config &live) {
    for (const QString &copy : list(configFilePath))
        protect(copy, live);
}

void ConfigBackup::protect(const QString &copyPath, const parlovox::Config &live) {
    // Through a link, the new rights and the rewrite would reach the file it points to, so a link
    // is refused.
    if (QFileInfo(copyPath).isSymLink() ||
        !QFile::setPermissions(copyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning().noquote() << "[ConfigBackup] Cannot make the configuration copy private:" << copyPath;
        return;
    }
    const auto copy = parlovox::Factory::get()->createConfig(copyPath.toStdString());
    if (!copy)
        return;
    bool changed = false;
    for (const std::string &section : copy->getSectionsNamesList()) {
        if (section.rfind(AuthSectionPrefix, 0) != 0 || copy->getString(section, "passwd", "").empty())
            continue;
        const std::string liveSection = liveSectionFor(*copy, section, live);
        // The live file still keeps this password in the clear (its realm is not known yet): so may its copy.
        if (!liveSection.empty() && !live.getString(liveSection, "passwd", "").empty())
            continue;
        // Only values the live file has are taken over; an empty one leaves the copy's own value
        // in place. Without a live section, the password is removed and no digest is written.
        if (!liveSection.empty())
            for (const char *key : DigestKeys) {
                const std::string value = live.getString(liveSection, key, "");
                if (!value.empty())
                    copy->setString(section, key, value);
            }
        copy->cleanEntry(section, "passwd");
        changed = true;
    }
    // A copy in which no password was removed is not written again.
    if (changed && copy->sync() != 0)
        qWarning().noquote() << "[ConfigBackup] Cannot rewrite the configuration copy:" << copyPath;
}
