import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// One device of an account: its kind, name and last login, with a delete action.
Control.Control {
    id: mainItem

    required property AccountDeviceGui modelData
    readonly property string userAgent: modelData.core.userAgent.toLowerCase()
    readonly property string lastDate: UtilsCpp.formatDate(modelData.core.lastUpdateTimestamp, false)

    signal deleteRequested(AccountDeviceGui device)

    Layout.fillWidth: true
    Layout.preferredHeight: Utils.getSizeWithScreenRatio(133)
    topPadding: Utils.getSizeWithScreenRatio(26)
    bottomPadding: Utils.getSizeWithScreenRatio(26)
    rightPadding: Utils.getSizeWithScreenRatio(36)
    leftPadding: Utils.getSizeWithScreenRatio(33)
    background: Rectangle {
        color: DefaultStyle.grey_0
        radius: Utils.getSizeWithScreenRatio(10)
    }

    contentItem: ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(20)

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(5)

            EffectImage {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                imageSource: mainItem.userAgent.includes("ios") || mainItem.userAgent.includes("android") ? AppIcons.mobile : AppIcons.desktop
                colorizationColor: DefaultStyle.main2_600
            }
            Text {
                text: mainItem.modelData.core.deviceName
                font: Typography.p2
                color: DefaultStyle.main2_600
            }
            Item {
                Layout.fillWidth: true
            }
            MediumButton {
                Layout.alignment: Qt.AlignRight
                style: ButtonStyle.tertiary
                text: qsTr("manage_account_device_remove")
                icon.source: AppIcons.trashCan
                icon.width: Utils.getSizeWithScreenRatio(16)
                icon.height: Utils.getSizeWithScreenRatio(16)
                onClicked: mainItem.deleteRequested(mainItem.modelData)
            }
        }
        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(5)

            Text {
                text: qsTr("manage_account_device_last_connection")
                font: Typography.p2
                color: DefaultStyle.main2_600
            }
            EffectImage {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                visible: mainItem.lastDate.length > 0
                imageSource: AppIcons.calendarBlank
                colorizationColor: DefaultStyle.main2_600
            }
            Text {
                text: mainItem.lastDate.length > 0 ? mainItem.lastDate : qsTr("device_last_updated_time_no_info")
                font: Typography.p1
                color: DefaultStyle.main2_600
            }
            EffectImage {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                visible: mainItem.lastDate.length > 0
                imageSource: AppIcons.clock
                colorizationColor: DefaultStyle.main2_600
            }
            Text {
                visible: mainItem.lastDate.length > 0
                text: UtilsCpp.formatTime(mainItem.modelData.core.lastUpdateTimestamp)
                font: Typography.p1
                color: DefaultStyle.main2_600
            }
        }
    }
}
