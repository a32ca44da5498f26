import QtQuick
import Parlovox

// Shows one page of the sign-in flow at the main window's design size, the way the main window's stack does.
Window {
    id: mainWindow

    property alias page: loader.item
    property alias pageSource: loader.source

    width: 1512
    height: 982
    minimumWidth: 1020
    minimumHeight: 700
    visible: true
    color: "white"

    Loader {
        id: loader

        anchors.fill: parent
        focus: true
    }
}
