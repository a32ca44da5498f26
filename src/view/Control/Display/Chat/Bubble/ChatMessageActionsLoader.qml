import QtQuick
import Parlovox

// The actions beside a bubble, made the first time the pointer comes over the message or its menu is asked for,
// then kept: most bubbles of a conversation are never pointed at.
Loader {
    id: mainItem

    required property ChatMessage message
    readonly property real _gap: Utils.getSizeWithScreenRatio(8)
    readonly property Item _container: mainItem.message._bubbleContainer

    objectName: "actionsLayout"
    // Made between frames: bubbles pass under a resting pointer while the list scrolls.
    asynchronous: true
    visible: item !== null && (mainItem.message.hovered || (item as ChatMessageActions).engaged)
    x: mainItem.message.isRemoteMessage ? _container.x + _container.width + _gap : _container.x - _gap - width
    // Centred on the bubble's row.
    y: _container.y + Math.round((mainItem.message._rowHeight - height) / 2)

    Component.onCompleted: setSource("ChatMessageActions.qml", {
        message: mainItem.message
    })
}
