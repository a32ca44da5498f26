import QtQuick
import QtTest
import Parlovox

// The text field's write-back into its owner, its secret and eye button, and the one-digit box.
TestCase {
    id: testCase

    name: "TextField"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: fieldComponent

        TextField {
            x: 10
            y: 10
        }
    }

    Component {
        id: digitComponent

        DigitInput {
            x: 10
            y: 10
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    // An owner that counts the writes it receives.
    Component {
        id: ownerComponent

        QtObject {
            property string value: "old"
            property int writes: 0

            onValueChanged: ++writes
        }
    }

    function create(component, properties) {
        const item = createTemporaryObject(component, testCase, properties || {});
        verify(item);
        return item;
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, {
            "target": target,
            "signalName": signalName
        });
    }

    function test_writeBack_data() {
        return [{
                "tag": "no property name",
                "name": "",
                "text": "new",
                "canBeEmpty": true,
                "valid": false,
                "value": "old"
            }, {
                "tag": "accepted text",
                "name": "value",
                "text": "new",
                "canBeEmpty": true,
                "valid": true,
                "value": "new"
            }, {
                "tag": "empty not allowed",
                "name": "value",
                "text": "",
                "canBeEmpty": false,
                "valid": false,
                "value": "old",
                "empty": true
            }, {
                "tag": "empty allowed",
                "name": "value",
                "text": "",
                "canBeEmpty": true,
                "valid": true,
                "value": ""
            }, {
                "tag": "refused by the test",
                "name": "value",
                "text": "bad",
                "canBeEmpty": true,
                "valid": false,
                "value": "old"
            }, {
                "tag": "equal value",
                "name": "value",
                "text": "old",
                "canBeEmpty": true,
                "valid": true,
                "value": "old",
                "unwritten": true
            }];
    }

    function test_writeBack(data) {
        const owner = createTemporaryObject(ownerComponent, testCase);
        const field = create(fieldComponent, {
            "propertyName": data.name,
            "propertyOwner": owner,
            "canBeEmpty": data.canBeEmpty,
            "isValid": text => text !== "bad"
        });
        const checks = spy(field, "validationChecked");
        field.text = data.text;
        field.updateText();
        compare(checks.count, 1);
        compare(checks.signalArguments[0][0], data.valid);
        compare(owner.value, data.value);
        if (data.unwritten)
            compare(owner.writes, 0);
        if (data.empty !== undefined)
            compare(field.empty, data.empty);
        compare(field.initialReading, false);
    }

    function test_writeBackThroughAHandle() {
        const owner = createTemporaryObject(ownerComponent, testCase);
        const other = createTemporaryObject(ownerComponent, testCase);
        const field = create(fieldComponent, {
            "propertyName": "value",
            "propertyOwner": other,
            "propertyOwnerGui": {
                "core": owner
            }
        });
        field.text = "handle";
        field.updateText();
        compare(owner.value, "handle");
        compare(other.value, "old");
    }

    function test_typingIsCoalescedAndEnterWritesAtOnce() {
        const owner = createTemporaryObject(ownerComponent, testCase);
        const field = create(fieldComponent, {
            "propertyName": "value",
            "propertyOwner": owner,
            "initialText": "old",
            "toValidate": true
        });
        const checks = spy(field, "validationChecked");
        // The completion runs one update 200 ms after creation: the owner keeps its value.
        checks.wait(1000);
        compare(owner.writes, 0);
        field.forceActiveFocus();
        field.selectAll();
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_B);
        keyClick(Qt.Key_C);
        compare(owner.writes, 0);
        checks.wait(1000);
        compare(checks.count, 2, "three quick keys, one update");
        compare(owner.value, "abc");
        keyClick(Qt.Key_D);
        const order = [];
        field.enterPressed.connect(() => order.push("enter"));
        field.accepted.connect(() => order.push("accepted"));
        keyClick(Qt.Key_Return);
        compare(owner.value, "abcd", "Enter writes at once");
        compare(order, ["enter", "accepted"]);
        wait(300);
        compare(checks.count, 3, "Enter cancelled the pending update");
    }

    function test_initialTextOnlyThroughReset() {
        const field = create(fieldComponent, {
            "initialText": "first"
        });
        compare(field.text, "first");
        field.initialText = "second";
        compare(field.text, "first");
        field.resetText();
        compare(field.text, "second");
    }

    function test_eyeTogglesTheSecret() {
        const field = create(fieldComponent, {
            "hidden": true,
            "text": "secret"
        });
        field.Accessible.name = "Password";
        const eye = findChild(field, "eyeButton");
        const plainRight = Utils.getSizeWithScreenRatio(15);
        verify(eye.visible);
        compare(field.echoMode, TextInput.Password);
        compare(eye.icon.source.toString(), AppIcons.eyeHide);
        compare(eye.Accessible.name, qsTranslate("TextField", "show_accessible_name").arg("Password"));
        verify(field.rightPadding > plainRight);
        mouseClick(eye);
        compare(field.echoMode, TextInput.Normal);
        compare(eye.icon.source.toString(), AppIcons.eyeShow);
        compare(eye.Accessible.name, qsTranslate("TextField", "hide_accessible_name").arg("Password"));
        field.hidden = false;
        compare(field.rightPadding, plainRight);
    }

    function test_widthAndBorders() {
        const field = create(fieldComponent, {
            "customWidth": 300
        });
        compare(field.width, Utils.getSizeWithScreenRatio(299));
        field.customWidth = 0;
        compare(field.width, Utils.getSizeWithScreenRatio(360));
        mouseClick(field);
        verify(Qt.colorEqual(field.background.border.color, DefaultStyle.main1_500_main), String(field.background.border.color));
        compare(field.background.border.width, Utils.getSizeWithScreenRatio(1));
        field.isError = true;
        verify(Qt.colorEqual(field.background.border.color, DefaultStyle.danger_500_main), String(field.background.border.color));
        field.enabled = false;
        verify(Qt.colorEqual(field.background.color, DefaultStyle.grey_200), String(field.background.color));
    }

    function test_customButtonCallsBack() {
        let calls = 0;
        const field = create(fieldComponent, {
            "customButtonIcon": AppIcons.closeX,
            "customCallback": () => ++calls
        });
        const button = findChild(field, "customButton");
        verify(button.visible);
        mouseClick(button);
        compare(calls, 1);
    }

    function test_digitBox_data() {
        return [{
                "tag": "digit into empty",
                "start": "",
                "cursor": 0,
                "key": Qt.Key_5,
                "result": "5"
            }, {
                "tag": "letter refused",
                "start": "",
                "cursor": 0,
                "key": Qt.Key_A,
                "result": ""
            }, {
                "tag": "after the digit",
                "start": "5",
                "cursor": 1,
                "key": Qt.Key_7,
                "result": "5"
            }, {
                "tag": "before the digit",
                "start": "5",
                "cursor": 0,
                "key": Qt.Key_7,
                "result": "7"
            }];
    }

    function test_digitBox(data) {
        const box = create(digitComponent, {
            "text": data.start
        });
        box.forceActiveFocus();
        box.cursorPosition = data.cursor;
        keyClick(data.key);
        compare(box.text, data.result);
        verify(Qt.colorEqual(box.color, DefaultStyle.main1_500_main), String(box.color));
        verify(findChild(box, "indicator").visible);
    }

    function test_digitBoxSizesAndError() {
        const box = create(digitComponent, {
            "inputSize": 99
        });
        compare(box.font.pixelSize, 49);
        compare(box.width, 99 * 0.9);
        box.isError = true;
        box.forceActiveFocus();
        verify(Qt.colorEqual(findChild(box, "frame").border.color, DefaultStyle.danger_500_main), String(findChild(box, "frame").border.color));
    }

    function test_digitBoxFocusLineAtScreenRatios_data() {
        return [{
                "tag": "0.75",
                "ratio": 0.75,
                "size": 75,
                "margin": 7
            }, {
                "tag": "0.5",
                "ratio": 0.5,
                "size": 50,
                "margin": 3
            }];
    }

    function test_digitBoxFocusLineAtScreenRatios(data) {
        const previous = DefaultStyle.dp;
        DefaultStyle.dp = data.ratio;
        const box = create(digitComponent);
        box.forceActiveFocus();
        const line = findChild(box, "indicator");
        compare(box.inputSize, data.size);
        compare(box.height, data.size);
        compare(line.anchors.bottomMargin, data.margin);
        compare(line.width, data.size * 0.67);
        DefaultStyle.dp = previous;
    }
}
