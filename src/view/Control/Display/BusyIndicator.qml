import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// The interface's spinner: an open ring in one colour, one slow turn every 15 s while it is shown.
Item {
    id: mainItem

    property color indicatorColor: DefaultStyle.main1_500_main
    property alias indicatorWidth: busyIndicator.width
    property alias indicatorHeight: busyIndicator.height

    width: busyIndicator.width
    height: busyIndicator.height

    Control.BusyIndicator {
        id: busyIndicator

        width: Utils.getSizeWithScreenRatio(60)
        height: width
        anchors.centerIn: parent
        running: mainItem.visible

        contentItem: EffectImage {
            imageWidth: mainItem.width
            imageHeight: mainItem.height
            imageSource: AppIcons.busyIndicator
            colorizationColor: mainItem.indicatorColor

            RotationAnimator on rotation {
                running: busyIndicator.running
                from: 0
                to: 360
                duration: 15000
                loops: Animation.Infinite
            }
        }
    }
}
