pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Parlovox
import SettingsCpp

// Calls: echo canceller, recording, tones, video, the command run on incoming calls, the ringtone and the devices.
AbstractSettingsLayout {
    id: mainItem

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": "",
            "subTitle": "",
            "contentComponent": genericParametersComponent
        },
        {
            "title": qsTr("settings_call_devices_title"),
            "subTitle": qsTr("settings_call_devices_subtitle"),
            "contentComponent": multiMediaParametersComponent,
            "customWidth": 540,
            "customRightMargin": 36
        }
    ]

    onSave: SettingsCpp.save()
    onUndo: SettingsCpp.undo()

    FileDialog {
        id: ringtoneDialog

        objectName: "ringtoneDialog"
        currentFolder: "file://" + SettingsCpp.ringtoneFolder
        nameFilters: [qsTr("settings_calls_ringtone_wav_filter"), qsTr("settings_calls_ringtone_mkv_filter")]
        options: FileDialog.ReadOnly
        onAccepted: SettingsCpp.ringtonePath = Utils.getSystemPathFromUri(selectedFile)
    }

    Component {
        id: genericParametersComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            SwitchSetting {
                objectName: "echoCancellerSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_calls_echo_canceller_title")
                subTitleText: qsTr("settings_calls_echo_canceller_subtitle")
                propertyOwner: SettingsCpp
                propertyName: "echoCancellationEnabled"
            }
            SwitchSetting {
                objectName: "autoRecordSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_calls_auto_record_title")
                propertyOwner: SettingsCpp
                propertyName: "automaticallyRecordCallsEnabled"
                visible: !SettingsCpp.disableCallRecordings
            }
            SwitchSetting {
                objectName: "tonesSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_call_enable_tones_title")
                subTitleText: qsTr("settings_call_enable_tones_subtitle")
                propertyOwner: SettingsCpp
                propertyName: "callToneIndicationsEnabled"
            }
            SwitchSetting {
                objectName: "videoSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_calls_enable_video_title")
                propertyOwner: SettingsCpp
                propertyName: "videoEnabled"
            }
            DecoratedTextField {
                objectName: "commandLineField"
                Layout.fillWidth: true
                visible: !SettingsCpp.disableCommandLine
                title: qsTr("settings_calls_command_line_title")
                placeHolder: qsTr("settings_calls_command_line_title_place_holder")
                useTitleAsPlaceHolder: false
                toValidate: true
                propertyOwner: SettingsCpp
                propertyName: "commandLine"
            }
            RowLayout {
                Layout.fillWidth: true

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Utils.getSizeWithScreenRatio(3)

                    Text {
                        text: qsTr("settings_calls_change_ringtone_title")
                        font: Typography.p2l
                        color: DefaultStyle.main2_600
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Utils.getSizeWithScreenRatio(3)

                        Text {
                            text: qsTr("settings_calls_current_ringtone_filename")
                            font: Typography.p1
                            wrapMode: Text.WordWrap
                            color: DefaultStyle.main2_600
                        }
                        Text {
                            objectName: "ringtoneName"
                            Layout.fillWidth: true
                            text: SettingsCpp.ringtoneName.length > 0 ? SettingsCpp.ringtoneName : ""
                            font.italic: true
                            font.pixelSize: Typography.p1.pixelSize
                            color: DefaultStyle.main2_600
                            elide: Text.ElideRight
                        }
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                RoundButton {
                    objectName: "ringtoneButton"
                    style: ButtonStyle.noBackground
                    icon.source: AppIcons.arrowSquareOut
                    Accessible.name: qsTr("choose_ringtone_file_accessible_name")
                    onClicked: ringtoneDialog.open()
                }
            }
        }
    }

    Component {
        id: multiMediaParametersComponent

        MultimediaSettings {
            objectName: "callDevicesSettings"
            ringerDevicesVisible: true
            backgroundVisible: false
            spacing: Utils.getSizeWithScreenRatio(20)
        }
    }
}
