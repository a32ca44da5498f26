pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// A meeting's title, day, hours, time zone, description, participants and invitations, each written into the
// meeting record as the user edits it. Checking, saving and discarding the record belong to the page around it.
FocusScope {
    id: mainItem

    property bool isCreation: false
    property ConferenceInfoGui conferenceInfoGui

    signal addParticipantsRequested

    height: childrenRect.height

    ColumnLayout {
        id: formLayout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: Utils.getSizeWithScreenRatio(16)

        Component.onCompleted: {
            endHour.selectedDateTime = mainItem.conferenceInfoGui.core.endDateTime;
            startHour.selectedDateTime = mainItem.conferenceInfoGui.core.dateTime;
            startDate.calendar.selectedDate = mainItem.conferenceInfoGui.core.dateTime;
        }

        RowLayout {
            objectName: "meetingKindRow"
            visible: mainItem.isCreation && !SettingsCpp.disableBroadcastFeature
            Layout.topMargin: Utils.getSizeWithScreenRatio(20)
            Layout.bottomMargin: Utils.getSizeWithScreenRatio(20)
            spacing: Utils.getSizeWithScreenRatio(18)

            CheckableButton {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(151)
                icon.source: AppIcons.usersThree
                icon.width: Utils.getSizeWithScreenRatio(24)
                icon.height: Utils.getSizeWithScreenRatio(24)
                style: ButtonStyle.secondary
                autoExclusive: true
                enabled: false
                checked: true
                //: "Meeting"
                text: qsTr("meeting_schedule_meeting_label")
            }
            CheckableButton {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(151)
                icon.source: AppIcons.slide
                icon.width: Utils.getSizeWithScreenRatio(24)
                icon.height: Utils.getSizeWithScreenRatio(24)
                style: ButtonStyle.secondary
                autoExclusive: true
                enabled: false
                checked: false
                //: "Webinar"
                text: qsTr("meeting_schedule_broadcast_label")
            }
        }
        Section {
            visible: mainItem.isCreation
            Layout.fillWidth: true
            spacing: formLayout.spacing
            content: RowLayout {
                Layout.fillWidth: true
                spacing: Utils.getSizeWithScreenRatio(8)

                EffectImage {
                    imageSource: AppIcons.usersThree
                    colorizationColor: DefaultStyle.main2_600
                    width: Utils.getSizeWithScreenRatio(24)
                    height: Utils.getSizeWithScreenRatio(24)
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                }
                TextInput {
                    id: confTitle

                    //: "Add a title"
                    property string defaultText: qsTr("meeting_schedule_subject_hint")

                    objectName: "meetingTitleInput"
                    Layout.fillWidth: true
                    color: DefaultStyle.main2_600
                    font.pixelSize: Utils.getSizeWithScreenRatio(20)
                    font.weight: Typography.h3.weight
                    focus: true
                    maximumLength: Math.trunc(width)
                    KeyNavigation.down: startDate
                    Component.onCompleted: text = mainItem.conferenceInfoGui.core.subject === "" ? defaultText : mainItem.conferenceInfoGui.core.subject
                    onActiveFocusChanged: {
                        if (activeFocus) {
                            if (text === defaultText)
                                clear();
                            else
                                selectAll();
                        } else if (text === "") {
                            text = defaultText;
                        }
                    }
                    onTextEdited: mainItem.conferenceInfoGui.core.subject = text
                }
            }
        }
        Section {
            Layout.fillWidth: true
            spacing: formLayout.spacing
            content: [
                RowLayout {
                    Layout.fillWidth: true

                    EffectImage {
                        imageSource: AppIcons.clock
                        colorizationColor: DefaultStyle.main2_600
                        width: Utils.getSizeWithScreenRatio(24)
                        height: Utils.getSizeWithScreenRatio(24)
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                    }
                    CalendarComboBox {
                        id: startDate

                        objectName: "meetingStartDate"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                        background.visible: mainItem.isCreation
                        indicator.visible: mainItem.isCreation
                        contentText.font.weight: mainItem.isCreation ? Font.Bold : Font.Normal
                        KeyNavigation.up: confTitle
                        KeyNavigation.down: startHour
                        onSelectedDateChanged: {
                            if (!selectedDate)
                                return;
                            const core = mainItem.conferenceInfoGui.core;
                            const start = UtilsCpp.createDateTime(selectedDate, startHour.selectedHour, startHour.selectedMin);
                            core.dateTime = start;
                            core.endDateTime = UtilsCpp.endAfter(start, UtilsCpp.createDateTime(selectedDate, endHour.selectedHour, endHour.selectedMin));
                            startHour.selectedDateTime = UtilsCpp.createDateTime(selectedDate, startHour.selectedHour, startHour.selectedMin);
                            endHour.selectedDateTime = UtilsCpp.createDateTime(selectedDate, endHour.selectedHour, endHour.selectedMin);
                        }
                    }
                },
                RowLayout {
                    Layout.fillWidth: true

                    Item {
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                    }
                    RowLayout {
                        Layout.fillWidth: true

                        TimeComboBox {
                            id: startHour

                            objectName: "meetingStartHour"
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(94)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                            background.visible: mainItem.isCreation
                            contentText.font.weight: mainItem.isCreation ? Font.Bold : Font.Normal
                            KeyNavigation.up: startDate
                            KeyNavigation.down: timeZoneCbox
                            KeyNavigation.left: endHour
                            KeyNavigation.right: endHour
                            // A moved start takes the end with it: a new meeting lasts an hour, an edited one keeps
                            // its length.
                            onSelectedDateTimeChanged: {
                                const core = mainItem.conferenceInfoGui.core;
                                const length = mainItem.isCreation || !core.dateTime || !core.endDateTime ? 3600 : (core.endDateTime - core.dateTime) / 1000;
                                core.dateTime = selectedDateTime;
                                endHour.selectedDateTime = UtilsCpp.addSecs(selectedDateTime, length);
                            }
                        }
                        TimeComboBox {
                            id: endHour

                            objectName: "meetingEndHour"
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(94)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                            background.visible: mainItem.isCreation
                            contentText.font.weight: mainItem.isCreation ? Font.Bold : Font.Normal
                            KeyNavigation.up: startDate
                            KeyNavigation.down: timeZoneCbox
                            KeyNavigation.left: startHour
                            KeyNavigation.right: startHour
                            // An end at or before the start's time of day ends on the next day; before the start is
                            // set, at start-up, the end is written as it stands.
                            function writeEnd() {
                                const core = mainItem.conferenceInfoGui.core;
                                core.endDateTime = startHour.selectedDateTime ? UtilsCpp.endAfter(startHour.selectedDateTime, selectedDateTime) : selectedDateTime;
                            }

                            onSelectedDateTimeChanged: writeEnd()
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        Text {
                            property int durationSec: mainItem.conferenceInfoGui.core.duration * 60
                            property int hour: durationSec / 3600
                            property int min: (durationSec - hour * 3600) / 60

                            objectName: "meetingDurationText"
                            text: (hour > 0 ? hour + "h" : "") + (min > 0 ? min + "mn" : "")
                            font.pixelSize: Typography.p2l.pixelSize
                            font.weight: Typography.p2l.weight
                        }
                    }
                },
                ComboBox {
                    id: timeZoneCbox

                    objectName: "meetingTimeZone"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                    hoverEnabled: true
                    oneLine: true
                    listView.implicitHeight: Utils.getSizeWithScreenRatio(250)
                    constantImageSource: AppIcons.globe
                    weight: Typography.p2l.weight
                    leftMargin: 0
                    visible: timeZoneProxy.count > 0
                    model: TimeZoneProxy {
                        id: timeZoneProxy

                        // Offsets as the clocks show them at the meeting's start; the order follows them, and so
                        // must the row of the meeting's zone.
                        dateTime: mainItem.conferenceInfoGui ? mainItem.conferenceInfoGui.core.dateTime : new Date()
                        onDateTimeChanged: {
                            if (mainItem.conferenceInfoGui && count > 0)
                                timeZoneCbox.currentIndex = getIndex(mainItem.conferenceInfoGui.core.timeZoneModel);
                        }
                    }
                    currentIndex: mainItem.conferenceInfoGui && timeZoneProxy.count > 0 ? timeZoneProxy.getIndex(mainItem.conferenceInfoGui.core.timeZoneModel) : -1
                    onCurrentIndexChanged: {
                        // The index the record's zone already has is not written back into it.
                        if (currentIndex < 0 || timeZoneProxy.getIndex(mainItem.conferenceInfoGui.core.timeZoneModel) === currentIndex)
                            return;
                        var modelIndex = timeZoneProxy.index(currentIndex, 0);
                        mainItem.conferenceInfoGui.core.timeZoneModel = timeZoneProxy.data(modelIndex, Qt.DisplayRole + 1);
                    }
                    background: Rectangle {
                        anchors.fill: parent
                        visible: timeZoneCbox.hovered || timeZoneCbox.down
                        color: DefaultStyle.grey_100
                    }
                }
            ]
        }
        Section {
            Layout.fillWidth: true
            spacing: formLayout.spacing
            content: RowLayout {
                Layout.fillWidth: true
                spacing: Utils.getSizeWithScreenRatio(8)

                EffectImage {
                    imageSource: AppIcons.note
                    colorizationColor: DefaultStyle.main2_600
                    width: Utils.getSizeWithScreenRatio(24)
                    height: Utils.getSizeWithScreenRatio(24)
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                }
                TextArea {
                    id: descriptionEdit

                    objectName: "meetingDescription"
                    Layout.fillWidth: true
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(275)
                    Layout.preferredHeight: contentHeight
                    leftPadding: Utils.getSizeWithScreenRatio(8)
                    rightPadding: Utils.getSizeWithScreenRatio(8)
                    //: "Add a description"
                    placeholderText: qsTr("meeting_schedule_description_hint")
                    placeholderTextColor: DefaultStyle.main2_600
                    placeholderWeight: Typography.p2l.weight
                    color: DefaultStyle.main2_600
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: addParticipantsButton
                    Component.onCompleted: text = mainItem.conferenceInfoGui.core.description
                    onEditingFinished: mainItem.conferenceInfoGui.core.description = text
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Escape) {
                            text = mainItem.conferenceInfoGui.core.description;
                            nextItemInFocusChain().forceActiveFocus();
                            event.accepted = true;
                        }
                    }
                    background: Rectangle {
                        anchors.fill: parent
                        radius: Utils.getSizeWithScreenRatio(4)
                        color: descriptionEdit.hovered || descriptionEdit.activeFocus ? DefaultStyle.grey_100 : "transparent"
                    }
                }
            }
        }
        Section {
            Layout.fillWidth: true
            spacing: formLayout.spacing
            content: [
                Button {
                    id: addParticipantsButton

                    objectName: "addParticipantsButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                    leftPadding: 0
                    background: Rectangle {
                        anchors.fill: parent
                        radius: Utils.getSizeWithScreenRatio(4)
                        color: addParticipantsButton.hovered || addParticipantsButton.activeFocus ? DefaultStyle.grey_100 : "transparent"
                    }
                    contentItem: RowLayout {
                        spacing: Utils.getSizeWithScreenRatio(8)

                        EffectImage {
                            imageSource: AppIcons.usersThree
                            colorizationColor: DefaultStyle.main2_600
                            width: Utils.getSizeWithScreenRatio(24)
                            height: Utils.getSizeWithScreenRatio(24)
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                        }
                        Text {
                            Layout.fillWidth: true
                            //: "Add participants"
                            text: qsTr("meeting_schedule_add_participants_title")
                            font.pixelSize: Typography.p2l.pixelSize
                            font.weight: Typography.p2l.weight
                        }
                    }
                    onClicked: mainItem.addParticipantsRequested()
                },
                ListView {
                    id: participantList

                    objectName: "meetingParticipantList"
                    Layout.fillWidth: true
                    Layout.preferredHeight: contentHeight
                    Layout.maximumHeight: Utils.getSizeWithScreenRatio(250)
                    clip: true
                    model: mainItem.conferenceInfoGui.core.participants
                    delegate: Item {
                        id: participantRow

                        required property var modelData
                        required property int index
                        readonly property VariantObject displayNameObj: UtilsCpp.getDisplayName(modelData.address)

                        height: Utils.getSizeWithScreenRatio(56)
                        width: participantList.width - participantScrollBar.width

                        RowLayout {
                            anchors.fill: parent
                            spacing: Utils.getSizeWithScreenRatio(16)

                            Avatar {
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                                _address: participantRow.modelData.address
                                secured: friendSecurityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
                                shadowEnabled: false
                            }
                            Text {
                                objectName: "meetingParticipantName"
                                text: participantRow.displayNameObj ? participantRow.displayNameObj.value : ""
                                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                                font.capitalization: Font.Capitalize
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                            Button {
                                objectName: "removeMeetingParticipantButton"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                                Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
                                icon.source: AppIcons.closeX
                                icon.width: Utils.getSizeWithScreenRatio(24)
                                icon.height: Utils.getSizeWithScreenRatio(24)
                                style: ButtonStyle.noBackgroundOrange
                                onClicked: mainItem.conferenceInfoGui.core.removeParticipant(participantRow.index)
                            }
                        }
                    }
                    Control.ScrollBar.vertical: ScrollBar {
                        id: participantScrollBar

                        anchors.right: participantList.right
                        anchors.top: participantList.top
                        anchors.bottom: participantList.bottom
                        visible: participantList.contentHeight > participantList.height
                    }
                }
            ]
        }
        Switch {
            objectName: "meetingInviteSwitch"
            leftPadding: 0
            //: "Send an invitation to participants"
            text: qsTr("meeting_schedule_send_invitations_title")
            checked: mainItem.conferenceInfoGui.core.inviteEnabled
            onToggled: mainItem.conferenceInfoGui.core.inviteEnabled = checked
        }
        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 1
        }
    }
}
