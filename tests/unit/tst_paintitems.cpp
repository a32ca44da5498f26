#include "tools/DashRectangle.hpp"
#include "tools/FPSCounter.hpp"
#include "tools/RoundedFill.hpp"

#include <QImage>
#include <QPainter>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

// The fill's nodes as the scene graph would get them, without a window.
class RoundedFillProbe : public RoundedFill {
public:
    QSGNode *paint(QSGNode *old = nullptr) { return updatePaintNode(old, nullptr); }
};

QRectF boundsOf(const QSGGeometry &geometry) {
    const auto *points = static_cast<const float *>(geometry.vertexData());
    const int stride = geometry.sizeOfVertex() / static_cast<int>(sizeof(float));
    float left = points[0], top = points[1], right = points[0], bottom = points[1];
    for (int index = 1; index < geometry.vertexCount(); ++index) {
        left = std::min(left, points[index * stride]);
        right = std::max(right, points[index * stride]);
        top = std::min(top, points[index * stride + 1]);
        bottom = std::max(bottom, points[index * stride + 1]);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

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

    void roundedFillBodyBlendsOnlyWhenItsColourDoes_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("blends");
        QTest::newRow("opaque") << QColor(0xff, 0xea, 0xdb) << false;
        QTest::newRow("translucent") << QColor(0xff, 0xea, 0xdb, 0x80) << true;
    }

    // An opaque body is drawn with the scene graph's opaque items, so texts over a list of bubbles batch together;
    // only the corners' fringes blend, each apart within its own corner.
    void roundedFillBodyBlendsOnlyWhenItsColourDoes() {
        QFETCH(QColor, color);
        QFETCH(bool, blends);
        RoundedFillProbe fill;
        fill.setSize(QSizeF(300, 60));
        fill.setRadius(16);
        fill.setColor(color);
        std::unique_ptr<QSGNode> node(fill.paint());
        QVERIFY(node && node->type() == QSGNode::GeometryNodeType);
        auto *body = static_cast<QSGGeometryNode *>(node.get());
        QCOMPARE(body->material()->flags().testFlag(QSGMaterial::Blending), blends);
        QCOMPARE(boundsOf(*body->geometry()), QRectF(0, 0, 300, 60));

        const QList<QRectF> corners{{0, 0, 16, 16}, {284, 0, 16, 16}, {284, 44, 16, 16}, {0, 44, 16, 16}};
        QCOMPARE(body->childCount(), corners.size());
        for (int index = 0; index < corners.size(); ++index) {
            const auto *fringe = static_cast<const QSGGeometryNode *>(body->childAtIndex(index));
            QVERIFY(fringe->material()->flags().testFlag(QSGMaterial::Blending));
            const QRectF bounds = boundsOf(*fringe->geometry());
            // Half a pixel each way of the arc, so within a pixel of its corner's square.
            QVERIFY2(corners[index].adjusted(-0.5, -0.5, 0.5, 0.5).contains(bounds),
                     qPrintable(QStringLiteral("corner %1: %2,%3 %4x%5")
                                    .arg(index)
                                    .arg(bounds.x())
                                    .arg(bounds.y())
                                    .arg(bounds.width())
                                    .arg(bounds.height())));
        }
    }

    void roundedFillDrawsNothingEmptyOrClear() {
        RoundedFillProbe fill;
        fill.setSize(QSizeF(40, 30));
        fill.setColor(Qt::transparent);
        QCOMPARE(fill.paint(), nullptr);
        fill.setColor(Qt::red);
        fill.setSize(QSizeF(0, 30));
        QCOMPARE(fill.paint(), nullptr);
        // A radius larger than half the side is held to it, as a rectangle's is.
        fill.setSize(QSizeF(40, 30));
        fill.setRadius(100);
        std::unique_ptr<QSGNode> node(fill.paint());
        QVERIFY(node);
        const QRectF first = boundsOf(*static_cast<QSGGeometryNode *>(node->firstChild())->geometry());
        QVERIFY2(first.width() <= 15.5 && first.height() <= 15.5, qPrintable(QString::number(first.width())));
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
