pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox

// The presence menu of an account: the five presences, the way back to the automatic presence, and the custom
// status message with its buttons. Everything shown follows the account core.
ColumnLayout {
    id: mainItem

    property var accountGui
    readonly property string _note: accountGui && accountGui.core ? accountGui.core.presenceNote : ""

    signal setCustomStatusClicked
    signal isSet

    spacing: Utils.getSizeWithScreenRatio(8)

    Repeater {
        model: [ParlovoxEnums.Presence.Online, ParlovoxEnums.Presence.Away, ParlovoxEnums.Presence.Busy,
            ParlovoxEnums.Presence.DoNotDisturb, ParlovoxEnums.Presence.Offline]

        delegate: PresenceStatusItem {
            required property int modelData

            objectName: "presenceStatusItem"
            accountGui: mainItem.accountGui
            presence: modelData
            onClick: mainItem.isSet()
        }
    }
    RowLayout {
        objectName: "resetStatusRow"
        spacing: 0
        Layout.alignment: Qt.AlignLeft
        Layout.topMargin: Utils.getSizeWithScreenRatio(3)
        Layout.bottomMargin: Utils.getSizeWithScreenRatio(3)
        visible: !!(mainItem.accountGui && mainItem.accountGui.core
                    && mainItem.accountGui.core.explicitPresence !== ParlovoxEnums.Presence.Undefined)

        Control.Label {
            text: qsTr("contact_presence_reset_status")
            font: Typography.p1
            color: DefaultStyle.main2_600
        }
        Item {
            Layout.fillWidth: true
        }
        Button {
            id: resetStatusItem

            objectName: "resetStatusItem"
            style: ButtonStyle.noBackground
            icon.source: AppIcons.reloadArrow
            icon.width: Utils.getSizeWithScreenRatio(17)
            icon.height: Utils.getSizeWithScreenRatio(17)
            Accessible.name: qsTr("contact_presence_reset_status")
            onClicked: mainItem.accountGui.core.resetToAutomaticPresence()
        }
    }
    HorizontalBar {
        Layout.topMargin: Utils.getSizeWithScreenRatio(8)
    }
    ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(19)

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(10)
            Layout.topMargin: Utils.getSizeWithScreenRatio(3)
            Layout.alignment: Qt.AlignLeft

            Text {
                objectName: "customStatusText"
                text: mainItem._note.length > 0 ? mainItem._note : qsTr("contact_presence_custom_status")
                font: Typography.p1
                color: DefaultStyle.main2_600
                wrapMode: Text.WordWrap
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(mainItem._note.length > 0 ? 230 : 175)
            }
            Item {
                Layout.fillWidth: true
            }
            SmallButton {
                objectName: "setCustomStatusButton"
                style: ButtonStyle.secondary
                text: qsTr("contact_presence_button_set_custom_status")
                visible: mainItem._note.length === 0
                onClicked: mainItem.setCustomStatusClicked()
            }
        }
        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(10)
            visible: mainItem._note.length > 0

            Item {
                Layout.fillWidth: true
            }
            SmallButton {
                objectName: "editCustomStatusButton"
                style: ButtonStyle.secondary
                text: qsTr("contact_presence_button_edit_custom_status")
                onClicked: mainItem.setCustomStatusClicked()
            }
            SmallButton {
                objectName: "deleteCustomStatusButton"
                style: ButtonStyle.secondary
                text: qsTr("contact_presence_button_delete_custom_status")
                visible: mainItem._note.length > 0
                onClicked: mainItem.accountGui.core.presenceNote = ""
            }
        }
    }
    Item {
        Layout.fillHeight: true
    }
}
