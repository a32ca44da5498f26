import QtQuick
import QtQuick.Layouts
import Parlovox

// The call's audio and video statistics as its core has written them, one card each; the video card only while
// video goes one way or the other.
ColumnLayout {
    id: mainItem

    property CallGui call
    property string objectName: "statsPanel"

    spacing: Utils.getSizeWithScreenRatio(20)

    component StatText: Text {
        Layout.alignment: Qt.AlignHCenter
        width: undefined
        font.pixelSize: Utils.getSizeWithScreenRatio(12)
        font.weight: Utils.getSizeWithScreenRatio(500)
    }
    component CardTitle: Text {
        Layout.alignment: Qt.AlignHCenter
        width: undefined
        font.pixelSize: Utils.getSizeWithScreenRatio(12)
        font.weight: Typography.p2.weight
    }

    RoundedPane {
        objectName: "audioCard"
        Layout.fillWidth: true
        Layout.topMargin: Utils.getSizeWithScreenRatio(13)
        Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
        Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
        leftPadding: Utils.getSizeWithScreenRatio(16)
        rightPadding: Utils.getSizeWithScreenRatio(16)
        topPadding: Utils.getSizeWithScreenRatio(13)
        bottomPadding: Utils.getSizeWithScreenRatio(13)
        contentItem: ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(12)
            CardTitle {
                //: "Audio"
                text: qsTr("call_stats_audio_title")
            }
            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(8)
                Layout.alignment: Qt.AlignHCenter
                StatText { text: mainItem.call ? mainItem.call.core.audioStats.codec : "" }
                StatText { text: mainItem.call ? mainItem.call.core.audioStats.bandwidth : "" }
                StatText { text: mainItem.call ? mainItem.call.core.audioStats.lossRate : "" }
                StatText { text: mainItem.call ? mainItem.call.core.audioStats.jitterBufferSize : "" }
            }
        }
    }
    RoundedPane {
        objectName: "videoCard"
        Layout.fillWidth: true
        Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
        Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
        leftPadding: Utils.getSizeWithScreenRatio(16)
        rightPadding: Utils.getSizeWithScreenRatio(16)
        topPadding: Utils.getSizeWithScreenRatio(13)
        bottomPadding: Utils.getSizeWithScreenRatio(13)
        visible: !!mainItem.call && (mainItem.call.core.localVideoEnabled || mainItem.call.core.remoteVideoEnabled)
        contentItem: ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(12)
            CardTitle {
                //: "Video"
                text: qsTr("call_stats_video_title")
            }
            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(8)
                Layout.alignment: Qt.AlignHCenter
                StatText { text: mainItem.call ? mainItem.call.core.videoStats.codec : "" }
                StatText { text: mainItem.call ? mainItem.call.core.videoStats.bandwidth : "" }
                StatText { text: mainItem.call ? mainItem.call.core.videoStats.lossRate : "" }
                StatText { text: mainItem.call ? mainItem.call.core.videoStats.resolution : "" }
                StatText { text: mainItem.call ? mainItem.call.core.videoStats.fps : "" }
            }
        }
    }
    Item {
        Layout.fillHeight: true
    }
}
