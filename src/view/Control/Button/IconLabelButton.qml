import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// Icon and one-line label at the leading edge, for menus and action lists.
Button {
    id: mainItem

    property bool inverseLayout: false

    icon.width: Utils.getSizeWithScreenRatio(24)
    icon.height: Utils.getSizeWithScreenRatio(24)
    textSize: Typography.p1.pixelSize
    textWeight: Typography.p1.weight
    radius: Utils.getSizeWithScreenRatio(5)
    shadowEnabled: activeFocus || hovered
    style: ButtonStyle.hoveredBackground

    contentItem: RowLayout {
        spacing: mainItem.spacing
        layoutDirection: mainItem.inverseLayout ? Qt.RightToLeft : Qt.LeftToRight

        EffectImage {
            objectName: "icon"
            imageSource: mainItem.icon.source
            imageWidth: mainItem.icon.width
            imageHeight: mainItem.icon.height
            Layout.preferredWidth: mainItem.icon.width
            Layout.preferredHeight: mainItem.icon.height
            colorizationColor: mainItem.down ? mainItem.pressedImageColor : mainItem.hovered ? mainItem.hoveredImageColor : mainItem.contentImageColor
        }

        Text {
            objectName: "label"
            text: mainItem.text
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 1
            Layout.preferredWidth: TextWidthCpp.advanceAtWeight(text, font, Math.trunc(mainItem.textWeight))
            Layout.fillWidth: true
            color: mainItem.down ? mainItem.pressedTextColor : mainItem.hovered ? mainItem.hoveredTextColor : mainItem.textColor
            font.pixelSize: Math.trunc(mainItem.textSize)
            font.weight: Math.trunc(mainItem.textWeight)
            font.family: DefaultStyle.defaultFont
            font.capitalization: mainItem.capitalization
            font.underline: mainItem.underline
            font.bold: (mainItem.style === ButtonStyle.noBackground || mainItem.style === ButtonStyle.noBackgroundRed) && (mainItem.hovered || mainItem.down)
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
