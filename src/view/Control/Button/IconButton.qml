import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// An icon-only button on a plain rounded rectangle; its text is never drawn.
Button {
    id: mainItem

    icon.width: Utils.getSizeWithScreenRatio(24)
    icon.height: Utils.getSizeWithScreenRatio(24)
    radius: Utils.getSizeWithScreenRatio(5)
    style: ButtonStyle.hoveredBackground

    background: Rectangle {
        anchors.fill: parent
        radius: mainItem.radius
        color: mainItem.down ? mainItem.pressedColor : mainItem.hovered || mainItem.hasNavigationFocus ? mainItem.hoveredColor : mainItem.color
        border.color: mainItem.borderColor
    }

    contentItem: EffectImage {
        imageSource: mainItem.icon.source
        imageWidth: mainItem.icon.width
        imageHeight: mainItem.icon.height
        colorizationColor: mainItem.down ? mainItem.pressedImageColor : mainItem.hovered ? mainItem.hoveredImageColor : mainItem.contentImageColor
    }
}
