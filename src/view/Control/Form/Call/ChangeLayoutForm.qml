pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox

// The three video layouts of a conference call; the mark is always the layout the call reports, a click only asks.
FocusScope {
    id: mainItem

    property CallGui call
    property int conferenceLayout: call ? call.core.conferenceVideoLayout : 0

    signal changeLayoutRequested(int index)

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Utils.getSizeWithScreenRatio(16)
        anchors.bottomMargin: Utils.getSizeWithScreenRatio(16)
        anchors.leftMargin: Utils.getSizeWithScreenRatio(17)
        anchors.rightMargin: Utils.getSizeWithScreenRatio(17)
        spacing: Utils.getSizeWithScreenRatio(12)

        RoundedPane {
            Layout.fillWidth: true
            contentItem: layoutRows

            ColumnLayout {
                id: layoutRows

                spacing: 0
                Repeater {
                    model: [
                        //: "Grid"
                        {"text": qsTr("conference_layout_grid"), "icon": AppIcons.layout,
                            "layout": ParlovoxEnums.ConferenceLayout.Grid},
                        //: "Active speaker"
                        {"text": qsTr("conference_layout_active_speaker"), "icon": AppIcons.pip,
                            "layout": ParlovoxEnums.ConferenceLayout.ActiveSpeaker},
                        //: "Audio only"
                        {"text": qsTr("conference_layout_audio_only"), "icon": AppIcons.waveform,
                            "layout": ParlovoxEnums.ConferenceLayout.AudioOnly}
                    ]
                    RadioButton {
                        id: radiobutton

                        required property var modelData
                        required property int index

                        objectName: "layoutRow" + index
                        Layout.fillWidth: true
                        color: DefaultStyle.main1_500_main
                        indicatorSize: Utils.getSizeWithScreenRatio(20)
                        spacing: Utils.getSizeWithScreenRatio(8)
                        leftPadding: indicator.width + spacing
                        enabled: !!mainItem.call && !mainItem.call.core.paused
                        // The mark moves only when the call reports its new layout: a click's own toggle is undone.
                        checkable: false
                        checkOnClick: false
                        autoExclusive: false
                        checked: mainItem.conferenceLayout === modelData.layout
                        onClicked: {
                            checked = Qt.binding(() => mainItem.conferenceLayout === radiobutton.modelData.layout)
                            mainItem.changeLayoutRequested(index)
                        }
                        contentItem: RowLayout {
                            spacing: Utils.getSizeWithScreenRatio(5)
                            EffectImage {
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
                                imageSource: radiobutton.modelData.icon
                                colorizationColor: DefaultStyle.main2_500_main
                            }
                            Text {
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignVCenter
                                verticalAlignment: Text.AlignVCenter
                                color: DefaultStyle.main2_500_main
                                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                                text: radiobutton.modelData.text
                            }
                        }
                    }
                }
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
