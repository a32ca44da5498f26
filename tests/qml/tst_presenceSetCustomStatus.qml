import QtQuick
import QtTest
import Parlovox

// The custom status editor's length rule and its Save button, on the program's own accounts: each holds a saved
// note and a maximum length in the engine's configuration, where Save writes the note.
TestCase {
    id: testCase

    name: "PresenceSetCustomStatus"
    width: 400
    height: 400
    visible: true
    when: windowShown

    Component {
        id: editorComponent

        Item {
            property alias editor: editor

            width: 300
            height: 300

            PresenceSetCustomStatus {
                id: editor

                width: 260
            }
        }
    }

    function makeEditor(note, maximum) {
        const account = programAccounts.account(note, maximum);
        verify(account, "an account of the program");
        compare(account.core.maxPresenceNoteSize, maximum);
        const holder = createTemporaryObject(editorComponent, testCase);
        holder.editor.accountGui = account;
        return { account: account, editor: holder.editor };
    }

    function counter(editor) {
        return findChild(editor, "statusMessageCounter").text;
    }

    function test_emptyEditorCannotSave() {
        const made = makeEditor("", 140);
        compare(findChild(made.editor, "statusMessage").text, "");
        compare(counter(made.editor), "0 / 140");
        verify(!findChild(made.editor, "saveCustomStatusButton").enabled);
    }

    // Up to the maximum is taken; one more character undoes the edit and leaves the cursor at the end.
    function test_lengthRule_data() {
        return [
            { tag: "exactly the maximum", typed: "abcdefghij", kept: "abcdefghij" },
            { tag: "one more", typed: "abcdefghijk", kept: "abcdefghij" },
            // Outside the basic plane a character counts 2: five of them fill 10.
            { tag: "emoji count twice", typed: "\u{1F600}\u{1F600}\u{1F600}\u{1F600}\u{1F600}\u{1F600}", kept: "\u{1F600}\u{1F600}\u{1F600}\u{1F600}\u{1F600}" }
        ];
    }

    function test_lengthRule(data) {
        const made = makeEditor("", 10);
        const text = findChild(made.editor, "statusMessage");
        text.forceActiveFocus();
        for (const character of data.typed)
            text.insert(text.cursorPosition, character);
        compare(text.text, data.kept);
        compare(text.cursorPosition, text.text.length);
        compare(counter(made.editor), data.kept.length + " / 10");
    }

    // A paste that would pass the maximum leaves the text as it was.
    function test_pasteBeyondTheMaximumIsUndone() {
        const made = makeEditor("", 10);
        const text = findChild(made.editor, "statusMessage");
        text.insert(0, "abc");
        text.insert(3, "defghijklmnop");
        compare(text.text, "abc");
        compare(text.cursorPosition, 3);
    }

    // The account's saved note opens in the editor, ready to be saved again.
    function test_savedNoteOpensInTheEditor() {
        const made = makeEditor("Lunch", 10);
        compare(findChild(made.editor, "statusMessage").text, "Lunch");
        compare(counter(made.editor), "5 / 10");
        verify(findChild(made.editor, "saveCustomStatusButton").enabled);
    }

    // A saved note already longer than the maximum is not shown.
    function test_savedNoteLongerThanTheMaximumOpensEmpty() {
        const made = makeEditor("a saved note that is long", 10);
        compare(findChild(made.editor, "statusMessage").text, "");
        compare(counter(made.editor), "0 / 10");
    }

    // Spaces only may be saved; Save writes the text unchanged and says so.
    function test_saveWritesTheTextAndSignals() {
        const made = makeEditor("", 140);
        const saved = signalSpy.createObject(testCase, { target: made.editor, signalName: "isSet" });
        findChild(made.editor, "statusMessage").text = "   ";
        const save = findChild(made.editor, "saveCustomStatusButton");
        verify(save.enabled);
        mouseClick(save);
        compare(made.account.core.presenceNote, "   ");
        compare(saved.count, 1);
        tryVerify(() => programAccounts.storedPresenceNote(made.account) === "   ", 5000, "the engine keeps the note");
    }

    Component {
        id: signalSpy

        SignalSpy {}
    }
}
