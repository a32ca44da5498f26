pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox

// Creating, editing, saving, reverting and deleting contacts, with the contact search list under them: a window to
// try the contact models away from the real pages.
Window {
    id: mainItem

    width: 1000
    height: 800
    visible: true

    ColumnLayout {
        anchors.fill: parent

        RowLayout {
            FriendGui {
                id: contact
            }

            TextField {
                objectName: "nameField"
                placeholderText: "Name"
                onTextEdited: contact.core.givenName = text
            }

            // A new contact takes its address once the field is accepted, before "Create".
            TextField {
                objectName: "addressField"
                placeholderText: "Address"
                onAccepted: contact.core.appendAddress(text)
            }

            Button {
                objectName: "createButton"
                text: "Create"
                onClicked: contact.core.save()
            }

            Text {
                objectName: "createdSaved"
                text: "IsSaved:" + contact.core.isSaved
            }
        }

        ListView {
            id: friends

            objectName: "friendList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: MagicSearchProxy {
                id: search

                filterText: ""
                filterType: MagicSearchProxy.FilteringTypes.App | MagicSearchProxy.FilteringTypes.Ldap | MagicSearchProxy.FilteringTypes.CardDAV | MagicSearchProxy.FilteringTypes.Other
                onCountChanged: console.log("count changed", count)
            }

            delegate: Rectangle {
                id: row

                // Two roles: the contact's handle is "$modelData" of the row's model, not a plain modelData.
                required property var model
                property FriendGui friendGui: model.$modelData
                property FriendCore friendCore: friendGui.core
                property string address: friendCore.addresses.length > 0 ? friendCore.addresses[0].address : ""

                width: friends.width
                height: 50

                RowLayout {
                    anchors.fill: parent

                    Text {
                        text: row.friendCore.presenceStatus
                        color: row.friendCore.presenceColor
                    }

                    Button {
                        objectName: "removeButton"
                        text: "X"
                        onClicked: row.friendCore.remove()
                    }

                    Text {
                        objectName: "rowAddress"
                        text: row.address
                    }

                    // The first address of the contact: an accepted new text replaces it until "Save" or "Revert".
                    TextField {
                        id: addressField

                        objectName: "rowAddressField"
                        initialText: row.address
                        onAccepted: {
                            if (text !== row.address) {
                                if (row.friendCore.addresses.length > 0)
                                    row.friendCore.setAddressAt(0, "", text);
                                else
                                    row.friendCore.appendAddress(text);
                            }
                            addressField.resetText();
                        }
                    }

                    Text {
                        objectName: "rowSaved"
                        text: "IsSaved:" + row.friendCore.isSaved
                    }

                    Button {
                        objectName: "revertButton"
                        text: "Revert"
                        onClicked: row.friendCore.undo()
                    }

                    Button {
                        objectName: "saveButton"
                        text: "Save"
                        onClicked: row.friendCore.save()
                    }
                }
            }
        }

        // The list searches nothing by itself: "Get" lists every contact.
        Button {
            objectName: "getButton"
            Layout.rightMargin: 20
            text: "Get"
            onClicked: {
                search.filterText = "*";
                search.searchText = "*";
            }
        }
    }
}
