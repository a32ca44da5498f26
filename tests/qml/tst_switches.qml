import QtQuick
import QtQuick.Controls.Basic as Control
import QtTest
import Parlovox

// Switch, slider, radio button and security card: geometry per screen ratio, and which changes come from the user.
TestCase {
    id: testCase

    name: "Switches"
    width: 600
    height: 500
    visible: true
    when: windowShown

    property real dpAtStart: 0

    function initTestCase() {
        dpAtStart = DefaultStyle.dp;
    }

    function cleanup() {
        DefaultStyle.dp = dpAtStart;
    }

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
        id: switchComponent

        Switch {
            x: 10
            y: 10
        }
    }

    Component {
        id: sliderComponent

        Slider {
            x: 10
            y: 100
            width: 300
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    // Rounded halves upward: at 4:3, 20 units are 17.76 and the knob's margin 3.5 becomes 4.
    function test_switchGeometry_data() {
        return [{
                "tag": "ratio 1", "dp": 1.0,
                "trackW": 32, "trackH": 20, "radius": 10, "knob": 12, "margin": 4, "offX": 4, "onX": 16
            }, {
                "tag": "4:3", "dp": 0.888007,
                "trackW": 29, "trackH": 18, "radius": 9, "knob": 11, "margin": 4, "offX": 4, "onX": 14
            }];
    }

    function test_switchGeometry(data) {
        DefaultStyle.dp = data.dp;
        const control = createTemporaryObject(switchComponent, testCase, {"implicitHeight": 30 * data.dp});
        const track = child(control, "track");
        const knob = child(control, "knob");
        compare(control.indicator.width, data.trackW);
        compare(control.indicator.height, data.trackH);
        compare(track.radius, data.radius);
        compare(knob.width, data.knob);
        compare(knob.height, data.knob);
        compare(knob.margin, data.margin);
        compare(knob.x, data.offX);
        // A taller switch keeps its track, centred.
        compare(control.indicator.y, control.height / 2 - data.trackH / 2);
        control.checked = true;
        tryCompare(knob, "x", data.onX);
        verify(Qt.colorEqual(track.color, DefaultStyle.success_500_main));
    }

    function test_switchTogglesOnlyFromTheUser() {
        const control = createTemporaryObject(switchComponent, testCase);
        const toggled = createTemporaryObject(spyComponent, testCase, {"target": control, "signalName": "toggled"});
        control.checked = true;
        control.toggle();
        compare(toggled.count, 0, "assignment and toggle() are not the user's");
        mouseClick(control);
        compare(toggled.count, 1);
        compare(control.checked, true);
        control.forceActiveFocus();
        keyClick(Qt.Key_Space);
        compare(toggled.count, 2);
        compare(control.checked, false);
    }

    function test_switchFocusLooks() {
        const control = createTemporaryObject(switchComponent, testCase);
        const track = child(control, "track");
        const shadow = child(control, "shadow");
        mouseClick(control);
        verify(control.activeFocus);
        verify(!control.keyboardFocus);
        verify(shadow.visible, "a click keeps the shadow while focused");
        compare(track.border.width, 0);
        control.focus = false;
        control.forceActiveFocus(Qt.TabFocusReason);
        tryCompare(control, "keyboardFocus", true);
        compare(track.border.width, Math.round(3 * DefaultStyle.dp));
        verify(Qt.colorEqual(track.border.color, DefaultStyle.main2_900));
        mouseMove(testCase, 500, 400);
        verify(!shadow.visible, "keyboard focus shows the border, not the shadow");
        control.enabled = false;
        compare(child(control, "label").opacity, 0.3);
    }

    function test_sliderGeometry_data() {
        return [{
                "tag": "ratio 1", "dp": 1.0, "trackH": 4, "trackR": 2, "handle": 16, "handleR": 8, "implicitW": 200
            }, {
                "tag": "4:3", "dp": 0.888007, "trackH": 4, "trackR": 2, "handle": 14, "handleR": 7, "implicitW": 178
            }];
    }

    function test_sliderGeometry(data) {
        DefaultStyle.dp = data.dp;
        const control = createTemporaryObject(sliderComponent, testCase);
        const track = child(control, "track");
        const filled = child(control, "filled");
        compare(control.background.height, data.trackH);
        compare(track.radius, data.trackR);
        compare(control.handle.width, data.handle);
        compare(child(control, "handleRect").radius, data.handleR);
        compare(control.background.implicitWidth, data.implicitW);
        // At `from` nothing is filled; at `to` everything, and the handle ends at the content's right edge.
        control.value = control.from;
        compare(filled.width, 0);
        compare(control.handle.x, control.leftPadding);
        control.value = control.to;
        compare(filled.width, track.width);
        compare(control.handle.x + control.handle.width, control.leftPadding + control.availableWidth);
    }

    function test_sliderMovesOnlyFromTheUser() {
        const control = createTemporaryObject(sliderComponent, testCase);
        const moved = createTemporaryObject(spyComponent, testCase, {"target": control, "signalName": "moved"});
        control.value = 0.5;
        compare(moved.count, 0);
        control.forceActiveFocus();
        keyClick(Qt.Key_Right);
        compare(moved.count, 1);
        fuzzyCompare(control.value, 0.6, 1e-9);
        mouseClick(control, control.leftPadding + 5, control.height / 2);
        compare(moved.count, 2);
        verify(child(control, "handleShadow").visible, "the handle always casts its shadow");
    }

    function test_sliderFocusLooks() {
        const clicked = createTemporaryObject(sliderComponent, testCase);
        mouseClick(clicked, clicked.width / 2, clicked.height / 2);
        verify(clicked.activeFocus);
        verify(!clicked.keyboardFocus);
        verify(child(clicked, "shadow").visible, "focus from a click shows the track shadow");
        compare(child(clicked, "handleRect").border.width, 0);
        clicked.destroy();
        // Never under the pointer: keyboard focus shows the handle's border and no track shadow.
        const tabbed = createTemporaryObject(sliderComponent, testCase, {"y": 300});
        tabbed.forceActiveFocus(Qt.TabFocusReason);
        tryCompare(tabbed, "keyboardFocus", true);
        verify(!tabbed.hovered);
        verify(!child(tabbed, "shadow").visible);
        const handleRect = child(tabbed, "handleRect");
        compare(handleRect.border.width, Math.round(3 * DefaultStyle.dp));
        verify(Qt.colorEqual(handleRect.border.color, DefaultStyle.main2_900));
    }

    Component {
        id: radioPair

        Item {
            property alias first: first
            property alias second: second

            RadioButton {
                id: first

                color: "red"
                text: "one"
                checked: true
            }

            RadioButton {
                id: second

                y: 40
                color: "red"
                text: "two"
            }
        }
    }

    function test_radioExclusivity() {
        const pair = createTemporaryObject(radioPair, testCase);
        const clicked = createTemporaryObject(spyComponent, testCase, {"target": pair.second, "signalName": "clicked"});
        mouseClick(pair.second);
        verify(pair.second.checked);
        verify(!pair.first.checked);
        verify(child(pair.second, "dot").visible);
        verify(!child(pair.first, "dot").visible);
        mouseClick(pair.second);
        verify(pair.second.checked, "a checked button stays checked");
        compare(clicked.count, 2);
    }

    function test_radioNotCheckableOnlyReports() {
        const pair = createTemporaryObject(radioPair, testCase);
        pair.second.checkable = false;
        const clicked = createTemporaryObject(spyComponent, testCase, {"target": pair.second, "signalName": "clicked"});
        mouseClick(pair.second);
        compare(clicked.count, 1);
        verify(!pair.second.checked);
        verify(pair.first.checked);
    }

    function test_radioIndicatorSize() {
        DefaultStyle.dp = 1.0;
        const pair = createTemporaryObject(radioPair, testCase);
        pair.first.indicatorSize = 20;
        const ring = child(pair.first, "ring");
        const dot = child(pair.first, "dot");
        compare(ring.width, 20);
        compare(ring.radius, 10);
        compare(ring.border.width, 2);
        compare(dot.width, 10);
        compare(dot.x, 5);
        compare(dot.y, 5);
    }

    Component {
        id: cardPair

        Row {
            property alias first: first
            property alias second: second
            property int selectedIndex: 0
            property var events: []

            SecurityRadioButton {
                id: first

                title: "First"
                contentText: "A description"
                color: "blue"
                checked: true
                onCheckedChanged: parent.events.push("first:" + checked)
            }

            SecurityRadioButton {
                id: second

                title: ""
                contentText: "Another description"
                color: "orange"
                onCheckedChanged: {
                    parent.events.push("second:" + checked);
                    if (checked)
                        parent.selectedIndex = 1;
                }
            }
        }
    }

    function test_securityCardsCheckOneInOrder() {
        const cards = createTemporaryObject(cardPair, testCase);
        const clicked = createTemporaryObject(spyComponent, testCase, {"target": cards.second, "signalName": "clicked"});
        mouseClick(cards.second);
        verify(cards.second.checked);
        verify(!cards.first.checked);
        compare(cards.selectedIndex, 1);
        // The group unchecks the former card before the new one reports, so a page never sees two checked cards.
        compare(cards.events, ["first:false", "second:true"]);
        compare(clicked.count, 0, "a mouse click checks through toggle(), not as a press of the base type");
        mouseClick(cards.second);
        verify(cards.second.checked, "a click on the checked card changes nothing");
        compare(cards.events.length, 2);
        compare(child(cards.second, "title").visible, false);
        compare(child(cards.second, "card").border.color, Qt.color("orange"));
    }

    function test_securityCardSpaceChecksNeverUnchecks() {
        const cards = createTemporaryObject(cardPair, testCase);
        cards.second.forceActiveFocus();
        keyClick(Qt.Key_Space);
        verify(cards.second.checked);
        verify(!cards.first.checked);
        keyClick(Qt.Key_Space);
        verify(cards.second.checked);
    }
}
