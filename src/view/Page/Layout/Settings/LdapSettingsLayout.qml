pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// One LDAP server: how to reach it, what to search and how its entries become contacts. Fields reach the server's
// settings as they are typed; Save registers the server with the search.
AbstractSettingsLayout {
    id: mainItem

    property alias ldapGui: mainItem.model
    property bool isNew: false

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": qsTr("settings_contacts_ldap_title"),
            "subTitle": qsTr("settings_contacts_ldap_subtitle"),
            "contentComponent": ldapParametersComponent
        }
    ]
    topbarOptionalComponent: topBar

    onSave: {
        const core = mainItem.ldapGui.core;
        if (!core.isValid() || !core.hasUsableValues()) {
            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("settings_contacts_ldap_error_toast"), false, UtilsCpp.getMainWindow());
            return;
        }
        core.save();
        UtilsCpp.showInformationPopup(qsTr("information_popup_success_title"), qsTr("settings_contacts_ldap_success_toast"), true, UtilsCpp.getMainWindow());
    }

    Component {
        id: topBar

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            Button {
                objectName: "deleteButton"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(38)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(38)
                style: ButtonStyle.noBackground
                icon.source: AppIcons.trashCan
                icon.width: Utils.getSizeWithScreenRatio(30)
                icon.height: Utils.getSizeWithScreenRatio(30)
                visible: !mainItem.isNew
                Accessible.name: qsTr("delete_ldap_server_accessible_name")
                onClicked: (UtilsCpp.getMainWindow() as AbstractWindow).showConfirmationLambdaPopup("", qsTr("settings_contacts_ldap_delete_confirmation_message"), "", function (confirmed) {
                    if (!confirmed)
                        return;
                    mainItem.ldapGui.core.remove();
                    mainItem.container.pop();
                })
            }
        }
    }

    Component {
        id: ldapParametersComponent

        ColumnLayout {
            id: fields

            readonly property var core: mainItem.ldapGui ? mainItem.ldapGui.core : null

            Layout.fillWidth: true
            Layout.rightMargin: Utils.getSizeWithScreenRatio(44)
            Layout.topMargin: Utils.getSizeWithScreenRatio(20)
            Layout.leftMargin: Utils.getSizeWithScreenRatio(64)
            spacing: Utils.getSizeWithScreenRatio(20)

            DecoratedTextField {
                objectName: "serverUrl"
                Layout.fillWidth: true
                propertyName: "serverUrl"
                propertyOwnerGui: mainItem.ldapGui
                title: qsTr("settings_contacts_ldap_server_url_title")
                toValidate: true
            }
            DecoratedTextField {
                objectName: "bindDn"
                Layout.fillWidth: true
                propertyName: "bindDn"
                propertyOwnerGui: mainItem.ldapGui
                title: qsTr("settings_contacts_ldap_bind_dn_title")
                toValidate: true
            }
            DecoratedTextField {
                objectName: "password"
                Layout.fillWidth: true
                propertyName: "password"
                propertyOwnerGui: mainItem.ldapGui
                title: qsTr("settings_contacts_ldap_password_title")
                hidden: true
                toValidate: true
            }
            SwitchSetting {
                objectName: "tlsSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_contacts_ldap_use_tls_title")
                propertyName: "tls"
                propertyOwnerGui: mainItem.ldapGui
            }
            DecoratedTextField {
                objectName: "baseObject"
                Layout.fillWidth: true
                propertyName: "baseObject"
                propertyOwnerGui: mainItem.ldapGui
                title: qsTr("settings_contacts_ldap_search_base_title")
                toValidate: true
            }
            DecoratedTextField {
                objectName: "filter"
                Layout.fillWidth: true
                propertyName: "filter"
                propertyOwnerGui: mainItem.ldapGui
                title: qsTr("settings_contacts_ldap_search_filter_title")
                toValidate: true
            }
            LdapNumberField {
                objectName: "limit"
                core: fields.core
                numberName: "limit"
                title: qsTr("settings_contacts_ldap_max_results_title")
            }
            LdapNumberField {
                objectName: "delay"
                core: fields.core
                numberName: "delay"
                title: qsTr("settings_contacts_ldap_request_delay_title")
            }
            LdapNumberField {
                objectName: "timeout"
                core: fields.core
                numberName: "timeout"
                title: qsTr("settings_contacts_ldap_request_timeout_title")
            }
            LdapNumberField {
                objectName: "minCharacters"
                core: fields.core
                numberName: "minCharacters"
                title: qsTr("settings_contacts_ldap_min_characters_title")
            }
            DecoratedTextField {
                objectName: "nameAttribute"
                Layout.fillWidth: true
                propertyName: "nameAttribute"
                propertyOwnerGui: mainItem.ldapGui
                title: qsTr("settings_contacts_ldap_name_attributes_title")
                toValidate: true
            }
            DecoratedTextField {
                objectName: "sipAttribute"
                Layout.fillWidth: true
                propertyName: "sipAttribute"
                propertyOwnerGui: mainItem.ldapGui
                title: qsTr("settings_contacts_ldap_sip_attributes_title")
                toValidate: true
            }
            DecoratedTextField {
                objectName: "sipDomain"
                Layout.fillWidth: true
                propertyName: "sipDomain"
                propertyOwnerGui: mainItem.ldapGui
                title: qsTr("settings_contacts_ldap_sip_domain_title")
                toValidate: true
            }
            SwitchSetting {
                objectName: "debugSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_contacts_ldap_debug_title")
                propertyName: "debug"
                propertyOwnerGui: mainItem.ldapGui
            }
        }
    }
}
