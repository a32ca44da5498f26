import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp
import CustomControls 1.0
import SettingsCpp

// One account in one row: its avatar, name and address, status button, unread count, voicemail and settings
// button.
Control.Control {
    id: mainItem

    property AccountGui account: null
    property var style
    property bool isSelected: false
    property bool keyboardFocus: FocusHelper.keyboardFocus
    readonly property color defaultBackgroundColor: _styleValue("color", "normal") || DefaultStyle.grey_0
    readonly property color hoveredBackgroundColor: _styleValue("color", "hovered") || defaultBackgroundColor
    readonly property color selectedBackgroundColor: _styleValue("color", "selected") || defaultBackgroundColor
    readonly property color defaultBorderColor: _styleValue("borderColor", "normal") || "transparent"
    readonly property color hoveredBorderColor: _styleValue("borderColor", "hovered") || defaultBorderColor
    readonly property color selectedBorderColor: _styleValue("borderColor", "selected") || defaultBorderColor
    readonly property color keyboardFocusedBorderColor: _styleValue("borderColor", "keybaordFocused") || DefaultStyle.main2_900
    property real borderWidth: Utils.getSizeWithScreenRatio(1)
    property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)

    signal avatarClicked
    signal backgroundClicked
    signal edit

    function _styleValue(group: string, key: string): var {
        if (!style || typeof style !== "object")
            return undefined;
        const values = style[group];
        return values && typeof values === "object" ? values[key] : undefined;
    }

    activeFocusOnTab: true
    focusPolicy: Qt.TabFocus
    padding: Utils.getSizeWithScreenRatio(10)
    leftPadding: Utils.getSizeWithScreenRatio(8)
    rightPadding: Utils.getSizeWithScreenRatio(8)

    background: Rectangle {
        objectName: "cardBackground"
        radius: Utils.getSizeWithScreenRatio(10)
        color: mainItem.isSelected ? mainItem.selectedBackgroundColor
                                   : mainItem.hovered ? mainItem.hoveredBackgroundColor : mainItem.defaultBackgroundColor
        border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor
                                             : mainItem.isSelected ? mainItem.selectedBorderColor
                                                                   : mainItem.hovered ? mainItem.hoveredBorderColor
                                                                                      : mainItem.defaultBorderColor
        border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth

        MouseArea {
            objectName: "backgroundArea"
            anchors.fill: parent
            onClicked: mainItem.backgroundClicked()
        }
    }

    contentItem: rowContent

    RowLayout {
        id: rowContent

        spacing: 0

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(10)

            Button {
                id: avatarButton

                objectName: "avatarButton"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                color: "transparent"
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                onClicked: mainItem.avatarClicked()

                contentItem: Item {
                    Avatar {
                        objectName: "accountAvatar"
                        anchors.fill: parent
                        account: mainItem.account
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.color: DefaultStyle.main2_900
                        border.width: Utils.getSizeWithScreenRatio(3)
                        visible: avatarButton.keyboardFocus
                    }
                }
            }
            Item {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(200)
                Layout.fillHeight: true
                Layout.rightMargin: Utils.getSizeWithScreenRatio(10)

                ContactDescription {
                    objectName: "contactDescription"
                    anchors.fill: parent
                    account: mainItem.account
                }
            }
        }
        Item {
            objectName: "statusSlot"
            Layout.minimumWidth: Utils.getSizeWithScreenRatio(86)
            Layout.maximumWidth: Utils.getSizeWithScreenRatio(150)
            Layout.preferredWidth: contactStatusPopup.width
            Layout.preferredHeight: contactStatusPopup.height

            ContactStatusPopup {
                id: contactStatusPopup

                objectName: "contactStatusPopup"
                account: mainItem.account
                anchors.verticalCenter: parent.verticalCenter
                visible: mainItem.account.core.publishEnabled
            }
            // A disabled status button asks the account to register again.
            MouseArea {
                objectName: "registerAgainArea"
                anchors.fill: contactStatusPopup
                enabled: !contactStatusPopup.enabled
                cursorShape: Qt.PointingHandCursor
                onClicked: mainItem.account.core.lSetRegisterEnabled(true)
            }
        }
        Item {
            objectName: "unreadBadge"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(26)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(26)
            Layout.fillHeight: true
            Layout.leftMargin: Utils.getSizeWithScreenRatio(40)
            visible: mainItem.account.core.unreadNotifications > 0

            Rectangle {
                id: unreadDisc

                anchors.verticalCenter: parent.verticalCenter
                width: Utils.getSizeWithScreenRatio(26)
                height: width
                radius: width / 2
                color: DefaultStyle.danger_500_main
                border.color: DefaultStyle.grey_0
                border.width: Utils.getSizeWithScreenRatio(2)

                Text {
                    objectName: "unreadCount"
                    anchors.fill: parent
                    anchors.margins: Utils.getSizeWithScreenRatio(2)
                    color: DefaultStyle.grey_0
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 5
                    font.pixelSize: Utils.getSizeWithScreenRatio(11)
                    font.weight: Utils.getSizeWithScreenRatio(700)
                    text: mainItem.account.core.unreadNotifications >= 100 ? "99+" : mainItem.account.core.unreadNotifications
                }
            }
            ShadowEffect {
                z: -1
                anchors.fill: unreadDisc
                source: unreadDisc
                transparentBorder: true
                radius: 3.2
                samples: 9
                color: DefaultStyle.grey_1000
                opacity: 0.15
            }
        }
        Voicemail {
            objectName: "cardVoicemail"
            Layout.leftMargin: Utils.getSizeWithScreenRatio(18)
            Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(26)
            scaleFactor: 0.7
            showMwi: mainItem.account.core.showMwi
            voicemailCount: mainItem.account.core.voicemailCount
            visible: mainItem.account.core.voicemailAddress.length > 0 || mainItem.account.core.showMwi
            onClicked: {
                if (mainItem.account.core.voicemailAddress.length > 0)
                    UtilsCpp.createCall(mainItem.account.core.voicemailAddress, {}, 0, "", {}, mainItem.account.core.identityAddress);
                else
                    UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                                  qsTr("information_popup_voicemail_address_undefined_message"), false);
            }
        }
        Item {
            Layout.fillWidth: true
        }
        Button {
            objectName: "manageAccount"
            style: ButtonStyle.noBackground
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
            icon.source: AppIcons.manageProfile
            icon.width: Utils.getSizeWithScreenRatio(24)
            icon.height: Utils.getSizeWithScreenRatio(24)
            visible: !SettingsCpp.hideAccountSettings
            Accessible.name: qsTr("account_settings_name_accessible_name").arg(mainItem.account.core.displayName
                                                                                 || mainItem.account.core.identityAddress)
            onClicked: mainItem.edit()
        }
    }
}
