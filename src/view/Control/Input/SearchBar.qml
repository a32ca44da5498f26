pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
import Parlovox

// The search field: publishes its text 300 ms after the last edit, and can drive a numeric pad, whose keys type into
// it and to which keypad keys and Return go while the pad is open.
FocusScope {
    id: mainItem

    property alias text: textField.searchText
    property string placeholderText
    property color placeholderTextColor: DefaultStyle.main2_400
    property bool delaySearch: true
    property var validator: RegularExpressionValidator {}
    property bool magnifierVisible: true
    property real textInputWidth: Utils.getSizeWithScreenRatio(350)
    property alias color: backgroundItem.color
    property color borderColor: "transparent"
    property color focusedBorderColor: DefaultStyle.main2_500_main
    property color keyboardFocusedBorderColor: DefaultStyle.main2_900
    property real borderWidth: Utils.getSizeWithScreenRatio(1)
    property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
    readonly property bool hasActiveFocus: textField.activeFocus
    property var numericPadPopup
    property bool handleNumericPadPopupButtonsPressed: true
    property alias numericPadButton: dialerButton

    signal openNumericPadRequested

    function clearText() {
        textField.text = "";
    }

    implicitWidth: textInputWidth
    implicitHeight: Utils.getSizeWithScreenRatio(50)

    Connections {
        target: mainItem.numericPadPopup && mainItem.handleNumericPadPopupButtonsPressed ? mainItem.numericPadPopup : null
        ignoreUnknownSignals: true

        function onButtonPressed(text: string): void {
            textField.text += text;
        }

        function onWipe() {
            textField.text = textField.text.slice(0, -1);
        }
    }

    Rectangle {
        id: backgroundItem

        anchors.fill: parent
        radius: Utils.getSizeWithScreenRatio(28)
        color: DefaultStyle.grey_100
        border.color: textField.keyboardFocus ? mainItem.keyboardFocusedBorderColor : textField.activeFocus ? mainItem.focusedBorderColor : mainItem.borderColor
        border.width: textField.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
    }

    EffectImage {
        id: magnifier

        visible: mainItem.magnifierVisible
        anchors.left: parent.left
        anchors.leftMargin: Utils.getSizeWithScreenRatio(10)
        anchors.verticalCenter: parent.verticalCenter
        width: Utils.getSizeWithScreenRatio(20)
        height: Utils.getSizeWithScreenRatio(20)
        imageSource: AppIcons.magnifier
        colorizationColor: DefaultStyle.main2_500_main
    }

    Control.TextField {
        id: textField

        property bool keyboardFocus: FocusHelper.keyboardFocus
        property string searchText

        objectName: "searchField"
        focus: true
        anchors.left: mainItem.magnifierVisible ? magnifier.right : parent.left
        anchors.leftMargin: mainItem.magnifierVisible ? 0 : Utils.getSizeWithScreenRatio(10)
        anchors.right: clearTextButton.left
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: mainItem.placeholderText
        placeholderTextColor: mainItem.placeholderTextColor
        validator: mainItem.validator
        echoMode: TextInput.Normal
        color: DefaultStyle.main2_600
        font.family: DefaultStyle.defaultFont
        font.pixelSize: Typography.p1.pixelSize
        font.weight: Typography.p1.weight
        selectByMouse: true

        onTextChanged: {
            if (mainItem.delaySearch)
                delayTimer.restart();
            else
                searchText = text;
        }

        // Keypad keys and Return go to an open pad, which types them back through its own signals.
        Keys.onPressed: event => {
            event.accepted = false;
            // Whoever acts on Return reads the whole typed text, also within the publishing delay.
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                delayTimer.stop();
                searchText = text;
            }
            const pad = mainItem.numericPadPopup;
            if (pad && pad.opened && ((event.modifiers & Qt.KeypadModifier) || event.key === Qt.Key_Return)) {
                pad.keyPadKeyPressed(event);
                event.accepted = true;
            }
        }

        background: Item {
            opacity: 0
        }

        cursorDelegate: Rectangle {
            visible: textField.cursorVisible
            color: DefaultStyle.main2_500_main
            width: Utils.getSizeWithScreenRatio(1)
        }

        Timer {
            id: delayTimer

            interval: 300
            onTriggered: textField.searchText = textField.text
        }
    }

    Button {
        id: dialerButton

        objectName: "dialerButton"
        visible: !!mainItem.numericPadPopup && textField.text.length === 0
        checked: !!mainItem.numericPadPopup && !!mainItem.numericPadPopup.visible
        checkable: false
        width: Utils.getSizeWithScreenRatio(30)
        height: Utils.getSizeWithScreenRatio(30)
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
        icon.source: AppIcons.dialer
        icon.width: Utils.getSizeWithScreenRatio(24)
        icon.height: Utils.getSizeWithScreenRatio(24)
        style: ButtonStyle.noBackground
        contentImageColor: checked ? DefaultStyle.main1_500_main : DefaultStyle.main2_600
        hoveredImageColor: contentImageColor
        Accessible.name: qsTr("open_dialer_acccessibility_label")
        onClicked: {
            if (checked) {
                mainItem.numericPadPopup.close();
                return;
            }
            mainItem.openNumericPadRequested();
            if (mainItem.numericPadPopup)
                mainItem.numericPadPopup.open();
        }
    }

    Button {
        id: clearTextButton

        objectName: "clearTextButton"
        visible: textField.text.length > 0 && mainItem.enabled
        width: Utils.getSizeWithScreenRatio(24)
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
        icon.source: AppIcons.closeX
        style: ButtonStyle.noBackground
        Accessible.name: qsTr("clear_text_input_acccessibility_label")
        onClicked: textField.clear()
    }
}
