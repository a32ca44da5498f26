import QtQuick
import QtQuick.Layouts
import Parlovox

// A text parameter of an account: written into the account's core after its check, and brought back in step when
// the core's value changes (an undo, the reload after a save).
DecoratedTextField {
    id: mainItem

    property var account
    readonly property var _coreValue: account && account.core ? account.core[propertyName] : undefined

    Layout.fillWidth: true
    propertyOwnerGui: account
    toValidate: true

    on_CoreValueChanged: {
        const shown = _coreValue === undefined || _coreValue === null ? "" : String(_coreValue);
        if (text !== shown)
            text = shown;
    }
}
