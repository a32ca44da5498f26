import QtQuick
import Parlovox

// An account's registration or presence badge, or a contact's presence, in the avatar's lower right corner, with its
// shadow. The badges are discs seven eighths of their width across.
Item {
    id: badge

    required property Avatar avatar

    Image {
        objectName: "badgeShadow"
        anchors.centerIn: statusBadge
        visible: statusBadge.status === Image.Ready && badge.avatar.shadowEnabled
        source: visible ? badge.avatar._shadowOfDisc(statusBadge.width * 7 / 8) : ""
    }

    Image {
        id: statusBadge

        objectName: "statusBadge"
        width: badge.width / 4.5
        height: width
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.rightMargin: badge.width / 15
        sourceSize.width: Math.floor(width)
        sourceSize.height: Math.floor(height)
        smooth: false
        source: badge.avatar.account && badge.avatar.account.core
                ? (badge.avatar.account.core.registrationState !== ParlovoxEnums.RegistrationState.Ok
                   ? badge.avatar.account.core.registrationIcon : badge.avatar.account.core.presenceIcon)
                : badge.avatar.contact && badge.avatar.contact.core ? badge.avatar.contact.core.presenceIcon : ""

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 10000
            loops: Animation.Infinite
            running: badge.avatar._registrationInProgress
            // A stopped turn leaves the badge upright.
            onRunningChanged: if (!running)
                statusBadge.rotation = 0
        }
    }
}
