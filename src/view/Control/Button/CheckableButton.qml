import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// A toggle of the action bars, optionally with a second icon while checked.
Button {
    id: mainItem

    property string iconUrl
    property string checkedIconUrl

    style: ButtonStyle.checkable
    color: styleValue("color", "normal") || DefaultStyle.grey_500
    pressedColor: checkedIconUrl ? color : styleValue("color", "pressed") || DefaultStyle.grey_500
    hoveredColor: checked ? Qt.darker(pressedColor, 1.05) : styleValue("color", "hovered") || DefaultStyle.grey_500
    backgroundColor: hovered ? hoveredColor : checked ? pressedColor : color
    contentImageColor: styleValue("image", "normal") || DefaultStyle.grey_0
    checkable: true
    Accessible.role: Accessible.Button
    icon.source: checkedIconUrl && checked ? checkedIconUrl : iconUrl
    icon.width: Math.round(width * 0.58)
    icon.height: Math.round(width * 0.58)
}
