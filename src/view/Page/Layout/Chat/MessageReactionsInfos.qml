pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The reactions to one message: a tab with all of them, then a tab per emoji with its count; each row names its
// author, and the local user's own reaction goes away on a click.
MessageInfosLayout {
    id: mainItem

    spacing: Utils.getSizeWithScreenRatio(25)
    //: "Reactions"
    title: qsTr("message_details_reactions_title")
    tabbarModel: chatMessageGui ? chatMessageGui.core.reactionsSingletonAsStrings : []
    listModel: EmojiProxy {
        reactions: mainItem.chatMessageGui ? mainItem.chatMessageGui.core.reactions : []
        // The first tab, all reactions, has no entry of its own among the emojis.
        filter: {
            if (!mainItem.chatMessageGui || mainItem.tabbar.currentIndex < 1)
                return "";
            const entry = mainItem.chatMessageGui.core.reactionsSingleton[mainItem.tabbar.currentIndex - 1];
            return entry ? entry.body : "";
        }
    }
    listView.delegate: Item {
        id: reactionRow

        required property var modelData
        property VariantObject contactObj: modelData ? UtilsCpp.findFriendByAddress(modelData.address) : null
        property VariantObject nameObj: modelData ? UtilsCpp.getDisplayName(modelData.address) : null
        property VariantObject isMeObj: modelData ? UtilsCpp.isMe(modelData.address) : null
        readonly property bool isOwn: !!isMeObj && isMeObj.value === true

        objectName: "reactionRow"
        width: ListView.view ? ListView.view.width : 0
        height: rowLayout.implicitHeight

        MouseArea {
            objectName: "reactionRowMouseArea"
            anchors.fill: parent
            enabled: reactionRow.isOwn
            hoverEnabled: true
            cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: mainItem.chatMessageGui.core.lRemoveReaction()
        }
        RowLayout {
            id: rowLayout

            anchors.fill: parent
            spacing: Utils.getSizeWithScreenRatio(16)

            Avatar {
                objectName: "reactionAvatar"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                Layout.alignment: Qt.AlignHCenter
                contact: reactionRow.contactObj && reactionRow.contactObj.value ? reactionRow.contactObj.value : null
                _address: reactionRow.modelData.address
            }
            ColumnLayout {
                Text {
                    objectName: "reactionAuthor"
                    text: reactionRow.nameObj && reactionRow.nameObj.value ? reactionRow.nameObj.value : ""
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                }
                Text {
                    objectName: "clickToDeleteHint"
                    visible: reactionRow.isOwn
                    //: "Click to delete"
                    text: qsTr("click_to_delete_reaction_info")
                    color: DefaultStyle.main2_400
                    font.pixelSize: Typography.p3.pixelSize
                    font.weight: Typography.p3.weight
                }
            }
            Item {
                Layout.fillWidth: true
            }
            // A peer's reaction is any text: never markup. Native rendering draws the emoji font's colour glyphs.
            Text {
                objectName: "reactionEmoji"
                text: UtilsCpp.encodeEmojiToQmlRichFormat(reactionRow.modelData.body)
                textFormat: Text.PlainText
                renderType: Text.NativeRendering
                font.family: DefaultStyle.emojiFont
                font.pixelSize: Typography.h3.pixelSize
                font.weight: Typography.p3.weight
            }
        }
    }
}
