import QtQuick
import QtTest
import Parlovox

// Scrolling a list, or a flickable holding lists, just enough to show the list's current item whole.
TestCase {
    id: testCase

    name: "ListScrolling"
    width: 400
    height: 400
    visible: true
    when: windowShown

    Component {
        id: plainList

        ListView {
            width: 200
            height: 100
            model: 20
            delegate: Rectangle {
                width: 200
                height: 40
            }
        }
    }

    // A page's flickable with one list 100 down, under a header of 40.
    Component {
        id: pageWithList

        Flickable {
            property alias list: list

            width: 200
            height: 200
            contentHeight: 1200

            ListView {
                id: list

                property bool expanded: true
                property real headerHeight: 40

                y: 100
                width: 200
                height: 800
                interactive: false
                model: 20
                delegate: Rectangle {
                    width: 200
                    height: 40
                }
            }
        }
    }

    function test_itemPartlyHidden_data() {
        return [{"tag": "half under the top edge: up by the hidden part", "contentY": 100, "index": 2, "expected": 80},
                {"tag": "half under the bottom edge: its bottom meets the view's", "contentY": 0, "index": 2, "expected": 20},
                {"tag": "fully shown: nothing moves", "contentY": 40, "index": 2, "expected": 40}];
    }

    function test_itemPartlyHidden(data) {
        const list = createTemporaryObject(plainList, testCase);
        list.currentIndex = data.index;
        list.contentY = data.contentY;
        Utils.updatePosition(list, list);
        compare(list.contentY, data.expected);
    }

    function test_headerAndListOffsetsCount() {
        const page = createTemporaryObject(pageWithList, testCase);
        page.list.currentIndex = 5;
        Utils.updatePosition(page, page.list);
        // The item's top is 100 + 40 + 5 x 40 = 340; its bottom 380 meets the view's bottom.
        compare(page.contentY, 380 - 200);
    }

    function test_foldedListScrollsBackToTheStart() {
        const page = createTemporaryObject(pageWithList, testCase);
        page.list.currentIndex = 5;
        page.contentY = 300;
        page.list.expanded = false;
        Utils.updatePosition(page, page.list);
        compare(page.contentY, 0);
    }

    function test_nothingToShowMovesNothing() {
        const list = createTemporaryObject(plainList, testCase, {"model": 0});
        list.contentY = 0;
        Utils.updatePosition(list, list);
        compare(list.contentY, 0);
        const flat = createTemporaryObject(pageWithList, testCase, {"height": 0});
        flat.list.currentIndex = 5;
        Utils.updatePosition(flat, flat.list);
        compare(flat.contentY, 0);
    }

    Component {
        id: labelButtonComponent

        LabelButton {
            label: "Call"
            button.icon.source: AppIcons.phone
        }
    }

    function test_labelButtonNamesItsButtonWithTheCaption() {
        const labelButton = createTemporaryObject(labelButtonComponent, testCase);
        compare(labelButton.text.text, "Call");
        compare(labelButton.button.Accessible.name, "Call");
        labelButton.label = "Message";
        compare(labelButton.text.text, "Message");
        compare(labelButton.button.Accessible.name, "Message");
        labelButton.label = "";
        compare(labelButton.button.Accessible.name, "");
        verify(labelButton.button.width > 0, "the button keeps its size without a caption");
        compare(labelButton.button.width, labelButton.button.height);
    }
}
