import QtQuick

// The content of a button with neither label nor icon.
Item {
    required property var button

    objectName: "emptyContent"
}
