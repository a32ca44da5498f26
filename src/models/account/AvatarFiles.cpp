#include "AvatarFiles.hpp"

#include "Paths.hpp"

#include <QDir>

bool AvatarFiles::isPlainFileName(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString AvatarFiles::fileOf(const QString &uri) {
    const QString prefix = QStringLiteral("image://%1/").arg(QString::fromLatin1(ProviderId));
    if (!uri.startsWith(prefix))
        return QString();
    const QString name = uri.mid(prefix.size());
    return isPlainFileName(name) ? QDir(Paths::getAvatarsDirPath()).filePath(name) : QString();
}

bool AvatarFiles::isShownPicture(const QString &uri) {
    static const QString Internal = QStringLiteral("image://internal/");
    return !fileOf(uri).isEmpty() || uri.startsWith(Internal) || uri.startsWith(QLatin1String("qrc:/")) ||
           uri.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive);
}
