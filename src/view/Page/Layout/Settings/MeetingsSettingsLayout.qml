import QtQuick
import QtQuick.Layouts
import Parlovox
import SettingsCpp

// Meetings: how participants are shown by default.
AbstractSettingsLayout {
    id: mainItem

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": qsTr("settings_meetings_display_title"),
            "subTitle": "",
            "contentComponent": confDisplayParametersComponent,
            "hideTopMargin": true
        }
    ]

    onSave: SettingsCpp.save()
    onUndo: SettingsCpp.undo()

    Component {
        id: confDisplayParametersComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(5)

            Text {
                text: qsTr("settings_meetings_default_layout_title")
                font.pixelSize: Typography.p2l.pixelSize
                font.weight: Typography.p2l.weight
                color: DefaultStyle.main2_600
            }
            Text {
                text: qsTr("settings_meetings_default_layout_subtitle")
                font.pixelSize: Typography.p1.pixelSize
                font.weight: Typography.p1.weight
                color: DefaultStyle.main2_600
            }
            ComboSetting {
                objectName: "conferenceLayout"
                Layout.fillWidth: true
                Layout.topMargin: Utils.getSizeWithScreenRatio(12)
                entries: SettingsCpp.conferenceLayouts
                textRole: "display_name"
                propertyOwner: SettingsCpp
                propertyName: "conferenceLayout"
            }
        }
    }
}
