import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// A large card for one account security mode; the cards under one parent form one exclusive choice.
Control.RadioButton {
    id: mainItem

    property string title
    property string contentText
    property string imgUrl
    property color color

    hoverEnabled: true

    // Takes the press itself, so a mouse click only checks (through toggle) and never unchecks.
    MouseArea {
        objectName: "cardMouseArea"
        anchors.fill: parent
        hoverEnabled: false
        acceptedButtons: Qt.LeftButton
        cursorShape: mainItem.hovered ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (!mainItem.checked)
                mainItem.toggle();
        }
    }

    background: Rectangle {
        objectName: "card"
        color: DefaultStyle.grey_100
        radius: Utils.getSizeWithScreenRatio(20)
        border.color: mainItem.checked ? mainItem.color : "transparent"
    }

    // Not deferred: what is inside is found by name.
    indicator: indicatorFace
    readonly property Item _indicatorFace: RowLayout {
        id: indicatorFace

        // Anchored once the control holds it: until then the control is not its parent.
        anchors.left: parent ? mainItem.left : undefined
        anchors.leftMargin: Utils.getSizeWithScreenRatio(13)
        anchors.top: parent ? mainItem.top : undefined
        anchors.topMargin: Utils.getSizeWithScreenRatio(8)
        spacing: Utils.getSizeWithScreenRatio(4)

        Rectangle {
            id: ring

            objectName: "ring"
            implicitWidth: Utils.getSizeWithScreenRatio(16)
            implicitHeight: Utils.getSizeWithScreenRatio(16)
            radius: implicitWidth / 2
            border.color: mainItem.color

            Rectangle {
                objectName: "dot"
                width: ring.width / 2
                height: ring.height / 2
                x: ring.width / 4
                y: ring.width / 4
                radius: width / 2
                color: mainItem.color
                visible: mainItem.checked
            }
        }

        Text {
            objectName: "title"
            text: mainItem.title
            font.bold: true
            color: DefaultStyle.grey_900
            font.pixelSize: Utils.getSizeWithScreenRatio(16)
            visible: mainItem.title.length > 0
        }

        Button {
            objectName: "infoMark"
            padding: 0
            background: Item {}
            icon.source: AppIcons.info
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(2)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(2)
            width: Utils.getSizeWithScreenRatio(2)
            height: Utils.getSizeWithScreenRatio(2)
            icon.width: Utils.getSizeWithScreenRatio(2)
            icon.height: Utils.getSizeWithScreenRatio(2)
        }
    }

    // Not deferred: what is inside is found by name.
    contentItem: contentFace
    readonly property Item _contentFace: ColumnLayout {
        id: contentFace

        // Anchored once the control holds it: until then the control is not its parent.
        anchors.top: parent ? mainItem.indicator.bottom : undefined
        anchors.bottom: parent ? mainItem.bottom : undefined
        anchors.left: parent ? mainItem.left : undefined
        anchors.right: parent ? mainItem.right : undefined
        anchors.leftMargin: Utils.getSizeWithScreenRatio(13)

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
            Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
            Layout.alignment: Qt.AlignVCenter

            Text {
                id: innerText

                objectName: "description"
                text: mainItem.contentText
                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                verticalAlignment: Text.AlignVCenter
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(220)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
                Layout.fillHeight: true
            }

            Image {
                id: image

                objectName: "illustration"
                source: mainItem.imgUrl
                fillMode: Image.PreserveAspectFit
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(100)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
                Layout.fillHeight: true
            }
        }
    }
}
