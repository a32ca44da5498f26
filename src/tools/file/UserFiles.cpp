#include "UserFiles.hpp"

#include "Paths.hpp"
#include "tools/providers/AvatarProvider.hpp"

#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextStream>
#include <QUuid>

namespace UserFiles {

QString createAvatar(const QUrl &fileUrl) {
    // Already an avatar of the provider.
    if (fileUrl.scheme() == QLatin1String("image"))
        return fileUrl.toString();
    const QString path = fileUrl.toLocalFile();
    if (path.isEmpty())
        return QString();
    if (path.startsWith(QLatin1String("image:")))
        return path;
    if (!QFileInfo::exists(path)) {
        qWarning().noquote() << "[Utils] Avatar not found at " << path;
        return QString();
    }
    if (QImageReader::imageFormat(path).isEmpty()) {
        qWarning().noquote() << "[Utils] Avatar extension not supported by QImageReader for " << path;
        return QString();
    }
    const QString name =
        QStringLiteral("%1.%2").arg(QUuid::createUuid().toString(QUuid::WithoutBraces), QFileInfo(path).suffix());
    const QString destination = Paths::getAvatarsDirPath() + name;
    if (!QFile::copy(path, destination)) {
        qWarning().noquote() << "[Utils] Avatar couldn't be created to " << destination;
        return QString();
    }
    return QStringLiteral("image://%1/%2").arg(AvatarProvider::ProviderId, name);
}

QString createVCardFile(const QString &username, const QString &vcardAsString) {
    // Nothing that separates folders or that a file name cannot hold: the file stays in the vCard folder.
    static const QRegularExpression Refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]"));
    const QString path = Paths::getVcardDirPath() + QString(username).remove(Refused) + QStringLiteral(".vcf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return QString();
    QTextStream out(&file);
    out << vcardAsString;
    out.flush();
    file.close();
    return file.error() == QFileDevice::NoError ? path : QString();
}

QString fileName(const QUrl &url) {
    return url.fileName(QUrl::FullyDecoded);
}

bool fileExists(const QString &path) {
    return QFileInfo::exists(path);
}

void shareByEmail(const QString &subject, const QString &body, const QString &attachment, const QString &receiver) {
    Q_UNUSED(attachment)
    // Each value encoded on its own, so that none can add or change a field of the link.
    const auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    const QUrl url(
        QStringLiteral("mailto:?to=%1&subject=%2&body=%3").arg(encoded(receiver), encoded(subject), encoded(body)),
        QUrl::StrictMode);
    QDesktopServices::openUrl(url);
}

} // namespace UserFiles
