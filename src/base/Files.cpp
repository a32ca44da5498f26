/*
 * Digests a file's content and makes up names for new files, keeping no state between calls.
 */
#include "Files.hpp"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Files {

QString checksum(const QString &filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The device is read to its end; a read that fails midway gives an empty text, not the digest
    // of a part.
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QString findFreeFilePath(const QString &path, bool *found) {
    if (found)
        *found = true;
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    // baseName stops at the first dot, so "a.tar.gz" becomes "a (1).tar.gz". A numbered result is
    // absolute even for a relative path, while a free path comes back as given.
    const QString base = info.absolutePath() + QLatin1Char('/') + info.baseName();
    const QString suffix = info.completeSuffix();
    for (int n = 1; n < 100; ++n) {
        const QString candidate = QStringLiteral("%1 (%2).%3").arg(base, QString::number(n), suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    if (found)
        *found = false;
    return QString();
}

QString timestampedFileName(const QString &first, const QString &second, const QDateTime &when) {
    // Underscore and hyphen go too, so that the two separators are the only underscores after the date.
    static const QRegularExpression Unwanted(QStringLiteral("[<>:\"/\\\\|?*+_-]+"));
    return QStringLiteral("%1_%2_%3")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")))
        .arg(QString(first).remove(Unwanted))
        .arg(QString(second).remove(Unwanted));
}

} // namespace Files
