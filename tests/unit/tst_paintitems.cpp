#include "tools/DashRectangle.hpp"
#include "tools/FPSCounter.hpp"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <limits>

class PaintItemsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { DashRectangle::setScreenRatio(1.0); }

    void dashRectangleDrawsADottedFrame() {
        DashRectangle frame;
        frame.setPosition(QPointF(10, 10));
        frame.setSize(QSizeF(80, 60));
        frame.setColor(Qt::red);
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            frame.paint(&painter);
        }
        // Along the top edge the dots alternate with gaps; the inside stays transparent.
        int painted = 0, gaps = 0;
        for (int x = 20; x < 80; ++x)
            (image.pixelColor(x, 10).alpha() > 0 ? painted : gaps)++;
        QVERIFY2(painted > 10 && gaps > 10, qPrintable(QStringLiteral("%1 / %2").arg(painted).arg(gaps)));
        QCOMPARE(image.pixelColor(50, 40).alpha(), 0);
    }

    void dashRectanglePenFollowsTheScreenRatio() {
        DashRectangle frame;
        QCOMPARE(frame.penWidth(), 4.0);
        DashRectangle::setScreenRatio(1.5);
        QCOMPARE(frame.penWidth(), 6.0);
    }

    void dashRectangleSettersCompare() {
        DashRectangle frame;
        QSignalSpy color(&frame, &DashRectangle::colorChanged);
        QSignalSpy radius(&frame, &DashRectangle::radiusChanged);
        frame.setColor(Qt::blue);
        frame.setColor(Qt::blue);
        frame.setRadius(4);
        frame.setRadius(4);
        QCOMPARE(color.size(), 1);
        QCOMPARE(radius.size(), 1);
        // Not a number never equals itself.
        frame.setRadius(std::numeric_limits<float>::quiet_NaN());
        frame.setRadius(std::numeric_limits<float>::quiet_NaN());
        QCOMPARE(radius.size(), 3);
    }

    void fpsCounterAveragesTwoSeconds() {
        FPSCounter counter;
        QSignalSpy changed(&counter, &FPSCounter::fpsChanged);
        // A frame every 17 ms, steadily, for three seconds: 59 of them within the last second.
        for (int frame = 0; frame < 180; ++frame)
            counter.recordFrame(1'000'000 + frame * 17);
        QCOMPARE(counter.fps(), 59);
        const auto emitted = changed.size();
        for (int frame = 180; frame < 240; ++frame)
            counter.recordFrame(1'000'000 + frame * 17);
        QCOMPARE(changed.size(), emitted);

        // After a pause the first frame shows the mean of the new count and the old one.
        counter.recordFrame(1'000'000 + 10'000);
        QCOMPARE(counter.fps(), (1 + 59) / 2);
    }
};

QTEST_MAIN(PaintItemsTest)
#include "tst_paintitems.moc"
