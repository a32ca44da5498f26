import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import QtTest
import Parlovox

// The navigation tab bar, the right panel frame and the overview page frame of the main layout.
TestCase {
    id: testCase

    name: "MainFrames"
    width: 900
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
        id: tabBarComponent

        VerticalTabBar {
            height: 600
            model: [{
                    "icon": AppIcons.phone,
                    "selectedIcon": AppIcons.phoneSelected,
                    "label": "Calls",
                    "accessibilityLabel": "Open calls"
                }, {
                    "icon": AppIcons.adressBook,
                    "selectedIcon": AppIcons.adressBookSelected,
                    "label": "Contacts"
                }, {
                    "icon": AppIcons.chatTeardropText,
                    "selectedIcon": AppIcons.chatTeardropTextSelected,
                    "label": "Conversations",
                    "visible": false
                }, {
                    "icon": AppIcons.videoconference,
                    "selectedIcon": AppIcons.videoconferenceSelected,
                    "label": "Meetings",
                    "colored": true
                }]
        }
    }

    function test_tabBarButtonsFollowTheModelAtInit() {
        const bar = createTemporaryObject(tabBarComponent, testCase);
        compare(bar.count, 0, "no buttons before initButtons");
        bar.initButtons();
        compare(bar.count, 4);
        bar.updateVisibleCount();
        compare(bar.visibleCount, 3, "the hidden entry is not counted");
        // The layout counts while it is being made, before it is on screen.
        bar.visible = false;
        bar.updateVisibleCount();
        compare(bar.visibleCount, 3, "counted by the entries, not by what is on screen yet");
        bar.visible = true;
        // The hidden entry keeps its place: the meetings button is still the fourth.
        compare(bar.itemAt(3).modelData.label, "Meetings");
        verify(!bar.itemAt(2).visible);
        compare(bar.itemAt(0).text, "Open calls");
        compare(bar.itemAt(1).text, "", "no accessible name without a label for it");
        // Entries appended to the list in place show only after the next init.
        bar.model.push({
            "icon": AppIcons.phone,
            "selectedIcon": AppIcons.phone,
            "label": "Link"
        });
        compare(bar.count, 4);
        bar.model = bar.model.concat([]);
        bar.initButtons();
        compare(bar.count, 5);
    }

    function test_tabBarClickSelectsAndShowsSelectedIcon() {
        const bar = createTemporaryObject(tabBarComponent, testCase);
        bar.initButtons();
        bar.currentIndex = 0;
        const button = bar.itemAt(3);
        // The column lays its buttons out once it is polished.
        tryVerify(() => button.y > bar.itemAt(1).y);
        mouseClick(button);
        compare(bar.currentIndex, 3);
        tryVerify(() => button.contentItem.children[0].imageSource.toString() === AppIcons.videoconferenceSelected);
        compare(bar.itemAt(0).contentItem.children[0].imageSource.toString(), AppIcons.phone);
        // A label shows once its icon has loaded.
        tryVerify(() => button.contentItem.children[1].visible, 5000);
        bar.currentIndex = -1;
        compare(button.contentItem.children[0].imageSource.toString(), AppIcons.videoconference, "no tab is current at -1");
    }

    function test_tabBarNoBadgeWithoutAccount() {
        const bar = createTemporaryObject(tabBarComponent, testCase);
        bar.initButtons();
        for (let i = 0; i < bar.count; ++i)
            verify(bar.unreadFor(i) <= 0);
    }

    Component {
        id: rightPanelComponent

        MainRightPanel {
            width: 500
            height: 400
            headerContentItem: Text {
                text: "Header"
            }
            content: [
                Control.TextField {
                    objectName: "field"
                    width: 200
                },
                Rectangle {
                    objectName: "clickable"
                    x: 300
                    y: 100
                    width: 50
                    height: 50
                    color: "red"
                    MouseArea {
                        anchors.fill: parent
                        property int clicks: 0
                        objectName: "clickableArea"
                        onClicked: ++clicks
                    }
                }
            ]
        }
    }

    function test_rightPanelDefaultsAndFocus() {
        const panel = createTemporaryObject(rightPanelComponent, testCase);
        const content = panel.children[1];
        compare(Qt.colorEqual(content.color, DefaultStyle.grey_100), true);
        verify(panel.header.z > content.z, "the header's shadow falls on the content");
        const field = child(panel, "field");
        field.forceActiveFocus();
        verify(field.activeFocus);
        // A click on an empty part of the body takes the focus from the field.
        mouseClick(content, 100, content.height - 20);
        verify(!field.activeFocus);
        verify(content.activeFocus);
        // A body item that takes clicks gets them.
        const area = child(panel, "clickableArea");
        mouseClick(area);
        compare(area.clicks, 1);
    }

    function test_rightPanelHiddenHeaderGivesAllHeightToContent() {
        const panel = createTemporaryObject(rightPanelComponent, testCase);
        const content = panel.children[1];
        verify(content.height < panel.height);
        panel.header.visible = false;
        tryCompare(content, "height", panel.height);
    }

    Component {
        id: mainPageComponent

        AbstractMainPage {
            width: 900
            height: 600
            emptyListText: "Nothing yet"
            noItemButtonText: "Create"
            leftPanelContent: Rectangle {
                objectName: "list"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    Component {
        id: detailPage

        Rectangle {
            objectName: "detail"
            color: "green"
        }
    }

    function test_mainPageChoosesPlaceholderOrStack() {
        const page = createTemporaryObject(mainPageComponent, testCase);
        const stack = page.rightPanelStackView;
        stack.push(detailPage);
        verify(!stack.visible, "the stack stays hidden behind the placeholder even with pages");
        compare(child(page, "emptyListText").text, "Nothing yet");
        const button = child(page, "noItemButton");
        verify(button.visible);
        const pressed = createTemporaryObject(signalSpyComponent, testCase, {
            "target": page,
            "signalName": "noItemButtonPressed"
        });
        mousePress(button);
        compare(pressed.count, 1, "the press, not the click, reports");
        mouseRelease(button);
        page.showDefaultItem = false;
        tryVerify(() => stack.visible);
        compare(stack.depth, 1);
        compare(stack.currentItem.objectName, "detail");
        verify(!button.visible);
    }

    Component {
        id: signalSpyComponent

        SignalSpy {}
    }

    function test_mainPageHandleFollowsTheHover() {
        const page = createTemporaryObject(mainPageComponent, testCase);
        const left = child(page, "leftPanel");
        tryVerify(() => left.width > 0);
        const split = child(page, "splitView");
        const handle = child(split, "splitHandle");
        verify(handle);
        compare(Qt.colorEqual(handle.color, DefaultStyle.grey_200), true);
        mouseMove(handle, handle.width / 2, handle.height / 2);
        tryVerify(() => Qt.colorEqual(handle.color, DefaultStyle.main2_200));
        mouseMove(page, page.width - 10, page.height / 2);
        tryVerify(() => Qt.colorEqual(handle.color, DefaultStyle.grey_200));
    }

    function test_mainPageLeftPaneBounds() {
        const page = createTemporaryObject(mainPageComponent, testCase);
        const left = child(page, "leftPanel");
        tryVerify(() => left.width > 0);
        const split = child(page, "splitView");
        // Drag the handle far right, then far left: the pane stays within its bounds.
        const startX = left.width + 3;
        mouseDrag(split, startX, 100, 2000, 0);
        verify(left.width <= Math.round(500 * DefaultStyle.dp) + 1, "left pane at most 500: " + left.width);
        mouseDrag(split, left.width + 3, 100, -2000, 0);
        verify(left.width >= Math.round(200 * DefaultStyle.dp) - 1, "left pane at least 200: " + left.width);
    }
}
