import QtQuick
import Parlovox

// The delivery state after the time of a sent message. One picture, read tinted at the box's size: the state changes
// a few times in a message's life, and an effect image's second picture, timer and loader would weigh on every sent
// bubble.
Image {
    id: mainItem

    required property ChatMessage message
    readonly property string imageSource: {
        switch (mainItem.message.msgState) {
        case ParlovoxEnums.ChatMessageState.StateDelivered:
            return AppIcons.envelope;
        case ParlovoxEnums.ChatMessageState.StateNotDelivered:
        case ParlovoxEnums.ChatMessageState.StateFileTransferError:
            return AppIcons.warningCircle;
        case ParlovoxEnums.ChatMessageState.StateDeliveredToUser:
            return AppIcons.check;
        case ParlovoxEnums.ChatMessageState.StateDisplayed:
            return AppIcons.checks;
        case ParlovoxEnums.ChatMessageState.StatePendingDelivery:
            return AppIcons.hourglass;
        }
        return "";
    }
    readonly property bool isImageReady: status === Image.Ready
    // The style's colour is a name: the picture is asked for with the colour it stands for.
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
    source: imageSource === "" ? "" : Utils.tintedImageSource(imageSource, _tint, Image.PreserveAspectFit)
}
