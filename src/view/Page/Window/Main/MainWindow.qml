import QtQuick

Window {
    id: mainWindow
    objectName: "mainWindow"
    title: "Quilbex7"
    width: 1200
    height: 760
    minimumWidth: 800
    minimumHeight: 600
    color: "#ffffff"

    Image {
        anchors.centerIn: parent
        width: 128
        height: 128
        sourceSize: Qt.size(width, height)
        source: "qrc:/data/image/logo.svg"
    }
}
