import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// A tile of the help page: icon, bold title, optional subtitle and arrow; hover and focus show a shadow.
Control.Control {
    id: mainItem

    property string iconSource
    property string title
    property string subTitle
    property real iconSize: Utils.getSizeWithScreenRatio(32)
    // A disabled tile keeps no hover from before it was disabled.
    property bool shadowEnabled: enabled && (mouseArea.containsMouse || activeFocus)
    property bool arrowImageVisible: false
    property int titleLineCount: 1

    signal clicked

    width: mainItem.contentItem.implicitWidth
    height: mainItem.contentItem.implicitHeight
    activeFocusOnTab: true

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: mainItem.clicked()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            mainItem.clicked();
            event.accepted = true;
        }
    }

    contentItem: RowLayout {
        EffectImage {
            width: mainItem.iconSize
            height: mainItem.iconSize
            Layout.preferredWidth: mainItem.iconSize
            Layout.preferredHeight: mainItem.iconSize
            imageSource: mainItem.iconSource
            colorizationColor: DefaultStyle.main1_500_main
        }

        ColumnLayout {
            width: implicitWidth
            height: implicitHeight
            Layout.preferredWidth: width
            Layout.leftMargin: Utils.getSizeWithScreenRatio(16)

            Text {
                objectName: "title"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                verticalAlignment: Text.AlignBottom
                text: mainItem.title
                color: DefaultStyle.main2_600
                font: Typography.p2
                maximumLineCount: mainItem.titleLineCount
            }

            Text {
                objectName: "subTitle"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                verticalAlignment: Text.AlignTop
                text: mainItem.subTitle
                color: DefaultStyle.main2_500_main
                font: Typography.p1
                maximumLineCount: 2
                visible: mainItem.subTitle !== ""
            }
        }

        Item {
            Layout.fillWidth: true
        }

        // Sized like the title line, so the arrow reads as part of the text row.
        EffectImage {
            objectName: "arrow"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(16)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(16)
            imageSource: AppIcons.rightArrow
            colorizationColor: DefaultStyle.main2_600
            visible: mainItem.arrowImageVisible
        }
    }

    ShadowEffect {
        objectName: "shadow"
        x: mainItem.contentItem.x
        y: mainItem.contentItem.y
        width: mainItem.contentItem.width
        height: mainItem.contentItem.height
        source: mainItem.contentItem
        enabled: mainItem.shadowEnabled
        visible: mainItem.shadowEnabled
        transparentBorder: true
        radius: 3.2
        samples: 9
        color: DefaultStyle.grey_1000
        opacity: mainItem.shadowEnabled ? 0.5 : 0.0
    }
}
