pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// The call history, one row per call: the party, an arrow for direction and outcome, the date and a call-back
// button. Filtered by searchText, paged as the user scrolls, busy while the history loads.
ListView {
    id: mainItem
    clip: true
    // Rows scrolled out, or dropped at the end of a shorter page, come back as the next rows instead of being made.
    reuseItems: true
    // No rows made beyond the visible ones: a search rebinds every row made, and a reused row binds as fast as a
    // scroll needs it.
    cacheBuffer: 0

    property SearchBar searchBar: null
    property bool loading: false
    property string searchText: searchBar ? searchBar.text : ""
    property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
    property int lastMouseContainsIndex: -1
    property var _currentItemY: currentItem ? currentItem.y : undefined

    signal resultsReceived

    onResultsReceived: loading = false
    flickDeceleration: 10000
    spacing: Utils.getSizeWithScreenRatio(10)

    function moveToCurrentItem() {
        if (currentIndex >= 0)
            Utils.updatePosition(mainItem, mainItem);
    }
    onCurrentItemChanged: moveToCurrentItem()
    // Rows are still being laid out while the scroll runs: follow the current row wherever it lands. A row at 0 is
    // the first one, which the scroll already aims at.
    on_CurrentItemYChanged: if (moveAnimation.running && _currentItemY) moveToCurrentItem()

    Behavior on contentY {
        NumberAnimation {
            id: moveAnimation
            objectName: "moveAnimation"
            duration: 500
            easing.type: Easing.OutExpo
            alwaysRunToEnd: true
        }
    }

    onCountChanged: {
        if (currentIndex < 0 && count > 0) {
            currentIndex = 0;
            if (atYBeginning)
                positionViewAtBeginning();
        }
    }
    onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
    onAtYEndChanged: if (atYEnd && count > 0) callHistoryProxy.displayMore()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            console.debug("Back");
            if (searchBar) {
                searchBar.forceActiveFocus();
                event.accepted = true;
            }
        }
    }

    model: CallHistoryProxy {
        id: callHistoryProxy
        filterText: mainItem.searchText
        initialDisplayItems: Math.max(20, Math.round(2 * mainItem.height / Utils.getSizeWithScreenRatio(56)))
        displayItemsStep: Math.floor(3 * initialDisplayItems / 2)
        onFilterTextChanged: maxDisplayItems = initialDisplayItems
        onListAboutToBeReset: mainItem.loading = true
        onModelAboutToBeReset: mainItem.loading = true
        onModelReset: mainItem.resultsReceived()
    }

    header: Qt.createComponent("CallHistoryListHeader.qml", Component.PreferSynchronous, mainItem)

    delegate: FocusScope {
        id: historyItem
        required property CallHistoryGui modelData
        required property int index
        readonly property CallHistoryCore entry: modelData ? modelData.core : null
        width: mainItem.width
        height: Utils.getSizeWithScreenRatio(56)

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            focus: true
            onContainsMouseChanged: {
                if (containsMouse)
                    mainItem.lastMouseContainsIndex = historyItem.index;
                else if (mainItem.lastMouseContainsIndex === historyItem.index)
                    mainItem.lastMouseContainsIndex = -1;
            }
            onPressed: {
                mainItem.currentIndex = historyItem.index;
                mainItem.forceActiveFocus();
            }
            Rectangle {
                anchors.fill: parent
                opacity: 0.7
                radius: Utils.getSizeWithScreenRatio(8)
                color: mainItem.currentIndex === historyItem.index ? DefaultStyle.main2_200 : DefaultStyle.main2_100
                visible: mainItem.lastMouseContainsIndex === historyItem.index
                         || mainItem.currentIndex === historyItem.index
            }
        }
        RowLayout {
            z: 1
            anchors.fill: parent
            anchors.leftMargin: Utils.getSizeWithScreenRatio(10)
            spacing: Utils.getSizeWithScreenRatio(10)
            Avatar {
                id: historyAvatar

                objectName: "historyAvatar"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                // Asked only for the rows a contact holds: the entry knows, and most rows of a long history have none.
                property VariantObject contactObj: historyItem.entry && historyItem.entry.hasContact
                                         ? UtilsCpp.findFriendByAddress(historyItem.entry.remoteAddress) : null

                contact: contactObj && contactObj.value ? contactObj.value : null
                displayNameVal: historyItem.entry ? historyItem.entry.displayName : ""
                secured: securityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
                isConference: !!(historyItem.entry && historyItem.entry.isConference)
                shadowEnabled: false
                asynchronous: false
            }
            ColumnLayout {
                Layout.fillHeight: true
                Layout.fillWidth: true
                spacing: Utils.getSizeWithScreenRatio(5)
                Text {
                    objectName: "historyName"
                    Layout.fillWidth: true
                    text: historyItem.entry ? historyItem.entry.displayName : ""
                    maximumLineCount: 1
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                }
                RowLayout {
                    spacing: Utils.getSizeWithScreenRatio(6)
                    CallStatusIcon {
                        objectName: "statusIcon"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
                        entry: historyItem.entry
                    }
                    Text {
                        text: historyItem.entry ? UtilsCpp.formatDate(historyItem.entry.date) : ""
                        font.pixelSize: Utils.getSizeWithScreenRatio(12)
                        font.weight: Utils.getSizeWithScreenRatio(300)
                    }
                }
            }
            BigButton {
                objectName: "callBackButton"
                style: ButtonStyle.noBackground
                icon.source: AppIcons.phone
                focus: true
                activeFocusOnTab: false
                visible: historyItem.entry && (!historyItem.entry.isConference || !SettingsCpp.disableMeetingsFeature)
                Accessible.name: qsTr("call_name_accessible_button").arg(historyItem.entry ? historyItem.entry.displayName : "")
                onClicked: {
                    // A meeting is joined through its waiting room; a conference without a known meeting is
                    // called back like any address.
                    const meeting = historyItem.entry.isConference ? historyItem.entry.conferenceInfo : null
                    if (!meeting) {
                        UtilsCpp.createCall(historyItem.entry.remoteAddress)
                        return
                    }
                    const callsWindow = UtilsCpp.getOrCreateCallsWindow()
                    if (!callsWindow)
                        return
                    callsWindow.setupConference(meeting)
                    UtilsCpp.smartShowWindow(callsWindow)
                }
            }
        }
    }
}
