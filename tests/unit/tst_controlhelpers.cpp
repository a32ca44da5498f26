/*
 * Checks calculations that take their whole input as arguments, mostly through tables of values:
 * the zoom step of a wheel event, the size and position of a movable area, and the place of a
 * popup panel. One further test walks over real QQuickItem children to find the next or previous
 * one that can take the focus. No window is opened and no test depends on another, so a row can be
 * read and changed on its own.
 */
#include "tools/controls/MovableAreaGeometry.hpp"
#include "tools/controls/PopupPlacement.hpp"

#include <QQuickItem>
#include <QTest>

#include <memory>

// The maths behind the popup button's panel and the movable mouse area.
class ControlHelpersTest : public QObject {
    Q_OBJECT

private slots:
    // One wheel step, by the time since the previous one.
    void zoomStepFollowsTheWheelsPace_data() {
        // The rows fit a step of 4 divided by the elapsed milliseconds, kept between 0.01 and 1.
        // After 8 ms that is 0.5, hence 1.5 up and 0.5 down; after 40 ms it is 0.1, hence 1.1 and
        // 0.9.
        QTest::addColumn<double>("previousMs");
        QTest::addColumn<double>("nowMs");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");
        QTest::newRow("first wheel event") << 0.0 << 1000.0 << 1.01 << 0.99;
        // No time has passed, so a plain division would be by zero. The step must be the largest
        // one instead.
        QTest::newRow("same millisecond") << 1000.0 << 1000.0 << 2.0 << 0.5;
        // The full step of 1 would bring the scale down to 0, so the lower limit of 0.5 shows
        // here.
        QTest::newRow("4 ms") << 1000.0 << 1004.0 << 2.0 << 0.5;
        QTest::newRow("8 ms") << 1000.0 << 1008.0 << 1.5 << 0.5;
        QTest::newRow("40 ms") << 1000.0 << 1040.0 << 1.1 << 0.9;
        QTest::newRow("400 ms") << 1000.0 << 1400.0 << 1.01 << 0.99;
        // 4 / 60000 would hardly move the scale, so the smallest step of 0.01 applies.
        QTest::newRow("a minute") << 1000.0 << 61000.0 << 1.01 << 0.99;
    }

    void zoomStepFollowsTheWheelsPace() {
        QFETCH(double, previousMs);
        QFETCH(double, nowMs);
        QFETCH(double, up);
        QFETCH(double, down);
        QCOMPARE(MovableAreaGeometry::nextScale(1.0, previousMs, nowMs, 120), up);
        QCOMPARE(MovableAreaGeometry::nextScale(1.0, previousMs, nowMs, -120), down);
        // Horizontal scrolling only counts as a step down.
        QCOMPARE(MovableAreaGeometry::nextScale(1.0, previousMs, nowMs, 0), down);
    }

    void zoomOutStopsAtHalf() {
        // A slow step down from 0.5 would end just below half and a fast one from 0.6 far below
        // it; both must give exactly 0.5.
        QCOMPARE(MovableAreaGeometry::nextScale(0.5, 1000, 1400, -120), 0.5);
        QCOMPARE(MovableAreaGeometry::nextScale(0.6, 1000, 1004, -120), 0.5);
    }

    void eachSideIsCappedByTheBounds() {
        // Width and height are limited separately, so the proportions may change: 300 x 2 = 600 is
        // cut to 500, while 180 x 2 = 360 fits within 400.
        QCOMPARE(MovableAreaGeometry::scaledSize({300, 180}, 2.0, {500, 400}), QSizeF(500, 360));
        QCOMPARE(MovableAreaGeometry::scaledSize({300, 180}, 0.5, {500, 400}), QSizeF(150, 90));
    }

    void positionKeepsTheMargin_data() {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QPointF>("expected");
        // Bounds: (0, 0) to (800, 600), margin 10.
        QTest::newRow("free move") << QPointF(100, 100) << QSizeF(300, 180) << QPointF(20, -30) << QPointF(120, 70);
        // The furthest allowed corner is 800 - 300 - 10 = 490 and 600 - 180 - 10 = 410. The move
        // asks for (530, 450) and is held at both.
        QTest::newRow("past the right and bottom")
            << QPointF(480, 400) << QSizeF(300, 180) << QPointF(50, 50) << QPointF(490, 410);
        QTest::newRow("past the left and top")
            << QPointF(5, 5) << QSizeF(300, 180) << QPointF(-50, -50) << QPointF(10, 10);
        // The upper limit, 800 - 900 - 10 = -110, lies below the lower one of 10. The left and top
        // margin has to win, so that the start of the area stays visible.
        QTest::newRow("wider and taller than the bounds: at the margin")
            << QPointF(0, 0) << QSizeF(900, 700) << QPointF(0, 0) << QPointF(10, 10);
    }

