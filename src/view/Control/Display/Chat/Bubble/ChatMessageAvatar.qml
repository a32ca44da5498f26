import QtQuick
import Parlovox

// The sender's picture beside a received message of a group conversation.
Avatar {
    id: mainItem

    required property ChatMessage message

    objectName: "avatar"
    // Level with the bubble's top, before it.
    x: mainItem.message.leftPadding
    y: mainItem.message._bubbleContainer.y
    width: 26
    height: 26
    visible: mainItem.message._showsAvatar
    _address: mainItem.message.fromAddress
}
