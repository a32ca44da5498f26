pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Parlovox

// The slot a list's header or footer is made as, holding an item the list's own file declares: the list makes room
// for the item, and the item shows where the list puts its slot.
TestCase {
    id: testCase

    name: "ListSlot"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property url slotUrl: "qrc:/qt/qml/Parlovox/view/Control/Container/ListSlot.qml"

    Component {
        id: listComponent

        ListView {
            id: list

            property alias headerContent: headerContent
            property alias footerContent: footerContent

            width: 300
            height: 200
            model: 3
            // From the slot's own file, as a file whose components are bound to it makes them.
            header: Qt.createComponent(testCase.slotUrl, Component.PreferSynchronous, list)
            footer: Qt.createComponent(testCase.slotUrl, Component.PreferSynchronous, list)
            delegate: Rectangle {
                required property int index

                width: list.width
                height: 20
            }

            Rectangle {
                id: headerContent

                parent: list.headerItem
                width: list.width
                height: 10
            }

            Rectangle {
                id: footerContent

                parent: list.footerItem
                x: (list.width - width) / 2
                width: 100
                height: 30
            }
        }
    }

    function test_theListMakesRoomForTheItemsAndPlacesThem() {
        const list = createTemporaryObject(listComponent, testCase);
        verify(list.headerItem && list.footerItem);
        compare(list.headerContent.parent, list.headerItem);
        compare(list.footerContent.parent, list.footerItem);
        tryCompare(list, "contentHeight", 10 + 3 * 20 + 30);
        compare(list.headerContent.mapToItem(list.contentItem, 0, 0).y, list.originY);
        // Below the rows, centred across the list.
        const footerAt = list.footerContent.mapToItem(list.contentItem, 0, 0);
        compare(footerAt.y, list.originY + 10 + 3 * 20);
        compare(footerAt.x, 100);
    }

    function test_theListFollowsTheItemsHeight() {
        const list = createTemporaryObject(listComponent, testCase);
        tryCompare(list, "contentHeight", 100);
        list.headerContent.height = 25;
        list.footerContent.height = 45;
        tryCompare(list, "contentHeight", 25 + 3 * 20 + 45);
        tryCompare(list.itemAtIndex(0), "y", list.originY + 25);
    }
}
