pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The CardDAV address book: its name, its server and credentials, and whether new contacts go there. Save stores the
// book and synchronises it; the outcome is told when the server has answered.
AbstractSettingsLayout {
    id: mainItem

    property alias carddavGui: mainItem.model
    property bool isNew: false

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": qsTr("settings_contacts_carddav_title"),
            "subTitle": qsTr("settings_contacts_carddav_subtitle"),
            "contentComponent": carddavParametersComponent
        }
    ]
    topbarOptionalComponent: topBar

    onSave: {
        const core = mainItem.carddavGui.core;
        if (!core.isValid() || !core.hasUsableUri()) {
            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("settings_contacts_carddav_popup_invalid_error"), false, UtilsCpp.getMainWindow());
            return;
        }
        core.save();
    }

    Connections {
        target: mainItem.carddavGui ? mainItem.carddavGui.core : null

        function onSaved(success: bool, message: string): void {
            if (success)
                UtilsCpp.showInformationPopup(qsTr("information_popup_synchronization_success_title"), qsTr("settings_contacts_carddav_synchronization_success_message"), true, UtilsCpp.getMainWindow());
            else
                UtilsCpp.showInformationPopup(qsTr("settings_contacts_carddav_popup_synchronization_error_title"), qsTr("settings_contacts_carddav_popup_synchronization_error_message").arg(message), false, UtilsCpp.getMainWindow());
        }
    }

    Component {
        id: topBar

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            BigButton {
                objectName: "deleteButton"
                style: ButtonStyle.noBackground
                icon.source: AppIcons.trashCan
                icon.width: Utils.getSizeWithScreenRatio(32)
                icon.height: Utils.getSizeWithScreenRatio(32)
                visible: !mainItem.isNew
                Accessible.name: qsTr("settings_contacts_delete_carddav_server_title")
                onClicked: (UtilsCpp.getMainWindow() as AbstractWindow).showConfirmationLambdaPopup("", qsTr("settings_contacts_delete_carddav_server_title"), "", function (confirmed) {
                    if (!confirmed)
                        return;
                    mainItem.carddavGui.core.remove();
                    mainItem.container.pop();
                })
            }
        }
    }

    Component {
        id: carddavParametersComponent

        ColumnLayout {
            Layout.fillWidth: true
            Layout.rightMargin: Utils.getSizeWithScreenRatio(44)
            Layout.topMargin: Utils.getSizeWithScreenRatio(20)
            Layout.leftMargin: Utils.getSizeWithScreenRatio(64)
            spacing: Utils.getSizeWithScreenRatio(20)

            DecoratedTextField {
                objectName: "displayName"
                Layout.fillWidth: true
                propertyName: "displayName"
                propertyOwnerGui: mainItem.carddavGui
                title: qsTr("sip_address_display_name")
                canBeEmpty: false
                toValidate: true
                checkedBeforeTyping: false
            }
            DecoratedTextField {
                objectName: "uri"
                Layout.fillWidth: true
                propertyName: "uri"
                propertyOwnerGui: mainItem.carddavGui
                title: qsTr("settings_contacts_carddav_server_url_title")
                canBeEmpty: false
                toValidate: true
                checkedBeforeTyping: false
            }
            DecoratedTextField {
                objectName: "username"
                Layout.fillWidth: true
                propertyName: "username"
                propertyOwnerGui: mainItem.carddavGui
                title: qsTr("username")
                toValidate: true
            }
            DecoratedTextField {
                objectName: "password"
                Layout.fillWidth: true
                propertyName: "password"
                propertyOwnerGui: mainItem.carddavGui
                title: qsTr("password")
                hidden: true
                toValidate: true
            }
            DecoratedTextField {
                objectName: "realm"
                Layout.fillWidth: true
                propertyName: "realm"
                propertyOwnerGui: mainItem.carddavGui
                title: qsTr("settings_contacts_carddav_realm_title")
                toValidate: true
            }
            SwitchSetting {
                objectName: "storeNewFriendsSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_contacts_carddav_use_as_default_title")
                propertyName: "storeNewFriendsInIt"
                propertyOwnerGui: mainItem.carddavGui
            }
        }
    }
}
