pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The directories of one kind on the contacts settings page: a row per directory with its edit button and, where
// the kind has one, its use switch, then the Add button. The list is read again each time it is shown.
RowLayout {
    id: mainItem

    property string addText
    property string editText
    property string accessibleEditButtonText
    property string accessibleUseButtonText
    property var newItemGui
    property string settingsLayout
    property var proxyModel
    property var owner
    property string titleProperty
    property bool supportsEnableDisable: false
    property bool showAddButton: true

    signal save
    signal undo

    function openForm(gui: var, title: string, isNew: bool): void {
        owner.container.push(settingsLayout, {
            "titleText": title,
            "model": gui,
            "container": owner.container,
            "isNew": isNew
        });
    }

    spacing: Utils.getSizeWithScreenRatio(5)

    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: Utils.getSizeWithScreenRatio(16)

        Repeater {
            id: rows

            model: mainItem.proxyModel

            delegate: RowLayout {
                id: row

                required property var modelData
                readonly property string title: modelData.core[mainItem.titleProperty]

                objectName: "directoryRow"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignHCenter
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(74)
                spacing: Utils.getSizeWithScreenRatio(20)

                Text {
                    objectName: "directoryTitle"
                    Layout.fillWidth: true
                    text: row.title
                    font: Typography.p2l
                    color: DefaultStyle.main2_600
                    wrapMode: Text.WordWrap
                }
                Item {
                    Layout.fillWidth: true
                }
                Button {
                    objectName: "editButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                    style: ButtonStyle.noBackground
                    icon.source: AppIcons.pencil
                    icon.width: Utils.getSizeWithScreenRatio(24)
                    icon.height: Utils.getSizeWithScreenRatio(24)
                    Accessible.name: mainItem.accessibleEditButtonText.arg(row.title)
                    onClicked: mainItem.openForm(row.modelData, mainItem.editText, false)
                }
                Switch {
                    id: useSwitch

                    // Writes nothing until the user's first toggle.
                    property bool userToggled: false

                    objectName: "useSwitch"
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    visible: mainItem.supportsEnableDisable
                    checked: mainItem.supportsEnableDisable && row.modelData.core.enabled
                    Accessible.name: mainItem.accessibleUseButtonText.arg(row.title)
                    onToggled: userToggled = true
                }
                Binding {
                    target: row.modelData.core
                    property: "enabled"
                    value: useSwitch.checked
                    when: useSwitch.userToggled
                    restoreMode: Binding.RestoreNone
                }
                Connections {
                    target: mainItem

                    function onSave(): void {
                        row.modelData.core.save();
                    }
                    function onUndo(): void {
                        // Address books have nothing to undo.
                        if (mainItem.supportsEnableDisable)
                            row.modelData.core.undo();
                    }
                }
                Connections {
                    target: row.modelData.core
                    enabled: mainItem.supportsEnableDisable
                    ignoreUnknownSignals: true

                    function onSavedChanged(): void {
                        if (row.modelData.core.saved)
                            UtilsCpp.showInformationPopup(qsTr("information_popup_success_title"), qsTr("information_popup_changes_saved"), true, UtilsCpp.getMainWindow());
                    }
                }
            }

            Component.onCompleted: mainItem.proxyModel.updateView()
            onVisibleChanged: {
                if (visible)
                    mainItem.proxyModel.updateView();
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Utils.getSizeWithScreenRatio(5)

            Item {
                Layout.fillWidth: true
            }
            MediumButton {
                objectName: "addButton"
                Layout.alignment: Qt.AlignRight
                style: ButtonStyle.main
                text: qsTr("add")
                visible: mainItem.showAddButton
                Accessible.name: mainItem.addText
                onClicked: mainItem.openForm(mainItem.newItemGui, mainItem.addText, true)
            }
        }
    }
}
