import QtQuick
import QtQuick.Layouts
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The devices of the call settings: ringer, speaker and microphone with their volumes, a live microphone level
// and the camera. Every choice waits in the settings for save. While it is shown, the microphone test runs.
ColumnLayout {
    id: mainItem

    property real micLevel: 0

    spacing: Utils.getSizeWithScreenRatio(20)

    Component.onCompleted: {
        SettingsCpp.accessCallSettings();
        levelTimer.start();
    }
    Component.onDestruction: {
        levelTimer.stop();
        SettingsCpp.closeCallSettings();
    }

    Timer {
        id: levelTimer

        interval: 50
        repeat: true
        onTriggered: SettingsCpp.updateMicVolume()
    }
    Connections {
        target: SettingsCpp

        function onMicVolumeChanged(volume) {
            mainItem.micLevel = volume;
        }
    }

    ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(12)

        Text {
            text: qsTr("settings_call_devices_ringer_title")
            font: Typography.p2l
            color: DefaultStyle.main2_600
        }
        ComboSetting {
            objectName: "ringerDevices"
            Layout.fillWidth: true
            entries: SettingsCpp.ringerDevices
            textRole: "display_name"
            propertyOwner: SettingsCpp
            propertyName: "ringerDevice"
        }
    }
    ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(12)

        Text {
            text: qsTr("settings_call_devices_speaker_title")
            font: Typography.p2l
            color: DefaultStyle.main2_600
        }
        ComboSetting {
            objectName: "playbackDevices"
            Layout.fillWidth: true
            entries: SettingsCpp.playbackDevices
            textRole: "display_name"
            propertyOwner: SettingsCpp
            propertyName: "playbackDevice"
        }
        Slider {
            objectName: "playbackGain"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: SettingsCpp.playbackGain
            Accessible.name: qsTr("settings_call_devices_speaker_volume_accessible_name")
            onMoved: SettingsCpp.playbackGain = value
        }
    }
    ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(12)

        Text {
            text: qsTr("settings_call_devices_microphone_title")
            font: Typography.p2l
            color: DefaultStyle.main2_600
        }
        ComboSetting {
            objectName: "captureDevices"
            Layout.fillWidth: true
            entries: SettingsCpp.captureDevices
            textRole: "display_name"
            propertyOwner: SettingsCpp
            propertyName: "captureDevice"
        }
        Slider {
            objectName: "captureGain"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: SettingsCpp.captureGain
            Accessible.name: qsTr("settings_call_devices_microphone_volume_accessible_name")
            onMoved: SettingsCpp.captureGain = value
        }
        ProgressBar {
            objectName: "micLevel"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: Math.min(1, mainItem.micLevel)
            innerTextVisible: false
        }
    }
    ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(12)
        visible: SettingsCpp.videoEnabled

        Text {
            text: qsTr("settings_call_devices_camera_title")
            font: Typography.p2l
            color: DefaultStyle.main2_600
        }
        ComboBox {
            objectName: "videoDevices"
            Layout.fillWidth: true
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
            model: SettingsCpp.videoDevices
            currentIndex: SettingsCpp.videoDeviceIndex
            onActivated: index => SettingsCpp.videoDevice = SettingsCpp.videoDevices[index]
        }
    }
}
