import QtQuick
import QtQuick.Layouts
import Parlovox
import SettingsCpp

// Ringer, speaker, microphone and camera with the two gains and a live microphone level. During a call every change
// is also asked of the running call at once.
ColumnLayout {
    id: mainItem

    property CallGui call: null
    property alias speakerVolume: speakerVolume.value
    property alias micVolume: microVolume.value
    property string speakerDevice: outputAudioDeviceCBox.currentText
    property string microDevice: inputAudioDeviceCBox.currentText
    property bool ringerDevicesVisible: false
    property bool backgroundVisible: true

    spacing: Utils.getSizeWithScreenRatio(40)

    component GroupHeader: RowLayout {
        id: header

        property string iconSource
        property string title

        spacing: Utils.getSizeWithScreenRatio(8)
        EffectImage {
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
            imageWidth: Utils.getSizeWithScreenRatio(24)
            imageHeight: Utils.getSizeWithScreenRatio(24)
            imageSource: header.iconSource
            colorizationColor: DefaultStyle.main1_500_main
        }
        Text {
            Layout.fillWidth: true
            font: Typography.p2l
            color: DefaultStyle.main2_600
            text: header.title
        }
    }

    RoundedPane {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignHCenter
        background.visible: mainItem.backgroundVisible
        topPadding: mainItem.backgroundVisible ? Utils.getSizeWithScreenRatio(25) : 0
        bottomPadding: mainItem.backgroundVisible ? Utils.getSizeWithScreenRatio(25) : 0
        leftPadding: mainItem.backgroundVisible ? Utils.getSizeWithScreenRatio(25) : 0
        rightPadding: mainItem.backgroundVisible ? Utils.getSizeWithScreenRatio(25) : 0

        // Not deferred: what is inside is found by name.
        contentItem: contentFace
        readonly property Item _contentFace: ColumnLayout {
            id: contentFace

            spacing: mainItem.spacing

            // The microphone test is open while the form exists; no level is asked once it is closed.
            Component.onCompleted: {
                SettingsCpp.accessCallSettings()
                audioTestSliderTimer.start()
            }
            Component.onDestruction: {
                audioTestSliderTimer.stop()
                SettingsCpp.closeCallSettings()
            }

            ColumnLayout {
                objectName: "ringerGroup"
                spacing: Utils.getSizeWithScreenRatio(12)
                visible: mainItem.ringerDevicesVisible
                GroupHeader {
                    iconSource: AppIcons.bellRinger
                    //: "Ringtone - Incoming calls"
                    title: qsTr("multimedia_settings_ringer_title")
                }
                ComboSetting {
                    objectName: "ringerDeviceCBox"
                    Layout.fillWidth: true
                    Layout.preferredWidth: parent.width
                    Layout.topMargin: Utils.getSizeWithScreenRatio(12)
                    //: "Choose %1"
                    Accessible.name: qsTr("choose_something_accessible_name").arg(qsTr("multimedia_settings_ringer_title"))
                    entries: SettingsCpp.ringerDevices
                    propertyName: "ringerDevice"
                    propertyOwner: SettingsCpp
                    textRole: "display_name"
                }
                Item {
                    Layout.fillHeight: true
                }
            }
            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(12)
                GroupHeader {
                    iconSource: AppIcons.speaker
                    //: "Speakers"
                    title: qsTr("multimedia_settings_speaker_title")
                }
                ComboSetting {
                    id: outputAudioDeviceCBox

                    objectName: "outputAudioDeviceCBox"
                    Layout.fillWidth: true
                    Layout.preferredWidth: parent.width
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
                    Accessible.name: qsTr("choose_something_accessible_name").arg(qsTr("multimedia_settings_speaker_title"))
                    entries: SettingsCpp.playbackDevices
                    propertyName: "playbackDevice"
                    propertyOwner: SettingsCpp
                    textRole: "display_name"
                    Connections {
                        enabled: !!mainItem.call
                        function onCurrentValueChanged() {
                            SettingsCpp.lSetPlaybackDevice(outputAudioDeviceCBox.currentValue)
                        }
                    }
                }
                Slider {
                    id: speakerVolume

                    objectName: "speakerVolume"
                    Layout.fillWidth: true
                    from: 0.0
                    to: 1.0
                    value: SettingsCpp.playbackGain
                    //: "%1 volume"
                    Accessible.name: qsTr("device_volume_accessible_name").arg(qsTr("multimedia_settings_speaker_title"))
                    onMoved: {
                        if (mainItem.call)
                            SettingsCpp.lSetPlaybackGain(value)
                        else
                            SettingsCpp.playbackGain = value
                    }
                }
            }
            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(12)
                GroupHeader {
                    iconSource: AppIcons.microphone
                    //: "Microphone"
                    title: qsTr("multimedia_settings_microphone_title")
                }
                ComboSetting {
                    id: inputAudioDeviceCBox

                    objectName: "inputAudioDeviceCBox"
                    Layout.fillWidth: true
                    Layout.preferredWidth: parent.width
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
                    Accessible.name: qsTr("choose_something_accessible_name").arg(qsTr("multimedia_settings_microphone_title"))
                    entries: SettingsCpp.captureDevices
                    propertyName: "captureDevice"
                    propertyOwner: SettingsCpp
                    textRole: "display_name"
                    Connections {
                        enabled: !!mainItem.call
                        function onCurrentValueChanged() {
                            SettingsCpp.lSetCaptureDevice(inputAudioDeviceCBox.currentValue)
                        }
                    }
                }
                Slider {
                    id: microVolume

                    objectName: "microVolume"
                    Layout.fillWidth: true
                    from: 0.0
                    to: 1.0
                    value: SettingsCpp.captureGain
                    Accessible.name: qsTr("device_volume_accessible_name").arg(qsTr("multimedia_settings_microphone_title"))
                    onMoved: {
                        if (mainItem.call)
                            SettingsCpp.lSetCaptureGain(value)
                        else
                            SettingsCpp.captureGain = value
                    }
                }
                Timer {
                    id: audioTestSliderTimer

                    interval: 50
                    repeat: true
                    running: false
                    onTriggered: SettingsCpp.updateMicVolume()
                }
                Connections {
                    target: SettingsCpp
                    function onMicVolumeChanged(volume: real): void {
                        audioTestSlider.value = volume
                    }
                }
                Slider {
                    id: audioTestSlider

                    objectName: "audioTestSlider"
                    enabled: false
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
                    handle: Item {
                        visible: false
                    }
                    background: Rectangle {
                        x: audioTestSlider.leftPadding
                        y: audioTestSlider.topPadding + audioTestSlider.availableHeight / 2 - height / 2
                        implicitWidth: Utils.getSizeWithScreenRatio(200)
                        implicitHeight: Utils.getSizeWithScreenRatio(10)
                        width: audioTestSlider.availableWidth
                        height: implicitHeight
                        radius: Utils.getSizeWithScreenRatio(2)
                        color: DefaultStyle.grey_850
                        Rectangle {
                            objectName: "levelBar"
                            width: audioTestSlider.visualPosition * parent.width
                            height: parent.height
                            radius: Utils.getSizeWithScreenRatio(2)
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop {
                                    position: 0.0
                                    color: DefaultStyle.vue_meter_light_green
                                }
                                GradientStop {
                                    position: 1.0
                                    color: DefaultStyle.vue_meter_dark_green
                                }
                            }
                        }
                    }
                }
            }
            ColumnLayout {
                objectName: "cameraGroup"
                spacing: Utils.getSizeWithScreenRatio(12)
                visible: SettingsCpp.videoEnabled
                GroupHeader {
                    iconSource: AppIcons.videoCamera
                    //: "Camera"
                    title: qsTr("multimedia_settings_camera_title")
                }
                ComboSetting {
                    id: videoDevicesCbox

                    objectName: "videoDevicesCbox"
                    Layout.fillWidth: true
                    Layout.preferredWidth: parent.width
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
                    Accessible.name: qsTr("choose_something_accessible_name").arg(qsTr("multimedia_settings_camera_title"))
                    entries: SettingsCpp.videoDevices
                    propertyName: "videoDevice"
                    propertyOwner: SettingsCpp
                    Connections {
                        enabled: !!mainItem.call
                        function onCurrentValueChanged() {
                            SettingsCpp.lSetVideoDevice(videoDevicesCbox.currentValue)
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
