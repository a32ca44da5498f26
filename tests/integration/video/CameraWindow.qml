import QtQuick
import Parlovox

// Two video items side by side, each in a loader that replaces it when it asks for a new renderer, as tiles do.
Window {
    id: window
    width: 640
    height: 240
    visible: true
    color: "white"
    property var call: null
    property var device: null
    property bool firstActive: false
    property bool firstPreview: true
    property bool secondActive: false
    property bool secondPreview: true
    property alias first: firstLoader.item
    property alias second: secondLoader.item
    property int renewals: 0

    Row {
        Loader {
            id: firstLoader
            width: 320
            height: 240
            active: window.firstActive
            sourceComponent: CameraGui {
                qmlName: "T1"
                isPreview: window.firstPreview
                call: window.call
                participantDevice: window.device
                onRequestNewRenderer: {
                    window.renewals++
                    firstLoader.active = false
                    firstLoader.active = Qt.binding(function() { return window.firstActive })
                }
            }
        }
        Loader {
            id: secondLoader
            width: 320
            height: 240
            active: window.secondActive
            sourceComponent: CameraGui {
                qmlName: "T2"
                isPreview: window.secondPreview
                call: window.call
            }
        }
    }
}
