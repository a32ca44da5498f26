import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The forward and reply headers over the bubble of such a message.
Column {
    id: mainItem

    required property ChatMessage message

    x: mainItem.message.leftPadding
    y: mainItem.message._nameHeight
    // Under the bubble, which is pulled up over the quote, though made after it.
    z: -1
    width: parent.width - x
    visible: mainItem.message._showsHeaderRows
    spacing: Utils.getSizeWithScreenRatio(5)

    RowLayout {
        id: forwardLayout

        objectName: "forwardLayout"
        x: mainItem.message.isRemoteMessage ? mainItem.message._headerIndent : parent.width - width
        visible: mainItem.message.isForward
        spacing: Utils.getSizeWithScreenRatio(8)

        EffectImage {
            imageSource: AppIcons.forward
            colorizationColor: DefaultStyle.main2_500_main
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
        }

        Text {
            text: qsTranslate("ChatMessage", "chat_message_forwarded")
            color: DefaultStyle.main2_600
            font.pixelSize: Typography.p4.pixelSize
            font.weight: Typography.p4.weight
        }
    }

    RowLayout {
        id: replyLayout

        // The bubble is pulled up over the lower part of the quote: the header takes that much less room.
        readonly property real _overlap: mainItem.message.replyText !== "" ? Utils.getSizeWithScreenRatio(20) : 0

        objectName: "replyLayout"
        x: mainItem.message._headerIndent
        width: parent.width - x
        height: implicitHeight - _overlap
        visible: mainItem.message.isReply
        spacing: 0
        layoutDirection: mainItem.message.isRemoteMessage ? Qt.LeftToRight : Qt.RightToLeft

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(5)

            RowLayout {
                id: replyLabel

                objectName: "replyLabel"
                spacing: Utils.getSizeWithScreenRatio(8)
                Layout.fillWidth: false
                Layout.alignment: mainItem.message.isRemoteMessage ? Qt.AlignLeft : Qt.AlignRight

                EffectImage {
                    imageSource: AppIcons.reply
                    colorizationColor: DefaultStyle.main2_500_main
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
                }

                Text {
                    objectName: "replyLabelText"
                    readonly property string fromName: mainItem.message.chatMessage ? mainItem.message.chatMessage.core.fromName : ""
                    readonly property string repliedToName: mainItem.message.chatMessage ? mainItem.message.chatMessage.core.repliedToName : ""

                    horizontalAlignment: mainItem.message.isRemoteMessage ? Text.AlignLeft : Text.AlignRight
                    color: DefaultStyle.main2_600
                    font.pixelSize: Typography.p4.pixelSize
                    font.weight: Typography.p4.weight
                    text: !mainItem.message.chatMessage ? "" : mainItem.message.isRemoteMessage ? (repliedToName !== "" ? qsTranslate("ChatMessage", "chat_message_remote_replied_to").arg(fromName).arg(repliedToName) : qsTranslate("ChatMessage", "chat_message_remote_replied").arg(fromName)) : (repliedToName !== "" ? qsTranslate("ChatMessage", "chat_message_user_replied_to").arg(repliedToName) : qsTranslate("ChatMessage", "chat_message_user_replied"))
                }
            }

            Control.Control {
                id: replyMessage

                objectName: "replyMessage"
                visible: mainItem.message.replyText !== ""
                Layout.alignment: mainItem.message.isRemoteMessage ? Qt.AlignLeft : Qt.AlignRight
                Layout.preferredWidth: Math.min(implicitWidth, mainItem.message.maxWidth - (mainItem.message._avatar ? mainItem.message._avatar.implicitWidth : 0))
                topPadding: Utils.getSizeWithScreenRatio(12)
                bottomPadding: Utils.getSizeWithScreenRatio(19)
                leftPadding: Utils.getSizeWithScreenRatio(18)
                rightPadding: Utils.getSizeWithScreenRatio(18)
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding

                background: Rectangle {
                    anchors.fill: parent
                    color: DefaultStyle.grey_200
                    radius: Utils.getSizeWithScreenRatio(16)
                }

                contentItem: Text {
                    text: mainItem.message.replyText
                    color: DefaultStyle.main2_800
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                    elide: Text.ElideNone
                }
            }
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
