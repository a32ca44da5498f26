import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Parlovox/view/Style/buttonStyle.js" as ButtonStyle

// The user's accounts in the account popup: a click makes an account the default, its edit button opens its
// settings, and the last entry starts adding an account.
ColumnLayout {
    id: mainItem

    required property var getPreviousItem
    required property var getNextItem
    property var popupId
    readonly property var childrenWidth: Utils.getSizeWithScreenRatio(517)

    signal addAccountRequest
    signal editAccount(AccountGui account)

    anchors.fill: parent
    anchors.topMargin: Utils.getSizeWithScreenRatio(23)
    anchors.leftMargin: Utils.getSizeWithScreenRatio(24)
    anchors.rightMargin: Utils.getSizeWithScreenRatio(24)
    anchors.bottomMargin: Utils.getSizeWithScreenRatio(23)
    spacing: Utils.getSizeWithScreenRatio(16)

    ColumnLayout {
        Repeater {
            model: AccountProxy {
                id: accountProxy
            }

            // One row per account until the account card of the contact list items exists: the name, the
            // address and the edit button.
            delegate: Control.ItemDelegate {
                id: accountRow

                required property var modelData
                required property int index
                readonly property bool isSelected: modelData && accountProxy.defaultAccount && modelData.core === accountProxy.defaultAccount.core

                objectName: "accountRow"
                Layout.preferredWidth: mainItem.childrenWidth
                hoverEnabled: true
                KeyNavigation.up: visibleChildren.length !== 0 ? mainItem.getPreviousItem(index) : null
                KeyNavigation.down: visibleChildren.length !== 0 ? mainItem.getNextItem(index) : null
                onClicked: modelData.core.lSetDefaultAccount()

                background: Rectangle {
                    color: accountRow.isSelected ? DefaultStyle.grey_200 : accountRow.hovered ? DefaultStyle.main2_100 : DefaultStyle.grey_0
                    radius: Utils.getSizeWithScreenRatio(10)
                    border.color: DefaultStyle.main2_900
                    border.width: accountRow.visualFocus ? Utils.getSizeWithScreenRatio(3) : 0
                }
                contentItem: RowLayout {
                    ColumnLayout {
                        Layout.fillWidth: true

                        Text {
                            text: accountRow.modelData.core.displayName
                            font.pixelSize: Typography.p1.pixelSize
                            font.weight: Typography.p1.weight
                        }
                        Text {
                            text: accountRow.modelData.core.identityAddress
                            color: DefaultStyle.main2_400
                            font.pixelSize: Typography.p3.pixelSize
                            font.weight: Typography.p3.weight
                        }
                    }
                    RoundButton {
                        objectName: "editAccountButton"
                        style: ButtonStyle.noBackground
                        icon.source: AppIcons.manageProfile
                        onClicked: mainItem.editAccount(accountRow.modelData)
                    }
                }
            }
        }
    }
    HorizontalBar {
        color: DefaultStyle.main2_300
        visible: addAccountButton.visible
    }
    IconLabelButton {
        id: addAccountButton

        objectName: "addAccountButton"
        Layout.fillWidth: true
        visible: SettingsCpp.maxAccount === 0 || SettingsCpp.maxAccount > accountProxy.count
        icon.source: AppIcons.plusCircle
        icon.width: Utils.getSizeWithScreenRatio(32)
        icon.height: Utils.getSizeWithScreenRatio(32)
        text: qsTr("add_an_account")
        KeyNavigation.up: visibleChildren.length !== 0 ? mainItem.getPreviousItem(AppCpp.accounts.getCount()) : null
        KeyNavigation.down: visibleChildren.length !== 0 ? mainItem.getNextItem(AppCpp.accounts.getCount()) : null
        onClicked: mainItem.addAccountRequest()
    }
}
