import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// The dial pad floating over a page: it takes the keyboard when it opens, lets its owner push key events into the
// pad, and passes the pad's keys, call and erase requests on.
Control.Popup {
    id: mainItem

    property bool closeButtonVisible: true
    property bool roundedBottom: false
    property bool lastRowVisible: true
    property var currentCall

    signal buttonPressed(string text)
    signal keyPadKeyPressed(var event)
    signal launchCall
    signal wipe

    closePolicy: Control.Popup.CloseOnEscape
    leftPadding: Utils.getSizeWithScreenRatio(72)
    rightPadding: Utils.getSizeWithScreenRatio(72)
    topPadding: Utils.getSizeWithScreenRatio(41)
    bottomPadding: Utils.getSizeWithScreenRatio(18)

    onOpened: numPad.forceActiveFocus()
    onKeyPadKeyPressed: event => numPad.handleKeyPadEvent(event)

    // Not deferred: what is inside is found by name.
    background: mainItem.backgroundFace
    readonly property Item backgroundFace: Item {
        anchors.fill: parent

        Rectangle {
            id: numPadBackground

            objectName: "numPadBackground"
            width: mainItem.width
            height: mainItem.height
            color: DefaultStyle.grey_100
            radius: Utils.getSizeWithScreenRatio(20)
        }

        ShadowEffect {
            z: -1
            anchors.fill: numPadBackground
            source: numPadBackground
            transparentBorder: true
            radius: 3.2
            samples: 9
            color: DefaultStyle.grey_1000
            opacity: 0.1
        }

        // Hides the rounding of the two lower corners.
        Rectangle {
            objectName: "squareBottom"
            width: mainItem.width
            height: mainItem.height / 2
            anchors.bottom: parent.bottom
            color: DefaultStyle.grey_100
            visible: !mainItem.roundedBottom
        }

        MouseArea {
            anchors.fill: parent
            onClicked: numPad.forceActiveFocus()
        }

        BigButton {
            id: closeButton

            objectName: "closeButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: Utils.getSizeWithScreenRatio(10)
            anchors.rightMargin: Utils.getSizeWithScreenRatio(10)
            visible: mainItem.closeButtonVisible
            style: ButtonStyle.noBackground
            icon.source: AppIcons.closeX
            icon.width: Utils.getSizeWithScreenRatio(24)
            icon.height: Utils.getSizeWithScreenRatio(24)
            onClicked: mainItem.close()
        }
    }

    // Not deferred: what is inside is found by name.
    contentItem: mainItem.contentFace
    readonly property Item contentFace: NumericPad {
        id: numPad

        objectName: "numPad"
        lastRowVisible: mainItem.lastRowVisible
        currentCall: mainItem.currentCall
        onButtonPressed: text => mainItem.buttonPressed(text)
        onLaunchCall: mainItem.launchCall()
        onWipe: mainItem.wipe()
    }
}
