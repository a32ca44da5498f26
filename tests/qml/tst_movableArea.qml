import QtQuick
import QtTest
import Parlovox

// The movable mouse area over a preview tile inside a bounding item, as the call view lays it.
TestCase {
    id: testCase

    name: "MovableMouseArea"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        Item {
            id: view

            property alias preview: preview
            property alias area: area
            property int resets: 0

            width: 800
            height: 600

            Rectangle {
                id: preview

                x: 480
                y: 400
                width: 300
                height: 180
                color: "grey"

                MovableMouseArea {
                    id: area

                    anchors.fill: parent
                    movableArea: view
                    margin: 10
                    drag.target: preview
                    onRequestResetPosition: ++view.resets
                }
            }
        }
    }

    function test_dragStopsAtTheMargins() {
        const view = createTemporaryObject(viewComponent, testCase);
        const preview = view.preview;
        mousePress(view.area, 150, 90);
        for (let i = 1; i <= 20; ++i)
            mouseMove(view.area, 150 + i * 20, 90 + i * 20);
        verify(view.area.dragging);
        mouseRelease(view.area, 150 + 400, 90 + 400);
        verify(!view.area.dragging);
        compare(preview.x, 800 - 300 - 10);
        compare(preview.y, 600 - 180 - 10);
    }

    function test_hoverMovesNothing() {
        const view = createTemporaryObject(viewComponent, testCase);
        mouseMove(view.area, 10, 10);
        mouseMove(view.area, 100, 100);
        compare(view.preview.x, 480);
        compare(view.preview.y, 400);
    }

    // The first step zooms by 1 %, a step right after it doubles: the tile grows past the corner's room and is
    // pushed left and up to keep the margin.
    function test_enlargingInTheCornerPushesItBack() {
        const view = createTemporaryObject(viewComponent, testCase);
        const preview = view.preview;
        mouseWheel(view.area, 150, 90, 0, 120);
        mouseWheel(view.area, 150, 90, 0, 120);
        verify(view.area.scaled);
        verify(preview.width > 310, preview.width);
        fuzzyCompare(preview.x + preview.width, 800 - 10, 0.001);
        fuzzyCompare(preview.y + preview.height, 600 - 10, 0.001);
    }

    function test_eachSideStopsAtTheBounds() {
        const view = createTemporaryObject(viewComponent, testCase);
        for (let i = 0; i < 5; ++i)
            mouseWheel(view.area, 150, 90, 0, 120);
        compare(view.preview.width, 800);
        compare(view.preview.height, 600);
        // Too large for the margins: it sits at the margin from the left and top edges.
        compare(view.preview.x, 10);
        compare(view.preview.y, 10);
    }

    function test_rightClickRestoresThenAsksForHome() {
        const view = createTemporaryObject(viewComponent, testCase);
        const preview = view.preview;
        mouseWheel(view.area, 150, 90, 0, 120);
        verify(preview.width !== 300);
        mouseClick(view.area, 20, 20, Qt.RightButton);
        compare(preview.width, 300);
        compare(preview.height, 180);
        compare(view.resets, 0, "the first right click only undoes the zoom");
        verify(!view.area.scaled);
        mouseClick(view.area, 20, 20, Qt.RightButton);
        compare(view.resets, 1);
    }

    function test_zoomOutStopsAtHalf() {
        const view = createTemporaryObject(viewComponent, testCase);
        for (let i = 0; i < 10; ++i)
            mouseWheel(view.area, 150, 90, 0, -120);
        compare(view.area.mScale, 0.5);
        compare(view.preview.width, 150);
        compare(view.preview.height, 90);
    }

    function test_middleClickIsNotTaken() {
        const view = createTemporaryObject(viewComponent, testCase);
        verify(!(view.area.acceptedButtons & Qt.MiddleButton));
    }
}
