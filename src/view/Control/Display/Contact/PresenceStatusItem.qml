import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// One presence of the presence menu: its icon and text in its colour; a press publishes it for the account.
IconLabelButton {
    id: mainItem

    property AccountGui accountGui
    property int presence

    signal click

    style: ButtonStyle.hoveredBackgroundBis
    Layout.fillWidth: true
    height: Utils.getSizeWithScreenRatio(22)
    radius: Utils.getSizeWithScreenRatio(5)
    padding: 0
    shadowEnabled: false
    text: UtilsCpp.getPresenceStatus(presence)
    textSize: Typography.p1.pixelSize
    textWeight: Typography.p1.weight
    textColor: UtilsCpp.getPresenceColor(presence)
    icon.source: UtilsCpp.getPresenceIcon(presence)
    icon.width: Utils.getSizeWithScreenRatio(11)
    icon.height: Utils.getSizeWithScreenRatio(11)

    onClicked: {
        mainItem.accountGui.core.presence = mainItem.presence;
        mainItem.click();
    }
}
