import QtQuick
import QtQuick.Layouts
import CustomControls 1.0
import Parlovox

// One entry of a settings menu: its title on a background rounded on the left, chosen by a click or a key.
FocusScope {
    id: mainItem

    property string titleText
    property bool isSelected: false
    // Framed for focus from the keyboard and for focus a list gives its current entry, not for a click's.
    readonly property bool keyboardOtherFocus: FocusHelper.keyboardFocus || FocusHelper.otherFocus

    signal selected

    Layout.fillWidth: true
    implicitHeight: visible ? Utils.getSizeWithScreenRatio(50) : 0
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("setting_tab_accessible_name").arg(titleText)

    // The key goes on to the list as well, which moves nothing for these keys.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
            mainItem.selected();
        event.accepted = false;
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
            border.width: mainItem.keyboardOtherFocus ? Utils.getSizeWithScreenRatio(3) : 0
        }
    }
    Text {
        objectName: "title"
        anchors.fill: parent
        // Unscaled, as the menu's design has it.
        anchors.leftMargin: 25
        anchors.rightMargin: 25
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
