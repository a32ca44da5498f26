import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Parlovox/view/Style/buttonStyle.js" as ButtonStyle

// The side panel of the calls window: one panel at a time under a title and a close button. Hiding it destroys the
// panel, so every opening makes it afresh; the control bar's toggles follow what it shows.
Control.Control {
    id: mainItem

    property var window
    property var controlBar
    property string headerTitleText
    property alias contentLoader: contentLoader
    property Item customHeaderButtons: null
    property real contentItemHeight: contentLoader.height
    property Item firstContentFocusableItem

    function replace(id) {
        customHeaderButtons = null
        contentLoader.sourceComponent = id
    }

    topPadding: Utils.getSizeWithScreenRatio(20)
    leftPadding: Utils.getSizeWithScreenRatio(17)
    rightPadding: Utils.getSizeWithScreenRatio(5)
    bottomPadding: Utils.getSizeWithScreenRatio(20)

    onVisibleChanged: {
        if (!visible)
            contentLoader.sourceComponent = undefined
    }
    onCustomHeaderButtonsChanged: {
        if (customHeaderButtons)
            customHeaderButtons.parent = customButtonsRow
    }

    background: Rectangle {
        color: DefaultStyle.grey_100
        radius: Utils.getSizeWithScreenRatio(15)
    }

    contentItem: ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(10)

        RowLayout {
            Layout.fillWidth: true
            Layout.rightMargin: Utils.getSizeWithScreenRatio(12)
            Text {
                objectName: "headerTitleText"
                Layout.fillWidth: true
                color: DefaultStyle.main2_700
                font.pixelSize: Typography.h4.pixelSize
                font.weight: Typography.h4.weight
                text: mainItem.headerTitleText
                maximumLineCount: 1
            }
            RowLayout {
                id: customButtonsRow
            }
            Button {
                objectName: "closeButton"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                style: ButtonStyle.noBackground
                icon.source: AppIcons.closeX
                //: "Close"
                Accessible.name: qsTranslate("CallsWindow", "close_accessible_name")
                KeyNavigation.tab: mainItem.firstContentFocusableItem
                onClicked: mainItem.visible = false
            }
        }
        Loader {
            id: contentLoader

            Layout.fillWidth: true
            Layout.fillHeight: true
            onItemChanged: mainItem.followContent()
        }
    }

    // Title, toggles and focus chain follow the loaded panel.
    function followContent() {
        const item = contentLoader.item
        const name = item ? item.objectName : ""
        const titles = {
            //: "Transfer %1 to…"
            "callTransferPanel": () => qsTranslate("CallsWindow", "call_transfer_current_call_title").arg(window && window.call ? window.call.core.remoteName : ""),
            //: "New call"
            "newCallPanel": () => qsTranslate("CallsWindow", "call_action_start_new_call"),
            //: "Dialer"
            "dialerPanel": () => qsTranslate("CallsWindow", "call_action_show_dialer"),
            //: "Change layout"
            "changeLayoutPanel": () => qsTranslate("CallsWindow", "call_action_change_layout"),
            //: "Call list"
            "callListPanel": () => qsTranslate("CallsWindow", "call_action_go_to_calls_list"),
            "chatPanel": () => "",
            //: "Settings"
            "settingsPanel": () => qsTranslate("CallsWindow", "call_action_go_to_settings"),
            //: "Share your screen"
            "screencastPanel": () => qsTranslate("CallsWindow", "conference_action_screen_sharing"),
            //: "Encryption"
            "encryptionPanel": () => qsTranslate("CallsWindow", "call_encryption_title"),
            //: "Statistics"
            "statsPanel": () => qsTranslate("CallsWindow", "call_stats_title")
        }
        if (item && titles[name])
            headerTitleText = titles[name]()
        if (controlBar)
            controlBar.uncheckTogglesBut(name)
        if (item) {
            const first = Utils.getFirstFocusableItemInItem(item)
            firstContentFocusableItem = first ? first : (window ? window.firstButtonInBottomTab : null)
            const last = Utils.getLastFocusableItemInItem(item)
            if (last && window)
                last.KeyNavigation.tab = window.firstButtonInBottomTab
        }
    }
}
