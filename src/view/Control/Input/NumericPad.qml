pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import UtilsCpp 1.0
import Parlovox

// The dial pad: keys 1-9, *, 0 (held: "+") and #, then an optional row with the call and erase keys. Each key
// is sent as DTMF in the current call, or played locally without one; the keypad of the keyboard presses the keys.
FocusScope {
    id: mainItem

    property var currentCall
    property bool lastRowVisible: true

    signal buttonPressed(string text)
    signal launchCall
    signal wipe

    // Presses a key as the keyboard does: its shadow shows for 250 ms after the last such press.
    function keypadKeyPressedAtIndex(index: int): void {
        const button = numPadGrid.getButtonAt(index);
        if (!button)
            return;
        button.shadowEnabled = true;
        button.clicked();
        removeButtonsShadow.restart();
    }

    function handleKeyPadEvent(event) {
        const index = NumericPadKeys.indexOfKey(event.key);
        if (index >= 0) {
            keypadKeyPressedAtIndex(index);
            event.accepted = true;
        } else if (event.key === Qt.Key_Plus) {
            buttonPressed("+");
            event.accepted = true;
        } else if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            launchCall();
            event.accepted = true;
        }
    }

    width: numPadGrid.width
    height: numPadGrid.height

    // "+" only edits the dialled number: it is no DTMF signal, and an empty text is nothing to send.
    onButtonPressed: text => {
        if (!NumericPadKeys.isDtmf(text))
            return;
        if (currentCall)
            currentCall.core.lSendDtmf(text);
        else
            UtilsCpp.playDtmf(text);
    }

    Keys.onPressed: event => {
        event.accepted = false;
        if ((event.modifiers & Qt.KeypadModifier) || event.key === Qt.Key_Return)
            handleKeyPadEvent(event);
        if (event.key === Qt.Key_Backspace) {
            wipe();
            event.accepted = true;
        }
    }

    Component.onCompleted: numPadGrid.linkKeyNavigation()

    Timer {
        id: removeButtonsShadow

        interval: 250
        onTriggered: {
            for (let index = 0; index < 12; ++index)
                numPadGrid.getButtonAt(index).shadowEnabled = false;
        }
    }

    GridLayout {
        id: numPadGrid

        objectName: "numPadGrid"
        // Grid index to item; -1 wraps to the erase key, 12 (the spacer's cell) gives the call key beside it.
        function getButtonAt(index: int): Item {
            index = (index + 15) % 15;
            if (index < 0)
                return undefined;
            if (index < 9)
                return numPadRepeater.itemAt(index);
            if (index < 12)
                return digitRepeater.itemAt(index - 9);
            if (index < 14)
                return launchCallButton;
            return eraseButton;
        }

        // Arrow keys walk the twelve keys in reading order and wrap into the last row.
        function linkKeyNavigation() {
            for (var index = 0; index < 12; ++index) {
                var button = getButtonAt(index);
                button.KeyNavigation.left = getButtonAt(index - 1);
                button.KeyNavigation.right = getButtonAt(index + 1);
                button.KeyNavigation.up = getButtonAt(index - 3);
                button.KeyNavigation.down = getButtonAt(index + 3);
            }
            launchCallButton.KeyNavigation.left = eraseButton;
            launchCallButton.KeyNavigation.right = eraseButton;
            launchCallButton.KeyNavigation.up = getButtonAt(10);
            launchCallButton.KeyNavigation.down = getButtonAt(1);
            eraseButton.KeyNavigation.left = launchCallButton;
            eraseButton.KeyNavigation.right = launchCallButton;
            eraseButton.KeyNavigation.up = getButtonAt(11);
            eraseButton.KeyNavigation.down = getButtonAt(1);
        }

        columns: 3
        columnSpacing: Utils.getSizeWithScreenRatio(40)
        rowSpacing: Utils.getSizeWithScreenRatio(10)

        Repeater {
            id: numPadRepeater

            model: 9

            BigButton {
                required property int index

                objectName: "numPadKey" + (index + 1)
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: Utils.getSizeWithScreenRatio(60)
                implicitHeight: Utils.getSizeWithScreenRatio(60)
                radius: Utils.getSizeWithScreenRatio(71)
                style: ButtonStyle.numericPad
                textSize: Utils.getSizeWithScreenRatio(32)
                textWeight: Utils.getSizeWithScreenRatio(400)
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                text: index + 1
                onClicked: mainItem.buttonPressed(text)
            }
        }

        Repeater {
            id: digitRepeater

            model: [{
                    "pressText": "*"
                }, {
                    "pressText": "0",
                    "longPressText": "+"
                }, {
                    "pressText": "#"
                }]

            BigButton {
                id: digitButton

                required property var modelData
                readonly property string pressText: modelData.pressText
                readonly property string longPressText: modelData.longPressText || ""

                objectName: "numPadKey" + pressText
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: Utils.getSizeWithScreenRatio(60)
                implicitHeight: Utils.getSizeWithScreenRatio(60)
                radius: Utils.getSizeWithScreenRatio(71)
                style: ButtonStyle.numericPad
                onClicked: mainItem.buttonPressed(pressText)
                onPressAndHold: {
                    if (longPressText.length > 0)
                        mainItem.buttonPressed(longPressText);
                }

                // Not deferred: what is inside is found by name.
                contentItem: contentFace
                readonly property Item _contentFace: Item {
                    id: contentFace

                    anchors.fill: parent

                    Text {
                        id: pressLabel

                        width: parent.width
                        y: digitButton.longPressText.length > 0 ? 0 : (parent.height - height) / 2
                        horizontalAlignment: Text.AlignHCenter
                        text: digitButton.pressText
                        color: digitButton.down ? digitButton.pressedTextColor : digitButton.textColor
                        font.pixelSize: Utils.getSizeWithScreenRatio(32)
                    }

                    Text {
                        width: parent.width
                        y: parent.height / 2
                        visible: digitButton.longPressText.length > 0
                        horizontalAlignment: Text.AlignHCenter
                        text: digitButton.longPressText
                        color: pressLabel.color
                        font.pixelSize: Utils.getSizeWithScreenRatio(22)
                    }
                }
            }
        }

        Item {
            visible: mainItem.lastRowVisible
        }

        Button {
            id: launchCallButton

            objectName: "launchCallButton"
            visible: mainItem.lastRowVisible
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: Utils.getSizeWithScreenRatio(75)
            implicitHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            radius: Utils.getSizeWithScreenRatio(71)
            style: ButtonStyle.phoneGreen
            onClicked: mainItem.launchCall()
        }

        Button {
            id: eraseButton

            objectName: "eraseButton"
            visible: mainItem.lastRowVisible
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(38)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(38)
            leftPadding: Utils.getSizeWithScreenRatio(5)
            rightPadding: Utils.getSizeWithScreenRatio(5)
            topPadding: Utils.getSizeWithScreenRatio(5)
            bottomPadding: Utils.getSizeWithScreenRatio(5)
            icon.source: AppIcons.backspaceFill
            icon.width: Utils.getSizeWithScreenRatio(38)
            icon.height: Utils.getSizeWithScreenRatio(38)
            style: ButtonStyle.noBackground
            background: Item {}
            onClicked: mainItem.wipe()
        }
    }
}
