pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
import Parlovox

// The single-line input: a pill whose border shows focus and error, an optional secret with its eye button, an
// optional button of the user's, and the write-back of its text into one property of an owner after the user's test,
// on Enter or after a pause in typing.
Control.TextField {
    id: mainItem

    property var customWidth
    property bool hidden: false
    property bool isError: false
    property bool keyboardFocus: FocusHelper.keyboardFocus
    property bool backgroundVisible: true
    property color backgroundColor: DefaultStyle.grey_100
    property color disabledBackgroundColor: DefaultStyle.grey_200
    property color backgroundBorderColor: DefaultStyle.grey_200
    property color activeBorderColor: DefaultStyle.main1_500_main
    property color keyboardFocusedBorderColor: DefaultStyle.main2_900
    property color errorBorderColor: DefaultStyle.danger_500_main
    property real borderWidth: Utils.getSizeWithScreenRatio(1)
    property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
    property string initialText
    property string customButtonIcon
    property var customCallback
    property string customButtonAccessibleName
    property string propertyName
    property var propertyOwner
    property var propertyOwnerGui
    property var isValid: function (text) {
        return true;
    }
    property bool canBeEmpty: true
    property bool empty: {
        const owner = propertyOwnerGui ? propertyOwnerGui.core : propertyOwner;
        if (!owner || !propertyName)
            return false;
        const current = owner[propertyName];
        return current !== undefined && current !== null && current.length === 0;
    }
    property var initialReading: true
    property bool toValidate: false
    property int idleTimeOut: 200

    signal validationChecked(bool valid)
    signal enterPressed

    function resetText() {
        text = initialText;
    }

    // One write-back: refuses an empty text when it may not be empty, and a text the user's test refuses; writes the
    // text only when the owner's value differs from it (loosely, as the owner converts it).
    function updateText() {
        empty = text.length === 0;
        if (initialReading)
            initialReading = false;
        if (empty && !canBeEmpty) {
            validationChecked(false);
            return;
        }
        if (propertyName.length > 0 && mainItem.isValid.call(mainItem, text)) {
            const owner = propertyOwnerGui ? propertyOwnerGui.core : propertyOwner;
            if (owner[propertyName] != text)
                owner[propertyName] = text;
            validationChecked(true);
            return;
        }
        validationChecked(false);
    }

    width: Utils.getSizeWithScreenRatio(customWidth ? customWidth - 1 : 360)
    height: Utils.getSizeWithScreenRatio(49)
    leftPadding: Utils.getSizeWithScreenRatio(15)
    rightPadding: eyeButton.visible ? Utils.getSizeWithScreenRatio(5) + eyeButton.width + eyeButton.rightMargin : Utils.getSizeWithScreenRatio(15)
    echoMode: hidden && !eyeButton.checked ? TextInput.Password : TextInput.Normal
    verticalAlignment: TextInput.AlignVCenter
    color: isError ? DefaultStyle.danger_500_main : DefaultStyle.main2_600
    placeholderTextColor: DefaultStyle.placeholders
    font.family: DefaultStyle.defaultFont
    font.pixelSize: Typography.p1.pixelSize
    font.weight: Typography.p1.weight
    selectByMouse: true
    activeFocusOnTab: true
    text: initialText
    KeyNavigation.right: eyeButton

    // Puts a text in the field once before the user types, so that a password field's echo mode is set up early
    // and its first keystroke is not slow; this also ends the binding to initialText.
    Component.onCompleted: {
        text = "workaround";
        resetText();
    }

    onTextChanged: {
        if (toValidate)
            idleTimer.restart();
    }
    onAccepted: {
        idleTimer.stop();
        updateText();
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return)
            enterPressed();
        event.accepted = false;
    }

    Timer {
        id: idleTimer

        interval: mainItem.idleTimeOut
        onTriggered: mainItem.accepted()
    }

    // Not deferred: what is inside is found by name.
    background: inputBackground
    readonly property Item _inputBackground: Rectangle {
        id: inputBackground

        anchors.fill: parent
        visible: mainItem.backgroundVisible
        radius: Utils.getSizeWithScreenRatio(79)
        color: mainItem.enabled ? mainItem.backgroundColor : mainItem.disabledBackgroundColor
        border.color: mainItem.isError ? mainItem.errorBorderColor : mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.activeFocus ? mainItem.activeBorderColor : mainItem.backgroundBorderColor
        border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
    }

    cursorDelegate: Rectangle {
        id: cursor

        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: Utils.getSizeWithScreenRatio(1)
        color: DefaultStyle.main1_500_main
        visible: false

        SequentialAnimation {
            loops: Animation.Infinite
            running: mainItem.cursorVisible
            onRunningChanged: cursor.visible = running

            PropertyAction {
                target: cursor
                property: "visible"
                value: true
            }

            PauseAnimation {
                duration: 600
            }

            PropertyAction {
                target: cursor
                property: "visible"
                value: false
            }

            PauseAnimation {
                duration: 600
            }
        }
    }

    Button {
        id: eyeButton

        property real rightMargin: Utils.getSizeWithScreenRatio(15)

        objectName: "eyeButton"
        z: 1
        visible: mainItem.hidden
        checkable: true
        style: ButtonStyle.noBackground
        width: Utils.getSizeWithScreenRatio(20)
        height: Utils.getSizeWithScreenRatio(20)
        padding: 0
        icon.width: width
        icon.height: height
        icon.source: checked ? AppIcons.eyeShow : AppIcons.eyeHide
        anchors.right: parent.right
        anchors.rightMargin: rightMargin
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: visible ? (checked ? qsTr("hide_accessible_name") : qsTr("show_accessible_name")).arg(mainItem.Accessible.name) : ""
        KeyNavigation.left: mainItem
    }

    Button {
        id: customButton

        objectName: "customButton"
        z: 1
        visible: mainItem.customButtonIcon.length > 0
        style: ButtonStyle.noBackground
        width: visible ? Utils.getSizeWithScreenRatio(20) : 0
        height: Utils.getSizeWithScreenRatio(20)
        padding: 0
        icon.width: width
        icon.height: height
        icon.source: mainItem.customButtonIcon
        anchors.right: parent.right
        anchors.rightMargin: Utils.getSizeWithScreenRatio(15)
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: visible ? qsTr("textfield_custom_button_accessible_name").arg(mainItem.customButtonAccessibleName).arg(mainItem.Accessible.name) : ""
        KeyNavigation.left: mainItem
        onClicked: {
            if (mainItem.customCallback)
                mainItem.customCallback.call(mainItem);
        }
    }
}
