import QtQuick
import QtTest
import Parlovox

// The frame of the details panel's message pages: title row and back button, the optional tab bar and list, and the
// page's own items after them.
TestCase {
    id: testCase

    name: "MessageInfosLayout"
    width: 387
    height: 600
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
        id: frameComponent

        MessageInfosLayout {
            width: testCase.width
            height: testCase.height
        }
    }

    Component {
        id: withContentComponent

        MessageInfosLayout {
            width: testCase.width
            height: testCase.height
            title: "Forward to…"
            tabbarModel: ["one 1", "two 2"]
            listModel: 3
            listView.delegate: Rectangle {
                width: 10
                height: 10
            }
            content: [
                Rectangle {
                    objectName: "firstOwn"
                    implicitHeight: 20
                    implicitWidth: 20
                },
                Rectangle {
                    objectName: "secondOwn"
                    implicitHeight: 20
                    implicitWidth: 20
                }
            ]
        }
    }

    SignalSpy {
        id: backSpy

        signalName: "goBackRequested"
    }

    function test_tabBarAndListShowOnlyWithTheirModels_data() {
        return [{"tag": "nothing", "tabs": undefined, "list": undefined, "tabBar": false, "listShown": false},
                {"tag": "an empty tab list", "tabs": [], "list": undefined, "tabBar": true, "listShown": false},
                {"tag": "tabs and a list", "tabs": ["read 1"], "list": 2, "tabBar": true, "listShown": true}];
    }

    function test_tabBarAndListShowOnlyWithTheirModels(data) {
        const frame = createTemporaryObject(frameComponent, testCase, {"tabbarModel": data.tabs, "listModel": data.list});
        compare(frame.tabbar.visible, data.tabBar);
        compare(frame.listView.visible, data.listShown);
        compare(frame.tabbar.count, data.tabs ? data.tabs.length : 0);
    }

    function test_ownItemsComeAfterTheTabBarAndTheList() {
        const frame = createTemporaryObject(withContentComponent, testCase);
        waitForRendering(frame);
        compare(child(frame, "messageInfosTitle").text, "Forward to…");
        const first = child(frame, "firstOwn");
        const second = child(frame, "secondOwn");
        verify(first && second);
        const column = first.parent;
        const kids = column.children;
        compare(kids.length, 4);
        compare(kids[0], frame.tabbar);
        compare(kids[1], frame.listView);
        compare(kids[2], first);
        compare(kids[3], second);
        verify(first.y > frame.tabbar.y);
        verify(second.y > first.y);
    }

    function test_backButtonOnlyAsksToGoBack() {
        const frame = createTemporaryObject(frameComponent, testCase, {"title": "Message status"});
        backSpy.target = frame;
        backSpy.clear();
        mouseClick(child(frame, "goBackButton"));
        compare(backSpy.count, 1);
        compare(frame.title, "Message status");
        verify(frame.visible);
    }
}
