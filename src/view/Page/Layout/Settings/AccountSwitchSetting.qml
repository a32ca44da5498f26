import QtQuick
import QtQuick.Layouts
import Parlovox

// A yes/no parameter of an account, kept in step with the account's core.
SwitchSetting {
    id: mainItem

    property var account
    readonly property bool _coreValue: account && account.core ? !!account.core[propertyName] : false

    Layout.fillWidth: true
    propertyOwnerGui: account

    on_CoreValueChanged: {
        if (checked !== _coreValue)
            checked = _coreValue;
    }
}
