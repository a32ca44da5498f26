import QtQuick
import QtTest
import Parlovox

// The group creation form over the participant chooser the call and chat pages give it. The new-call frame, which
// holds the contact list over the engine's contacts, is tested with the engine in the integration suite.
TestCase {
    id: testCase

    name: "CreationForms"
    width: 600
    height: 700
    visible: true
    when: windowShown

    function child(item, name) {
        if (item.objectName === name)
            return item;
        const kids = item.children;
        for (let i = 0; i < kids.length; ++i) {
            const found = child(kids[i], name);
            if (found)
                return found;
        }
        return null;
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    Component {
        id: groupFormComponent

        GroupCreationFormLayout {
            width: 500
            height: 600
            formTitle: "Group call"
            createGroupButtonText: "Start"
            participantsFormComponent: AddParticipantsForm {}
        }
    }

    // A chosen participant enables the confirmation; removing it from the chooser's grid disables it again.
    function test_groupFormConfirmsOnlyWithAParticipant() {
        const form = createTemporaryObject(groupFormComponent, testCase);
        const confirm = child(form, "groupCallButton");
        const requested = createTemporaryObject(spyComponent, testCase, {"target": form, "signalName": "groupCreationRequested"});
        verify(!confirm.enabled);
        mouseClick(confirm);
        compare(requested.count, 0);
        const chooser = form.addParticipantsLayout.item;
        chooser.selectedParticipants = ["sip:alice@example.org"];
        compare(form.selectedParticipantsCount, 1);
        verify(confirm.enabled, "a participant enables it; the name plays no part");
        mouseClick(confirm);
        compare(requested.count, 1);
        const grid = findChild(chooser, "participantGrid");
        // The grid takes its room in the form's layout once it has a row.
        tryVerify(() => grid.visible && grid.height > 0 && grid.itemAtIndex(0) !== null);
        const remove = child(grid.itemAtIndex(0), "removeParticipantButton");
        verify(remove);
        mouseClick(remove);
        tryCompare(form, "selectedParticipantsCount", 0);
        verify(!confirm.enabled);
    }

    function test_groupNameErrorClearsAfterFiveSeconds() {
        const form = createTemporaryObject(groupFormComponent, testCase);
        const setAt = Date.now();
        form.groupNameItem.errorMessage = "A name must be set for the group";
        verify(form.groupName.isError);
        tryCompare(form.groupName, "isError", false, 6000);
        verify(Date.now() - setAt >= 4900, "error look for five seconds: " + (Date.now() - setAt));
        compare(form.groupNameItem.errorMessage, "");
    }

    // The name field is the interface's own: it spans the form item, shows where the focus is and turns to its
    // error colours with the form item's message.
    function test_groupNameIsTheInterfaceField() {
        const form = createTemporaryObject(groupFormComponent, testCase);
        const field = form.groupName;
        compare(field.width, child(form, "contentHolder").width);
        compare(field.height, Utils.getSizeWithScreenRatio(49));
        compare(field.font.pixelSize, Typography.p1.pixelSize);
        verify(Qt.colorEqual(field.background.border.color, DefaultStyle.grey_200), String(field.background.border.color));
        mouseClick(field);
        verify(field.activeFocus);
        verify(Qt.colorEqual(field.background.border.color, DefaultStyle.main1_500_main), String(field.background.border.color));
        form.groupNameItem.errorMessage = "A name must be set for the group";
        verify(Qt.colorEqual(field.background.border.color, DefaultStyle.danger_500_main), String(field.background.border.color));
        verify(Qt.colorEqual(field.color, DefaultStyle.danger_500_main));
        form.groupNameItem.clearErrorText();
        verify(!field.isError);
        verify(Qt.colorEqual(field.color, DefaultStyle.main2_600));
    }

    function test_groupFormKeyWalk() {
        const form = createTemporaryObject(groupFormComponent, testCase);
        const back = child(form, "backGroupCallButton");
        back.forceActiveFocus();
        keyClick(Qt.Key_Right);
        verify(back.activeFocus, "a disabled confirm button is passed over");
        keyClick(Qt.Key_Down);
        verify(form.groupName.activeFocus);
        keyClick(Qt.Key_Down);
        const field = findChild(form.addParticipantsLayout.item, "participantSearchBar");
        verify(field.hasActiveFocus, "the chooser's search field takes the focus");
        const requested = createTemporaryObject(spyComponent, testCase, {"target": form, "signalName": "returnRequested"});
        mouseClick(back);
        compare(requested.count, 1);
    }
}
