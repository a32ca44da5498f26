import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

Button {
    id: mainItem

    textSize: Typography.b3.pixelSize
    textWeight: Typography.b3.weight
    leftPadding: Utils.getSizeWithScreenRatio(12)
    rightPadding: Utils.getSizeWithScreenRatio(12)
    topPadding: Utils.getSizeWithScreenRatio(6)
    bottomPadding: Utils.getSizeWithScreenRatio(6)
    icon.width: Utils.getSizeWithScreenRatio(14)
    icon.height: Utils.getSizeWithScreenRatio(14)
}
