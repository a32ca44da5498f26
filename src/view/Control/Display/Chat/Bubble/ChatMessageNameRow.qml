import QtQuick
import Parlovox

// The sender's name over the first of a run of received messages in a group conversation.
Text {
    id: mainItem

    required property ChatMessage message

    objectName: "fromNameText"
    x: mainItem.message.leftPadding + mainItem.message._headerIndent
    visible: mainItem.message._showsName
    maximumLineCount: 1
    text: mainItem.message.chatMessage ? mainItem.message.chatMessage.core.fromName : ""
    color: DefaultStyle.main2_500_main
    font.pixelSize: Typography.p4.pixelSize
    font.weight: Typography.p4.weight
}
