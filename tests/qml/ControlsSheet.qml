import QtQuick
import QtQuick.Layouts
import Parlovox

// The selectors and switches in their states, for a look by eye and a check by pixel.
Window {
    width: 700
    height: 300
    color: "white"
    visible: true

    Switch {
        objectName: "switchOn"
        x: 20
        y: 20
        checked: true
    }

    Switch {
        objectName: "switchOff"
        x: 120
        y: 20
    }

    Slider {
        objectName: "slider"
        x: 220
        y: 20
        width: 300
        value: 0.5
    }

    RadioButton {
        objectName: "radio"
        x: 20
        y: 80
        color: DefaultStyle.main1_500_main
        checked: true
        text: "Grid"
        leftPadding: indicator.width + spacing
    }

    SecurityRadioButton {
        objectName: "card"
        x: 150
        y: 80
        width: 420
        height: 180
        title: "End to end encryption"
        contentText: "This mode guarantees the confidentiality of all your communications."
        color: DefaultStyle.info_500_main
        checked: true
    }
}
