#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// What kind of file a path names: its content first when it exists and reads in clear, else its name.
namespace FileKinds {
bool isImage(const QString &path);
bool isAnimatedImage(const QString &path);
bool isVideo(const QString &path);
bool isPdf(const QString &path);
bool isText(const QString &path);
bool canHaveThumbnail(const QString &path);
// The URL of a file's thumbnail at the "thumbnail" image provider; every character of the path comes back to the
// provider, '%', '#' and '?' included, which a path glued after the provider's name loses.
QUrl thumbnailUrl(const QString &path);
// Turned upright after its own orientation tag.
QImage image(const QString &pUri);
} // namespace FileKinds
