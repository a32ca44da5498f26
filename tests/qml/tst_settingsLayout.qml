pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtTest
import Parlovox

// The frame of the settings forms: its header, its sections and how they stand by width. Its components are bound
// to this file, as the forms' own are to theirs.
TestCase {
    id: testCase

    name: "SettingsLayout"
    width: 1400
    height: 700
    visible: true
    when: windowShown

    Component {
        id: stackComponent

        Control.StackView {
            anchors.fill: parent
        }
    }

    Component {
        id: sectionContent

        Rectangle {
            objectName: "sectionContent"
            implicitHeight: 40
            color: "grey"
        }
    }

    Component {
        id: formComponent

        AbstractSettingsLayout {
            contentModel: [
                {
                    "title": "First",
                    "subTitle": "Its subtitle",
                    "contentComponent": sectionContent
                },
                {
                    "title": "Hidden",
                    "subTitle": "",
                    "contentComponent": sectionContent,
                    "visible": false
                },
                {
                    "title": "",
                    "subTitle": "",
                    "contentComponent": sectionContent,
                    "hideTopSeparator": true
                }
            ]
        }
    }

    function findChild(item, name) {
        if (!item)
            return null;
        if (item.objectName === name)
            return item;
        for (var i = 0; i < item.children.length; ++i) {
            const found = findChild(item.children[i], name);
            if (found)
                return found;
        }
        return null;
    }

    function pushForm(stack, properties) {
        const values = properties || {};
        values.container = stack;
        values.titleText = values.titleText || "Calls";
        stack.push(formComponent, values);
        tryCompare(stack, "busy", false);
        waitForRendering(stack);
        return stack.currentItem;
    }

    function test_headerSavesAndGoesBack() {
        const stack = createTemporaryObject(stackComponent, testCase);
        const first = pushForm(stack);
        const back = findChild(first, "backButton");
        verify(back);
        verify(!back.visible);
        const save = findChild(first, "saveButton");
        compare(save.Accessible.name, "Save Calls settings");
        const saved = signalSpy.createObject(testCase, {
            "target": first,
            "signalName": "save"
        });
        mouseClick(save);
        compare(saved.count, 1);

        const second = pushForm(stack, {
            "titleText": "Sub-form",
            "saveButtonVisible": false
        });
        verify(findChild(second, "backButton").visible);
        verify(!findChild(second, "saveButton").visible);
        mouseClick(findChild(second, "backButton"));
        tryCompare(stack, "depth", 1);
        compare(stack.currentItem, first);
    }

    function test_sectionsStackOnANarrowFrame_data() {
        return [
            {
                "tag": "wide",
                "width": Utils.getSizeWithScreenRatio(981),
                "vertical": false
            },
            {
                "tag": "narrow",
                "width": Utils.getSizeWithScreenRatio(981) - 1,
                "vertical": true
            }
        ];
    }

    function test_sectionsStackOnANarrowFrame(data) {
        const stack = createTemporaryObject(stackComponent, testCase);
        stack.anchors.fill = undefined;
        stack.width = data.width;
        stack.height = 600;
        const form = pushForm(stack);
        compare(form.useVerticalLayout, data.vertical);
        const title = findChild(form, "section0");
        verify(title);
        const hidden = findChild(form, "section1");
        verify(!hidden.visible);
        verify(findChild(form, "section2").visible);
        stack.width = data.vertical ? data.width + 1 : data.width - 1;
        compare(form.useVerticalLayout, !data.vertical);
    }

    function test_sectionContentFillsItsRow() {
        const stack = createTemporaryObject(stackComponent, testCase);
        const form = pushForm(stack);
        const section = findChild(form, "section0");
        const content = findChild(section, "sectionContent");
        verify(content, "the section shows its content");
        verify(content.width > 0);
        compare(content.width, content.parent.width);
        compare(content.height, 40);
    }

    Component {
        id: advancedForm

        AdvancedSettingsLayout {}
    }

    function findAll(item, name, found) {
        if (item.objectName === name)
            found.push(item);
        for (var i = 0; i < item.children.length; ++i)
            findAll(item.children[i], name, found);
        return found;
    }

    // A section's content is made before the layouts around it give it a width: its switch titles must not keep the
    // height of lines broken at a narrower width, which lifted the mandatory encryption title above its switch.
    function test_switchTitlesStandBesideTheirSwitches() {
        const stack = createTemporaryObject(stackComponent, testCase);
        stack.push(advancedForm, {
            "container": stack,
            "titleText": "Advanced"
        });
        tryCompare(stack, "busy", false);
        waitForRendering(stack);
        const rows = findAll(stack.currentItem, "mandatoryEncryptionSwitch", []).concat(findAll(stack.currentItem, "switch", []).map(toggle => toggle.parent));
        verify(rows.length > 1);
        for (const row of rows) {
            const title = findChild(row, "title");
            const toggle = findChild(row, "switch");
            compare(title.lineCount, 1, row.objectName);
            compare(title.height, title.implicitHeight, row.objectName + ": the title has the height of its one line");
            if (findChild(row, "subtitle").visible)
                continue;
            const titleCentre = title.mapToItem(row, 0, title.height / 2).y;
            const switchCentre = toggle.mapToItem(row, 0, toggle.height / 2).y;
            verify(Math.abs(titleCentre - switchCentre) <= 1, "%1: title centred at %2, its switch at %3".arg(row.objectName).arg(titleCentre).arg(switchCentre));
        }
    }

    Component {
        id: signalSpy

        SignalSpy {}
    }
}
