import QtQuick
import Parlovox

// A free-text setting: a text field under its title, tied to one property of an owner, that turns the field's
// verdict into a message under it.
FormItemLayout {
    id: mainItem

    property string propertyName: "value"
    // Each instance gets its own array, so that fields without an owner never share an accepted text.
    property var propertyOwner: new Array()
    property var propertyOwnerGui
    property var title
    property var placeHolder: ""
    property bool useTitleAsPlaceHolder: true
    property bool canBeEmpty: true
    property bool toValidate: false
    // False for a form whose fields start empty: its verdicts wait for the user's first edit.
    property bool checkedBeforeTyping: true
    property bool _edited: false
    property var isValid: function (text) {
        return true;
    }
    property alias text: textField.text
    property alias hidden: textField.hidden
    property alias validator: textField.validator
    property alias customButtonIcon: textField.customButtonIcon
    property alias customCallback: textField.customCallback
    property alias customButtonAccessibleName: textField.customButtonAccessibleName

    function owner() {
        return propertyOwnerGui ? propertyOwnerGui.core : propertyOwner;
    }

    function empty() {
        textField.text = "";
    }

    function value() {
        const holder = owner();
        return holder ? holder[propertyName] : undefined;
    }

    label: title !== undefined && title !== null ? String(title) : ""
    mandatory: false
    enableErrorText: true

    contentItem: TextField {
        id: textField

        objectName: "textField"
        placeholderText: mainItem.useTitleAsPlaceHolder ? (mainItem.title !== undefined && mainItem.title !== null ? String(mainItem.title) : "") : mainItem.placeHolder
        // A secret is typed anew, never read back from where it is kept: the eye would show it.
        initialText: mainItem.hidden ? "" : (mainItem.value() || "")
        customWidth: mainItem.parent ? mainItem.parent.width : undefined
        propertyName: mainItem.propertyName
        propertyOwner: mainItem.propertyOwner
        propertyOwnerGui: mainItem.propertyOwnerGui
        canBeEmpty: mainItem.canBeEmpty
        isValid: mainItem.isValid
        toValidate: mainItem.toValidate
        Accessible.name: mainItem.label

        onTextChanged: mainItem.clearErrorText()
        onTextEdited: mainItem._edited = true
        onValidationChecked: valid => {
            if (valid || (!mainItem.checkedBeforeTyping && !mainItem._edited))
                return;
            if (!canBeEmpty && empty)
                mainItem.errorMessage = qsTr("textfield_error_message_cannot_be_empty");
            else
                mainItem.errorMessage = qsTr("textfield_error_message_unknown_format");
        }
    }
}
