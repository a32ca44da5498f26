import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// One call with the selected correspondent: direction and outcome, date, and how long it lasted.
Item {
    id: mainItem

    required property CallHistoryGui modelData
    readonly property CallHistoryCore entry: modelData ? modelData.core : null

    height: Utils.getSizeWithScreenRatio(56)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Utils.getSizeWithScreenRatio(20)
        anchors.rightMargin: Utils.getSizeWithScreenRatio(20)

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            RowLayout {
                CallStatusIcon {
                    objectName: "detailStatusIcon"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(16)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(16)
                    entry: mainItem.entry
                }
                Text {
                    objectName: "detailStatus"
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                    text: !mainItem.entry ? ""
                          : mainItem.entry.status === ParlovoxEnums.CallStatus.Missed ? qsTr("notification_missed_call_title")
                          : mainItem.entry.isOutgoing ? qsTr("call_outgoing") : qsTr("call_audio_incoming")
                }
            }
            Text {
                objectName: "detailDate"
                text: mainItem.entry ? UtilsCpp.formatDate(mainItem.entry.date) : ""
                color: mainItem.entry && mainItem.entry.status === ParlovoxEnums.CallStatus.Missed
                       ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
                font.pixelSize: Utils.getSizeWithScreenRatio(12)
                font.weight: Utils.getSizeWithScreenRatio(300)
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Text {
            objectName: "detailDuration"
            text: mainItem.entry ? UtilsCpp.formatElapsedTime(mainItem.entry.duration, false) : ""
            font.pixelSize: Utils.getSizeWithScreenRatio(12)
            font.weight: Utils.getSizeWithScreenRatio(300)
        }
    }
}
