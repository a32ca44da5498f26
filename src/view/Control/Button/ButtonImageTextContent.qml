import QtQuick
import QtQuick.Layouts
import Parlovox

// A button's icon left of its label, the pair centred.
Item {
    id: root

    required property Button button

    objectName: "imageTextContent"
    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight

    RowLayout {
        id: content

        anchors.centerIn: parent
        spacing: root.button.spacing

        ButtonImage {
            button: root.button
            Layout.preferredWidth: button.icon.width
            Layout.preferredHeight: button.icon.height
        }

        ButtonText {
            button: root.button
            Layout.preferredWidth: naturalWidth
            Layout.fillWidth: true
        }
    }
}
