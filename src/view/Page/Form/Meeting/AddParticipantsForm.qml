import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Parlovox/view/Style/buttonStyle.js" as ButtonStyle

// Picks participants by SIP address: the chosen ones as a grid with remove buttons, a search field and the results
// to tick. Until the contact lists exist the results are the address the typed text stands for. The form keeps the
// selection only; its container reads `selectedParticipants` and applies it.
FocusScope {
    id: mainItem

    //: "Find contacts"
    property string placeHolderText: qsTr("search_bar_search_contacts_placeholder")
    property var selectedParticipants: []
    property int selectedParticipantsCount: selectedParticipants.length
    property color searchBarColor: DefaultStyle.grey_100
    property color searchBarBorderColor: "transparent"
    property int participantscSrollBarRightMargin: Utils.getSizeWithScreenRatio(8)

    // Picks an absent address at the end, or takes every occurrence of a present one out.
    function toggleParticipant(address) {
        if (address.length === 0)
            return;
        if (selectedParticipants.indexOf(address) < 0)
            selectedParticipants = selectedParticipants.concat([address]);
        else
            removeParticipant(address);
    }
    function removeParticipant(address) {
        selectedParticipants = selectedParticipants.filter(selected => selected !== address);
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

            header: ColumnLayout {
                width: participantList.width
                spacing: 0

                Text {
                    objectName: "selectedCountText"
                    Layout.fillWidth: true
                    visible: mainItem.selectedParticipantsCount > 0
                    horizontalAlignment: Text.AlignLeft
                    maximumLineCount: 1
                    //: "%1 selected participant(s)"
                    text: qsTr("add_participant_selected_count", "0", mainItem.selectedParticipantsCount).arg(mainItem.selectedParticipantsCount)
                    color: DefaultStyle.grey_1000
                    font.pixelSize: Utils.getSizeWithScreenRatio(12)
                    font.weight: Utils.getSizeWithScreenRatio(300)
                }
                Item {
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
                }
            }

            delegate: FocusScope {
                id: cell

                required property string modelData
                readonly property var nameObj: UtilsCpp.getDisplayName(modelData)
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
                            onClicked: mainItem.removeParticipant(cell.modelData)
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
            KeyNavigation.down: suggestionList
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
                visible: suggestionList.count === 0
                text: searchBar.text.length > 0
                      //: "No result found…"
                      ? qsTr("list_filter_no_result_found")
                      //: "No contact for the moment"
                      : qsTr("contact_list_empty")
                font.pixelSize: Typography.h4.pixelSize
                font.weight: Typography.h4.weight
            }

            ListView {
                id: suggestionList

                // The address that the typed text stands for, once the engine has read it.
                readonly property var addressObj: searchBar.text.length > 0 ? UtilsCpp.interpretUrl(searchBar.text) : null
                readonly property string address: addressObj && addressObj.value ? addressObj.value : ""

                objectName: "participantSuggestions"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.rightMargin: Utils.getSizeWithScreenRatio(28)
                clip: true
                activeFocusOnTab: true
                model: address.length > 0 ? [address] : []
                Keys.onPressed: event => {
                    if (currentIndex >= 0 && (event.key === Qt.Key_Space || event.key === Qt.Key_Return
                                              || event.key === Qt.Key_Enter)) {
                        mainItem.toggleParticipant(model[currentIndex]);
                        event.accepted = true;
                    }
                }

                delegate: Control.ItemDelegate {
                    id: row

                    required property string modelData
                    required property int index
                    readonly property bool selected: mainItem.selectedParticipants.indexOf(modelData) >= 0
                    readonly property var nameObj: UtilsCpp.getDisplayName(modelData)

                    objectName: "participantSuggestion"
                    width: suggestionList.width
                    height: Utils.getSizeWithScreenRatio(56)
                    background: Rectangle {
                        color: row.hovered || row.ListView.isCurrentItem && suggestionList.activeFocus
                               ? DefaultStyle.main2_100 : "transparent"
                        radius: Utils.getSizeWithScreenRatio(8)
                    }
                    contentItem: RowLayout {
                        spacing: Utils.getSizeWithScreenRatio(10)

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0

                            Text {
                                Layout.fillWidth: true
                                maximumLineCount: 1
                                text: row.nameObj ? row.nameObj.value : ""
                                color: DefaultStyle.main2_700
                                font.pixelSize: Typography.p1.pixelSize
                                font.weight: Typography.p1.weight
                            }
                            Text {
                                Layout.fillWidth: true
                                maximumLineCount: 1
                                text: row.modelData
                                font.pixelSize: Utils.getSizeWithScreenRatio(12)
                                font.weight: Utils.getSizeWithScreenRatio(300)
                            }
                        }
                        EffectImage {
                            objectName: "selectedMark"
                            visible: row.selected
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                            imageSource: AppIcons.check
                            colorizationColor: DefaultStyle.main1_500_main
                        }
                    }
                    onClicked: mainItem.toggleParticipant(modelData)
                }
            }
        }
    }
}
