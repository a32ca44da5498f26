pragma ComponentBehavior: Bound
import QtQuick
import Parlovox
import UtilsCpp

// An avatar's initials on a disc with its own shadow, or the person or group icon where there are no initials.
Item {
    id: initials

    required property Avatar avatar

    objectName: "initialsView"

    Rectangle {
        id: initialItem

        property string initials: initials.avatar.isConference
                                  || (initials.avatar.displayNameVal && initials.avatar.displayNameVal.charAt(0) === "+")
                                  ? "" : UtilsCpp.getInitials(initials.avatar.displayNameVal ? initials.avatar.displayNameVal : "")

        objectName: "initialItem"
        width: height
        height: initials.height
        radius: width / 2
        color: DefaultStyle.main2_200

        Text {
            objectName: "initialsText"
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // Names come from peers: their letters show as written, never as markup.
            textFormat: Text.PlainText
            text: initialItem.initials
            font.pixelSize: Math.trunc(initialItem.height * 36 / 120)
            font.weight: Typography.h4.weight
            font.capitalization: Font.AllUppercase
        }
        AvatarPart {
            anchors.centerIn: parent
            width: initials.width / 2
            height: width
            avatar: initials.avatar
            file: initialItem.initials.length === 0 || initialItem.initials.charAt(0) === "+" ? "AvatarPlaceholder.qml" : ""
        }
    }
    Image {
        objectName: "initialsShadow"
        anchors.centerIn: initialItem
        z: -1
        source: initials.avatar._shadowSource
    }
    Connections {
        target: initials.avatar.call && initials.avatar.call.core ? initials.avatar.call.core : null
        ignoreUnknownSignals: true

        function onRemoteNameChanged(): void {
            initialItem.initials = UtilsCpp.getInitials(initials.avatar.call.core.remoteName);
        }
    }
}
