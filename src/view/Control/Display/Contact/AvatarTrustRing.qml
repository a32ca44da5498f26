import QtQuick
import Parlovox

// The ring around a trusted avatar, or one whose address is unsafe, with its icon at the lower left.
Rectangle {
    id: trustRing

    required property Avatar avatar

    objectName: "trustRing"
    radius: width / 2
    color: "transparent"
    border.width: Utils.getSizeWithScreenRatio(2)
    border.color: avatar.secured ? DefaultStyle.info_500_main : DefaultStyle.danger_500_main

    EffectImage {
        objectName: "trustIcon"
        x: trustRing.width / 7
        anchors.bottom: parent.bottom
        width: trustRing.width / 4.5
        height: width
        imageSource: trustRing.avatar.secured ? AppIcons.trusted : AppIcons.notTrusted
        fillMode: Image.PreserveAspectFit
    }
}
