pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// One row of a contact list: a stored contact or a search suggestion. It keeps no state: it acts on the contact's
// core and reports clicks, hovering and deletion requests to the list that owns it.
FocusScope {
    id: mainItem

    property FriendGui searchResultItem
    property bool showInitials: true
    property bool showDefaultAddress: true
    property bool showDisplayName: true
    property bool showActions: false
    property bool showContactMenu: true
    property string highlightText
    // The address the row stands for: the first one holding the search text, else the default one.
    property string addressFromFilter: _core ? UtilsCpp.getAddressToDisplay(_core.addresses, highlightText, _core.defaultAddress) : ""
    // What choosing the row selects: the address it shows.
    readonly property string selectionAddress: addressFromFilter.length > 0 ? addressFromFilter : (_core ? _core.defaultAddress : "")
    property bool displayNameCapitalization: true
    property bool selectionEnabled: true
    property bool multiSelectionEnabled: false
    property var selectedContacts: []
    property bool isSelected: false
    property bool isLastHovered: false
    property var previousInitial
    property real itemsRightMargin: Utils.getSizeWithScreenRatio(39)
    property var displayName: _core ? _core.fullName : ""
    // Lower-cased for the comparison with the row above only; drawn in capitals.
    property var initial: displayName ? UtilsCpp.getInitials(displayName, 1).toLocaleLowerCase(AppCpp.localeAsString) : ""
    readonly property FriendCore _core: searchResultItem ? searchResultItem.core : null
    readonly property bool _editable: !!_core && _core.isStored && !_core.readOnly

    signal clicked(var mouse)
    signal contactDeletionRequested(FriendGui contact)
    signal containsMouseChanged(bool containsMouse)
    // A call or a conversation was asked for from the row's buttons.
    signal actionTaken

    implicitHeight: visible ? Utils.getSizeWithScreenRatio(56) : 0
    Accessible.name: displayName

    MouseArea {
        id: contactArea

        objectName: "contactArea"
        anchors.fill: parent
        enabled: mainItem.selectionEnabled
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        focus: !actionButtons.visible
        onContainsMouseChanged: mainItem.containsMouseChanged(containsMouse)
        onClicked: mouse => {
            forceActiveFocus();
            if (mouse && mouse.button === Qt.RightButton && mainItem.showContactMenu) {
                friendPopup.popup.open();
                return;
            }
            mainItem.clicked(mouse);
        }
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                forceActiveFocus();
                mainItem.clicked(undefined);
                event.accepted = true;
            }
        }

        Text {
            id: initialText

            objectName: "initialText"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: Utils.getSizeWithScreenRatio(20)
            verticalAlignment: Text.AlignVCenter
            visible: mainItem.showInitials
            text: mainItem.initial
            textFormat: Text.PlainText
            color: DefaultStyle.main2_400
            opacity: mainItem.previousInitial != mainItem.initial ? 1 : 0
            font.pixelSize: Utils.getSizeWithScreenRatio(20)
            font.weight: Utils.getSizeWithScreenRatio(500)
            font.capitalization: Font.AllUppercase
        }

        RowLayout {
            id: contactDelegate

            anchors.left: initialText.visible ? initialText.right : parent.left
            anchors.right: parent.right
            anchors.rightMargin: mainItem.itemsRightMargin
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            spacing: Utils.getSizeWithScreenRatio(16)
            z: contactArea.z + 1

            Avatar {
                objectName: "avatar"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                Layout.leftMargin: Utils.getSizeWithScreenRatio(5)
                contact: mainItem.searchResultItem
                shadowEnabled: false
            }

            ColumnLayout {
                spacing: 0

                Text {
                    id: displayNameText

                    objectName: "displayNameText"
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? implicitHeight : 0
                    visible: mainItem.showDisplayName
                    maximumLineCount: 1
                    text: UtilsCpp.boldTextPart(UtilsCpp.encodeEmojiToQmlRichFormat(mainItem.displayName), mainItem.highlightText)
                    textFormat: Text.RichText
                    font.pixelSize: mainItem.showDefaultAddress ? Typography.h4.pixelSize : Typography.p1.pixelSize
                    font.weight: mainItem.showDefaultAddress ? Typography.h4.weight : Typography.p1.weight
                    font.capitalization: mainItem.displayNameCapitalization ? Font.Capitalize : Font.MixedCase
                }

                Text {
                    objectName: "addressText"
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? implicitHeight : 0
                    Layout.topMargin: Utils.getSizeWithScreenRatio(2)
                    visible: mainItem.showDefaultAddress
                    maximumLineCount: 1
                    text: UtilsCpp.boldTextPart(UtilsCpp.getReadableAddress(SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(mainItem.addressFromFilter) : mainItem.addressFromFilter), mainItem.highlightText)
                    textFormat: Text.AutoText
                    elide: Text.ElideRight
                    font.weight: Utils.getSizeWithScreenRatio(300)
                    font.pixelSize: Utils.getSizeWithScreenRatio(12)
                }
            }

            Item {
                Layout.fillWidth: true
            }

            RowLayout {
                id: actionsRow

                objectName: "actionsRow"
                visible: mainItem.showActions || mainItem.showContactMenu || mainItem.multiSelectionEnabled
                enabled: visible
                spacing: visible ? Utils.getSizeWithScreenRatio(16) : 0
                Layout.rightMargin: Utils.getSizeWithScreenRatio(5)
                z: contactArea.z + 1

                EffectImage {
                    id: isSelectedCheck

                    objectName: "isSelectedCheck"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                    imageSource: AppIcons.check
                    colorizationColor: DefaultStyle.main1_500_main
                    visible: mainItem.multiSelectionEnabled && mainItem.selectedContacts.indexOf(mainItem.selectionAddress) !== -1
                }

                RowLayout {
                    id: actionButtons

                    objectName: "actionButtons"
                    visible: mainItem.showActions
                    spacing: visible ? Utils.getSizeWithScreenRatio(10) : 0

                    IconButton {
                        id: callButton

                        objectName: "callButton"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                        icon.source: AppIcons.phone
                        icon.width: Utils.getSizeWithScreenRatio(24)
                        icon.height: Utils.getSizeWithScreenRatio(24)
                        radius: Utils.getSizeWithScreenRatio(40)
                        style: ButtonStyle.grey
                        focus: visible
                        KeyNavigation.left: chatButton
                        KeyNavigation.right: videoCallButton
                        onClicked: {
                            UtilsCpp.createCall(mainItem.addressFromFilter);
                            mainItem.actionTaken();
                        }
                    }

                    IconButton {
                        id: videoCallButton

                        objectName: "videoCallButton"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                        visible: SettingsCpp.videoEnabled
                        icon.source: AppIcons.videoCamera
                        icon.width: Utils.getSizeWithScreenRatio(24)
                        icon.height: Utils.getSizeWithScreenRatio(24)
                        radius: Utils.getSizeWithScreenRatio(40)
                        style: ButtonStyle.grey
                        focus: visible && !callButton.visible
                        KeyNavigation.left: callButton
                        KeyNavigation.right: chatButton
                        onClicked: {
                            UtilsCpp.createCall(mainItem.addressFromFilter, {"localVideoEnabled": true});
                            mainItem.actionTaken();
                        }
                    }

                    IconButton {
                        id: chatButton

                        objectName: "chatButton"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                        visible: actionButtons.visible && !SettingsCpp.disableChatFeature
                        icon.source: AppIcons.chatTeardropText
                        icon.width: Utils.getSizeWithScreenRatio(24)
                        icon.height: Utils.getSizeWithScreenRatio(24)
                        radius: Utils.getSizeWithScreenRatio(40)
                        style: ButtonStyle.grey
                        focus: visible && !callButton.visible && !videoCallButton.visible
                        KeyNavigation.left: videoCallButton
                        KeyNavigation.right: callButton
                        onClicked: {
                            console.debug("[ContactListItem.qml] Open conversation");
                            (mainItem.Window.window as MainWindow).displayChatPage(mainItem.addressFromFilter);
                            mainItem.actionTaken();
                        }
                    }
                }

                PopupButton {
                    id: friendPopup

                    objectName: "friendPopup"
                    z: contactArea.z + 1
                    popup.x: 0
                    popup.padding: Utils.getSizeWithScreenRatio(10)
                    visible: mainItem.showContactMenu && (contactArea.containsMouse || mainItem.isLastHovered || hovered || popup.visible)
                    enabled: visible

                    // Every row has a menu: its entries are made when it first opens.
                    popup.contentItem: ComponentHost {
                        id: menuHost

                        active: false
                        sourceComponent: ColumnLayout {
                            IconLabelButton {
                                objectName: "favoriteButton"
                                Layout.fillWidth: true
                                visible: mainItem._editable
                                spacing: Utils.getSizeWithScreenRatio(10)
                                style: ButtonStyle.noBackground
                                text: mainItem._core && mainItem._core.starred ? qsTr("contact_details_remove_from_favourites")
                                                                               : qsTr("contact_details_add_to_favourites")
                                icon.source: mainItem._core && mainItem._core.starred ? AppIcons.heartFill : AppIcons.heart
                                textColor: DefaultStyle.main2_500_main
                                contentImageColor: mainItem._core && mainItem._core.starred ? DefaultStyle.danger_500_main : DefaultStyle.main2_600
                                hoveredImageColor: mainItem._core && mainItem._core.starred ? DefaultStyle.main1_700 : DefaultStyle.danger_700
                                onClicked: {
                                    mainItem._core.lSetStarred(!mainItem._core.starred);
                                    friendPopup.popup.close();
                                }
                            }

                            IconLabelButton {
                                objectName: "shareButton"
                                Layout.fillWidth: true
                                spacing: Utils.getSizeWithScreenRatio(10)
                                style: ButtonStyle.noBackground
                                text: qsTr("Partager")
                                icon.source: AppIcons.shareNetwork
                                textColor: DefaultStyle.main2_500_main
                                onClicked: mainItem.shareVCard()
                            }

                            IconLabelButton {
                                objectName: "deleteButton"
                                Layout.fillWidth: true
                                visible: mainItem._editable
                                spacing: Utils.getSizeWithScreenRatio(10)
                                style: ButtonStyle.noBackgroundRed
                                text: qsTr("contact_details_delete")
                                icon.source: AppIcons.trashCan
                                onClicked: {
                                    mainItem.contactDeletionRequested(mainItem.searchResultItem);
                                    friendPopup.popup.close();
                                }
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "highlight"
            anchors.fill: parent
            radius: Utils.getSizeWithScreenRatio(8)
            opacity: 0.7
            color: mainItem.isSelected ? DefaultStyle.main2_200 : DefaultStyle.main2_100
            visible: mainItem.isLastHovered || mainItem.isSelected || friendPopup.hovered
        }
    }

    // Writes the vCard into the vcards folder, says where, and offers it by mail whether or not the file was written.
    function shareVCard(): void {
        if (!_core)
            return;
        const vcard = _core.getVCard();
        const username = _core.givenName + _core.familyName;
        const filepath = UtilsCpp.createVCardFile(username, vcard);
        if (filepath === "")
            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("information_popup_vcard_creation_error"), false);
        else
            (mainItem.Window.window as AbstractWindow).showInformationPopup(qsTr("information_popup_vcard_creation_title"), qsTr("information_popup_vcard_creation_success").arg(filepath));
        UtilsCpp.shareByEmail(qsTr("contact_sharing_email_title"), vcard, filepath);
    }
}
