import QtQuick
import Parlovox

// The account settings' "register" row on its own.
Window {
    property alias row: row
    property alias control: row.checked

    width: 500
    height: 100
    visible: true

    SwitchSetting {
        id: row

        x: 10
        y: 10
        width: 480
        titleText: "Register"
        propertyName: "registerEnabled"
    }
}
