import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import SettingsCpp

// What a window lays over its pages: toasts, the loading popup, confirmation dialogs for pages and native code,
// the choice of one of a contact's addresses, and the frame-rate overlay. Their types take a third of the window's
// loading time, so the window makes them once it has shown itself, or at their first use before that.
Item {
    id: popups

    required property var window
    readonly property alias layout: popupLayout
    readonly property alias loadingPopup: loadingPopup
    readonly property Component informationPopup: popupComp
    readonly property Component confirmationPopup: confirmPopupComp
    readonly property Component addressChooserPopup: addressChooserPopupComp

    anchors.fill: parent
    // Over the pages, as the frame-rate overlay must be.
    z: 100

    Component {
        id: popupComp

        InformationPopup {}
    }

    Component {
        id: confirmPopupComp

        Dialog {
            property var requestDialog
            property var callback
            property bool _answered: false

            text: requestDialog ? requestDialog.message : ""
            details: requestDialog ? requestDialog.details : ""
            firstButtonAccept: title.length === 0
            secondButtonAccept: title.length !== 0
            width: Utils.getSizeWithScreenRatio(title.length === 0 ? 278 : 637)
            Component.onCompleted: {
                if (details.length !== 0)
                    radius = 0;
            }
            onAccepted: {
                _answered = true;
                if (requestDialog)
                    requestDialog.result(1);
                else
                    callback.call(null, 1);
            }
            onRejected: {
                _answered = true;
                if (requestDialog)
                    requestDialog.result(0);
                else
                    callback.call(null, 0);
            }
            // Native code waits for an answer: a question closed without one, by Escape, is refused.
            onClosed: {
                if (!_answered && requestDialog) {
                    _answered = true;
                    requestDialog.result(0);
                }
            }
        }
    }

    Component {
        id: addressChooserPopupComp

        AddressChooserPopup {
            objectName: "addressChooserPopup"
        }
    }

    ColumnLayout {
        id: popupLayout

        property var popupList: []
        property int popupCount: popupList.length
        property real nextY: popups.window.height

        objectName: "popupLayout"
        anchors.fill: parent

        onPopupCountChanged: {
            nextY = popups.window.height;
            for (var i = 0; i < popupCount; ++i) {
                var popup = popupList[i];
                if (!popup)
                    continue;
                popup.y = nextY - popup.height;
                popup.index = i;
                nextY = nextY - popup.height - 15;
            }
        }
    }

    LoadingPopup {
        id: loadingPopup

        modal: true
        closePolicy: Control.Popup.NoAutoClose
        anchors.centerIn: parent
        padding: Utils.getSizeWithScreenRatio(20)
        underlineColor: DefaultStyle.main1_500_main
        radius: Utils.getSizeWithScreenRatio(15)
    }

    FPSCounter {
        id: fpsCounter

        anchors.top: parent.top
        anchors.left: parent.left
        height: 50
        width: fpsText.implicitWidth
        z: 100
        visible: !SettingsCpp.hideFps

        Text {
            id: fpsText

            font.bold: true
            font.italic: true
            font.pixelSize: Utils.getSizeWithScreenRatio(14)
            text: qsTr("fps_counter").arg(fpsCounter.fps)
            color: fpsCounter.fps < 30 ? DefaultStyle.danger_500_main : DefaultStyle.main2_900
        }
    }
}
