pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import CustomControls
import SettingsCpp

// The column of navigation tabs at the left edge of the main layout, with the unread badges of the default
// account on the calls and conversations tabs.
Control.TabBar {
    id: mainItem

    property var model
    readonly property real cornerRadius: Utils.getSizeWithScreenRatio(25)
    property AccountGui defaultAccount: null
    // Held in a typed property rather than a local, which the compiler could not type.
    readonly property AccountCore _accountCore: defaultAccount ? defaultAccount.core : null
    property int visibleCount: 0

    function initButtons() {
        actionsRepeater.model = mainItem.model;
    }

    // Counts the buttons their entries show, whether or not the bar itself is on screen yet: the layout reads
    // the count while it is being made, before it is shown.
    function updateVisibleCount() {
        var count = 0;
        for (var i = 0; i < mainItem.contentChildren.length; ++i) {
            if (mainItem.contentChildren[i].shown)
                ++count;
        }
        visibleCount = count;
    }

    function unreadFor(index: int): int {
        if (!defaultAccount)
            return -1;
        if (index === 0)
            return _accountCore && _accountCore.unreadCallNotifications !== 0 ? _accountCore.unreadCallNotifications : -1;
        if (index === 2)
            return _accountCore && _accountCore.unreadMessageNotifications !== 0 ? _accountCore.unreadMessageNotifications : -1;
        return 0;
    }

    topPadding: Utils.getSizeWithScreenRatio(36)

    onDefaultAccountChanged: {
        if (defaultAccount && defaultAccount.core)
            defaultAccount.core.lRefreshNotifications();
    }

    Connections {
        target: SettingsCpp

        function onDisableMeetingsFeatureChanged() {
            mainItem.initButtons();
        }
        function onDisableChatFeatureChanged() {
            mainItem.initButtons();
        }
    }

    background: Item {
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            color: DefaultStyle.main1_500_main
            radius: mainItem.cornerRadius
        }
        Rectangle {
            color: DefaultStyle.main1_500_main
            anchors.left: parent.left
            anchors.top: parent.top
            width: parent.width / 2
            height: parent.height / 2
        }
        Rectangle {
            color: DefaultStyle.main1_500_main
            x: 0
            y: parent.y + parent.height / 2
            width: parent.width
            height: parent.height / 2
        }
    }

    contentItem: ListView {
        model: mainItem.contentModel
        currentIndex: mainItem.currentIndex
        spacing: mainItem.spacing
        orientation: ListView.Vertical
        flickableDirection: Flickable.AutoFlickIfNeeded
    }

    Repeater {
        id: actionsRepeater

        Control.TabButton {
            id: tabButton

            required property var modelData
            required property int index
            readonly property bool current: mainItem.currentIndex === index
            property bool keyboardFocus: FocusHelper.keyboardFocus

            width: mainItem.width
            topInset: Utils.getSizeWithScreenRatio(32)
            bottomInset: Utils.getSizeWithScreenRatio(32)
            hoverEnabled: true
            readonly property bool shown: modelData.visible !== undefined && modelData.visible !== null ? modelData.visible : true

            visible: shown
            text: modelData.accessibilityLabel || ""
            onShownChanged: mainItem.updateVisibleCount()
            onClicked: mainItem.setCurrentIndex(TabBar.index)

            UnreadNotification {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.rightMargin: Utils.getSizeWithScreenRatio(15)
                unread: mainItem.unreadFor(tabButton.index)
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                cursorShape: tabButton.hovered ? Qt.PointingHandCursor : Qt.ArrowCursor
            }

            background: Rectangle {
                anchors.fill: tabButton
                color: "transparent"
                border.color: DefaultStyle.main2_900
                border.width: Utils.getSizeWithScreenRatio(3)
                radius: Utils.getSizeWithScreenRatio(5)
                visible: tabButton.keyboardFocus
            }

            // Made with the tab, not deferred: the label waits for the icon by name.
            contentItem: tabContent
            readonly property Item _tabContent: ColumnLayout {
                id: tabContent

                EffectImage {
                    id: buttonIcon

                    property real buttonSize: Utils.getSizeWithScreenRatio(tabButton.hovered && !tabButton.current ? 26 : 24)

                    Layout.preferredWidth: buttonSize
                    Layout.preferredHeight: buttonSize
                    Layout.alignment: Qt.AlignHCenter
                    fillMode: Image.PreserveAspectFit
                    imageSource: tabButton.current ? tabButton.modelData.selectedIcon : tabButton.modelData.icon
                    colorizationColor: DefaultStyle.grey_0
                    useColor: !tabButton.modelData.colored
                    onStatusChanged: {
                        if (status === Image.Ready && !buttonText.visible)
                            buttonText.visible = true;
                    }
                }
                Text {
                    id: buttonText

                    visible: false
                    text: tabButton.modelData.label
                    font.pixelSize: Utils.getSizeWithScreenRatio(11)
                    font.weight: Utils.getSizeWithScreenRatio(tabButton.current ? 800 : tabButton.hovered ? 600 : 400)
                    color: DefaultStyle.grey_0
                    Layout.fillWidth: true
                    Layout.preferredHeight: txtMeter.height
                    Layout.alignment: Qt.AlignHCenter
                    horizontalAlignment: Text.AlignHCenter
                    leftPadding: Utils.getSizeWithScreenRatio(3)
                    rightPadding: Utils.getSizeWithScreenRatio(3)
                }
                TextMetrics {
                    id: txtMeter

                    text: tabButton.modelData.label
                    font: buttonText.font
                    Component.onCompleted: {
                        font.weight = Utils.getSizeWithScreenRatio(800);
                        mainItem.implicitWidth = Math.max(mainItem.implicitWidth, advanceWidth + buttonIcon.buttonSize);
                    }
                }
            }
        }
    }
}
