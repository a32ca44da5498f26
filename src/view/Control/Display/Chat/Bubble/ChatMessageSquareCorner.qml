import QtQuick
import Parlovox

// The first message of a run squares the corner of its bubble nearest its sender's side: top left for a received
// message, bottom right for a sent one.
Rectangle {
    id: mainItem

    required property ChatMessage message

    objectName: "squareCorner"
    visible: mainItem.message.isFirstMessage
    width: Utils.getSizeWithScreenRatio(parent.width / 4)
    height: Utils.getSizeWithScreenRatio(parent.height / 4)
    x: mainItem.message.isRemoteMessage ? 0 : parent.width - width
    y: mainItem.message.isRemoteMessage ? 0 : parent.height - height
    color: mainItem.message.backgroundColor
}
