pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp

// The members of the window's conference, with the administrator's controls, and the page on which more are picked
// and invited. The side panel's header follows the page: title row with the link button over the list, back arrow,
// selection count and "Add" over the picker.
Control.Control {
    id: mainItem

    // Untyped: the linter of Qt 6.4 types the window that hands itself in by the type its file derives from.
    property var window
    property CallSettingsPanel sidePanel
    readonly property CallGui call: window ? window.call : null

    signal closeRequested

    function selectionText(count: int): string {
        //: "%n selected participant(s)"
        return qsTranslate("CallsWindow", "group_call_participant_selected", "", count).arg(count)
    }

    function showListTitle(): void {
        const list = participantsStack.get(0) as ParticipantListView
        //: "Participants (%1)"
        sidePanel.headerTitleText = qsTranslate("CallsWindow", "conference_participants_list_title")
                                    .arg(list ? list.count : 0)
    }

    // The list's header: its title and, once, the meeting link button.
    function showListHeader(): void {
        const buttons = sidePanel.customHeaderButtons
        let linkShown = false
        for (let index = 0; index < buttons.length; ++index)
            linkShown = linkShown || buttons[index].objectName === "shareMeetingLinkMenu"
        if (!linkShown)
            sidePanel.customHeaderButtons = headerbutton.createObject(sidePanel)
        showListTitle()
    }

    Keys.onEscapePressed: event => {
        mainItem.closeRequested()
        event.accepted = true
    }

    Connections {
        target: mainItem.sidePanel
        function onReturnRequested() {
            participantsStack.pop()
        }
        function onValidateRequested() {
            const list = participantsStack.get(0) as ParticipantListView
            if (list)
                list.model.addAddresses(participantsStack.selectedParticipants)
            participantsStack.pop()
        }
    }

    contentItem: participantsStack

    Control.StackView {
        id: participantsStack

        // The addresses chosen on the add page.
        property var selectedParticipants: []

        objectName: "participantsStack"
        initialItem: participantListComp
        onCurrentItemChanged: {
            if (!currentItem)
                return
            // The current item is the top of the stack: the list at depth 1, the add page above it.
            const index = depth - 1
            mainItem.sidePanel.headerStack.currentIndex = index
            if (index === 0) {
                // The picker starts afresh each time.
                selectedParticipants = []
                mainItem.showListHeader()
                mainItem.sidePanel.headerSubtitleText = ""
            } else {
                //: "Add participants"
                mainItem.sidePanel.headerTitleText = qsTranslate("CallsWindow", "meeting_schedule_add_participants_title")
                mainItem.sidePanel.headerSubtitleText = mainItem.selectionText(selectedParticipants.length)
            }
        }
    }

    Component {
        id: participantListComp

        ParticipantListView {
            id: participantList

            objectName: "participantListView"
            call: mainItem.call
            height: contentHeight
            width: participantsStack.width
            rightMargin: 0
            // As the tiles write them: one person, one name.
            displayNameCapitalization: false
            onVisibleChanged: {
                // The stack shows and hides its pages too: only the list shown on top speaks for the header.
                if (visible && participantsStack.currentItem === participantList)
                    mainItem.showListHeader()
            }
            // Only the list's own page shows its count: the add page keeps its title.
            onCountChanged: if (participantsStack.currentItem === participantList) mainItem.showListTitle()
            // Those in the call already are not offered again.
            onAddParticipantRequested: {
                const members = [];
                for (let row = 0; row < participantList.model.count; ++row) {
                    const participant = participantList.model.getAt(row);
                    if (participant && participant.core && !participant.core.isMe)
                        members.push(participant.core.sipAddress);
                }
                participantsStack.push(addParticipantComp, {"hiddenAddresses": members});
            }
        }
    }

    Component {
        id: headerbutton

        PopupButton {
            objectName: "shareMeetingLinkMenu"
            popup.contentItem: IconLabelButton {
                objectName: "shareMeetingLinkEntry"
                icon.source: AppIcons.shareNetwork
                //: "Share meeting link"
                text: qsTranslate("CallsWindow", "conference_share_link_title")
                onClicked: {
                    const call = mainItem.call
                    if (!call)
                        return
                    const link = call.core.conference ? call.core.conference.core.uri : call.core.remoteAddress
                    // The "Copied" toast only for a copy that took place.
                    if (UtilsCpp.copyToClipboard(link))
                        //: "Copied"
                        mainItem.window.showInformationPopup(qsTranslate("CallsWindow", "copied"),
                                                             //: "Meeting link has been copied to the clipboard"
                                                             qsTranslate("CallsWindow", "information_popup_meeting_address_copied_to_clipboard"),
                                                             true)
                    else
                        //: "Error"
                        mainItem.window.showInformationPopup(qsTranslate("CallsWindow", "information_popup_error_title"),
                                                             "", false)
                }
            }
        }
    }

    Component {
        id: addParticipantComp

        AddParticipantsForm {
            id: addParticipantLayout

            objectName: "addParticipantLayout"
            searchBarColor: DefaultStyle.grey_0
            searchBarBorderColor: DefaultStyle.grey_200
            onSelectedParticipantsCountChanged: {
                mainItem.sidePanel.headerSubtitleText = mainItem.selectionText(selectedParticipantsCount)
                participantsStack.selectedParticipants = selectedParticipants
            }
        }
    }
}
