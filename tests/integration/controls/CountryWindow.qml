import QtQuick
import Parlovox

// The country code selector on its own, as the phone-number input places it.
Window {
    property alias selector: selector

    width: 500
    height: 400
    visible: true

    CountryIndicatorCombobox {
        id: selector

        objectName: "selector"
        x: 10
        y: 10
        width: 110
        height: 49
    }
}
