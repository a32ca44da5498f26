pragma ComponentBehavior: Bound
import QtQuick
import Parlovox

// What an avatar shows once loaded: the shadow, the picture or the initials, the trust ring and the badge, all read
// from the avatar that loads it. Each part but the shadow is made only while it shows.
Item {
    id: face

    required property Avatar avatar

    // The shadow around the whole avatar, shared by every avatar of its size and made without a shader.
    Image {
        objectName: "avatarShadow"
        anchors.centerIn: frame
        visible: face.avatar.shadowEnabled
        source: face.avatar.shadowEnabled ? face.avatar._shadowSource : ""
    }

    Item {
        id: frame

        objectName: "avatarFrame"
        anchors.fill: parent

        // The picture or the initials, a square at the top left as high as the frame; the other is dropped.
        AvatarPart {
            width: frame.height
            height: frame.height
            avatar: face.avatar
            file: face.avatar.haveAvatar ? "AvatarPicture.qml" : "AvatarInitials.qml"
        }
        AvatarPart {
            z: 1
            anchors.fill: parent
            avatar: face.avatar
            file: face.avatar.secured || face.avatar.securityBreach ? "AvatarTrustRing.qml" : ""
        }
        AvatarPart {
            z: 1
            anchors.fill: parent
            avatar: face.avatar
            file: face.avatar.displayPresence && (face.avatar.account || face.avatar.contact) ? "AvatarBadge.qml" : ""
        }
    }
}
