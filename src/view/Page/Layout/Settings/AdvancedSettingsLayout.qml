pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp
import ConstantsCpp

// Advanced parameters: start at log-in, remote provisioning, media encryption, the codecs and the frame counter.
AbstractSettingsLayout {
    id: mainItem

    // The settings page hands its codec lists in as the model; a form made alone keeps lists of its own.
    readonly property CodecSettings codecs: model ? model : ownCodecs.createObject(mainItem)

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": qsTr("settings_system_title"),
            "subTitle": "",
            "contentComponent": systemComponent
        },
        {
            "title": qsTr("settings_remote_provisioning_title"),
            "subTitle": "",
            "contentComponent": remoteProvisioningComponent,
            "hideTopSeparator": true
        },
        {
            "title": qsTr("settings_security_title"),
            "subTitle": "",
            "contentComponent": securityComponent
        },
        {
            "title": qsTr("settings_advanced_audio_codecs_title"),
            "subTitle": "",
            "contentComponent": audioCodecsComponent
        },
        {
            "title": qsTr("settings_advanced_video_codecs_title"),
            "subTitle": "",
            "contentComponent": videoCodecsComponent
        },
        {
            "title": "",
            "subTitle": "",
            "contentComponent": hideFpsComponent
        }
    ]

    onSave: SettingsCpp.save()
    onUndo: SettingsCpp.undo()

    Component {
        id: systemComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(40)

            SwitchSetting {
                objectName: "autoStartSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_advanced_auto_start_title").arg(ConstantsCpp.ApplicationName)
                propertyOwner: SettingsCpp
                propertyName: "autoStart"
            }
        }
    }

    Component {
        id: remoteProvisioningComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(6)

            DecoratedTextField {
                id: configUri

                objectName: "configUri"
                Layout.fillWidth: true
                title: qsTr("settings_advanced_remote_provisioning_url")
                toValidate: true
            }
            SmallButton {
                objectName: "applyProvisioningButton"
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: Utils.getSizeWithScreenRatio(-20)
                style: ButtonStyle.tertiary
                text: qsTr("settings_advanced_download_apply_remote_provisioning")
                Accessible.name: qsTr("download_apply_remote_provisioning_accessible_name")
                onClicked: {
                    const url = configUri.value();
                    if (UtilsCpp.isValidURL(url))
                        UtilsCpp.useFetchConfig(url);
                    else
                        UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("settings_advanced_invalid_url_message"), false, UtilsCpp.getMainWindow());
                }
            }
        }
    }

    Component {
        id: securityComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(5)

                Text {
                    text: qsTr("settings_advanced_media_encryption_title")
                    font.pixelSize: Typography.p2l.pixelSize
                    font.weight: Typography.p2l.weight
                    color: DefaultStyle.main2_600
                }
                ComboSetting {
                    objectName: "mediaEncryption"
                    Layout.fillWidth: true
                    Layout.preferredWidth: parent.width
                    entries: SettingsCpp.mediaEncryptions
                    textRole: "display_name"
                    propertyOwner: SettingsCpp
                    propertyName: "mediaEncryption"
                    Accessible.name: qsTr("settings_advanced_media_encryption_title")
                }
            }
            SwitchSetting {
                objectName: "mandatoryEncryptionSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_advanced_media_encryption_mandatory_title")
                propertyOwner: SettingsCpp
                propertyName: "mediaEncryptionMandatory"
            }
        }
    }

    Component {
        id: ownCodecs

        CodecSettings {}
    }

    // One codec: its switch edits the entry, which marks the settings unsaved until they are saved.
    component CodecRow: SwitchSetting {
        id: codecRow

        required property PayloadTypeGui modelData

        height: Utils.getSizeWithScreenRatio(32)
        objectName: "codec_" + modelData.core.mimeType + "_" + modelData.core.clockRate
        titleText: Utils.capitalizeFirstLetter(modelData.core.mimeType)
        propertyOwnerGui: modelData
        propertyName: "enabled"

        Connections {
            target: codecRow.modelData.core

            function onChanged(): void {
                SettingsCpp.isSaved = false;
            }
        }
    }

    Component {
        id: audioCodecsComponent

        ColumnLayout {
            ListView {
                id: audioCodecList

                objectName: "audioCodecList"
                Layout.fillWidth: true
                Layout.preferredHeight: contentHeight
                interactive: false
                spacing: Utils.getSizeWithScreenRatio(20)
                model: mainItem.codecs.audioPayloadTypeProxy
                delegate: CodecRow {
                    width: audioCodecList.width
                    subTitleText: modelData.core.clockRate + " Hz"
                }
            }
        }
    }

    Component {
        id: videoCodecsComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            ListView {
                id: videoCodecList

                objectName: "videoCodecList"
                Layout.fillWidth: true
                Layout.preferredHeight: contentHeight
                interactive: false
                spacing: Utils.getSizeWithScreenRatio(20)
                model: mainItem.codecs.videoPayloadTypeProxy
                delegate: CodecRow {
                    width: videoCodecList.width
                    subTitleText: modelData.core.encoderDescription
                }
            }
            ListView {
                id: payloadList

                objectName: "payloadList"
                Layout.fillWidth: true
                Layout.preferredHeight: contentHeight
                interactive: false
                spacing: Utils.getSizeWithScreenRatio(20)
                model: mainItem.codecs.downloadableVideoPayloadTypeProxy
                delegate: SwitchSetting {
                    id: offer

                    required property PayloadTypeGui modelData

                    width: payloadList.width
                    height: Utils.getSizeWithScreenRatio(32)
                    objectName: "offer_" + modelData.core.mimeType
                    titleText: Utils.capitalizeFirstLetter(modelData.core.mimeType)
                    subTitleText: modelData.core.encoderDescription
                    onToggled: Utils.openCodecOnlineInstallerDialog(UtilsCpp.getMainWindow(), modelData.core, function () {
                        offer.checked = false;
                    }, function () {
                        mainItem.codecs.reloadVideo();
                    }, function () {
                        offer.checked = false;
                    })
                }
            }
        }
    }

    Component {
        id: hideFpsComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(40)

            SwitchSetting {
                objectName: "hideFpsSwitch"
                titleText: qsTr("settings_advanced_hide_fps_title")
                propertyOwner: SettingsCpp
                propertyName: "hideFps"
            }
        }
    }
}
