import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// A file as a row: its type icon on the left, its name and size beside it.
Control.Control {
    id: mainItem

    // The tile this view shows the file of.
    required property FileView tile

    objectName: "defaultView"
    rightPadding: Utils.getSizeWithScreenRatio(17)

    background: Rectangle {
        width: mainItem.tile.width
        height: mainItem.tile.height
        color: DefaultStyle.grey_100
        radius: Utils.getSizeWithScreenRatio(10)
    }

    contentItem: RowLayout {
        spacing: Utils.getSizeWithScreenRatio(16)

        Rectangle {
            color: DefaultStyle.main2_200
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(58)
            Layout.fillHeight: true
            radius: Utils.getSizeWithScreenRatio(10)

            // Square corners on the side that meets the text.
            Rectangle {
                anchors.right: parent.right
                width: parent.width / 2
                height: parent.height
                color: DefaultStyle.main2_200
            }
            EffectImage {
                anchors.centerIn: parent
                width: Utils.getSizeWithScreenRatio(22)
                height: Utils.getSizeWithScreenRatio(22)
                imageSource: mainItem.tile.imageSource
                colorizationColor: DefaultStyle.main2_600
            }
        }
        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(1)
            Layout.fillWidth: true

            Text {
                objectName: "fileName"
                Layout.fillWidth: true
                text: mainItem.tile.name
                font.pixelSize: Typography.p2.pixelSize
                font.weight: Typography.p2.weight
            }
            Text {
                objectName: "fileSizeText"
                Layout.fillWidth: true
                text: String(mainItem.tile.fileSize)
                font.pixelSize: Typography.p4.pixelSize
                font.weight: Typography.p4.weight
            }
        }
    }
}