    void positionKeepsTheMargin() {
        QFETCH(QPointF, position);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, delta);
        QFETCH(QPointF, expected);
        QCOMPARE(MovableAreaGeometry::boundedPosition(position, size, delta, QRectF(0, 0, 800, 600), 10), expected);
    }

    // A panel of 100 x 100 with a margin of 10 under a 30 x 30 button in a 600 x 400 window.
    void panelPlacement_data() {
        // The button's position is in the window, while popupY and the expected point are relative
        // to the button.
        QTest::addColumn<QPointF>("button");
        QTest::addColumn<qreal>("popupY");
        QTest::addColumn<QSizeF>("panel");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("room under the button") << QPointF(100, 50) << 30.0 << QSizeF(100, 100) << QPointF(0, 30);
        // Below the button the panel would end at 330 + 30 + 100 = 460, past 400. It moves beside
        // the button, to x = 30, and up by 40, so that it ends at 390 with the margin left.
        QTest::newRow("near the bottom") << QPointF(100, 330) << 30.0 << QSizeF(100, 100) << QPointF(30, -40);
        // There is no room on the right either, as 560 + 30 + 100 = 690 is past 600. The panel
        // goes to the left by its width and the margin, -110.
        QTest::newRow("near the bottom-right corner")
            << QPointF(560, 330) << 30.0 << QSizeF(100, 100) << QPointF(-110, -40);
        QTest::newRow("reaching the right edge counts")
            << QPointF(540, 50) << 30.0 << QSizeF(100, 100) << QPointF(-110, 30);
        // It cannot fit at any height, so its top is put at the top of the window: 200 - 200 = 0.
        QTest::newRow("taller than the window") << QPointF(100, 200) << 30.0 << QSizeF(100, 500) << QPointF(30, -200);
        // The panel spans 180 to 280 in the window and ends above the button at 300, so it need
        // not move aside.
        QTest::newRow("clear above the button") << QPointF(100, 300) << -120.0 << QSizeF(100, 100) << QPointF(0, -120);
    }

    void panelPlacement() {
        QFETCH(QPointF, button);
        QFETCH(qreal, popupY);
        QFETCH(QSizeF, panel);
        QFETCH(QPointF, expected);
        // The negated position is the window's origin as seen from the button.
        QCOMPARE(PopupPlacement::place(popupY, panel, 10, -button, {600, 400}, {30, 30}), expected);
    }

    void placementWithoutWindowStartsFromTheOrigin() {
        // In a window of size 0 x 0 nothing fits on the right, so x is -(100 + 10), and y is held
        // at the top, 0.
        QCOMPARE(PopupPlacement::place(30, {100, 100}, 10, {0, 0}, {0, 0}, {30, 30}), QPointF(-110, 0));
    }

    void walkPassesOverHiddenAndUnfocusableChildren() {
        QQuickItem container;
        // Declared after the container so that the children are destroyed first. In the other
        // order the container would delete them as their parent, and the pointers here would do so
        // again.
        std::vector<std::unique_ptr<QQuickItem>> children;
        // entry, separator, hidden entry, entry
        for (int i = 0; i < 4; ++i) {
            children.push_back(std::make_unique<QQuickItem>(&container));
            children.back()->setActiveFocusOnTab(i != 1);
        }
        children[2]->setVisible(false);
        // -1 stands before the first child. From the last child the walk wraps round to the first,
        // and backwards the other way.
        QCOMPARE(PopupPlacement::nextItem(&container, -1), children[0].get());
        QCOMPARE(PopupPlacement::nextItem(&container, 0), children[3].get());
        QCOMPARE(PopupPlacement::nextItem(&container, 3), children[0].get());
        QCOMPARE(PopupPlacement::previousItem(&container, 0), children[3].get());
        QCOMPARE(PopupPlacement::previousItem(&container, 3), children[0].get());
        children[0]->setVisible(false);
        children[3]->setVisible(false);
        // With no child left to take the focus, the walk has to end with null rather than go round
        // for ever.
        QCOMPARE(PopupPlacement::nextItem(&container, -1), nullptr);
        QCOMPARE(PopupPlacement::previousItem(&container, 0), nullptr);
        QCOMPARE(PopupPlacement::nextItem(nullptr, -1), nullptr);
    }
};

QTEST_MAIN(ControlHelpersTest)
#include "tst_controlhelpers.moc"
