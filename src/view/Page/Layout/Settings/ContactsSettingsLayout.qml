pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox

// The contact directories: the LDAP servers searched by the search bar and the CardDAV address book kept in step
// with the contacts. Each kind is a list whose forms open on the same settings stack.
AbstractSettingsLayout {
    id: mainItem

    property string layoutsPath: "qrc:/qt/qml/Parlovox/view/Page/Layout/Settings"

    function layoutUrl(name: string): string {
        return layoutsPath + "/" + name + ".qml";
    }

    // A blank directory of the kind: its editor exists once this returns.
    function createGuiObject(name: string): var {
        return Qt.createQmlObject("import Parlovox; " + name + "Gui {}", mainItem);
    }

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": qsTr("settings_contacts_ldap_title"),
            "subTitle": qsTr("settings_contacts_ldap_subtitle"),
            "contentComponent": ldapParameters,
            "hideTopMargin": true
        },
        {
            "title": qsTr("settings_contacts_carddav_title"),
            "subTitle": qsTr("settings_contacts_carddav_subtitle"),
            "contentComponent": carddavParameters,
            "hideTopMargin": true
        }
    ]

    Component {
        id: ldapParameters

        ContactsSettingsProviderLayout {
            id: ldapProvider

            objectName: "ldapProvider"
            addText: qsTr("settings_contacts_add_ldap_server_title")
            editText: qsTr("settings_contacts_edit_ldap_server_title")
            accessibleEditButtonText: qsTr("edit_ldap_server_accessible_name")
            accessibleUseButtonText: qsTr("use_ldap_server_accessible_name")
            proxyModel: LdapProxy {
                // Add always opens a blank server, never one saved through an earlier Add.
                onModelReset: ldapProvider.newItemGui = mainItem.createGuiObject("Ldap")
            }
            newItemGui: mainItem.createGuiObject("Ldap")
            settingsLayout: mainItem.layoutUrl("LdapSettingsLayout")
            owner: mainItem
            titleProperty: "serverUrl"
            supportsEnableDisable: true
            showAddButton: true

            Connections {
                target: mainItem

                function onSave(): void {
                    ldapProvider.save();
                }
                function onUndo(): void {
                    ldapProvider.undo();
                }
            }
        }
    }

    Component {
        id: carddavParameters

        ContactsSettingsProviderLayout {
            id: carddavProvider

            objectName: "carddavProvider"
            addText: qsTr("settings_contacts_add_carddav_server_title")
            editText: qsTr("settings_contacts_edit_carddav_server_title")
            accessibleEditButtonText: qsTr("edit_cardav_server_accessible_name")
            accessibleUseButtonText: qsTr("use_cardav_server_accessible_name")
            proxyModel: CarddavProxy {
                id: carddavProxy

                // One address book at most: Add is offered only while there is none.
                onModelReset: {
                    carddavProvider.newItemGui = mainItem.createGuiObject("Carddav");
                    carddavProvider.showAddButton = carddavProxy.count === 0;
                }
            }
            newItemGui: mainItem.createGuiObject("Carddav")
            settingsLayout: mainItem.layoutUrl("CarddavSettingsLayout")
            owner: mainItem
            titleProperty: "displayName"
            supportsEnableDisable: false
            showAddButton: false

            Connections {
                target: mainItem

                function onSave(): void {
                    carddavProvider.save();
                }
                function onUndo(): void {
                    carddavProvider.undo();
                }
            }
        }
    }
}
