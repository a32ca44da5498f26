import QtQuick
import QtQuick.Controls.Basic as Control
import QtTest
import Parlovox

// The new-call and new-conversation frame and the group creation form, with small fixtures where the contact
// list, the dial pad and the participant chooser will stand.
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

    // Whether the item of that name, or one inside it, has the active focus.
    function holdsFocus(name) {
        for (let item = testCase.Window.window.activeFocusItem; item; item = item.parent)
            if (item.objectName === name)
                return true;
        return false;
    }

    // Rows that each carry a contact handle and report it when clicked, as the contact list does.
    Component {
        id: contactListFixture

        ListView {
            property string searchBarText
            property var searches: []

            signal contactSelected(var contact)

            objectName: "fixtureList"
            activeFocusOnTab: true
            model: [{"name": "Alice"}, {"name": "Bob"}]
            onSearchBarTextChanged: searches.push(searchBarText)
            delegate: Rectangle {
                id: row

                required property var modelData

                objectName: "row_" + modelData.name
                width: 300
                height: 40
                color: "lightgrey"

                MouseArea {
                    anchors.fill: parent
                    onClicked: row.ListView.view.contactSelected(row.modelData)
                }
            }
        }
    }

    Component {
        id: numPadFixture

        Control.Popup {
            width: 100
            height: 100
        }
    }

    Component {
        id: formComponent

        CreationFormLayout {
            width: 500
            height: 600
            startGroupButtonText: "Group call"
            contactListComponent: contactListFixture
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function test_typingPublishesTheFilterAfterItsDelay() {
        const form = createTemporaryObject(formComponent, testCase);
        const list = form.contactList.item;
        form.forceActiveFocus();
        verify(child(form, "searchField").activeFocus, "the search field takes the form's focus");
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_L);
        compare(list.searchBarText, "", "nothing is published while typing");
        tryCompare(list, "searchBarText", "al", 1000);
        compare(list.searches, ["al"], "one search for the burst of keys");
    }

    function test_aClickOnARowHandsOverItsContact() {
        const form = createTemporaryObject(formComponent, testCase);
        const clicked = createTemporaryObject(spyComponent, testCase, {"target": form, "signalName": "contactClicked"});
        waitForRendering(form);
        const row = child(form.contactList.item, "row_Bob");
        mouseClick(row);
        mouseClick(row);
        compare(clicked.count, 2);
        compare(clicked.signalArguments[0][0], form.contactList.item.model[1]);
    }

    function test_downFromTheSearchBar_data() {
        return [{"tag": "group button shown", "groupVisible": true, "expected": "groupCreationButton"},
                {"tag": "group button hidden: straight to the list", "groupVisible": false, "expected": "fixtureList"}];
    }

    function test_downFromTheSearchBar(data) {
        const form = createTemporaryObject(formComponent, testCase, {"startGroupButtonVisible": data.groupVisible});
        form.forceActiveFocus();
        keyClick(Qt.Key_Down);
        verify(holdsFocus(data.expected), testCase.Window.window.activeFocusItem.objectName);
    }

    function test_groupButtonReportsAndBordersOnlyOnKeyboardFocus() {
        const form = createTemporaryObject(formComponent, testCase);
        const requested = createTemporaryObject(spyComponent, testCase, {"target": form, "signalName": "groupCreationRequested"});
        const button = child(form, "groupCreationButton");
        const background = child(form, "groupButtonBackground");
        mouseClick(button);
        compare(requested.count, 1);
        compare(background.border.width, 0, "a click gives no border");
        form.searchBar.forceActiveFocus();
        keyClick(Qt.Key_Tab);
        verify(button.activeFocus, testCase.Window.window.activeFocusItem);
        verify(background.border.width > 0);
    }

    function test_hidingTheFormClosesTheDialPad() {
        const pad = createTemporaryObject(numPadFixture, testCase);
        const form = createTemporaryObject(formComponent, testCase, {"numPadPopup": pad});
        const padButton = child(form, "numericPadButton");
        verify(padButton.visible);
        mouseClick(padButton);
        tryCompare(pad, "opened", true);
        verify(padButton.checked);
        form.visible = false;
        tryCompare(pad, "visible", false);
        form.visible = true;
        verify(!pad.visible, "showing the form again leaves the pad closed");
    }

    function test_topBlock() {
        const form = createTemporaryObject(formComponent, testCase);
        verify(!child(form, "topLayout").visible, "without content the search bar comes first");
        const withTop = createTemporaryObject(formComponent, testCase);
        withTop.topContent = [Qt.createQmlObject('import QtQuick; Text { text: "Ongoing call" }', withTop)];
        verify(child(withTop, "topLayout").visible);
    }

    // A chooser with a list of addresses, as the participant picker gives them.
    Component {
        id: participantsFixture

        Control.Control {
            property var selectedParticipants: []
            property int selectedParticipantsCount: selectedParticipants.length

            objectName: "participantsFixture"
            focusPolicy: Qt.StrongFocus
        }
    }

    Component {
        id: groupFormComponent

        GroupCreationFormLayout {
            width: 500
            height: 600
            formTitle: "Group call"
            createGroupButtonText: "Start"
            participantsFormComponent: participantsFixture
        }
    }

    function test_groupFormConfirmsOnlyWithAParticipant() {
        const form = createTemporaryObject(groupFormComponent, testCase);
        const confirm = child(form, "groupCallButton");
        const requested = createTemporaryObject(spyComponent, testCase, {"target": form, "signalName": "groupCreationRequested"});
        verify(!confirm.enabled);
        mouseClick(confirm);
        compare(requested.count, 0);
        form.addParticipantsLayout.item.selectedParticipants = ["sip:alice@example.org"];
        compare(form.selectedParticipantsCount, 1);
        verify(confirm.enabled, "a participant enables it; the name plays no part");
        mouseClick(confirm);
        compare(requested.count, 1);
        form.addParticipantsLayout.item.selectedParticipants = [];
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

    function test_groupFormKeyWalk() {
        const form = createTemporaryObject(groupFormComponent, testCase);
        const back = child(form, "backGroupCallButton");
        back.forceActiveFocus();
        keyClick(Qt.Key_Right);
        verify(back.activeFocus, "a disabled confirm button is passed over");
        keyClick(Qt.Key_Down);
        verify(form.groupName.activeFocus);
        keyClick(Qt.Key_Down);
        compare(testCase.Window.window.activeFocusItem.objectName, "participantsFixture");
        const requested = createTemporaryObject(spyComponent, testCase, {"target": form, "signalName": "returnRequested"});
        mouseClick(back);
        compare(requested.count, 1);
    }
}
