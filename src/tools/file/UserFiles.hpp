#pragma once

#include <QString>
#include <QUrl>

// Files the user makes, picks or shares. Each blocks its caller for the file access it does.
namespace UserFiles {
// A copy of the picture in the avatars folder, named by the avatar image provider's URL.
QString createAvatar(const QUrl &fileUrl);
// Written directly into the vCard folder, whatever the user name holds; the path, or empty on failure.
QString createVCardFile(const QString &username, const QString &vcardAsString);
QString fileName(const QUrl &url);
bool fileExists(const QString &path);
// The attachment cannot travel in a mail link and is left out.
void shareByEmail(const QString &subject, const QString &body, const QString &attachment, const QString &receiver);
} // namespace UserFiles
