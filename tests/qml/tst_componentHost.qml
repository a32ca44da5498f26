pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtTest
import Parlovox

// The host of components bound to their file: it makes what a loader of this Qt refuses, sized as a loader sizes.
TestCase {
    id: testCase

    name: "ComponentHost"
    width: 400
    height: 300
    visible: true
    when: windowShown

    // Read through this file's id, which only a bound component may do.
    property string label: "bound"
    property int made: 0
    property int unmade: 0

    Component {
        id: boundContent

        Rectangle {
            objectName: testCase.label
            implicitWidth: 120
            implicitHeight: 40
            Component.onCompleted: ++testCase.made
            Component.onDestruction: ++testCase.unmade
        }
    }

    Component {
        id: otherContent

        Rectangle {
            objectName: "other"
            implicitWidth: 60
            implicitHeight: 20
        }
    }

    Component {
        id: rowComponent

        RowLayout {
            property alias host: host

            width: 300

            ComponentHost {
                id: host

                Layout.fillWidth: true
                sourceComponent: boundContent
            }
        }
    }

    Component {
        id: hostComponent

        ComponentHost {
            width: 100
            height: 50
        }
    }

    function init() {
        made = 0;
        unmade = 0;
    }

    function test_makesABoundComponentOnceAndFillsItsRow() {
        const row = createTemporaryObject(rowComponent, testCase);
        const host = row.host;
        verify(host.item !== null);
        compare(made, 1, "one object for a component given at creation");
        compare(host.item.objectName, "bound");
        compare(host.item.parent, host);
        compare(host.implicitWidth, 120);
        compare(host.implicitHeight, 40);
        waitForItemPolished(row);
        compare(host.item.width, 300, "as wide as the layout made its host");
        compare(host.item.height, 40);
        row.width = 200;
        waitForItemPolished(row);
        compare(host.item.width, 200);
    }

    function test_activeMakesAndLetsGo_data() {
        return [
            {
                "tag": "inactive at first",
                "active": false
            },
            {
                "tag": "active at first",
                "active": true
            }
        ];
    }

    function test_activeMakesAndLetsGo(data) {
        const host = createTemporaryObject(hostComponent, testCase, {
            "active": data.active,
            "sourceComponent": boundContent
        });
        compare(host.item !== null, data.active);
        compare(host.implicitHeight, data.active ? 40 : 0);
        host.active = !data.active;
        compare(host.item !== null, !data.active);
        compare(host.implicitHeight, data.active ? 0 : 40);
        compare(made, 1);
        if (data.active)
            tryCompare(testCase, "unmade", 1, 1000, "what was made is let go");
    }

    function test_anotherComponentReplacesTheObject() {
        const host = createTemporaryObject(hostComponent, testCase, {
            "sourceComponent": boundContent
        });
        host.sourceComponent = otherContent;
        compare(host.item.objectName, "other");
        compare(host.item.width, 100);
        compare(host.implicitWidth, 60);
        host.sourceComponent = null;
        compare(host.item, null);
        compare(host.implicitWidth, 0);
    }
}
