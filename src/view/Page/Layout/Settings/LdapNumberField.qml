import QtQuick
import QtQuick.Layouts
import Parlovox

// A whole-number field of an LDAP server: digits only; the typed text is written as its value, an emptied field
// as 0, which also shows as an empty field.
DecoratedTextField {
    id: mainItem

    required property var core
    property string numberName

    Layout.fillWidth: true
    toValidate: true
    propertyOwner: digits
    propertyName: "text"
    validator: RegularExpressionValidator {
        regularExpression: /[0-9]+/
    }

    QtObject {
        id: digits

        property string text: mainItem.core && mainItem.core[mainItem.numberName] ? String(mainItem.core[mainItem.numberName]) : ""

        onTextChanged: {
            const value = text.length > 0 ? parseInt(text, 10) : 0;
            if (mainItem.core && mainItem.core[mainItem.numberName] !== value)
                mainItem.core[mainItem.numberName] = value;
        }
    }
}
