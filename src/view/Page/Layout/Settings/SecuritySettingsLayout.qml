import QtQuick
import QtQuick.Layouts
import Parlovox
import SettingsCpp

// Security: the file-encryption flag. No menu entry opens it.
AbstractSettingsLayout {
    id: mainItem

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": "",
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
                objectName: "vfsSwitch"
                titleText: qsTr("settings_security_enable_vfs_title")
                subTitleText: qsTr("settings_security_enable_vfs_subtitle")
                propertyOwner: SettingsCpp
                propertyName: "vfsEnabled"
            }
        }
    }
}
