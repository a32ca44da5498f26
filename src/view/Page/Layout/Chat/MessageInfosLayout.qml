import QtQuick
import QtQuick.Layouts
import Parlovox

// The frame of a page of the conversation's details panel: a title row with a back button over a column that holds
// an optional tab bar, an optional list and the page's own items. What going back means is the page user's call.
ColumnLayout {
    id: mainItem

    property string title
    property ChatMessageGui chatMessageGui: null
    property var tabbarModel: undefined
    property var listModel: undefined
    property alias tabbar: tabbar
    property alias listView: listView
    property alias content: contentLayout.children

    signal goBackRequested

    spacing: Utils.getSizeWithScreenRatio(25)

    RowLayout {
        BigButton {
            objectName: "goBackButton"
            icon.source: AppIcons.leftArrow
            style: ButtonStyle.noBackground
            onClicked: mainItem.goBackRequested()
        }
        Text {
            objectName: "messageInfosTitle"
            text: mainItem.title
            font: Typography.h4
        }
    }
    ColumnLayout {
        id: contentLayout

        Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
        Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
        spacing: Utils.getSizeWithScreenRatio(21)

        TabBar {
            id: tabbar

            objectName: "messageInfosTabBar"
            visible: mainItem.tabbarModel !== undefined
            Layout.fillWidth: true
            Layout.preferredWidth: implicitWidth
            model: mainItem.tabbarModel
            pixelSize: Typography.h4.pixelSize
            textWeight: Typography.h4.weight
            spacing: Utils.getSizeWithScreenRatio(10)
        }
        ListView {
            id: listView

            objectName: "messageInfosList"
            visible: mainItem.listModel !== undefined
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Utils.getSizeWithScreenRatio(11)
            model: mainItem.listModel
        }
    }
}
