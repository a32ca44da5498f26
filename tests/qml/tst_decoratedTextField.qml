import QtQuick
import QtTest
import Parlovox

// The labelled settings field: its verdict messages, its owner and write-back, and its value() reading.
TestCase {
    id: testCase

    name: "DecoratedTextField"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: fieldComponent

        DecoratedTextField {
            width: 400
        }
    }

    Component {
        id: ownerComponent

        QtObject {
            property var value: "old"
            property int writes: 0

            onValueChanged: ++writes
        }
    }

    Component {
        id: guiComponent

        QtObject {
            property var core
        }
    }

    function create(properties) {
        const item = createTemporaryObject(fieldComponent, testCase, properties || {});
        verify(item);
        return item;
    }

    function owner(value) {
        return createTemporaryObject(ownerComponent, testCase, {
            "value": value
        });
    }

    function inner(field) {
        return findChild(field, "textField");
    }

    function submit(field, text) {
        const input = inner(field);
        input.forceActiveFocus();
        input.text = text;
        keyClick(Qt.Key_Return);
    }

    function test_verdicts_data() {
        return [{
                "tag": "empty refused keeps the owner's value",
                "canBeEmpty": false,
                "typed": "",
                "message": "can not be empty",
                "ownerValue": "old"
            }, {
                "tag": "empty accepted is written",
                "canBeEmpty": true,
                "typed": "",
                "message": "",
                "ownerValue": ""
            }, {
                "tag": "format refused is not written",
                "canBeEmpty": true,
                "typed": "bad value",
                "message": "Unknown format",
                "ownerValue": "old"
            }, {
                "tag": "good text is written",
                "canBeEmpty": false,
                "typed": "sip:alice@example.org",
                "message": "",
                "ownerValue": "sip:alice@example.org"
            }];
    }

    function test_verdicts(data) {
        const holder = owner("old");
        const field = create({
            "title": "Address",
            "propertyOwner": holder,
            "canBeEmpty": data.canBeEmpty,
            "isValid": text => text.indexOf(" ") < 0
        });
        compare(inner(field).text, "old");
        submit(field, data.typed);
        compare(field.errorMessage, data.message);
        compare(holder.value, data.ownerValue);
        compare(field.value(), data.ownerValue);
    }

    function test_startupValidationOfAnEmptyMandatoryValue() {
        const field = create({
            "propertyOwner": owner(""),
            "canBeEmpty": false,
            "toValidate": true
        });
        compare(field.errorMessage, "");
        tryCompare(field, "errorMessage", "can not be empty", 2000);
        // Typing clears the message at once, before the next validation.
        inner(field).forceActiveFocus();
        keyClick(Qt.Key_A);
        compare(field.errorMessage, "");
    }

    function test_initialText_data() {
        return [{
                "tag": "number zero",
                "value": 0,
                "text": ""
            }, {
                "tag": "number",
                "value": 3600,
                "text": "3600"
            }, {
                "tag": "null",
                "value": null,
                "text": ""
            }, {
                "tag": "false",
                "value": false,
                "text": ""
            }, {
                "tag": "text",
                "value": "x",
                "text": "x"
            }];
    }

    function test_initialText(data) {
        const field = create({
            "propertyOwner": owner(data.value)
        });
        compare(inner(field).text, data.text);
    }

    // The stored secret never reaches the field, not even through the eye or a later change of the owner; what the
    // user types is still written back.
    function test_secretNeverShowsTheStoredValue() {
        const keeper = owner("stored-secret");
        const field = create({
            "propertyOwner": keeper,
            "hidden": true,
            "title": "Password"
        });
        const writes = keeper.writes;
        compare(inner(field).text, "");
        compare(inner(field).placeholderText, "Password");
        mouseClick(findChild(field, "eyeButton"));
        compare(inner(field).echoMode, TextInput.Normal);
        compare(inner(field).text, "");
        keeper.value = "stored-again";
        compare(inner(field).text, "");
        compare(keeper.writes, writes + 1);
        submit(field, "new-secret");
        compare(keeper.value, "new-secret");
        // A field that is not secret shows its owner's value as usual.
        compare(inner(create({
            "propertyOwner": owner("visible")
        })).text, "visible");
    }

    function test_withoutOwnerValueIsTheAcceptedText() {
        const field = create({
            "title": "Provisioning address"
        });
        compare(field.value(), undefined);
        submit(field, "https://example.org/config.xml");
        compare(field.value(), "https://example.org/config.xml");
        // A second field keeps its own text.
        const other = create({});
        compare(other.value(), undefined);
    }

    function test_withoutTitle() {
        const field = create({});
        compare(findChild(field, "label").visible, false);
        compare(inner(field).Accessible.name, "");
        compare(inner(field).placeholderText, "");
    }

    function test_titleAndPlaceholder() {
        const field = create({
            "title": "Server"
        });
        compare(inner(field).placeholderText, "Server");
        compare(inner(field).Accessible.name, "Server");
        field.useTitleAsPlaceHolder = false;
        field.placeHolder = "sip.example.org";
        compare(inner(field).placeholderText, "sip.example.org");
    }

    function test_guiOwnerTakesPrecedence() {
        const plain = owner("plain");
        const gui = createTemporaryObject(guiComponent, testCase, {
            "core": owner("from gui")
        });
        const field = create({
            "propertyOwner": plain,
            "propertyOwnerGui": gui
        });
        compare(inner(field).text, "from gui");
        compare(field.value(), "from gui");
        submit(field, "changed");
        compare(gui.core.value, "changed");
        compare(plain.value, "plain");
    }

    function test_emptyClearsTheText() {
        const field = create({
            "propertyOwner": owner("old"),
            "canBeEmpty": false
        });
        submit(field, "");
        compare(field.errorMessage, "can not be empty");
        field.text = "typed";
        compare(field.errorMessage, "");
        field.empty();
        compare(field.text, "");
    }
}
