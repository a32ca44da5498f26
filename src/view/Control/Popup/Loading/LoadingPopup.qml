import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The modal "please wait" card: a spinner over one line and, when asked, a Cancel button that runs the caller's
// callback before closing. Only the program or Cancel closes it.
Popup {
    id: mainItem

    property string text
    property bool cancelButtonVisible: false
    property var callback

    modal: true
    closePolicy: Control.Popup.NoAutoClose
    anchors.centerIn: parent
    padding: Utils.getSizeWithScreenRatio(20)
    underlineColor: DefaultStyle.main1_500_main
    radius: Utils.getSizeWithScreenRatio(15)

    // Not deferred: what is inside is found by name.
    contentItem: mainItem.contentFace
    readonly property Item contentFace: ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(15)

        BusyIndicator {
            objectName: "busyIndicator"
            Layout.alignment: Qt.AlignHCenter
            indicatorWidth: Utils.getSizeWithScreenRatio(33)
            indicatorHeight: Utils.getSizeWithScreenRatio(33)
            width: Utils.getSizeWithScreenRatio(33)
            height: width
            Layout.preferredWidth: width
            Layout.preferredHeight: width
        }

        Text {
            id: contentText

            objectName: "contentText"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: mainItem.text
            font.pixelSize: Utils.getSizeWithScreenRatio(14)
        }

        MediumButton {
            objectName: "cancelButton"
            visible: mainItem.cancelButtonVisible
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("cancel")
            style: ButtonStyle.main
            onClicked: {
                if (mainItem.callback)
                    mainItem.callback.call(mainItem);
                mainItem.close();
            }
        }
    }
}
