pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import QtQml
import UtilsCpp

// The default account's meetings by date under month headers, today's place held by a note when no meeting
// starts today. The current row's meeting is published as `selectedConference`; a right click offers deletion.
ListView {
    id: mainItem

    property string searchBarText: ""
    property bool hoverEnabled: true
    property ConferenceInfoGui selectedConference: null
    property ConferenceInfoGui confToBeSelected: null
    // A reload makes new records: the selection is found again by the meeting's address.
    property string uriToBeSelected: ""
    property bool loading: false
    property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
    property var _currentItemY: currentItem ? currentItem.y : undefined

    signal meetingDeletionRequested(ConferenceInfoGui confInfo, bool canCancel)

    function selectIndex(index: int): void {
        currentIndex = index;
    }
    function resetSelections(): void {
        selectedConference = null;
        currentIndex = -1;
    }
    function scrollToCurrentDate(): void {
        currentIndex = -1;
        confInfoProxy.selectData(confInfoProxy.getCurrentDateConfInfo());
        moveToCurrentItem();
    }
    function moveToCurrentItem(): void {
        if (currentIndex >= 0)
            positionViewAtIndex(currentIndex, ListView.Contain);
    }
    // The row of the meeting at that address, or -1.
    function rowOfUri(uri: string): int {
        for (var row = 0; row < confInfoProxy.count; ++row) {
            var gui = confInfoProxy.getAt(row);
            if (gui && gui.core && gui.core.uri === uri)
                return row;
        }
        return -1;
    }

    clip: true
    cacheBuffer: height / 2
    spacing: Utils.getSizeWithScreenRatio(8)
    highlightFollowsCurrentItem: false
    // From their own files, as a list view of Qt 6.4 makes no footer or section header from a component bound to
    // this file; owned by the list, which holds no reference the script engine would see.
    footer: Qt.createComponent("MeetingListFooter.qml", Component.PreferSynchronous, mainItem)

    onCurrentItemChanged: {
        moveToCurrentItem();
        if (currentItem)
            selectedConference = confInfoProxy.getAt(currentIndex);
    }
    onCurrentIndexChanged: {
        if (currentIndex === -1)
            resetSelections();
    }
    on_CurrentItemYChanged: {
        if (moveAnimation.running && _currentItemY)
            moveToCurrentItem();
    }
    onAtYEndChanged: {
        if (atYEnd)
            confInfoProxy.displayMore();
    }
    Component.onCompleted: confInfoProxy.invalidate()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up) {
            if (currentIndex > 0)
                selectIndex(currentIndex - 1);
            else
                selectIndex(model.count - 1);
            event.accepted = true;
        } else if (event.key === Qt.Key_Down) {
            if (currentIndex < model.count - 1)
                selectIndex(currentIndex + 1);
            else
                selectIndex(0);
            event.accepted = true;
        }
    }

    Behavior on contentY {
        NumberAnimation {
            id: moveAnimation

            duration: 500
            easing.type: Easing.OutExpo
            alwaysRunToEnd: true
        }
    }

    model: ConferenceInfoProxy {
        id: confInfoProxy

        function selectData(confInfoGui: ConferenceInfoGui): void {
            mainItem.currentIndex = loadUntil(confInfoGui);
        }

        filterText: mainItem.searchBarText
        filterType: ConferenceInfoProxy.None
        initialDisplayItems: Math.max(20, Math.round(2 * mainItem.height / Utils.getSizeWithScreenRatio(63)))
        displayItemsStep: initialDisplayItems / 2

        onModelAboutToBeReset: {
            mainItem.confToBeSelected = mainItem.selectedConference;
            mainItem.uriToBeSelected = mainItem.selectedConference && mainItem.selectedConference.core ? mainItem.selectedConference.core.uri : "";
            mainItem.loading = true;
        }
        onModelReset: {
            mainItem.loading = false;
            if (mainItem.uriToBeSelected !== "") {
                mainItem.currentIndex = mainItem.rowOfUri(mainItem.uriToBeSelected);
            } else if (mainItem.confToBeSelected) {
                selectData(mainItem.confToBeSelected);
            } else {
                selectData(getCurrentDateConfInfo());
            }
        }
        onConferenceInfoCreated: confInfoGui => selectData(confInfoGui)
        onConferenceInfoUpdated: confInfoGui => selectData(confInfoGui)
    }

    BusyIndicator {
        anchors.horizontalCenter: mainItem.horizontalCenter
        visible: mainItem.loading
        height: visible ? mainItem.busyIndicatorSize : 0
        width: mainItem.busyIndicatorSize
        indicatorHeight: mainItem.busyIndicatorSize
        indicatorWidth: mainItem.busyIndicatorSize
        indicatorColor: DefaultStyle.main1_500_main
    }

    Control.ScrollBar.vertical: ScrollBar {
        id: scrollbar

        rightPadding: Utils.getSizeWithScreenRatio(8)
        active: true
        interactive: true
        policy: mainItem.contentHeight > mainItem.height ? Control.ScrollBar.AlwaysOn : Control.ScrollBar.AlwaysOff
    }

    section.criteria: ViewSection.FullString
    section.property: "$sectionMonth"
    section.delegate: Qt.createComponent("MeetingMonthHeader.qml", Component.PreferSynchronous, mainItem)

    delegate: FocusScope {
        id: itemDelegate

        // Two roles: the meeting is "$modelData" of the row's model, not a plain modelData.
        required property var model
        required property int index
        property ConferenceInfoGui itemGui: model["$modelData"]
        property var previousConfInfoGui: confInfoProxy.getAt(index - 1)
        property var dateTime: itemGui && itemGui.core ? itemGui.core.dateTime : UtilsCpp.getCurrentDateTime()
        property string day: UtilsCpp.toDateDayNameString(dateTime)
        property string dateString: UtilsCpp.toDateString(dateTime)
        property string previousDateString: previousConfInfoGui ? UtilsCpp.toDateString(previousConfInfoGui.core ? previousConfInfoGui.core.dateTime : UtilsCpp.getCurrentDateTime()) : ""
        property bool isFirst: ListView.previousSection !== ListView.section
        property bool showDate: previousDateString.length === 0 || previousDateString !== dateString
        property real topOffset: showDate && !isFirst ? Utils.getSizeWithScreenRatio(8) : 0
        property var endDateTime: itemGui && itemGui.core ? itemGui.core.endDateTime : UtilsCpp.getCurrentDateTime()
        property bool haveModel: !!itemGui && !!itemGui.core && itemGui.core.haveModel
        property bool isCanceled: !!itemGui && !!itemGui.core && itemGui.core.state === ParlovoxEnums.ConferenceInfoState.Cancelled
        property bool isSelected: mainItem.selectedConference ? itemGui && mainItem.selectedConference.core == itemGui.core : !itemGui || !itemGui.core

        objectName: haveModel ? "meetingListItem" : "meetingTodayPlaceholder"
        visible: !mainItem.loading
        height: Utils.getSizeWithScreenRatio(63) + topOffset
        width: mainItem.width
        enabled: haveModel

        RowLayout {
            id: delegateIn

            anchors.fill: parent
            anchors.topMargin: itemDelegate.topOffset
            spacing: 0

            Item {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
                visible: !dateDay.visible
            }
            ColumnLayout {
                id: dateDay

                Layout.fillWidth: false
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
                Layout.minimumWidth: Utils.getSizeWithScreenRatio(32)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(51)
                spacing: 0
                visible: itemDelegate.showDate

                Text {
                    objectName: "meetingWeekday"
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(19)
                    Layout.alignment: Qt.AlignCenter
                    text: itemDelegate.day.substring(0, 3) + "."
                    color: DefaultStyle.main2_500_main
                    wrapMode: Text.NoWrap
                    elide: Text.ElideNone
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                    font.capitalization: Font.Capitalize
                }
                Rectangle {
                    id: dayNum

                    readonly property bool isCurrentDay: UtilsCpp.isCurrentDay(itemDelegate.dateTime)

                    objectName: "meetingDayNumber"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
                    Layout.alignment: Qt.AlignCenter
                    radius: height / 2
                    color: isCurrentDay ? DefaultStyle.main1_500_main : "transparent"

                    Text {
                        anchors.centerIn: parent
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: UtilsCpp.toDateDayString(itemDelegate.dateTime)
                        color: dayNum.isCurrentDay ? DefaultStyle.grey_0 : DefaultStyle.main2_500_main
                        wrapMode: Text.NoWrap
                        font.pixelSize: Utils.getSizeWithScreenRatio(20)
                        font.weight: Utils.getSizeWithScreenRatio(800)
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
            }
            Item {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(265)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(63)
                Layout.leftMargin: Utils.getSizeWithScreenRatio(23)

                // Beneath the card: faded as a whole, the effect would also draw its shadow over the card.
                ShadowEffect {
                    anchors.fill: conferenceInfoDelegate
                    source: conferenceInfoDelegate
                    visible: itemDelegate.haveModel
                    transparentBorder: true
                    radius: 16
                    samples: 33
                    color: DefaultStyle.grey_1000
                    opacity: 0.2
                }
                Rectangle {
                    id: conferenceInfoDelegate

                    objectName: "meetingCard"
                    anchors.fill: parent
                    anchors.rightMargin: 5
                    radius: Utils.getSizeWithScreenRatio(10)
                    color: itemDelegate.isSelected ? DefaultStyle.main2_200 : DefaultStyle.grey_0
                    visible: itemDelegate.haveModel || itemDelegate.ListView.isCurrentItem

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Utils.getSizeWithScreenRatio(16)
                        anchors.rightMargin: Utils.getSizeWithScreenRatio(16)
                        anchors.topMargin: Utils.getSizeWithScreenRatio(10)
                        anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
                        spacing: Utils.getSizeWithScreenRatio(2)
                        visible: itemDelegate.haveModel

                        RowLayout {
                            spacing: Utils.getSizeWithScreenRatio(8)

                            EffectImage {
                                imageSource: AppIcons.usersThree
                                colorizationColor: DefaultStyle.main2_600
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                            }
                            Text {
                                objectName: "meetingSubject"
                                text: itemDelegate.itemGui && itemDelegate.itemGui.core ? itemDelegate.itemGui.core.subject : ""
                                Layout.fillWidth: true
                                maximumLineCount: 1
                                font.pixelSize: Typography.p2.pixelSize
                                font.weight: Typography.p2.weight
                            }
                        }
                        Text {
                            objectName: "meetingTimeRange"
                            //: "Meeting canceled"
                            text: itemDelegate.isCanceled ? qsTr("meeting_info_cancelled") : UtilsCpp.toDateHourString(itemDelegate.dateTime) + " - " + UtilsCpp.toDateHourString(itemDelegate.endDateTime)
                            color: itemDelegate.isCanceled ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
                            font.pixelSize: Typography.p1.pixelSize
                            font.weight: Typography.p1.weight
                        }
                    }
                }
                Text {
                    objectName: "meetingTodayPlaceholderText"
                    anchors.fill: parent
                    anchors.rightMargin: Utils.getSizeWithScreenRatio(5)
                    anchors.leftMargin: Utils.getSizeWithScreenRatio(16)
                    verticalAlignment: Text.AlignVCenter
                    visible: !itemDelegate.haveModel
                    //: "No meeting for today"
                    text: qsTr("meetings_list_no_meeting_for_today")
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Utils.getSizeWithScreenRatio(18)
                    font.pixelSize: Typography.p2.pixelSize
                    font.weight: Typography.p2.weight
                }
                MouseArea {
                    id: mouseArea

                    objectName: "meetingMouseArea"
                    anchors.fill: parent
                    hoverEnabled: mainItem.hoverEnabled
                    cursorShape: itemDelegate.isCanceled ? Qt.ArrowCursor : Qt.PointingHandCursor
                    visible: itemDelegate.haveModel
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton) {
                            deletePopup.x = mouse.x;
                            deletePopup.y = mouse.y;
                            deletePopup.open();
                        } else if (!itemDelegate.isCanceled) {
                            mainItem.selectIndex(itemDelegate.index);
                        }
                    }

                    Popup {
                        id: deletePopup

                        parent: mouseArea
                        padding: Utils.getSizeWithScreenRatio(10)
                        closePolicy: Popup.CloseOnPressOutsideParent | Popup.CloseOnPressOutside | Popup.CloseOnEscape
                        contentItem: IconLabelButton {
                            property var isMeObj: UtilsCpp.isMe(itemDelegate.itemGui && itemDelegate.itemGui.core ? itemDelegate.itemGui.core.organizerAddress : "")
                            property bool canCancel: !!isMeObj && isMeObj.value === true && !itemDelegate.isCanceled

                            objectName: "meetingDeleteButton"
                            // Whether the invitees can be told is known once the engine has said whose meeting it is.
                            enabled: !!isMeObj && isMeObj.value !== undefined
                            style: ButtonStyle.hoveredBackgroundRed
                            icon.source: AppIcons.trashCan
                            //: "Delete meeting"
                            text: qsTr("meeting_info_delete")
                            onClicked: {
                                mainItem.meetingDeletionRequested(itemDelegate.itemGui, canCancel);
                                deletePopup.close();
                            }
                        }
                    }
                }
            }
        }
    }
}
