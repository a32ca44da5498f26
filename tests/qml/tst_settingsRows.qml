import QtQuick
import QtTest
import Parlovox

// Settings rows tied to an owner's property: a page item that declares the property, as the call forwarding page
// does, and a handle whose core is the owner.
TestCase {
    id: testCase

    name: "SettingsRows"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: ownerComponent

        QtObject {
            property bool enableCallForward: true
            property var device: ({"display_name": "Speaker B", "id": 2})
            property int writes: 0
            property var valuesWhenToggled: []

            onEnableCallForwardChanged: ++writes
            onDeviceChanged: ++writes
            // A var property announces its first value while the object is made: not a write.
            Component.onCompleted: writes = 0
        }
    }

    Component {
        id: handleComponent

        QtObject {
            property var core
        }
    }

    Component {
        id: switchRowComponent

        SwitchSetting {
            width: 400
            titleText: "Forward calls"
            propertyName: "enableCallForward"
        }
    }

    Component {
        id: comboRowComponent

        ComboSetting {
            width: 300
            propertyName: "device"
            textRole: "display_name"
            entries: [{"display_name": "Speaker A", "id": 1}, {"display_name": "Speaker B", "id": 2}, {"display_name": "Speaker C", "id": 3}]
        }
    }

    function switchOf(row) {
        for (let i = 0; i < row.children.length; ++i)
            if (row.children[i].objectName === "switch")
                return row.children[i];
        return null;
    }

    function test_switchRowWritesOnlyAfterTheUser_data() {
        return [{"tag": "owner", "throughGui": false}, {"tag": "owner's handle", "throughGui": true}];
    }

    function test_switchRowWritesOnlyAfterTheUser(data) {
        const owner = createTemporaryObject(ownerComponent, testCase);
        const properties = data.throughGui ? {"propertyOwnerGui": createTemporaryObject(handleComponent, testCase, {"core": owner})} : {"propertyOwner": owner};
        const row = createTemporaryObject(switchRowComponent, testCase, properties);
        const control = switchOf(row);
        compare(control.checked, true);
        owner.enableCallForward = false;
        compare(control.checked, false, "the switch follows the owner");
        owner.enableCallForward = true;
        const writesBefore = owner.writes;
        row.toggled.connect(() => owner.valuesWhenToggled.push(owner.enableCallForward));
        mouseClick(control);
        compare(owner.enableCallForward, false);
        compare(owner.valuesWhenToggled, [false], "the owner holds the new value before the row's signal");
        compare(owner.writes, writesBefore + 1);
        control.forceActiveFocus();
        keyClick(Qt.Key_Space);
        compare(owner.enableCallForward, true);
        compare(owner.valuesWhenToggled, [false, true]);
    }

    function test_switchRowWithoutOwnerOnlyToggles() {
        const row = createTemporaryObject(switchRowComponent, testCase);
        const control = switchOf(row);
        compare(control.checked, false);
        const toggled = createTemporaryObject(spyComponent, testCase, {"target": row, "signalName": "toggled"});
        mouseClick(control);
        compare(toggled.count, 1);
        verify(control.checked);
    }

    function test_switchRowNames() {
        const row = createTemporaryObject(switchRowComponent, testCase);
        compare(switchOf(row).Accessible.name, "Forward calls ");
        row.subTitleText = "to voicemail";
        compare(switchOf(row).Accessible.name, "Forward calls to voicemail");
        row.enabled = false;
        verify(!switchOf(row).enabled);
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function test_comboRowSelectsTheOwnersEntryAndWritesNothing() {
        const owner = createTemporaryObject(ownerComponent, testCase);
        const row = createTemporaryObject(comboRowComponent, testCase, {"propertyOwner": owner});
        compare(row.currentIndex, 1);
        compare(owner.writes, 0);
        owner.device = {"display_name": "Unknown", "id": 9};
        compare(row.currentIndex, -1, "a value equal to no entry selects none");
        compare(owner.writes, 1);
    }

    // A click on the entry's row of the opened list, as the user chooses.
    function choose(row, index) {
        mouseClick(row);
        tryCompare(row.popup, "opened", true);
        tryVerify(() => row.listView.itemAtIndex(index) !== null);
        mouseClick(row.listView.itemAtIndex(index));
        tryCompare(row.popup, "visible", false);
    }

    function test_comboRowWritesOnlyAChoiceThatDiffers() {
        const owner = createTemporaryObject(ownerComponent, testCase);
        const row = createTemporaryObject(comboRowComponent, testCase, {"propertyOwner": owner});
        choose(row, 1);
        compare(owner.writes, 0, "choosing the entry already shown writes nothing");
        choose(row, 2);
        compare(owner.writes, 1);
        compare(owner.device.display_name, "Speaker C");
        compare(owner.device.id, 3, "the whole entry is written");
    }

    function test_comboRowShowsTheOwnersValueAfterAnUndo() {
        const owner = createTemporaryObject(ownerComponent, testCase);
        const row = createTemporaryObject(comboRowComponent, testCase, {"propertyOwner": owner});
        choose(row, 0);
        compare(owner.device.id, 1);
        // An undo elsewhere puts the former value back; the row follows it and writes nothing more.
        owner.device = {"display_name": "Speaker B", "id": 2};
        const writes = owner.writes;
        compare(row.currentIndex, 1);
        compare(owner.device.id, 2);
        compare(owner.writes, writes);
    }
}
