pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp

// The selected entry's correspondent: the contact's card with its actions, the options to show or add the
// contact, copy the address and delete this correspondent's history, and every call with that address.
FocusScope {
    id: mainItem

    property var page
    property CallHistoryGui callHistoryGui
    property Dialog deletePopup

    Connections {
        target: mainItem.deletePopup
        function onAccepted() {
            detailListView.model.removeEntriesWithFilter(detailListView.searchText);
            mainItem.page.listViewUpdated();
        }
    }

    CallHistoryLayout {
        id: contactDetail

        objectName: "contactDetail"
        // A new look-up follows each address; it answers again when a contact of the address comes or goes.
        property VariantObject contactObj: specificAddress !== "" ? UtilsCpp.findFriendByAddress(specificAddress) : null
        property bool isLocalFriend: contact ? contact.core.isAppFriend : false

        anchors.fill: parent
        anchors.topMargin: Utils.getSizeWithScreenRatio(45)
        anchors.bottomMargin: Utils.getSizeWithScreenRatio(45)
        visible: !!mainItem.callHistoryGui
        callHistoryGui: mainItem.callHistoryGui
        specificAddress: mainItem.callHistoryGui && mainItem.callHistoryGui.core && mainItem.callHistoryGui.core.remoteAddress
                         ? mainItem.callHistoryGui.core.remoteAddress : ""
        contact: contactObj && contactObj.value ? contactObj.value : null

        buttonContent: PopupButton {
            id: detailOptions

            objectName: "detailOptions"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            popUpTitle: qsTr("call_history_options_accessible_name")
            popup.x: width
            popup.contentItem: FocusScope {
                id: detailsScope

                // Targets are looked up at the key press, once every entry of the open menu is shown.
                function walk(target: Item): void {
                    if (target)
                        target.forceActiveFocus(Qt.TabFocusReason);
                }

                implicitWidth: detailsButtons.implicitWidth
                implicitHeight: detailsButtons.implicitHeight
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Left || event.key === Qt.Key_Escape) {
                        detailOptions.close();
                        event.accepted = true;
                    }
                }
                ColumnLayout {
                    id: detailsButtons

                    anchors.fill: parent
                    IconLabelButton {
                        objectName: "addContactButton"
                        Layout.fillWidth: true
                        focus: true
                        Keys.onUpPressed: detailsScope.walk(detailOptions.getPreviousItem(0))
                        Keys.onDownPressed: detailsScope.walk(detailOptions.getNextItem(0))
                        text: contactDetail.isLocalFriend ? qsTr("menu_see_existing_contact")
                                                          : qsTr("menu_add_address_to_contacts")
                        icon.source: AppIcons.plusCircle
                        icon.width: Utils.getSizeWithScreenRatio(32)
                        icon.height: Utils.getSizeWithScreenRatio(32)
                        onClicked: {
                            detailOptions.close();
                            if (contactDetail.isLocalFriend)
                                (mainItem.Window.window as MainWindow).displayContactPage(contactDetail.contactAddress);
                            else
                                mainItem.page.createContactRequested(contactDetail.contactName,
                                                                     contactDetail.contactAddress);
                        }
                    }
                    IconLabelButton {
                        objectName: "copySIPAddressButton"
                        Layout.fillWidth: true
                        Keys.onUpPressed: detailsScope.walk(detailOptions.getPreviousItem(1))
                        Keys.onDownPressed: detailsScope.walk(detailOptions.getNextItem(1))
                        text: qsTr("menu_copy_sip_address")
                        icon.source: AppIcons.copy
                        icon.width: Utils.getSizeWithScreenRatio(32)
                        icon.height: Utils.getSizeWithScreenRatio(32)
                        onClicked: {
                            detailOptions.close();
                            if (UtilsCpp.copyToClipboard(mainItem.callHistoryGui.core.remoteAddress))
                                UtilsCpp.showInformationPopup(qsTr("sip_address_copied_to_clipboard_toast"),
                                                              qsTr("sip_address_copied_to_clipboard_message"), true);
                            else
                                UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                                              qsTr("sip_address_copy_to_clipboard_error"), false);
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(2)
                        color: DefaultStyle.main2_400
                    }
                    IconLabelButton {
                        objectName: "deleteHistoryButton"
                        Layout.fillWidth: true
                        Keys.onUpPressed: detailsScope.walk(detailOptions.getPreviousItem(3))
                        Keys.onDownPressed: detailsScope.walk(detailOptions.getNextItem(3))
                        text: qsTr("menu_delete_history")
                        icon.source: AppIcons.trashCan
                        icon.width: Utils.getSizeWithScreenRatio(32)
                        icon.height: Utils.getSizeWithScreenRatio(32)
                        style: ButtonStyle.hoveredBackgroundRed
                        onClicked: {
                            detailOptions.close();
                            mainItem.deletePopup.open();
                        }
                    }
                }
            }
        }

        detailContent: Item {
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignHCenter

            RoundedPane {
                id: detailControl

                objectName: "detailControl"
                visible: detailListView.count > 0
                width: parent.width
                height: Math.min(parent.height, detailListView.contentHeight) + topPadding + bottomPadding
                background: Rectangle {
                    anchors.fill: parent
                    color: DefaultStyle.grey_0
                    radius: Utils.getSizeWithScreenRatio(15)
                }
                contentItem: historyScrollView

                Control.ScrollView {
                    id: historyScrollView

                    Control.ScrollBar.vertical: ScrollBar {
                        id: historyScrollBar

                        parent: historyScrollView
                        anchors.top: historyScrollView.top
                        anchors.bottom: historyScrollView.bottom
                        anchors.right: historyScrollView.right
                        visible: historyScrollView.contentHeight > historyScrollView.height
                    }

                    CallHistoryListView {
                        id: detailListView

                        objectName: "detailListView"
                        spacing: Utils.getSizeWithScreenRatio(14)
                        clip: true
                        searchText: mainItem.callHistoryGui && mainItem.callHistoryGui.core
                                    ? mainItem.callHistoryGui.core.remoteAddress : ""
                        busyIndicatorSize: Utils.getSizeWithScreenRatio(40)
                        // The calls with this correspondent only, never with a look-alike address.
                        Component.onCompleted: model.filterType = CallHistoryProxy.AddressFilter
                        delegate: CallDetailRow {
                            width: detailListView.width
                        }
                    }
                }
            }
        }

        // Shares the free height with the detail column, which so keeps the calls near the card.
        Item {
            Layout.fillHeight: true
        }
    }
}
