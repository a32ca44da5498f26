#pragma once

#include <QString>

// Pictures kept in the avatars folder and named "image://avatar/<name>". Only a plain file name is accepted, so a
// synced contact's picture address cannot reach outside the folder.
class AvatarFiles {
public:
    // The image provider's id in those addresses.
    static constexpr auto ProviderId = "avatar";

    static bool isPlainFileName(const QString &name);
    // The file such an address names in the avatars folder; empty for any other address, and for a name that is
    // not a plain file name.
    static QString fileOf(const QString &uri);
    // Whether a picture address may be shown without the user asking: a picture of the avatars folder, one of the
    // program's own, or one a card carries in itself (data:image/). Any other address, remote or a file elsewhere,
    // came from a synced card or a peer, and showing it would fetch or open it by itself.
    static bool isShownPicture(const QString &uri);
};
