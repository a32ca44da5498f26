import QtQuick
import Parlovox

// The phone-number input on its own, as a form places it.
Window {
    property alias input: input

    width: 500
    height: 200
    visible: true

    PhoneNumberInput {
        id: input

        x: 10
        y: 10
        width: 400
        label: "Phone"
        defaultCallingCode: "33"
    }
}
