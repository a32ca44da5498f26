import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp

// The key pad of the ongoing call: each key goes to the call as a tone and shows in the display above it. Keypad
// keys typed anywhere in the window reach it while it is shown.
Control.Control {
    id: dialerPanelContent

    property var window
    property CallProxy calls

    signal closeRequested

    Keys.onEscapePressed: event => {
        dialerPanelContent.closeRequested()
        event.accepted = true
    }

    Connections {
        target: dialerPanelContent.window
        function onKeyPressedOnDialer(event) {
            if (event.key === Qt.Key_Backspace) {
                numPad.wipe()
                event.accepted = true
            } else if (event.modifiers & Qt.KeypadModifier) {
                numPad.handleKeyPadEvent(event)
            }
        }
    }

    contentItem: dialerContent

    FocusScope {
        id: dialerContent

        ColumnLayout {
            anchors.fill: parent
            spacing: Utils.getSizeWithScreenRatio(41)

            Item {
                Layout.fillHeight: true
            }
            SearchBar {
                id: searchBar

                objectName: "searchBar"
                Layout.fillWidth: true
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                magnifierVisible: false
                color: DefaultStyle.grey_0
                borderColor: DefaultStyle.grey_200
                placeholderText: ""
                numericPadButton.visible: false
                enabled: false
                numericPadPopup: numPad
            }
            NumericPad {
                id: numPad

                objectName: "numPad"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: Utils.getSizeWithScreenRatio(18)
                currentCall: dialerPanelContent.calls ? dialerPanelContent.calls.currentCall : null
                lastRowVisible: false
                onLaunchCall: UtilsCpp.createCall(searchBar.text)
            }
        }
    }
}
