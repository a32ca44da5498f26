pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import ConstantsCpp

// The actions beside a bubble: its options menu and its reactions.
RowLayout {
    id: mainItem

    required property ChatMessage message

    readonly property bool engaged: optionsMenu.hovered || optionsMenu.popup.opened || emojiButton.hovered || emojiButton.popup.opened
    readonly property alias optionsMenu: optionsMenu
    // Receipts, replies and reactions do not travel in plain messages: offered, they would show on this side only.
    readonly property bool _plain: !!mainItem.message.chat && mainItem.message.chat.core.plainMessages === true

    spacing: Utils.getSizeWithScreenRatio(7)
    layoutDirection: mainItem.message.isRemoteMessage ? Qt.LeftToRight : Qt.RightToLeft

    PopupButton {
        id: optionsMenu

        objectName: "optionsMenu"
        popup.padding: 0
        // Each message's popups are made when they first show, and kept: a conversation holds many
        // bubbles, and an entry must outlive the click that closes its popup.
        // The entries' full height, also once the made column has laid them out: the panel is placed within the
        // window by its height.
        popup.height: optionsMenuHost.implicitHeight
        // Hosts, not loaders: the components are bound to this file. Declared outside the deferred content, which
        // may hold no id.
        popup.contentItem: optionsMenuHost
        readonly property ComponentHost _optionsMenuHost: ComponentHost {
            id: optionsMenuHost

            active: false
            sourceComponent: optionsMenuContent
        }

        Component {
            id: optionsMenuContent

            ColumnLayout {
                spacing: 0

                IconLabelButton {
                    objectName: "resendButton"
                    visible: mainItem.message.msgState === ParlovoxEnums.ChatMessageState.StateNotDelivered
                             || mainItem.message.msgState === ParlovoxEnums.ChatMessageState.StateFileTransferError
                    inverseLayout: true
                    icon.source: AppIcons.chatTeardropText
                    text: qsTranslate("ChatMessage", "chat_message_send_again")
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                    onClicked: {
                        if (mainItem.message.chatMessage)
                            mainItem.message.chatMessage.core.lSend();
                    }
                }

                IconLabelButton {
                    objectName: "receptionInfoButton"
                    visible: !mainItem._plain
                    inverseLayout: true
                    icon.source: AppIcons.chatTeardropText
                    text: qsTranslate("ChatMessage", "chat_message_reception_info")
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                    onClicked: {
                        mainItem.message.showImdnStatusForMessageRequested();
                        optionsMenu.close();
                    }
                }

                IconLabelButton {
                    objectName: "replyButton"
                    visible: !mainItem._plain
                    inverseLayout: true
                    icon.source: AppIcons.reply
                    text: qsTranslate("ChatMessage", "chat_message_reply")
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                    onClicked: {
                        mainItem.message.replyToMessageRequested();
                        optionsMenu.close();
                    }
                }

                IconLabelButton {
                    objectName: "copyButton"
                    inverseLayout: true
                    icon.source: AppIcons.copy
                    text: mainItem.message._selectedText !== "" ? qsTranslate("ChatMessage", "chat_message_copy_selection") : qsTranslate("ChatMessage", "chat_message_copy")
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                    onClicked: {
                        mainItem.message._copy();
                        optionsMenu.close();
                    }
                }

                IconLabelButton {
                    objectName: "forwardButton"
                    inverseLayout: true
                    icon.source: AppIcons.forward
                    text: qsTranslate("ChatMessage", "chat_message_forward")
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                    onClicked: {
                        mainItem.message.forwardMessageRequested();
                        optionsMenu.close();
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                    color: DefaultStyle.main2_400
                }

                IconLabelButton {
                    objectName: "deleteButton"
                    inverseLayout: true
                    icon.source: AppIcons.trashCan
                    text: qsTranslate("ChatMessage", "chat_message_delete")
                    style: ButtonStyle.hoveredBackgroundRed
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                    onClicked: {
                        mainItem.message.messageDeletionRequested();
                        optionsMenu.close();
                    }
                }
            }
        }
    }

    PopupButton {
        id: emojiButton

        objectName: "emojiButton"
        visible: !mainItem._plain
        icon.source: AppIcons.smiley
        style: ButtonStyle.noBackground
        popup.contentItem: quickReactionsHost
        readonly property ComponentHost _quickReactionsHost: ComponentHost {
            id: quickReactionsHost

            active: false
            sourceComponent: quickReactionsContent
        }

        Component {
            id: quickReactionsContent

            RowLayout {
                Repeater {
                    model: ConstantsCpp.reactionsList

                    delegate: Button {
                        id: reactionButton

                        required property string modelData

                        objectName: "quickReaction"
                        text: UtilsCpp.encodeEmojiToQmlRichFormat(reactionButton.modelData)
                        textFormat: Text.RichText
                        onClicked: {
                            mainItem.message._toggleReaction(reactionButton.modelData);
                            emojiButton.close();
                        }

                        // The emoji in the emoji font's own colours, which only native rendering
                        // draws; asked for by name, or the fallback may take a black-and-white font
                        // first.
                        contentItem: Text {
                            text: reactionButton.text
                            textFormat: reactionButton.textFormat
                            renderType: Text.NativeRendering
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.family: DefaultStyle.emojiFont
                            font.pixelSize: reactionButton.textSize
                        }

                        background: Item {
                            anchors.fill: parent

                            Rectangle {
                                objectName: "ownReactionBackground"
                                anchors.fill: parent
                                visible: mainItem.message.ownReaction === reactionButton.modelData
                                color: DefaultStyle.grey_200
                                radius: 4 * reactionButton.width
                            }
                        }
                    }
                }

                PopupButton {
                    id: emojiPickerButton

                    objectName: "emojiPickerButton"
                    icon.source: AppIcons.plusCircle
                    popup.width: Utils.getSizeWithScreenRatio(393)
                    popup.height: Utils.getSizeWithScreenRatio(291)
                    popup.contentItem: emojiPickerHost
                    readonly property ComponentHost _emojiPickerHost: ComponentHost {
                        id: emojiPickerHost

                        active: false
                        sourceComponent: EmojiPicker {
                            objectName: "emojiPicker"
                            onEmojiClicked: emoji => {
                                mainItem.message._toggleReaction(emoji);
                                emojiPickerButton.close();
                                emojiButton.close();
                            }
                        }
                    }
                }
            }
        }
    }
}
