import QtQuick
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The delivery state after the time of a sent message. One picture, read tinted at the box's size: the state changes
// a few times in a message's life, and an effect image's second picture, timer and loader would weigh on every sent
// bubble.
Image {
    id: mainItem

    required property Item message
    readonly property int _state: mainItem.message.msgState
    readonly property url imageSource: _state === ParlovoxEnums.ChatMessageState.StateDelivered ? AppIcons.envelope : _state === ParlovoxEnums.ChatMessageState.StateNotDelivered ? AppIcons.warningCircle : _state === ParlovoxEnums.ChatMessageState.StateDeliveredToUser ? AppIcons.check : _state === ParlovoxEnums.ChatMessageState.StateDisplayed ? AppIcons.checks : _state === ParlovoxEnums.ChatMessageState.StatePendingDelivery ? AppIcons.hourglass : ""
    readonly property bool isImageReady: status === Image.Ready
    readonly property color _tint: DefaultStyle.main1_500_main

    objectName: "stateIcon"
    visible: !mainItem.message.isRemoteMessage
    // The footer ends with it.
    x: parent.width - width
    y: mainItem.message._centredY(parent.height, height)
    width: 14
    height: 14
    sourceSize.width: 14
    sourceSize.height: 14
    fillMode: Image.PreserveAspectFit
    source: imageSource.toString() === "" ? "" : Utils.tintedImageSource(imageSource, _tint, Image.PreserveAspectFit)
}
