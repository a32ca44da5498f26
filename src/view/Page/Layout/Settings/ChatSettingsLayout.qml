import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Parlovox
import SettingsCpp

// Conversations: automatic download of received files, where they go, and what message notifications show.
AbstractSettingsLayout {
    id: mainItem

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": qsTr("settings_chat_attached_files_title"),
            "subTitle": "",
            "contentComponent": attachedFilesParamComp
        },
        {
            "title": qsTr("settings_chat_notifications_title"),
            "subTitle": "",
            "contentComponent": displayNotifParamComp
        }
    ]

    onSave: SettingsCpp.save()
    onUndo: SettingsCpp.undo()

    FolderDialog {
        id: folderDialog

        currentFolder: "file://" + SettingsCpp.downloadFolder
        options: FolderDialog.DontResolveSymlinks
        onAccepted: SettingsCpp.downloadFolder = Utils.getSystemPathFromUri(selectedFolder)
    }

    Component {
        id: attachedFilesParamComp

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            SwitchSetting {
                objectName: "autoDownloadSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_chat_attached_files_auto_download_title")
                subTitleText: qsTr("settings_chat_attached_files_auto_download_subtitle")
                propertyOwner: SettingsCpp
                propertyName: "autoDownloadReceivedFiles"
            }
            DecoratedTextField {
                id: downloadFolderTextField

                objectName: "downloadFolderTextField"
                Layout.fillWidth: true
                title: qsTr("settings_chat_download_folder_title")
                toValidate: true
                propertyOwner: SettingsCpp
                propertyName: "downloadFolder"
                customButtonIcon: AppIcons.arrowSquareOut
                customButtonAccessibleName: qsTr("settings_chat_download_folder_browse_button")
                customCallback: function () {
                    folderDialog.open();
                }

                Connections {
                    target: SettingsCpp

                    function onDownloadFolderChanged(): void {
                        if (downloadFolderTextField.text !== SettingsCpp.downloadFolder)
                            downloadFolderTextField.text = SettingsCpp.downloadFolder;
                    }
                }
            }
        }
    }

    Component {
        id: displayNotifParamComp

        SwitchSetting {
            objectName: "notificationContentSwitch"
            titleText: qsTr("settings_chat_display_notification_content_title")
            subTitleText: qsTr("settings_chat_display_notification_content_subtitle")
            propertyOwner: SettingsCpp
            propertyName: "displayNotificationContent"
        }
    }
}
