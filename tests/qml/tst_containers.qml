import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import QtTest
import Parlovox

// Tab bar, form item layout, detail layout, section, scroll bar and carousel.
TestCase {
    id: testCase

    name: "Containers"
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
        id: tabBarComponent

        TabBar {
            width: 400
        }
    }

    function test_tabBarStates_data() {
        return [{"tag": "undefined model", "model": undefined, "count": 0, "current": -1},
                {"tag": "empty model", "model": [], "count": 0, "current": -1},
                {"tag": "two texts", "model": ["Phone", "Email"], "count": 2, "current": 0}];
    }

    function test_tabBarStates(data) {
        const bar = createTemporaryObject(tabBarComponent, testCase, {"model": data.model});
        compare(bar.count, data.count);
        compare(bar.currentIndex, data.current);
        verify(child(bar, "baseLine").visible);
    }

    function test_tabBarClickAndLooks() {
        const bar = createTemporaryObject(tabBarComponent, testCase, {"model": ["Phone", "Email"]});
        const second = bar.itemAt(1);
        const first = bar.itemAt(0);
        verify(child(first, "tabBar").visible);
        verify(Qt.colorEqual(child(first, "tabBar").color, DefaultStyle.main1_500_main));
        verify(!child(second, "tabBar").visible);
        mouseMove(second);
        tryVerify(() => second.hovered);
        verify(child(second, "tabBar").visible, "a hovered tab shows its bar");
        verify(Qt.colorEqual(child(second, "tabBar").color, DefaultStyle.main2_400));
        mouseClick(second);
        compare(bar.currentIndex, 1);
        verify(!child(second, "focusFrame").visible, "a press gives no keyboard frame");
        mouseMove(testCase, 590, 490);
        tryVerify(() => !first.hovered);
        verify(!child(first, "tabBar").visible);
        first.forceActiveFocus(Qt.TabFocusReason);
        tryVerify(() => child(first, "focusFrame").visible);
        compare(child(first, "focusFrame").border.width, 3);
        bar.model = ["One", "Two", "Three"];
        compare(bar.count, 3);
        compare(bar.itemAt(2).label, "Three");
    }

    // Counts in the labels change while a tab is chosen: as many tabs keep the choice, a new number of tabs starts
    // again from the first.
    function test_newLabelsKeepTheChosenTab() {
        const bar = createTemporaryObject(tabBarComponent, testCase, {"model": ["read 1", "received 1"]});
        mouseClick(bar.itemAt(1));
        compare(bar.currentIndex, 1);
        const chosen = bar.itemAt(1);
        bar.model = ["read 2", "received 0"];
        compare(bar.currentIndex, 1);
        compare(bar.itemAt(1), chosen);
        compare(child(bar.itemAt(1), "tabText").text, "received 0");
        compare(bar.itemAt(0).Accessible.name, "read 2");
        bar.model = ["read 2"];
        compare(bar.count, 1);
        compare(bar.currentIndex, 0);
    }

    function test_tabTextsFromOutsideShowAsTyped() {
        const bar = createTemporaryObject(tabBarComponent, testCase, {"model": ["<b>bold</b> & co"]});
        const tab = bar.itemAt(0);
        compare(tab.Accessible.name, "<b>bold</b> & co");
        const text = child(tab, "tabText");
        verify(text.text.indexOf("&lt;b") >= 0, text.text);
        verify(text.text.indexOf("<b>") < 0);
    }

    function test_tabBarOverflowKeepsTabWidths() {
        const labels = ["A", "Lot", "Of", "Tab", "Buttons (which one has a very long label)", "For", "The", "Tab", "Bar", "To", "Not", "Have", "Enough", "Space", "To", "Display", "Them", "All"];
        const bar = createTemporaryObject(tabBarComponent, testCase, {"model": labels, "spacing": 10, "contentWidth": 400, "width": 400});
        compare(bar.count, 18);
        let total = 0;
        for (let i = 0; i < bar.count; ++i) {
            const tab = bar.itemAt(i);
            compare(tab.width, tab.implicitWidth, "tab " + i + " keeps its text's width");
            total += tab.width;
        }
        verify(total + 17 * 10 > 400, "the tabs need more room than the bar has");
        const list = bar.contentItem;
        verify(list.contentWidth > list.width);
        verify(list.interactive, "the row of tabs can be flicked sideways");
    }

    Component {
        id: flickableForm

        Flickable {
            property alias form: form

            width: 300
            height: 200
            contentHeight: column.height

            Column {
                id: column

                width: parent.width

                Item {
                    width: 10
                    height: 500
                }

                FormItemLayout {
                    id: form

                    width: 300
                    label: "Name"
                    contentItem: Control.TextField {
                        width: 200
                        height: 40
                    }
                }

                Item {
                    width: 10
                    height: 500
                }
            }
        }
    }

    function test_errorScrollsTheFlickableJustEnough_data() {
        return [{"tag": "below the view: its bottom meets the view's bottom", "startY": 0, "below": true},
                {"tag": "above the view: its top meets the view's top", "startY": 900, "below": false}];
    }

    function test_errorScrollsTheFlickableJustEnough(data) {
        const flick = createTemporaryObject(flickableForm, testCase);
        const form = flick.form;
        flick.contentY = data.startY;
        form.errorMessage = "Please enter a username";
        const top = form.y;
        if (data.below)
            compare(flick.contentY, top + form.height - flick.height);
        else
            compare(flick.contentY, top);
        // Already visible: nothing moves; an empty message scrolls nothing.
        const settled = flick.contentY;
        form.errorMessage = "";
        form.errorMessage = "Another";
        compare(flick.contentY, settled);
    }

    function test_errorLineClearsAfterFiveSeconds() {
        const flick = createTemporaryObject(flickableForm, testCase);
        const form = flick.form;
        const heightBefore = form.height;
        const setAt = Date.now();
        form.errorMessage = "Please enter a username";
        verify(form.errorTextVisible);
        compare(form.height, heightBefore, "the error line is always reserved");
        tryCompare(form, "errorMessage", "", 6000);
        verify(Date.now() - setAt >= 4900, "gone after five seconds, not before: " + (Date.now() - setAt));
        verify(!form.errorTextVisible);
        compare(form.height, heightBefore);
        form.errorMessage = "Again";
        form.clearErrorText();
        compare(form.errorMessage, "");
    }

    // Pages reach the error line itself to set a message that may be empty.
    function test_errorLineTakesSetText() {
        const flick = createTemporaryObject(flickableForm, testCase);
        const form = flick.form;
        const line = form.errorTextItem;
        line.setText("Please enter a username");
        compare(form.errorMessage, "Please enter a username");
        verify(form.errorTextVisible);
        verify(line.isVisible);
        verify(Qt.colorEqual(line.color, DefaultStyle.danger_500_main));
        compare(line.font.pixelSize, Typography.b3.pixelSize);
        line.setText("");
        compare(form.errorMessage, "");
        verify(!form.errorTextVisible);
        line.setText("Again");
        tryCompare(form, "errorMessage", "", 6000);
    }

    Component {
        id: dialogForm

        Flickable {
            property alias form: form

            width: 300
            height: 100
            contentHeight: 1000

            Control.Control {
                width: 300
                height: 100
                contentItem: Item {
                    FormItemLayout {
                        id: form

                        y: 400
                        width: 300
                    }
                }
            }
        }
    }

    // The walk ends at the dialog's control: the flickable around it stays where it is.
    function test_errorInsideAControlScrollsNothing() {
        const flick = createTemporaryObject(dialogForm, testCase);
        flick.form.errorMessage = "Error";
        compare(flick.contentY, 0);
    }

    Component {
        id: formLooks

        FormItemLayout {
            width: 300
        }
    }

    function test_formTitleRow_data() {
        return [{"tag": "empty label hides the mark too", "label": "", "mandatory": true, "tooltip": "", "indication": "", "labelShown": false, "help": false},
                {"tag": "mandatory label", "label": "Name", "mandatory": true, "tooltip": "", "indication": "Required", "labelShown": true, "help": false},
                {"tag": "help button", "label": "Name", "mandatory": false, "tooltip": "Your name", "indication": "", "labelShown": true, "help": true}];
    }

    function test_formTitleRow(data) {
        const form = createTemporaryObject(formLooks, testCase, {"label": data.label, "mandatory": data.mandatory, "tooltip": data.tooltip, "labelIndication": data.indication});
        const label = child(form, "label");
        compare(label.visible, data.labelShown);
        if (data.labelShown)
            compare(label.text, data.label + (data.mandatory ? "*" : ""));
        compare(child(form, "helpButton").visible, data.help);
        compare(child(form, "indication").visible, data.indication !== "");
        if (data.help)
            compare(child(form, "helpButton").Accessible.name, "Open Name popup");
    }

    Component {
        id: detailComponent

        DetailLayout {
            width: 400
            label: "Details"
            content: Rectangle {
                property int edits: 0

                objectName: "body"
                implicitWidth: 100
                implicitHeight: 80
            }
        }
    }

    function test_detailLayoutFoldsKeepingItsContent() {
        const detail = createTemporaryObject(detailComponent, testCase);
        const expand = child(detail, "expandButton");
        const pane = child(detail, "pane");
        const body = detail.content;
        body.edits = 3;
        verify(pane.visible);
        compare(expand.icon.source, Qt.resolvedUrl(AppIcons.upArrow));
        const unfoldedHeight = detail.implicitHeight;
        mouseClick(expand);
        verify(!pane.visible);
        compare(expand.icon.source, Qt.resolvedUrl(AppIcons.downArrow));
        tryVerify(() => detail.implicitHeight < unfoldedHeight, 1000, "a folded body takes no room");
        mouseClick(expand);
        verify(pane.visible);
        compare(detail.content, body);
        compare(detail.content.edits, 3);
    }

    // A reader of the screen hears what each title button does to which block.
    function test_detailLayoutButtonsAreNamedAfterTheirBlock() {
        const detail = createTemporaryObject(detailComponent, testCase, {"icon": AppIcons.question});
        const expand = child(detail, "expandButton");
        compare(child(detail, "iconButton").Accessible.name, "More info Details");
        compare(expand.Accessible.name, "Shrink Details");
        mouseClick(expand);
        compare(expand.Accessible.name, "Expand Details");
        detail.label = "Trust";
        compare(expand.Accessible.name, "Expand Trust");
    }

    // The body is the display elements' rounded pane, with the block's own paddings.
    function test_detailLayoutBodyIsTheRoundedPane() {
        DefaultStyle.dp = 1.0;
        const detail = createTemporaryObject(detailComponent, testCase);
        const pane = child(detail, "pane");
        verify(Qt.colorEqual(pane.backgroundColor, DefaultStyle.grey_0), String(pane.backgroundColor));
        verify(Qt.colorEqual(pane.background.color, DefaultStyle.grey_0));
        compare(pane.background.radius, 15);
        pane.backgroundColor = "red";
        verify(Qt.colorEqual(pane.background.color, "red"), "the pane draws its own background");
        compare([pane.leftPadding, pane.rightPadding, pane.topPadding, pane.bottomPadding], [20, 20, 17, 17]);
        compare(pane.width, detail.width);
        compare(detail.content.x, 20);
        compare(detail.content.y, 17);
    }

    function test_detailLayoutIconButton_data() {
        return [{"tag": "undefined", "icon": undefined, "shown": false}, {"tag": "null", "icon": null, "shown": false},
                {"tag": "empty text", "icon": "", "shown": true}];
    }

    function test_detailLayoutIconButton(data) {
        const detail = createTemporaryObject(detailComponent, testCase);
        detail.icon = data.icon;
        compare(child(detail, "iconButton").visible, data.shown);
    }

    Component {
        id: sectionComponent

        Section {
            width: 300
        }
    }

    function test_sectionDrawsItsSeparator() {
        DefaultStyle.dp = 1.0;
        const section = createTemporaryObject(sectionComponent, testCase, {"spacing": 0});
        const separator = child(section, "separator");
        verify(separator.visible);
        compare(separator.height, 1);
        compare(separator.y, section.contentLayout.height);
        compare(section.contentLayout.spacing, 8);
    }

    Component {
        id: listWithBar

        ListView {
            width: 200
            height: 100
            model: 50
            delegate: Rectangle {
                width: 200
                height: 20
            }
            Control.ScrollBar.vertical: ScrollBar {}
        }
    }

    function test_scrollBarWidths_data() {
        return [{"tag": "default paddings", "right": 0, "width": 6}, {"tag": "right padding 8", "right": 8, "width": 14}];
    }

    function test_scrollBarWidths(data) {
        DefaultStyle.dp = 1.0;
        const list = createTemporaryObject(listWithBar, testCase);
        const bar = list.Control.ScrollBar.vertical;
        bar.rightPadding = data.right;
        compare(bar.implicitWidth, data.width);
        compare(bar.contentItem.width, 6);
        verify(Qt.colorEqual(bar.contentItem.color, DefaultStyle.grey_850));
        bar.color = "red";
        verify(Qt.colorEqual(bar.contentItem.color, "red"));
    }

    Component {
        id: carouselComponent

        Carousel {
            width: 400
            itemsCount: 3
            itemsList: Repeater {
                model: 3

                Rectangle {
                    required property int index

                    objectName: "slide" + index
                    implicitWidth: 300
                    implicitHeight: 100
                }
            }
        }
    }

    function test_carouselDirectionAndMarker() {
        const carousel = createTemporaryObject(carouselComponent, testCase);
        const slides = child(carousel, "slides");
        compare(carousel.currentIndex, 0);
        const dot0 = child(carousel, "dot0");
        const dot2 = child(carousel, "dot2");
        const marker = child(carousel, "marker");
        tryCompare(marker, "x", dot0.x + dot0.width / 2 - marker.width / 2);
        // Going forward the slide comes from the right, going back from the left: every x it passes through
        // lies on that side.
        const third = slides.children[2];
        const first = slides.children[0];
        compare(third.objectName, "slide2");
        let path = [];
        third.xChanged.connect(() => path.push(third.x));
        first.xChanged.connect(() => path.push(first.x));
        mouseClick(dot2);
        compare(carousel.currentIndex, 2);
        verify(third.visible);
        tryCompare(third, "opacity", 1, 1000);
        tryCompare(third, "x", 0, 1000);
        verify(path.some(x => x > 0) && path.every(x => x >= 0), JSON.stringify(path));
        tryCompare(marker, "x", dot2.x + dot2.width / 2 - marker.width / 2);
        path = [];
        mouseClick(dot0);
        tryCompare(first, "opacity", 1, 1000);
        tryCompare(first, "x", 0, 1000);
        verify(path.some(x => x < 0) && path.every(x => x <= 0), JSON.stringify(path));
        const x = first.x;
        carousel.goToSlide(0);
        compare(first.x, x, "the slide already shown runs no transition");
    }

    Component {
        id: emptyCarousel

        Carousel {
            itemsCount: 0
            itemsList: []
        }
    }

    function test_carouselWithoutSlides() {
        const carousel = createTemporaryObject(emptyCarousel, testCase);
        compare(child(carousel, "marker").x, 0);
        compare(child(carousel, "dot0"), null);
    }
}
