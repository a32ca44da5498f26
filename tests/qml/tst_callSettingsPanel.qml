import QtQuick
import QtQuick.Controls.Basic as Control
import QtTest
import Parlovox

// The frame of the calls window's side panels: its two header rows, the close button, the content's width and
// height, and the scroll bar that shows only when the content is taller than the area.
TestCase {
    id: testCase

    name: "CallSettingsPanel"
    width: 600
    height: 700
    visible: true
    when: windowShown

    Component {
        id: panelComponent
        CallSettingsPanel {
            width: 393
            height: 600
        }
    }
    Component {
        id: contentComponent
        Rectangle {
            property real wantedHeight: 100
            implicitHeight: wantedHeight
            height: wantedHeight
            color: "red"
        }
    }
    Component {
        id: buttonComponent
        Button {
            objectName: "custom"
            text: "Merge"
        }
    }

    function named(panel, name) {
        return findChild(panel, name);
    }

    function test_startsEmptyOnTheTitleRow() {
        var panel = createTemporaryObject(panelComponent, testCase);
        compare(panel.headerStack.currentIndex, 0);
        compare(panel.headerTitleText, "");
        verify(named(panel, "closeButton").visible);
        compare(panel.contentLoader.item, null);
        verify(!named(panel, "scrollbar").visible);
        compare(panel.customHeaderButtons.length, 0);
    }

    function test_closeButtonOnlyHides() {
        var panel = createTemporaryObject(panelComponent, testCase);
        panel.contentLoader.sourceComponent = contentComponent;
        var returns = signalSpy.createObject(testCase, {"target": panel, "signalName": "returnRequested"});
        var closeButton = named(panel, "closeButton");
        waitForRendering(panel);
        mouseClick(closeButton);
        verify(!panel.visible);
        verify(panel.contentLoader.item !== null);
        compare(returns.count, 0);
    }

    function test_accessibleNameFollowsTheTitle() {
        var panel = createTemporaryObject(panelComponent, testCase);
        var closeButton = named(panel, "closeButton");
        compare(closeButton.Accessible.name, "Close  panel");
        panel.headerTitleText = "Statistics";
        compare(closeButton.Accessible.name, "Close Statistics panel");
    }

    function test_scrollBarShowsOnlyForTallerContent_data() {
        return [{"tag": "equal", "extra": 0, "shown": false}, {"tag": "one more", "extra": 1, "shown": true}];
    }

    function test_scrollBarShowsOnlyForTallerContent(data) {
        var panel = createTemporaryObject(panelComponent, testCase);
        panel.contentLoader.sourceComponent = contentComponent;
        panel.contentLoader.item.wantedHeight = named(panel, "scrollview").height + data.extra;
        waitForRendering(panel);
        tryCompare(named(panel, "scrollbar"), "visible", data.shown);
        // The content keeps clear of the scroll bar whether it shows or not.
        compare(panel.contentLoader.item.width,
                named(panel, "scrollview").width - named(panel, "scrollbar").width - Utils.getSizeWithScreenRatio(10));
    }

    function test_contentItemHeightDropsTheFraction() {
        var panel = createTemporaryObject(panelComponent, testCase);
        compare(panel.contentItemHeight, Math.trunc(named(panel, "scrollview").height));
        panel.height = 600.7;
        compare(panel.contentItemHeight, Math.trunc(named(panel, "scrollview").height));
    }

    function test_subPageRowOnlyReports() {
        var panel = createTemporaryObject(panelComponent, testCase);
        panel.headerStack.currentIndex = 1;
        panel.headerValidateButtonText = "Add";
        var returns = signalSpy.createObject(testCase, {"target": panel, "signalName": "returnRequested"});
        var validates = signalSpy.createObject(testCase, {"target": panel, "signalName": "validateRequested"});
        waitForRendering(panel);
        mouseClick(named(panel, "backButton"));
        mouseClick(named(panel, "validateButton"));
        compare(returns.count, 1);
        compare(validates.count, 1);
        compare(panel.headerStack.currentIndex, 1);
        verify(panel.visible);
    }

    function test_customButtonsReplaceEachOther() {
        var panel = createTemporaryObject(panelComponent, testCase);
        var button = buttonComponent.createObject(testCase);
        panel.customHeaderButtons = button;
        compare(panel.customHeaderButtons.length, 1);
        panel.customHeaderButtons = [];
        compare(panel.customHeaderButtons.length, 0);
        button.destroy();
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
