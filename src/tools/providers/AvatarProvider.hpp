#pragma once

#include <QQuickImageProvider>

// "image://avatar/<name>": a picture kept in the avatars folder. Only a plain file name is accepted, so a
// synced contact's picture address cannot reach outside the folder.
class AvatarProvider : public QQuickImageProvider {
public:
    static const QString ProviderId;

    // An empty folder means the program's avatars folder.
    explicit AvatarProvider(const QString &avatarsFolder = QString());

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    static bool isPlainFileName(const QString &name);

private:
    QString mAvatarsFolder;
};
