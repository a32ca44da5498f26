pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// Picks participants by SIP address: the chosen ones as a grid with remove buttons, a search field and the contacts
// to tick. The form keeps the selection only; its container reads `selectedParticipants` and applies it.
FocusScope {
    id: mainItem

    //: "Find contacts"
    property string placeHolderText: qsTr("search_bar_search_contacts_placeholder")
    property var selectedParticipants: []
    property int selectedParticipantsCount: selectedParticipants.length
    property color searchBarColor: DefaultStyle.grey_100
    property color searchBarBorderColor: "transparent"
    property int participantscSrollBarRightMargin: Utils.getSizeWithScreenRatio(8)

    property var conferenceInfoGui: null
    // People not offered, as they are in already.
    property var hiddenAddresses: []

    function copySelection(): void {
        selectedParticipants = contactList.selectedContacts.slice();
    }
    // Copies once per turn of the event loop, and goes with the form: a Qt.callLater call could run the compiled
    // copy in a form already destroyed and crash.
    Timer {
        id: copyLater

        interval: 0
        onTriggered: mainItem.copySelection()
    }

    // Empties the selection, with the list's check marks.
    function clearSelectedParticipants(): void {
        selectedParticipants = [];
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Utils.getSizeWithScreenRatio(15)

        GridView {
            id: participantList

            objectName: "participantGrid"
            Layout.fillWidth: true
            Layout.preferredHeight: contentHeight
            Layout.maximumHeight: mainItem.height / 3
            visible: contentHeight > 0
            clip: true
            cellWidth: Utils.getSizeWithScreenRatio(50 + 18)
            cellHeight: Utils.getSizeWithScreenRatio(80)
            model: mainItem.selectedParticipants
            Keys.onUpPressed: event => {
                if (currentIndex <= 0) {
                    nextItemInFocusChain(false).forceActiveFocus();
                    event.accepted = true;
                } else {
                    event.accepted = false;
                }
            }

            // Made from a file of its own: the grid makes no header from a component bound to this file. Held here,
            // so that the collector keeps it.
            readonly property var _headerComponent: Qt.createComponent("AddParticipantsHeader.qml")
            header: _headerComponent

            delegate: FocusScope {
                id: cell

                required property string modelData
                readonly property VariantObject nameObj: UtilsCpp.getDisplayName(modelData)
                readonly property string displayName: nameObj ? nameObj.value : ""

                width: participantList.cellWidth
                height: participantList.cellHeight

                ColumnLayout {
                    width: Utils.getSizeWithScreenRatio(50)
                    spacing: Utils.getSizeWithScreenRatio(4)

                    Item {
                        id: participantItem

                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(50)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)

                        Avatar {
                            objectName: "participantAvatar"
                            anchors.fill: parent
                            _address: cell.modelData
                            shadowEnabled: false
                            secured: friendSecurityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
                        }
                        Button {
                            objectName: "removeParticipantButton"
                            anchors.top: parent.top
                            anchors.right: parent.right
                            width: Utils.getSizeWithScreenRatio(17)
                            height: Utils.getSizeWithScreenRatio(17)
                            padding: 0
                            icon.source: AppIcons.closeX
                            icon.width: Utils.getSizeWithScreenRatio(12)
                            icon.height: Utils.getSizeWithScreenRatio(12)
                            style: ButtonStyle.whiteSelected
                            shadowEnabled: true
                            //: "Remove participant %1"
                            Accessible.name: qsTr("remove_participant_accessible_name").arg(cell.displayName)
                            onClicked: contactList.removeSelectedContactByAddress(cell.modelData)
                        }
                    }
                    Text {
                        objectName: "participantName"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(50)
                        maximumLineCount: 1
                        wrapMode: Text.WrapAnywhere
                        clip: true
                        text: cell.displayName
                        color: DefaultStyle.main2_700
                        font.pixelSize: Typography.p3.pixelSize
                        font.weight: Typography.p3.weight
                        font.capitalization: Font.Capitalize
                    }
                }
            }

            Control.ScrollBar.vertical: ScrollBar {
                active: true
                interactive: true
                policy: Control.ScrollBar.AsNeeded
                anchors.top: participantList.top
                anchors.bottom: participantList.bottom
                anchors.right: participantList.right
                anchors.rightMargin: mainItem.participantscSrollBarRightMargin
                visible: participantList.height < participantList.contentHeight
            }
        }

        SearchBar {
            id: searchBar

            objectName: "participantSearchBar"
            Layout.fillWidth: true
            Layout.topMargin: Utils.getSizeWithScreenRatio(6)
            Layout.rightMargin: Utils.getSizeWithScreenRatio(28)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
            placeholderText: mainItem.placeHolderText
            color: mainItem.searchBarColor
            borderColor: mainItem.searchBarBorderColor
            focus: participantList.count === 0
            Keys.onUpPressed: event => {
                if (participantList.count > 0)
                    participantList.forceActiveFocus();
                else
                    nextItemInFocusChain(false).forceActiveFocus();
                event.accepted = true;
            }
            KeyNavigation.down: contactList
        }

        ColumnLayout {
            id: content

            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Utils.getSizeWithScreenRatio(15)

            Text {
                objectName: "participantsEmptyText"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Utils.getSizeWithScreenRatio(137)
                visible: !contactList.loading && contactList.count === 0
                text: searchBar.text.length > 0
                      //: "No result found…"
                      ? qsTr("list_filter_no_result_found")
                      //: "No contact for the moment"
                      : qsTr("contact_list_empty")
                font.pixelSize: Typography.h4.pixelSize
                font.weight: Typography.h4.weight
            }

            AllContactListView {
                id: contactList

                objectName: "contactList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                itemsRightMargin: Utils.getSizeWithScreenRatio(28)
                multiSelectionEnabled: true
                showContactMenu: false
                showMe: false
                confInfoGui: mainItem.conferenceInfoGui
                hiddenAddresses: mainItem.hiddenAddresses
                selectedContacts: mainItem.selectedParticipants
                searchBarText: searchBar.text
                // The form follows the list's selection one turn late, once per change.
                onSelectedContactsChanged: copyLater.restart()
                // Takes out every further occurrence of a removed address, one per report.
                onContactRemovedFromSelection: address => contactList.removeSelectedContactByAddress(address)
            }
        }
    }
}
