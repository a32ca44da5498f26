import QtQuick
import QtQuick.Layouts
import Parlovox

// The entries of a conversation row's menu: mute, mark as read, leave a group, delete; done once an entry has done
// its work. Its texts are the conversation list's.
ColumnLayout {
    id: mainItem

    property ChatCore chatCore: null
    property int unread: 0

    signal done

    function _confirm(title: string, message: string, action: var): void {
        (mainItem.Window.window as AbstractWindow).showConfirmationLambdaPopup(title, message, "", function (confirmed) {
            if (confirmed) {
                action();
                mainItem.done();
            }
        });
    }

    IconLabelButton {
        objectName: "muteButton"
        Layout.fillWidth: true
        spacing: Utils.getSizeWithScreenRatio(10)
        icon.source: mainItem.chatCore && mainItem.chatCore.muted ? AppIcons.bell : AppIcons.bellSlash
        text: mainItem.chatCore && mainItem.chatCore.muted ? qsTranslate("ChatListView", "chat_room_unmute")
                                                           : qsTranslate("ChatListView", "chat_room_mute")
        onClicked: {
            mainItem.chatCore.muted = !mainItem.chatCore.muted;
            mainItem.done();
        }
    }

    IconLabelButton {
        objectName: "markAsReadButton"
        Layout.fillWidth: true
        spacing: Utils.getSizeWithScreenRatio(10)
        visible: mainItem.unread !== 0
        icon.source: AppIcons.checks
        text: qsTranslate("ChatListView", "chat_room_mark_as_read")
        onClicked: {
            mainItem.chatCore.lMarkAsRead();
            mainItem.done();
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: !!(mainItem.chatCore && mainItem.chatCore.isGroupChat && !mainItem.chatCore.isReadOnly)

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
            color: DefaultStyle.main2_400
        }

        IconLabelButton {
            objectName: "leaveButton"
            Layout.fillWidth: true
            spacing: Utils.getSizeWithScreenRatio(10)
            style: ButtonStyle.hoveredBackground
            icon.source: AppIcons.trashCan
            text: qsTranslate("ChatListView", "chat_room_leave")
            onClicked: {
                const chatCore = mainItem.chatCore;
                mainItem._confirm(qsTranslate("ChatListView", "chat_list_leave_chat_popup_title"),
                                  qsTranslate("ChatListView", "chat_list_leave_chat_popup_message"),
                                  () => chatCore.lLeave());
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
        visible: deleteButton.visible
        color: DefaultStyle.main2_400
    }

    IconLabelButton {
        id: deleteButton

        objectName: "deleteButton"
        Layout.fillWidth: true
        spacing: Utils.getSizeWithScreenRatio(10)
        style: ButtonStyle.hoveredBackgroundRed
        icon.source: AppIcons.trashCan
        text: qsTranslate("ChatListView", "chat_room_delete")
        onClicked: {
            const chatCore = mainItem.chatCore;
            mainItem._confirm(qsTranslate("ChatListView", "chat_list_delete_chat_popup_title"),
                              qsTranslate("ChatListView", "chat_list_delete_chat_popup_message"),
                              () => chatCore.lDelete());
        }
    }
}
