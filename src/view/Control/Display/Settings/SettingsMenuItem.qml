import QtQuick
import QtQuick.Layouts
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// One entry of a settings menu: its title on a background rounded on the left, chosen by a click or a key.
FocusScope {
    id: mainItem

    property string titleText
    property bool isSelected: false
    readonly property bool keyboardFocus: activeFocus && FocusHelper.keyboardFocus

    signal selected

    Layout.fillWidth: true
    implicitHeight: visible ? Utils.getSizeWithScreenRatio(50) : 0
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("setting_tab_accessible_name").arg(titleText)

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            mainItem.selected();
            event.accepted = true;
        }
    }

    // Rounded on the left only: the right corners lie outside the clip.
    Item {
        anchors.fill: parent
        clip: true

        Rectangle {
            objectName: "background"
            width: parent.width + radius
            height: parent.height
            radius: Utils.getSizeWithScreenRatio(25)
            color: mainItem.isSelected ? DefaultStyle.main2_200 : hover.containsMouse ? DefaultStyle.main2_100 : "transparent"
            border.color: DefaultStyle.main2_900
            border.width: mainItem.keyboardFocus ? Utils.getSizeWithScreenRatio(3) : 0
        }
    }
    Text {
        objectName: "title"
        anchors.fill: parent
        anchors.leftMargin: Utils.getSizeWithScreenRatio(25)
        anchors.rightMargin: Utils.getSizeWithScreenRatio(25)
        verticalAlignment: Text.AlignVCenter
        text: mainItem.titleText
        font: Typography.h4
        color: DefaultStyle.main2_600
        elide: Text.ElideRight
    }
    MouseArea {
        id: hover

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: mainItem.selected()
    }
}
