pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The strip of a message's reactions. It hangs from the bubble's lower corner towards the middle of the
// conversation.
Button {
    id: mainItem

    required property ChatMessage message
    readonly property Item _bubble: mainItem.message._chatBubble

    objectName: "reactionsButton"
    visible: mainItem.message._hasReactions
    x: mainItem.message.isRemoteMessage ? _bubble.width - width : 0
    y: _bubble.height - Utils.getSizeWithScreenRatio(6)
    topPadding: Utils.getSizeWithScreenRatio(8)
    bottomPadding: Utils.getSizeWithScreenRatio(8)
    leftPadding: Utils.getSizeWithScreenRatio(8)
    rightPadding: Utils.getSizeWithScreenRatio(8)
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    onClicked: mainItem.message.showReactionsForMessageRequested()

    background: Rectangle {
        anchors.fill: parent
        color: DefaultStyle.grey_100
        border.color: DefaultStyle.grey_0
        border.width: Utils.getSizeWithScreenRatio(2)
        radius: Utils.getSizeWithScreenRatio(20)
    }

    contentItem: reactionsRow

    RowLayout {
        id: reactionsRow

        spacing: Utils.getSizeWithScreenRatio(6)

        Repeater {
            objectName: "reactionList"
            model: mainItem.message.chatMessage ? mainItem.message.chatMessage.core.reactionsSingleton : []

            delegate: RowLayout {
                id: reaction

                required property var modelData

                spacing: Utils.getSizeWithScreenRatio(3)

                // A peer's reaction is any text: never markup. Native rendering draws the emoji font's colour glyphs.
                Text {
                    objectName: "reactionBody"
                    text: UtilsCpp.encodeEmojiToQmlRichFormat(reaction.modelData.body)
                    textFormat: Text.PlainText
                    renderType: Text.NativeRendering
                    font.family: DefaultStyle.emojiFont
                    font.pixelSize: Utils.getSizeWithScreenRatio(15)
                    font.weight: Font.Normal
                }

                Text {
                    objectName: "reactionCount"
                    visible: reaction.modelData.count > 1
                    text: reaction.modelData.count
                    verticalAlignment: Text.AlignBottom
                    font.pixelSize: Typography.p4.pixelSize
                    font.weight: Typography.p4.weight
                }
            }
        }
    }
}
