import QtQuick
import QtQuick.Controls.Basic as Control

// A stack view that swaps two items every second.
Rectangle {
    id: mainItem

    property Component component1: comp1
    property Component component2: comp2
    property bool step: false

    color: "black"

    onStepChanged: stack.replace(step ? component1 : component2)

    Component {
        id: comp1

        Rectangle {
            width: 100
            height: 100
            color: "red"
        }
    }

    Component {
        id: comp2

        Rectangle {
            width: 100
            height: 100
            color: "green"
        }
    }

    Timer {
        id: delay

        interval: 1000
        repeat: true
        running: true
        onTriggered: mainItem.step = !mainItem.step
    }

    Control.StackView {
        id: stack

        objectName: "stack"
        anchors.fill: parent
        initialItem: Rectangle {
            width: 100
            height: 100
            color: "orange"
        }
    }
}
