import QtQuick
import QtQuick.Layouts
import Parlovox

// A settings row: title, optional subtitle and a switch tied to one boolean property of an owner. It writes
// nothing until the user toggles it; from then on the switch's state goes into the owner.
RowLayout {
    id: mainItem

    property string titleText
    property string subTitleText
    property string propertyName
    property var propertyOwner
    property var propertyOwnerGui
    property bool enabled: true
    property alias checked: switchButton.checked
    readonly property var _owner: propertyOwnerGui ? propertyOwnerGui.core : propertyOwner ? propertyOwner : null

    signal toggled

    spacing: Utils.getSizeWithScreenRatio(20)

    ColumnLayout {
        Layout.minimumHeight: Utils.getSizeWithScreenRatio(32)
        Layout.fillWidth: true
        spacing: Utils.getSizeWithScreenRatio(4)

        Text {
            objectName: "title"
            text: mainItem.titleText
            font: Typography.p2l
            wrapMode: Text.WordWrap
            color: DefaultStyle.main2_600
            Layout.fillWidth: true
        }

        Text {
            objectName: "subtitle"
            text: mainItem.subTitleText
            font: Typography.p1
            wrapMode: Text.WordWrap
            color: DefaultStyle.main2_600
            visible: mainItem.subTitleText.length > 0
            Layout.fillWidth: true
        }
    }

    Switch {
        id: switchButton

        objectName: "switch"
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        implicitHeight: Utils.getSizeWithScreenRatio(30)
        enabled: mainItem.enabled
        checked: mainItem._owner && mainItem.propertyName ? !!mainItem._owner[mainItem.propertyName] : false
        Accessible.name: "%1 %2".arg(mainItem.titleText).arg(mainItem.subTitleText)

        onToggled: {
            binding.when = true;
            mainItem.toggled();
        }
    }

    Binding {
        id: binding

        target: mainItem._owner
        property: mainItem.propertyName
        value: switchButton.checked
        when: false
    }
}
