pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// The user's accounts in the account popup, one card each: a click makes an account the default, its avatar
// changes its picture, its manage button opens its settings, and the last entry starts adding an account.
ColumnLayout {
    id: mainItem

    // The button whose popup holds the list: it walks the keyboard focus through the rows.
    required property PopupButton popupId
    readonly property var childrenWidth: Utils.getSizeWithScreenRatio(517)

    signal addAccountRequest
    signal editAccount(AccountGui account)

    function choosePicture(account: AccountGui): void {
        const component = Qt.createComponent("AccountPictureDialog.qml");
        const dialog = component.createObject(mainItem, {
            "objectName": "accountPictureDialog",
            "account": account
        }) as AccountPictureDialog;
        if (dialog)
            dialog.open();
        else
            console.warn("The picture dialog could not be made: " + component.errorString());
    }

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

            delegate: Contact {
                id: accountRow

                required property AccountGui modelData
                required property int index

                objectName: "accountRow"
                Layout.preferredWidth: mainItem.childrenWidth
                account: modelData
                isSelected: !!(modelData && accountProxy.defaultAccount && modelData.core === accountProxy.defaultAccount.core)
                hoverEnabled: true
                style: ButtonStyle.whiteSelected
                KeyNavigation.up: visibleChildren.length !== 0 ? mainItem.popupId.getPreviousItem(index) : null
                KeyNavigation.down: visibleChildren.length !== 0 ? mainItem.popupId.getNextItem(index) : null
                onBackgroundClicked: modelData.core.lSetDefaultAccount()
                onAvatarClicked: mainItem.choosePicture(modelData)
                onEdit: mainItem.editAccount(accountRow.modelData)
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
        KeyNavigation.up: visibleChildren.length !== 0 ? mainItem.popupId.getPreviousItem(accountProxy.count) : null
        KeyNavigation.down: visibleChildren.length !== 0 ? mainItem.popupId.getNextItem(accountProxy.count) : null
        onClicked: mainItem.addAccountRequest()
    }
}
