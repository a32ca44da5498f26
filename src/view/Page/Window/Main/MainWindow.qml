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
}
