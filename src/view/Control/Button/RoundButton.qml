import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// Always square; a radius above half the side draws the background, focus border and veil as a circle.
Button {
    id: mainItem

    textSize: Typography.p1s.pixelSize
    textWeight: Typography.p1s.weight
    padding: Utils.getSizeWithScreenRatio(16)
    height: width
    radius: width * 2
}
