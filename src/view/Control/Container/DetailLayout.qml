import QtQuick
import QtQuick.Layouts
import Parlovox

// A titled block whose body folds away under the arrow button; a folded body keeps its content.
ColumnLayout {
    id: mainItem

    property string label
    property var icon
    property alias content: contentControl.contentItem

    signal titleIconClicked

    spacing: Utils.getSizeWithScreenRatio(15)

    RowLayout {
        spacing: Utils.getSizeWithScreenRatio(10)

        Text {
            objectName: "title"
            text: mainItem.label
            color: DefaultStyle.main1_500_main
            font.pixelSize: Typography.h4.pixelSize
            font.weight: Typography.h4.weight
        }

        RoundButton {
            objectName: "iconButton"
            visible: mainItem.icon != undefined
            icon.source: mainItem.icon != undefined ? mainItem.icon : ""
            style: ButtonStyle.noBackgroundOrange
            //: "More info %1"
            Accessible.name: qsTr("more_info_accessible_name").arg(mainItem.label)
            onClicked: mainItem.titleIconClicked()
        }

        Item {
            Layout.fillWidth: true
        }

        RoundButton {
            id: expandButton

            objectName: "expandButton"
            style: ButtonStyle.noBackground
            checkable: true
            checked: true
            icon.source: checked ? AppIcons.upArrow : AppIcons.downArrow
            Accessible.name: (checked
                              //: "Shrink %1"
                              ? qsTr("shrink_accessible_name")
                              //: "Expand %1"
                              : qsTr("expand_accessible_name")).arg(mainItem.label)
            KeyNavigation.down: contentControl
        }
    }

    RoundedPane {
        id: contentControl

        objectName: "pane"
        visible: expandButton.checked
        Layout.fillWidth: true
        leftPadding: Utils.getSizeWithScreenRatio(20)
        rightPadding: Utils.getSizeWithScreenRatio(20)
        topPadding: Utils.getSizeWithScreenRatio(17)
        bottomPadding: Utils.getSizeWithScreenRatio(17)
    }
}
