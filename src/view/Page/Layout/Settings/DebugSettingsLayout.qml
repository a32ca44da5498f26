pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp
import ConstantsCpp

// Troubleshooting: the versions, the trace switches, and deleting or sharing the collected traces.
AbstractSettingsLayout {
    id: mainItem

    property string logsUrl

    contentModel: [
        {
            "title": "",
            "subTitle": "",
            "contentComponent": versionContent
        },
        {
            "title": "",
            "subTitle": "",
            "contentComponent": logContent
        }
    ]

    onSave: SettingsCpp.save()

    Connections {
        target: SettingsCpp

        function onLogsUploadTerminated(status: bool, url: string): void {
            (UtilsCpp.getMainWindow() as AbstractWindow).closeLoadingPopup();
            if (status) {
                mainItem.logsUrl = url;
                shareLogs.open();
            } else {
                UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("settings_debug_share_logs_error").arg(SettingsCpp.logsFolder), false, UtilsCpp.getMainWindow());
            }
        }
    }

    Dialog {
        id: deleteLogs

        objectName: "deleteLogsDialog"
        parent: mainItem
        text: qsTr("settings_debug_clean_logs_message")
        onAccepted: SettingsCpp.cleanLogs()
    }

    Dialog {
        id: shareLogs

        objectName: "shareLogsDialog"
        parent: mainItem
        text: qsTr("settings_debug_share_logs_message")
        buttons: [
            BigButton {
                objectName: "clipboardButton"
                style: ButtonStyle.main
                text: qsTr("settings_debug_clipboard")
                onClicked: {
                    shareLogs.close();
                    UtilsCpp.copyToClipboard(mainItem.logsUrl);
                }
            },
            BigButton {
                objectName: "emailButton"
                style: ButtonStyle.main
                text: qsTr("settings_debug_email")
                onClicked: {
                    shareLogs.close();
                    const link = "mailto:" + encodeURIComponent(SettingsCpp.logsEmail) + "?subject=" + encodeURIComponent(qsTr("debug_settings_trace").arg(ConstantsCpp.ApplicationName)) + "&body=" + encodeURIComponent(mainItem.logsUrl);
                    if (!Qt.openUrlExternally(link))
                        UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("information_popup_email_sharing_failed").arg(mainItem.logsUrl).arg(SettingsCpp.logsEmail), false, UtilsCpp.getMainWindow());
                }
            }
        ]
    }

    Component {
        id: versionContent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            HelpIconLabelButton {
                Layout.fillWidth: true
                enabled: false
                iconSize: Utils.getSizeWithScreenRatio(24)
                iconSource: AppIcons.appWindow
                title: qsTr("settings_debug_app_version_title")
                subTitle: AppCpp.applicationVersion + " (" + AppCpp.gitBranchName + ")"
            }
            HelpIconLabelButton {
                Layout.fillWidth: true
                enabled: false
                iconSize: Utils.getSizeWithScreenRatio(24)
                iconSource: AppIcons.resourcePackage
                title: qsTr("settings_debug_sdk_version_title")
                subTitle: AppCpp.sdkVersion
            }
            HelpIconLabelButton {
                Layout.fillWidth: true
                enabled: false
                iconSize: Utils.getSizeWithScreenRatio(24)
                iconSource: AppIcons.qtLogo
                title: qsTr("settings_debug_qt_version_title")
                subTitle: AppCpp.qtVersion
            }
        }
    }

    Component {
        id: logContent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            SwitchSetting {
                objectName: "logsSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_debug_enable_logs_title")
                propertyOwner: SettingsCpp
                propertyName: "logsEnabled"
            }
            SwitchSetting {
                objectName: "fullLogsSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_debug_enable_full_logs_title")
                propertyOwner: SettingsCpp
                propertyName: "fullLogsEnabled"
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: Utils.getSizeWithScreenRatio(20)

                MediumButton {
                    objectName: "deleteLogsButton"
                    style: ButtonStyle.tertiary
                    text: qsTr("settings_debug_delete_logs_title")
                    onClicked: deleteLogs.open()
                }
                MediumButton {
                    objectName: "shareLogsButton"
                    style: ButtonStyle.tertiary
                    text: qsTr("settings_debug_share_logs_title")
                    enabled: SettingsCpp.logsUploadAvailable && (SettingsCpp.logsEnabled || SettingsCpp.fullLogsEnabled)
                    onClicked: {
                        (UtilsCpp.getMainWindow() as AbstractWindow).showLoadingPopup(qsTr("settings_debug_share_logs_loading_message"));
                        SettingsCpp.sendLogs();
                    }
                }
            }
            Text {
                objectName: "shareLogsHint"
                Layout.alignment: Qt.AlignRight
                visible: !SettingsCpp.logsUploadAvailable
                text: qsTr("settings_debug_share_logs_no_server")
                color: DefaultStyle.main2_600
                font: Typography.p2
            }
        }
    }
}
