import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// A meeting that a message carries: its state, the day, subject and hours, then its description and invitees
// with the button that joins it through the calls window's waiting room. It reads the meeting and never changes it.
ColumnLayout {
    id: mainItem

    property ConferenceInfoGui conferenceInfoGui
    // The empty meeting of an invitation that could not be read is no meeting to show.
    property ConferenceInfoCore conferenceInfo: conferenceInfoGui && conferenceInfoGui.core.haveModel ? conferenceInfoGui.core : null
    property string timeRangeText: ""
    // The engine did not take this invitation (unreadable, or not from the meeting's organiser): the card says so,
    // and neither the sender's state nor Join shows.
    property bool ignored: false

    readonly property int state: conferenceInfo ? conferenceInfo.state : ParlovoxEnums.ConferenceInfoState.New
    readonly property bool isUpdated: !ignored && state === ParlovoxEnums.ConferenceInfoState.Updated
    readonly property bool isCancelled: !ignored && state === ParlovoxEnums.ConferenceInfoState.Cancelled
    readonly property var startTime: conferenceInfo ? conferenceInfo.dateTime : new Date(NaN)
    readonly property var endTime: conferenceInfo ? conferenceInfo.endDateTime : new Date(NaN)
    // Empty when the invitation is about the whole meeting rather than one of its occurrences.
    readonly property string occurrenceText: conferenceInfo ? UtilsCpp.formatDate(conferenceInfo.occurrenceDateTime) : ""
    readonly property string description: conferenceInfo ? conferenceInfo.description : ""
    readonly property int participantCount: conferenceInfo ? conferenceInfo.participantCount : 0
    readonly property bool showDetails: description.length > 0 || participantCount > 0
    // The organiser's text escaped, its web, mail and sip addresses made links, as in a message.
    property VariantObject descriptionObj: description.length > 0 ? UtilsCpp.encodeTextToQmlRichFormat(description) : null
    property bool linkHovered: false

    signal mouseEvent(var event)

    // The offset in hours at the start of the meeting, +1, 0, -5 or +5.5: a received meeting is shown in the
    // computer's own zone, so it is that zone's offset on that day, summer time included.
    function offsetText(): string {
        if (isNaN(startTime.getTime()))
            return "";
        const seconds = -startTime.getTimezoneOffset() * 60;
        const hours = String(seconds / 3600);
        return seconds > 0 ? "+" + hours : hours;
    }

    function join(): void {
        const callsWindow = UtilsCpp.getOrCreateCallsWindow() as CallsWindow;
        if (!callsWindow)
            return;
        callsWindow.setupConference(mainItem.conferenceInfoGui);
        UtilsCpp.smartShowWindow(callsWindow);
    }

    width: Utils.getSizeWithScreenRatio(490)
    spacing: 0

    Control.Control {
        id: infoControl

        objectName: "invitationInfo"
        Layout.fillWidth: true
        padding: Utils.getSizeWithScreenRatio(16)
        background: Rectangle {
            anchors.fill: parent
            color: DefaultStyle.grey_100
            radius: Utils.getSizeWithScreenRatio(10)
        }
        contentItem: invitationContent

        ColumnLayout {
            id: invitationContent

            Text {
                objectName: "invitationIgnoredText"
                visible: mainItem.ignored
                Layout.fillWidth: true
                text: mainItem.conferenceInfo
                      //: "Ignored: this invitation does not come from the meeting's organizer"
                      ? qsTr("ics_bubble_ignored_not_organizer")
                      //: "Ignored: this invitation cannot be read"
                      : qsTr("ics_bubble_ignored_unreadable")
                wrapMode: Text.WordWrap
                color: DefaultStyle.danger_500_main
                font.pixelSize: Typography.p2.pixelSize
                font.weight: Typography.p2.weight
            }
            Text {
                objectName: "invitationStateText"
                visible: mainItem.isUpdated || mainItem.isCancelled
                text: mainItem.isUpdated
                      //: "Meeting has been updated"
                      ? qsTr("ics_bubble_meeting_modified") + " :"
                      : mainItem.isCancelled
                        //: "Meeting has been cancelled"
                        ? qsTr("ics_bubble_meeting_cancelled") + " :"
                          + (mainItem.occurrenceText ? " " + mainItem.occurrenceText : "") : ""
                color: mainItem.isUpdated ? DefaultStyle.warning_600 : mainItem.isCancelled ? DefaultStyle.danger_500_main : DefaultStyle.main2_600
                font.pixelSize: Typography.p2.pixelSize
                font.weight: Typography.p2.weight
            }
            RowLayout {
                visible: !!mainItem.conferenceInfo
                Layout.fillWidth: true
                spacing: Utils.getSizeWithScreenRatio(10)

                Control.Control {
                    id: dayRect

                    objectName: "invitationDayBox"
                    Layout.alignment: Qt.AlignTop
                    topPadding: Utils.getSizeWithScreenRatio(4)
                    bottomPadding: Utils.getSizeWithScreenRatio(6)
                    leftPadding: Utils.getSizeWithScreenRatio(13)
                    rightPadding: Utils.getSizeWithScreenRatio(13)
                    background: dayBackground

                    Item {
                        id: dayBackground

                        anchors.fill: parent

                        // Beneath the box: faded as a whole, the effect would also draw its shadow over the box.
                        ShadowEffect {
                            anchors.fill: dayRectBg
                            source: dayRectBg
                            transparentBorder: true
                            radius: 16
                            samples: 33
                            color: DefaultStyle.grey_1000
                            opacity: 0.1
                        }
                        Rectangle {
                            id: dayRectBg

                            anchors.fill: parent
                            color: DefaultStyle.grey_0
                            radius: Utils.getSizeWithScreenRatio(10)
                        }
                    }
                    contentItem: ColumnLayout {
                        spacing: Utils.getSizeWithScreenRatio(2)

                        Text {
                            objectName: "invitationWeekday"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: mainItem.startTime.toLocaleString(Qt.locale(), "ddd")
                            color: DefaultStyle.main2_500_main
                            font.pixelSize: Typography.p4.pixelSize
                            font.weight: Typography.p4.weight
                            font.capitalization: Font.Capitalize
                        }
                        Rectangle {
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(23)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(23)
                            radius: width / 2
                            color: DefaultStyle.main1_500_main

                            Text {
                                objectName: "invitationDayNumber"
                                anchors.centerIn: parent
                                text: isNaN(mainItem.startTime.getTime()) ? "" : String(mainItem.startTime.getDate())
                                color: DefaultStyle.grey_0
                                font.pixelSize: Typography.h4.pixelSize
                                font.weight: Typography.h4.weight
                            }
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: -2

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Utils.getSizeWithScreenRatio(8)

                        EffectImage {
                            imageSource: AppIcons.videoconference
                            colorizationColor: DefaultStyle.main2_600
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                        }
                        Text {
                            objectName: "invitationSubject"
                            Layout.fillWidth: true
                            text: mainItem.conferenceInfo ? mainItem.conferenceInfo.subject : ""
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            color: DefaultStyle.main2_600
                            font.pixelSize: Typography.p2.pixelSize
                            font.weight: Typography.p2.weight
                        }
                    }
                    Text {
                        objectName: "invitationDate"
                        Layout.fillWidth: true
                        text: mainItem.startTime.toLocaleString(Qt.locale(), "dddd d MMMM yyyy")
                        color: DefaultStyle.main2_500_main
                        font.pixelSize: Typography.p4.pixelSize
                        font.weight: Typography.p4.weight
                    }
                    Text {
                        objectName: "invitationTimeRange"
                        Layout.fillWidth: true
                        //: "from %1 to %2 (UTC%3)"
                        text: mainItem.conferenceInfo ? qsTr("ics_bubble_time_range").arg(mainItem.startTime.toLocaleString(Qt.locale(), "hh:mm")).arg(mainItem.endTime.toLocaleString(Qt.locale(), "hh:mm")).arg(mainItem.offsetText()) : ""
                        color: DefaultStyle.main2_500_main
                        font.pixelSize: Typography.p4.pixelSize
                        font.weight: Typography.p4.weight
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.minimumHeight: fontMetrics.height
                        text: mainItem.timeRangeText
                        color: DefaultStyle.main2_500_main
                        font.pixelSize: Typography.p4.pixelSize
                        font.weight: Typography.p4.weight

                        FontMetrics {
                            id: fontMetrics

                            font.family: DefaultStyle.defaultFont
                            font.pixelSize: Typography.p4.pixelSize
                            font.weight: Typography.p4.weight
                        }
                    }
                }
            }
        }
    }
    // Square off the corners where the two panels meet.
    Rectangle {
        visible: mainItem.showDetails
        Layout.fillWidth: true
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
        Layout.topMargin: -Utils.getSizeWithScreenRatio(10)
        color: DefaultStyle.grey_100
        z: infoControl.z + 1
    }
    Rectangle {
        visible: mainItem.showDetails
        Layout.fillWidth: true
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
        Layout.bottomMargin: -Utils.getSizeWithScreenRatio(10)
        color: DefaultStyle.grey_0
        z: infoControl.z + 1
    }
    Control.Control {
        id: detailsControl

        objectName: "invitationDetails"
        visible: mainItem.showDetails
        Layout.fillWidth: true
        padding: Utils.getSizeWithScreenRatio(16)
        background: Rectangle {
            anchors.fill: parent
            color: DefaultStyle.grey_0
            radius: Utils.getSizeWithScreenRatio(10)

            MouseArea {
                objectName: "invitationDetailsArea"
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                cursorShape: mainItem.linkHovered ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: mouse => mainItem.mouseEvent(mouse)
            }
        }
        contentItem: ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(10)

            ColumnLayout {
                spacing: 0

                Text {
                    visible: mainItem.description.length > 0
                    //: "Description"
                    text: qsTr("ics_bubble_description_title")
                    color: DefaultStyle.main2_800
                    font.pixelSize: Typography.p4.pixelSize
                    font.weight: Typography.p4.weight
                }
                // The organiser's markup shows as written; only the addresses in it are links.
                Text {
                    objectName: "invitationDescription"
                    visible: mainItem.description.length > 0
                    Layout.fillWidth: true
                    text: mainItem.descriptionObj && mainItem.descriptionObj.value ? mainItem.descriptionObj.value : ""
                    textFormat: Text.RichText
                    onHoveredLinkChanged: mainItem.linkHovered = hoveredLink.length > 0
                    onLinkActivated: link => UtilsCpp.activateLink(link, Window.window)
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                    color: DefaultStyle.main2_500_main
                    font.pixelSize: Typography.p4.pixelSize
                    font.weight: Typography.p4.weight
                }
            }
            RowLayout {
                visible: mainItem.participantCount > 0
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                Layout.fillHeight: true
                spacing: Utils.getSizeWithScreenRatio(10)

                EffectImage {
                    imageSource: AppIcons.usersTwo
                    colorizationColor: DefaultStyle.main2_600
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
                }
                Text {
                    objectName: "invitationParticipantCount"
                    //: "%1 participant(s)"
                    text: qsTr("ics_bubble_participants", "", mainItem.participantCount).arg(mainItem.participantCount)
                    color: DefaultStyle.main2_800
                    font.pixelSize: Typography.p4.pixelSize
                    font.weight: Typography.p4.weight
                }
                Item {
                    Layout.fillWidth: true
                }
                MediumButton {
                    objectName: "invitationJoinButton"
                    visible: !SettingsCpp.disableMeetingsFeature && !mainItem.isCancelled && !mainItem.ignored
                    //: "Join"
                    text: qsTr("ics_bubble_join")
                    onClicked: mainItem.join()
                }
            }
            Item {
                Layout.fillHeight: true
            }
        }
    }
}
