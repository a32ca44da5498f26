import QtQuick
import QtQuick.Layouts
import Parlovox
import SettingsCpp

// Network: IPv6.
AbstractSettingsLayout {
    id: mainItem

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": qsTr("settings_network_title"),
            "subTitle": "",
            "contentComponent": content
        }
    ]

    onSave: SettingsCpp.save()
    onUndo: SettingsCpp.undo()

    Component {
        id: content

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(40)

            SwitchSetting {
                objectName: "ipv6Switch"
                Layout.fillWidth: true
                titleText: qsTr("settings_network_allow_ipv6")
                propertyOwner: SettingsCpp
                propertyName: "ipv6Enabled"
            }
        }
    }
}
