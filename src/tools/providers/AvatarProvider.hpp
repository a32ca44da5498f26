#pragma once

#include <QQuickImageProvider>

// "image://avatar/<name>": a picture kept in the avatars folder (see AvatarFiles for the names it accepts).
class AvatarProvider : public QQuickImageProvider {
public:
    static const QString ProviderId;

    // An empty folder means the program's avatars folder.
    explicit AvatarProvider(const QString &avatarsFolder = QString());

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QString mAvatarsFolder;
};
