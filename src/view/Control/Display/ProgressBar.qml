import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// A rounded bar with its percentage written inside the filled part once it fits there, over the track before.
Control.ProgressBar {
    id: mainItem

    property color backgroundColor: DefaultStyle.main2_100
    property color innerColor: DefaultStyle.info_500_main
    property color innerTextColor: centeredText ? DefaultStyle.info_500_main : DefaultStyle.grey_0
    property bool innerTextVisible: true
    property string innerText: (value * 100).toFixed(0) + "%"
    property real barWidth: visualPosition * width
    property bool centeredText: textSize.width >= barWidth

    padding: Utils.getSizeWithScreenRatio(3)

    TextMetrics {
        id: textSize

        text: mainItem.innerText
        font.family: DefaultStyle.defaultFont
        font.pixelSize: Utils.getSizeWithScreenRatio(10)
        font.weight: Utils.getSizeWithScreenRatio(700)
    }

    background: Rectangle {
        color: mainItem.backgroundColor
        radius: Utils.getSizeWithScreenRatio(50)
    }

    // Not deferred: what is inside is found by name.
    contentItem: content
    readonly property Item _content: Item {
        id: content

        Rectangle {
            id: bar

            anchors.left: parent.left
            width: mainItem.barWidth
            height: parent.height
            color: mainItem.innerColor
            radius: Utils.getSizeWithScreenRatio(50)
        }

        Text {
            objectName: "percentage"
            parent: mainItem.centeredText ? content : bar
            anchors.fill: parent
            visible: mainItem.innerTextVisible
            text: mainItem.innerText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: mainItem.innerTextColor
            maximumLineCount: 1
            font.pixelSize: Utils.getSizeWithScreenRatio(10)
            font.weight: Utils.getSizeWithScreenRatio(700)
        }
    }
}
