import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// How far one message got with each participant: a tab per delivery state with its count, and under it the
// participants in the chosen state with the time they reached it.
MessageInfosLayout {
    id: mainItem

    spacing: Utils.getSizeWithScreenRatio(25)
    //: "Message status"
    title: qsTr("message_details_status_title")
    tabbarModel: chatMessageGui ? chatMessageGui.core.imdnStatusListAsString : []
    listModel: ImdnStatusProxy {
        imdnStatusList: mainItem.chatMessageGui ? mainItem.chatMessageGui.core.imdnStatusList : []
        filter: {
            const singletons = mainItem.chatMessageGui ? mainItem.chatMessageGui.core.imdnStatusAsSingletons : [];
            const entry = singletons[mainItem.tabbar.currentIndex];
            return entry ? entry.state : ParlovoxEnums.ChatMessageState.StateIdle;
        }
    }
    listView.delegate: Item {
        id: statusRow

        required property var modelData
        property VariantObject contactObj: modelData ? UtilsCpp.findFriendByAddress(modelData.address) : null
        property FriendGui contact: contactObj && contactObj.value ? contactObj.value : null
        property VariantObject nameObj: modelData ? UtilsCpp.getDisplayName(modelData.address) : null
        property string updateTime: UtilsCpp.isCurrentDay(modelData.lastUpdatedTime)
                                    ? UtilsCpp.toTimeString(modelData.lastUpdatedTime, "hh:mm")
                                    : UtilsCpp.formatDate(modelData.lastUpdatedTime, true)

        objectName: "imdnStatusRow"
        width: ListView.view ? ListView.view.width : 0
        height: rowLayout.implicitHeight

        RowLayout {
            id: rowLayout

            anchors.fill: parent
            spacing: Utils.getSizeWithScreenRatio(16)

            Avatar {
                objectName: "imdnStatusAvatar"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                Layout.alignment: Qt.AlignHCenter
                contact: statusRow.contact
                _address: statusRow.modelData.address
            }
            ColumnLayout {
                spacing: 0

                Text {
                    objectName: "imdnStatusName"
                    text: statusRow.nameObj && statusRow.nameObj.value ? statusRow.nameObj.value : ""
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                }
                Text {
                    objectName: "imdnStatusPresence"
                    visible: !!statusRow.contact
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: statusRow.contact ? statusRow.contact.core.presenceStatus : ""
                    color: statusRow.contact ? statusRow.contact.core.presenceColor : "transparent"
                    font.pixelSize: Typography.p3.pixelSize
                    font.weight: Typography.p3.weight
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                objectName: "imdnStatusTime"
                text: statusRow.updateTime
                font.pixelSize: Typography.p3.pixelSize
                font.weight: Typography.p3.weight
            }
        }
    }
}
