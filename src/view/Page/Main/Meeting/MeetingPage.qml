pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The meetings tab: the user's meetings by date on the left; on the right the selected meeting, from which it is
// joined, edited or deleted. A new meeting is filled in on the left, an edit on the right.
AbstractMainPage {
    id: mainItem

    property ConferenceInfoGui selectedConference: null
    property int meetingListCount: 0

    signal addParticipantsValidated(var selectedParticipants)

    function createPreFilledMeeting(subject: string, addresses: var): void {
        var draft = draftComponent.createObject(mainItem);
        mainItem.selectedConference = draft;
        draft.core.resetParticipants(addresses);
        draft.core.subject = subject;
        var pane = leftPanelStackView.push(createConf, {
            "conferenceInfoGui": draft
        });
        pane.forceActiveFocus();
    }

    function editConference(confInfoGui: ConferenceInfoGui): void {
        if (!confInfoGui) {
            var draft = draftComponent.createObject(mainItem);
            mainItem.selectedConference = draft;
            var pane = leftPanelStackView.push(createConf, {
                "conferenceInfoGui": draft
            });
            pane.forceActiveFocus();
        } else {
            mainItem.selectedConference = confInfoGui;
            var pane = rightPanelStackView.push(editConf, {
                "conferenceInfoGui": confInfoGui
            });
            pane.forceActiveFocus();
        }
    }

    //: "Create meeting"
    noItemButtonText: qsTr("meetings_add")
    //: "No meeting"
    emptyListText: qsTr("meetings_list_empty")
    newItemIconSource: AppIcons.plusCircle
    rightPanelColor: selectedConference ? DefaultStyle.grey_0 : DefaultStyle.grey_100
    showDefaultItem: leftPanelStackView.currentItem !== null && leftPanelStackView.currentItem.objectName === "listLayout" && meetingListCount === 0
    rightPanelStackView.width: Utils.getSizeWithScreenRatio(393)
    rightPanelStackTopMargin: Utils.getSizeWithScreenRatio(45)
    rightPanelStackBottomMargin: Utils.getSizeWithScreenRatio(30)

    onNoItemButtonPressed: editConference(null)
    // A page made hidden is told so before its stack has made its first pane: a pane pushed then would lie under
    // the one the stack makes next, both shown and both steering the page.
    onVisibleChanged: {
        if (!visible && leftPanelStackView.depth > 0) {
            leftPanelStackView.clear();
            leftPanelStackView.push(leftPanelStackView.initialItem);
        }
    }
    onSelectedConferenceChanged: {
        // The edit pane keeps its meeting until it closes.
        if (rightPanelStackView.currentItem && rightPanelStackView.currentItem.objectName === "editConf")
            return;
        rightPanelStackView.clear();
        if (leftPanelStackView.currentItem && leftPanelStackView.currentItem.objectName === "createConf")
            return;
        if (selectedConference && selectedConference.core && selectedConference.core.haveModel)
            rightPanelStackView.push(meetingDetail, Control.StackView.Immediate);
    }

    // A new meeting, not yet known to the engine; each lives as long as the page.
    Component {
        id: draftComponent

        ConferenceInfoGui {}
    }

    Dialog {
        id: cancelAndDeleteConfDialog

        property ConferenceInfoGui confInfoToDelete: null
        property bool cancel: false
        // The meeting to delete once the server has taken its cancellation: deleted before, it would be stored
        // again, cancelled, when the server answers.
        property ConferenceInfoCore deleteWhenCancelled: null

        signal cancelRequested

        objectName: "cancelAndDeleteConfDialog"
        text: cancel
              //: "Would you like to cancel and delete this meeting?"
              ? qsTr("meeting_schedule_cancel_dialog_message")
              //: "Would you like to delete this meeting?"
              : qsTr("meeting_schedule_delete_dialog_message")
        onCancelRequested: {
            deleteWhenCancelled = confInfoToDelete.core;
            confInfoToDelete.core.lCancelConferenceInfo();
        }
        onAccepted: {
            if (deleteWhenCancelled !== confInfoToDelete.core)
                confInfoToDelete.core.lDeleteConferenceInfo();
        }

        Connections {
            target: cancelAndDeleteConfDialog.deleteWhenCancelled
            function onConferenceSchedulerStateChanged() {
                const core = cancelAndDeleteConfDialog.deleteWhenCancelled;
                if (core.schedulerState !== ParlovoxEnums.ConferenceSchedulerState.Ready && core.schedulerState !== ParlovoxEnums.ConferenceSchedulerState.Error)
                    return;
                cancelAndDeleteConfDialog.deleteWhenCancelled = null;
                core.lDeleteConferenceInfo();
            }
        }
        buttons: [
            BigButton {
                objectName: "cancelAndDeleteButton"
                visible: cancelAndDeleteConfDialog.cancel
                style: ButtonStyle.main
                //: "Cancel and delete"
                text: qsTr("meeting_schedule_cancel_and_delete_action")
                onClicked: {
                    cancelAndDeleteConfDialog.cancelRequested();
                    cancelAndDeleteConfDialog.accepted();
                    cancelAndDeleteConfDialog.close();
                }
            },
            BigButton {
                objectName: "deleteOnlyButton"
                style: ButtonStyle.main
                text: cancelAndDeleteConfDialog.cancel
                      //: "Delete only"
                      ? qsTr("meeting_schedule_delete_only_action")
                      //: "Delete"
                      : qsTr("meeting_schedule_delete_action")
                onClicked: {
                    cancelAndDeleteConfDialog.accepted();
                    cancelAndDeleteConfDialog.close();
                }
            },
            BigButton {
                objectName: "deleteBackButton"
                style: ButtonStyle.secondary
                //: "Back"
                text: qsTr("back_action")
                onClicked: {
                    cancelAndDeleteConfDialog.rejected();
                    cancelAndDeleteConfDialog.close();
                }
            }
        ]
    }

    leftPanelContent: Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        Control.StackView {
            id: leftPanelStackView

            objectName: "meetingLeftStack"
            anchors.fill: parent
            anchors.leftMargin: Utils.getSizeWithScreenRatio(45)
            clip: true
            initialItem: listLayout
        }
    }

    Component {
        id: listLayout

        FocusScope {
            id: listPane

            property alias newConfButton: newConfButton

            objectName: "listLayout"
            enabled: !mainItem.rightPanelStackView.currentItem || mainItem.rightPanelStackView.currentItem.objectName !== "editConf"

            Control.StackView.onActivated: mainItem.selectedConference = conferenceList.selectedConference
            Control.StackView.onDeactivated: mainItem.selectedConference = null

            Binding {
                target: mainItem
                property: "showDefaultItem"
                value: false
                when: searchBar.text !== ""
            }
            Binding {
                target: mainItem
                property: "showDefaultItem"
                value: false
                when: conferenceList.loading
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: false
                    Layout.alignment: Qt.AlignTop
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
                    spacing: Utils.getSizeWithScreenRatio(16)

                    Text {
                        Layout.fillWidth: true
                        //: "Meetings"
                        text: qsTr("meetings_list_title")
                        color: DefaultStyle.main2_700
                        maximumLineCount: 1
                        font.pixelSize: Typography.h2.pixelSize
                        font.weight: Typography.h2.weight
                    }
                    Button {
                        id: newConfButton

                        objectName: "newMeetingButton"
                        style: ButtonStyle.noBackground
                        icon.source: AppIcons.plusCircle
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(28)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
                        icon.width: Utils.getSizeWithScreenRatio(28)
                        icon.height: Utils.getSizeWithScreenRatio(28)
                        KeyNavigation.down: scrollToCurrentDateButton
                        onClicked: mainItem.editConference(null)
                    }
                }
                RowLayout {
                    visible: conferenceList.count !== 0 || searchBar.text.length !== 0
                    Layout.topMargin: Utils.getSizeWithScreenRatio(18)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(38)
                    spacing: Utils.getSizeWithScreenRatio(11)
                    KeyNavigation.up: newConfButton
                    KeyNavigation.down: searchBar

                    Button {
                        id: scrollToCurrentDateButton

                        objectName: "scrollToCurrentDateButton"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
                        icon.source: AppIcons.calendar
                        style: ButtonStyle.noBackground
                        KeyNavigation.up: newConfButton
                        KeyNavigation.down: searchBar
                        onClicked: conferenceList.scrollToCurrentDate()
                    }
                    SearchBar {
                        id: searchBar

                        objectName: "meetingSearchBar"
                        Layout.fillWidth: true
                        //: "Find meeting"
                        placeholderText: qsTr("meetings_search_hint")
                        KeyNavigation.up: scrollToCurrentDateButton
                        KeyNavigation.down: conferenceList
                    }
                }
                Text {
                    objectName: "meetingListEmptyText"
                    visible: conferenceList.count === 0 && !conferenceList.loading
                    Layout.topMargin: Utils.getSizeWithScreenRatio(137)
                    Layout.fillHeight: true
                    Layout.alignment: Qt.AlignHCenter
                    text: searchBar.text.length !== 0
                          //: "No result…"
                          ? qsTr("list_filter_no_result_found")
                          //: "No meeting"
                          : qsTr("meetings_empty_list")
                    font.pixelSize: Typography.h4.pixelSize
                    font.weight: Typography.h4.weight
                }
                MeetingListView {
                    id: conferenceList

                    objectName: "meetingListView"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.topMargin: Utils.getSizeWithScreenRatio(14)
                    focus: true
                    searchBarText: searchBar.text
                    onCountChanged: mainItem.meetingListCount = count
                    onSelectedConferenceChanged: mainItem.selectedConference = selectedConference
                    onMeetingDeletionRequested: (confInfo, canCancel) => {
                        cancelAndDeleteConfDialog.confInfoToDelete = confInfo;
                        cancelAndDeleteConfDialog.cancel = canCancel;
                        cancelAndDeleteConfDialog.open();
                    }
                    Keys.onEscapePressed: event => {
                        searchBar.forceActiveFocus();
                        event.accepted = true;
                    }
                    Keys.onRightPressed: event => {
                        if (mainItem.rightPanelStackView.currentItem) {
                            mainItem.rightPanelStackView.currentItem.forceActiveFocus();
                            event.accepted = true;
                        } else {
                            event.accepted = false;
                        }
                    }
                }
            }
        }
    }

    Component {
        id: createConf

        FocusScope {
            id: createConfLayout

            property ConferenceInfoGui conferenceInfoGui

            objectName: "createConf"

            Connections {
                target: createConfLayout.conferenceInfoGui ? createConfLayout.conferenceInfoGui.core : null
                function onConferenceSchedulerStateChanged() {
                    const core = createConfLayout.conferenceInfoGui.core;
                    const state = core.schedulerState;
                    const window = UtilsCpp.getMainWindow() as AbstractWindow;
                    if (state === ParlovoxEnums.ConferenceSchedulerState.Ready) {
                        leftPanelStackView.pop();
                        //: "New meeting"
                        //: "Meeting successfully created"
                        UtilsCpp.showInformationPopup(qsTr("meeting_schedule_title"), qsTr("meeting_info_created_toast"), true);
                        window.closeLoadingPopup();
                    } else if (state === ParlovoxEnums.ConferenceSchedulerState.AllocationPending || state === ParlovoxEnums.ConferenceSchedulerState.Updating) {
                        //: "Creation in progress…"
                        window.showLoadingPopup(qsTr("meeting_schedule_creation_in_progress"), true, function () {
                            leftPanelStackView.pop();
                        });
                    } else if (state === ParlovoxEnums.ConferenceSchedulerState.Error) {
                        //: "Error"
                        //: "Failed to create meeting!"
                        UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("meeting_failed_to_schedule_toast"), false);
                        window.closeLoadingPopup();
                    } else {
                        window.closeLoadingPopup();
                    }
                    createConfLayout.enabled = state !== ParlovoxEnums.ConferenceSchedulerState.AllocationPending;
                }
                function onSaveFailed() {
                    (UtilsCpp.getMainWindow() as AbstractWindow).closeLoadingPopup();
                }
            }
            Connections {
                target: mainItem
                function onAddParticipantsValidated(selectedParticipants) {
                    meetingSetup.conferenceInfoGui.core.resetParticipants(selectedParticipants);
                    leftPanelStackView.pop();
                }
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: Utils.getSizeWithScreenRatio(33)

                RowLayout {
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(35)
                    spacing: Utils.getSizeWithScreenRatio(5)

                    Button {
                        id: backButton

                        objectName: "createMeetingBackButton"
                        style: ButtonStyle.noBackground
                        icon.source: AppIcons.leftArrow
                        icon.width: Utils.getSizeWithScreenRatio(24)
                        icon.height: Utils.getSizeWithScreenRatio(24)
                        focus: true
                        KeyNavigation.right: createButton
                        KeyNavigation.down: meetingSetup
                        onClicked: {
                            createConfLayout.conferenceInfoGui.core.undo();
                            leftPanelStackView.pop();
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        //: "New meeting"
                        text: qsTr("meeting_schedule_title")
                        color: DefaultStyle.main2_700
                        font.pixelSize: Typography.h3.pixelSize
                        font.weight: Typography.h3.weight
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    SmallButton {
                        id: createButton

                        objectName: "createMeetingButton"
                        style: ButtonStyle.main
                        //: "Create"
                        text: qsTr("create")
                        KeyNavigation.left: backButton
                        KeyNavigation.down: meetingSetup
                        onClicked: {
                            const core = createConfLayout.conferenceInfoGui.core;
                            if (core.subject.length === 0 || core.participantCount === 0) {
                                //: "Please fill the title and select at least one participant"
                                UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("meeting_schedule_mandatory_field_not_filled_toast"), false);
                            } else if (core.duration <= 0) {
                                //: "The end of the conference must be more recent than its beginning"
                                UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("meeting_schedule_duration_error_toast"), false);
                            } else {
                                core.save();
                                (UtilsCpp.getMainWindow() as AbstractWindow).showLoadingPopup(qsTr("meeting_schedule_creation_in_progress"), true, function () {
                                    core.lCancelCreation();
                                });
                            }
                        }
                    }
                }
                Control.ScrollView {
                    id: createScroll

                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentHeight: meetingSetup.height
                    Control.ScrollBar.vertical: ScrollBar {
                        id: meetingScrollBar

                        visible: createScroll.contentHeight > createScroll.height
                        anchors.top: createScroll.top
                        anchors.bottom: createScroll.bottom
                        anchors.right: createScroll.right
                        anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
                    }

                    MeetingForm {
                        id: meetingSetup

                        objectName: "createMeetingForm"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.rightMargin: Utils.getSizeWithScreenRatio(35)
                        conferenceInfoGui: createConfLayout.conferenceInfoGui
                        isCreation: true
                        onAddParticipantsRequested: {
                            leftPanelStackView.push(addParticipants, {
                                "conferenceInfoGui": meetingSetup.conferenceInfoGui,
                                "container": leftPanelStackView,
                                "overridenWidth": leftPanelStackView.width
                            });
                        }
                    }
                }
            }
        }
    }

    Component {
        id: addParticipants

        FocusScope {
            id: addParticipantInItem

            property int overridenWidth: 0
            property Control.StackView container
            property ConferenceInfoGui conferenceInfoGui

            objectName: "addParticipantsPane"
            width: parent ? parent.width : 0

            ColumnLayout {
                id: addParticipantsLayout

                width: addParticipantInItem.overridenWidth !== 0 ? addParticipantInItem.overridenWidth : addParticipantInItem.width
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
                spacing: Utils.getSizeWithScreenRatio(18)

                ColumnLayout {
                    id: title

                    Layout.fillHeight: false
                    Layout.preferredWidth: addParticipantsLayout.width
                    Layout.alignment: Qt.AlignHCenter
                    spacing: Utils.getSizeWithScreenRatio(4)

                    RowLayout {
                        id: addParticipantsButtons

                        spacing: Utils.getSizeWithScreenRatio(10)

                        Button {
                            id: addParticipantsBackButton

                            objectName: "addParticipantsBackButton"
                            style: ButtonStyle.noBackgroundOrange
                            icon.source: AppIcons.leftArrow
                            icon.width: Utils.getSizeWithScreenRatio(24)
                            icon.height: Utils.getSizeWithScreenRatio(24)
                            KeyNavigation.right: addButton
                            KeyNavigation.down: addParticipantsForm
                            onClicked: addParticipantInItem.container.pop()
                        }
                        Text {
                            Layout.fillWidth: true
                            //: "Add participants"
                            text: qsTr("meeting_schedule_add_participants_title")
                            color: DefaultStyle.main1_500_main
                            maximumLineCount: 1
                            font.pixelSize: Utils.getSizeWithScreenRatio(18)
                            font.weight: Typography.h4.weight
                        }
                        SmallButton {
                            id: addButton

                            objectName: "applyParticipantsButton"
                            enabled: addParticipantsForm.selectedParticipantsCount !== 0
                            focus: enabled
                            style: ButtonStyle.main
                            //: "Apply"
                            text: qsTr("meeting_schedule_add_participants_apply")
                            KeyNavigation.left: addParticipantsBackButton
                            KeyNavigation.down: addParticipantsForm
                            onClicked: mainItem.addParticipantsValidated(addParticipantsForm.selectedParticipants)
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: addParticipantsBackButton.width + addParticipantsButtons.spacing
                        //: "%1 selected participant(s)"
                        text: qsTr("group_call_participant_selected", "", addParticipantsForm.selectedParticipantsCount).arg(addParticipantsForm.selectedParticipantsCount)
                        color: DefaultStyle.main2_500_main
                        maximumLineCount: 1
                        font.pixelSize: Utils.getSizeWithScreenRatio(12)
                        font.weight: Utils.getSizeWithScreenRatio(300)
                    }
                }
                AddParticipantsForm {
                    id: addParticipantsForm

                    objectName: "addParticipantsForm"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    conferenceInfoGui: addParticipantInItem.conferenceInfoGui
                    participantscSrollBarRightMargin: 0
                }
            }
        }
    }

    Component {
        id: editConf

        FocusScope {
            id: editFocusScope

            property ConferenceInfoGui conferenceInfoGui

            objectName: "editConf"
            width: Utils.getSizeWithScreenRatio(393)
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined

            Connections {
                target: editFocusScope.conferenceInfoGui ? editFocusScope.conferenceInfoGui.core : null
                function onConferenceSchedulerStateChanged() {
                    const core = editFocusScope.conferenceInfoGui.core;
                    const state = core.schedulerState;
                    const window = UtilsCpp.getMainWindow() as AbstractWindow;
                    editFocusScope.enabled = state !== ParlovoxEnums.ConferenceSchedulerState.AllocationPending;
                    if (state === ParlovoxEnums.ConferenceSchedulerState.Ready) {
                        window.closeLoadingPopup();
                        mainItem.rightPanelStackView.pop();
                        //: "Saved"
                        //: "Meeting updated"
                        UtilsCpp.showInformationPopup(qsTr("saved"), qsTr("meeting_info_updated_toast"), true);
                    } else if (state === ParlovoxEnums.ConferenceSchedulerState.AllocationPending || state === ParlovoxEnums.ConferenceSchedulerState.Updating) {
                        //: "Meeting update in progress…"
                        window.showLoadingPopup(qsTr("meeting_schedule_edit_in_progress"), true, function () {
                            core.undo();
                        });
                    } else if (state === ParlovoxEnums.ConferenceSchedulerState.Error) {
                        //: "Failed to update meeting !"
                        UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("meeting_failed_to_edit_toast"), false);
                        window.closeLoadingPopup();
                    }
                }
                function onSaveFailed() {
                    (UtilsCpp.getMainWindow() as AbstractWindow).closeLoadingPopup();
                }
            }
            Connections {
                target: mainItem
                function onAddParticipantsValidated(selectedParticipants) {
                    editFocusScope.conferenceInfoGui.core.resetParticipants(selectedParticipants);
                    mainItem.rightPanelStackView.pop();
                }
            }

            ColumnLayout {
                id: editLayout

                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                width: Utils.getSizeWithScreenRatio(393)
                spacing: 0

                Section {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter
                    content: RowLayout {
                        Layout.fillWidth: true
                        spacing: Utils.getSizeWithScreenRatio(16)

                        Button {
                            id: editBackButton

                            objectName: "editMeetingBackButton"
                            style: ButtonStyle.noBackground
                            icon.source: AppIcons.leftArrow
                            icon.width: Utils.getSizeWithScreenRatio(24)
                            icon.height: Utils.getSizeWithScreenRatio(24)
                            KeyNavigation.left: saveButton
                            KeyNavigation.right: titleText
                            KeyNavigation.up: conferenceEdit
                            KeyNavigation.down: conferenceEdit
                            onClicked: {
                                editFocusScope.conferenceInfoGui.core.undo();
                                mainItem.rightPanelStackView.pop();
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Utils.getSizeWithScreenRatio(8)

                            EffectImage {
                                imageSource: AppIcons.usersThree
                                colorizationColor: DefaultStyle.main2_600
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                            }
                            TextInput {
                                id: titleText

                                objectName: "editMeetingTitle"
                                Layout.fillWidth: true
                                color: DefaultStyle.main2_600
                                clip: true
                                font.pixelSize: Utils.getSizeWithScreenRatio(20)
                                font.weight: Typography.h4.weight
                                KeyNavigation.left: editBackButton
                                KeyNavigation.right: saveButton
                                KeyNavigation.up: conferenceEdit
                                KeyNavigation.down: conferenceEdit
                                Component.onCompleted: text = mainItem.selectedConference && mainItem.selectedConference.core ? mainItem.selectedConference.core.subject : ""
                                onActiveFocusChanged: {
                                    if (activeFocus)
                                        selectAll();
                                }
                                onTextEdited: {
                                    if (mainItem.selectedConference && mainItem.selectedConference.core)
                                        mainItem.selectedConference.core.subject = text;
                                }
                            }
                            SmallButton {
                                id: saveButton

                                objectName: "saveMeetingButton"
                                style: ButtonStyle.main
                                focus: true
                                //: "Save"
                                text: qsTr("save")
                                KeyNavigation.left: titleText
                                KeyNavigation.right: editBackButton
                                KeyNavigation.up: conferenceEdit
                                KeyNavigation.down: conferenceEdit
                                onClicked: {
                                    var core = mainItem.selectedConference.core;
                                    if (core.subject.length === 0 || core.participantCount === 0)
                                        UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("meeting_schedule_mandatory_field_not_filled_toast"), false);
                                    else if (core.duration <= 0)
                                        UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("meeting_schedule_duration_error_toast"), false);
                                    else
                                        core.save();
                                }
                            }
                        }
                    }
                }
                MeetingForm {
                    id: conferenceEdit

                    objectName: "editMeetingForm"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    isCreation: false
                    conferenceInfoGui: editFocusScope.conferenceInfoGui
                    onAddParticipantsRequested: {
                        mainItem.rightPanelStackView.push(addParticipants, {
                            "conferenceInfoGui": conferenceEdit.conferenceInfoGui,
                            "container": mainItem.rightPanelStackView,
                            "overridenWidth": Utils.getSizeWithScreenRatio(393)
                        });
                    }
                }
            }
        }
    }

    Component {
        id: meetingDetail

        FocusScope {
            id: detailPane

            readonly property ConferenceInfoCore core: mainItem.selectedConference ? mainItem.selectedConference.core : null
            property VariantObject isMeObj: UtilsCpp.isMe(core ? core.organizerAddress : "")
            readonly property bool canCancel: !!isMeObj && isMeObj.value === true && !!core && core.state !== ParlovoxEnums.ConferenceInfoState.Cancelled

            objectName: "meetingDetail"
            width: Utils.getSizeWithScreenRatio(393)
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined

            ColumnLayout {
                id: meetingDetailsLayout

                visible: !!mainItem.selectedConference
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottomMargin: Utils.getSizeWithScreenRatio(30)
                width: Utils.getSizeWithScreenRatio(393)

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: Utils.getSizeWithScreenRatio(16)

                    Section {
                        visible: !!mainItem.selectedConference
                        Layout.fillWidth: true
                        content: RowLayout {
                            Layout.fillWidth: true
                            spacing: Utils.getSizeWithScreenRatio(8)

                            EffectImage {
                                imageSource: AppIcons.usersThree
                                colorizationColor: DefaultStyle.main2_600
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                            }
                            Text {
                                objectName: "meetingDetailSubject"
                                Layout.fillWidth: true
                                text: detailPane.core ? detailPane.core.subject : ""
                                maximumLineCount: 1
                                font.pixelSize: Utils.getSizeWithScreenRatio(20)
                                font.weight: Typography.h4.weight
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                            RoundButton {
                                id: editButton

                                objectName: "editMeetingButton"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                style: ButtonStyle.noBackgroundOrange
                                icon.source: AppIcons.pencil
                                visible: !!mainItem.selectedConference && !!detailPane.isMeObj && detailPane.isMeObj.value === true
                                KeyNavigation.left: leftPanelStackView.currentItem
                                KeyNavigation.right: deletePopup
                                KeyNavigation.up: joinButton
                                KeyNavigation.down: shareNetworkButton
                                onClicked: mainItem.editConference(mainItem.selectedConference)
                            }
                            PopupButton {
                                id: deletePopup

                                objectName: "meetingDetailMenu"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                                contentImageColor: DefaultStyle.main1_500_main
                                KeyNavigation.left: editButton.visible ? editButton : leftPanelStackView.currentItem
                                KeyNavigation.right: leftPanelStackView.currentItem
                                KeyNavigation.up: joinButton
                                KeyNavigation.down: shareNetworkButton
                                popup.contentItem: IconLabelButton {
                                    objectName: "meetingDetailDeleteButton"
                                    // Whether the invitees can be told is known once the engine has said whose meeting it is.
                                    enabled: !!detailPane.isMeObj && detailPane.isMeObj.value !== undefined
                                    style: ButtonStyle.hoveredBackgroundRed
                                    icon.source: AppIcons.trashCan
                                    //: "Delete meeting"
                                    text: qsTr("meeting_info_delete")
                                    onClicked: {
                                        if (!mainItem.selectedConference)
                                            return;
                                        cancelAndDeleteConfDialog.confInfoToDelete = mainItem.selectedConference;
                                        cancelAndDeleteConfDialog.cancel = detailPane.canCancel;
                                        cancelAndDeleteConfDialog.open();
                                        deletePopup.close();
                                    }
                                }
                            }
                        }
                    }
                    Section {
                        Layout.fillWidth: true
                        content: ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Utils.getSizeWithScreenRatio(15)

                            RowLayout {
                                spacing: Utils.getSizeWithScreenRatio(8)

                                EffectImage {
                                    imageSource: AppIcons.videoCamera
                                    colorizationColor: DefaultStyle.main2_600
                                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                                }
                                SmallButton {
                                    id: linkButton

                                    objectName: "meetingLinkButton"
                                    Layout.fillWidth: true
                                    text: detailPane.core ? detailPane.core.uri : ""
                                    textSize: Typography.p1.pixelSize
                                    textWeight: Typography.p1.weight
                                    underline: true
                                    style: ButtonStyle.noBackground
                                    KeyNavigation.left: shareNetworkButton
                                    KeyNavigation.right: shareNetworkButton
                                    KeyNavigation.up: deletePopup
                                    KeyNavigation.down: joinButton
                                    Keys.onPressed: event => {
                                        if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                                            clicked();
                                            event.accepted = true;
                                        }
                                    }
                                    onClicked: UtilsCpp.createCall(mainItem.selectedConference.core.uri)
                                }
                                RoundButton {
                                    id: shareNetworkButton

                                    objectName: "meetingShareButton"
                                    style: ButtonStyle.noBackground
                                    icon.source: AppIcons.shareNetwork
                                    KeyNavigation.left: linkButton
                                    KeyNavigation.right: linkButton
                                    KeyNavigation.up: deletePopup
                                    KeyNavigation.down: joinButton
                                    onClicked: {
                                        if (UtilsCpp.copyToClipboard(mainItem.selectedConference.core.uri))
                                            //: "Saved"
                                            //: "Meeting URI copied"
                                            UtilsCpp.showInformationPopup(qsTr("saved"), qsTr("meeting_address_copied_to_clipboard_toast"), true);
                                    }
                                }
                            }
                            RowLayout {
                                spacing: Utils.getSizeWithScreenRatio(8)

                                EffectImage {
                                    imageSource: AppIcons.clock
                                    colorizationColor: DefaultStyle.main2_600
                                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                                }
                                Text {
                                    objectName: "meetingDetailDate"
                                    text: detailPane.core ? UtilsCpp.toDateString(detailPane.core.dateTime) + " | " + UtilsCpp.toDateHourString(detailPane.core.dateTime) + " - " + UtilsCpp.toDateHourString(detailPane.core.endDateTime) : ""
                                    font.pixelSize: Utils.getSizeWithScreenRatio(14)
                                    font.capitalization: Font.Capitalize
                                }
                            }
                            RowLayout {
                                spacing: Utils.getSizeWithScreenRatio(8)

                                EffectImage {
                                    imageSource: AppIcons.globe
                                    colorizationColor: DefaultStyle.main2_600
                                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                                }
                                Text {
                                    objectName: "meetingDetailTimeZone"
                                    Layout.fillWidth: true
                                    //: "Timezone"
                                    text: qsTr("%1: %2").arg(qsTr("meeting_schedule_timezone_title")).arg(detailPane.core && detailPane.core.timeZoneModel ? detailPane.core.timeZoneModel.displayName + ", " + detailPane.core.timeZoneModel.countryName : "")
                                    font.pixelSize: Utils.getSizeWithScreenRatio(14)
                                    font.capitalization: Font.Capitalize
                                }
                            }
                        }
                    }
                    Section {
                        visible: !!detailPane.core && detailPane.core.description.length > 0
                        Layout.fillWidth: true
                        content: RowLayout {
                            spacing: Utils.getSizeWithScreenRatio(8)

                            EffectImage {
                                imageSource: AppIcons.note
                                colorizationColor: DefaultStyle.main2_600
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                            }
                            Text {
                                objectName: "meetingDetailDescription"
                                Layout.fillWidth: true
                                text: detailPane.core ? detailPane.core.description : ""
                                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                            }
                        }
                    }
                    Section {
                        Layout.fillWidth: true
                        content: RowLayout {
                            spacing: Utils.getSizeWithScreenRatio(8)

                            EffectImage {
                                imageSource: AppIcons.userRectangle
                                colorizationColor: DefaultStyle.main2_600
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                            }
                            Avatar {
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                                _address: detailPane.core ? detailPane.core.organizerAddress : ""
                                secured: friendSecurityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
                            }
                            Text {
                                objectName: "meetingDetailOrganizer"
                                text: detailPane.core ? detailPane.core.organizerName : ""
                                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                                font.capitalization: Font.Capitalize
                            }
                        }
                    }
                    Section {
                        visible: participantList.count > 0
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.maximumHeight: participantList.contentHeight + 1 + spacing
                        content: RowLayout {
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(393)
                            spacing: Utils.getSizeWithScreenRatio(8)

                            EffectImage {
                                imageSource: AppIcons.usersTwo
                                colorizationColor: DefaultStyle.main2_600
                                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                                Layout.topMargin: Utils.getSizeWithScreenRatio(20)
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                            }
                            ListView {
                                id: participantList

                                objectName: "meetingDetailParticipants"
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                height: contentHeight
                                clip: true
                                model: detailPane.core ? detailPane.core.participants : []
                                delegate: RowLayout {
                                    id: participantRow

                                    required property var modelData
                                    readonly property VariantObject displayNameObj: UtilsCpp.getDisplayName(modelData.address)

                                    height: Utils.getSizeWithScreenRatio(56)
                                    width: participantList.width - participantScrollBar.width - 5

                                    Avatar {
                                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                                        _address: participantRow.modelData.address
                                        secured: friendSecurityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
                                        shadowEnabled: false
                                    }
                                    Text {
                                        objectName: "meetingDetailParticipantName"
                                        Layout.fillWidth: true
                                        text: participantRow.displayNameObj ? participantRow.displayNameObj.value : ""
                                        maximumLineCount: 1
                                        font.pixelSize: Utils.getSizeWithScreenRatio(14)
                                        font.capitalization: Font.Capitalize
                                    }
                                    Text {
                                        visible: !!detailPane.core && participantRow.modelData.address === detailPane.core.organizerAddress
                                        //: "Organizer"
                                        text: qsTr("meeting_info_organizer_label")
                                        color: DefaultStyle.main2_400
                                        font.pixelSize: Utils.getSizeWithScreenRatio(12)
                                        font.weight: Utils.getSizeWithScreenRatio(300)
                                    }
                                }
                                Control.ScrollBar.vertical: ScrollBar {
                                    id: participantScrollBar

                                    anchors.right: participantList.right
                                    anchors.top: participantList.top
                                    anchors.bottom: participantList.bottom
                                    visible: participantList.height < participantList.contentHeight
                                }
                            }
                        }
                    }
                    BigButton {
                        id: joinButton

                        objectName: "meetingJoinButton"
                        Layout.fillWidth: true
                        visible: !!detailPane.core && detailPane.core.state !== ParlovoxEnums.ConferenceInfoState.Cancelled
                        focus: true
                        //: "Join meeting"
                        text: qsTr("meeting_info_join_title")
                        KeyNavigation.left: leftPanelStackView.currentItem
                        KeyNavigation.right: leftPanelStackView.currentItem
                        KeyNavigation.up: shareNetworkButton
                        KeyNavigation.down: deletePopup
                        onClicked: {
                            console.log("Join meeting " + mainItem.selectedConference.core.uri);
                            const callsWindow = UtilsCpp.getOrCreateCallsWindow();
                            if (!callsWindow)
                                return;
                            callsWindow.setupConference(mainItem.selectedConference);
                            UtilsCpp.smartShowWindow(callsWindow);
                        }
                    }
                }
            }
        }
    }
}
