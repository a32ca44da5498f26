/*
 * Checks drawn items without opening a window: dots are painted into an image, scene graph nodes
 * are read straight from their geometry, and animated pictures are decoded from files written to a
 * temporary folder. The frame counter is fed invented times, so its result can be worked out by
 * hand. Size rules are first tested as a pure calculation and then again through real decoding.
 * Decoding ends later than the call that starts it, so those tests wait on the status before they
 * read a size or a frame. The screen ratio is shared by the dashed rectangles and is put back
 * after each test.
 */
#include "AnimatedGifs.hpp"
#include "tools/DashRectangle.hpp"
#include "tools/FPSCounter.hpp"
#include "tools/RoundedFill.hpp"
#include "tools/ScaledAnimatedImage.hpp"

#include <QImage>
#include <QPainter>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

// The fill's nodes as the scene graph would get them, without a window.
class RoundedFillProbe : public RoundedFill {
public:
    // updatePaintNode is protected in Qt's item class, so it takes a derived class to call it from
    // a test. Without an old node a new tree is asked for, and the caller has to delete what it
    // gets.
    QSGNode *paint(QSGNode *old = nullptr) { return updatePaintNode(old, nullptr); }
};

// Takes the first two floats of each vertex as x and y and keeps their extremes. The geometry
// needs at least one vertex, because the first one seeds all four sides.
QRectF boundsOf(const QSGGeometry &geometry) {
    const auto *points = static_cast<const float *>(geometry.vertexData());
    // A vertex may carry more than its position, so the step is the whole vertex counted in
    // floats: 12 bytes give 3, and the next x lies three floats on.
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
    // Qt Test calls this after each test function and each data row. The ratio is static, so the
    // 1.5 set by one test would otherwise still widen the pens of the tests after it.
    void cleanup() { DashRectangle::setScreenRatio(1.0); }

    void dashRectangleDrawsADottedFrame() {
        DashRectangle frame;
        frame.setPosition(QPointF(10, 10));
        frame.setSize(QSizeF(80, 60));
        frame.setColor(Qt::red);
        QImage image(100, 100, QImage::Format_ARGB32);
        // A new QImage starts with undefined pixels, and the alpha checks below rely on a clear
        // ground.
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painting before the pixels are read.
            QPainter painter(&image);
            frame.paint(&painter);
        }
        // Along the top edge the dots alternate with gaps; the inside stays transparent.
        int painted = 0, gaps = 0;
        // Sixty columns are counted, from 20 to 79. More than 10 have to be painted and more than
        // 10 bare, so neither a solid line nor a blank one passes.
        for (int x = 20; x < 80; ++x)
            (image.pixelColor(x, 10).alpha() > 0 ? painted : gaps)++;
        QVERIFY2(painted > 10 && gaps > 10, qPrintable(QStringLiteral("%1 / %2").arg(painted).arg(gaps)));
        QCOMPARE(image.pixelColor(50, 40).alpha(), 0);
    }

    void dashRectanglePenFollowsTheScreenRatio() {
        DashRectangle frame;
        QCOMPARE(frame.penWidth(), 4.0);
        DashRectangle::setScreenRatio(1.5);
        // The pen is 4 at a ratio of 1, so 1.5 gives 6. The frame existed before the ratio
        // changed, which shows that the width is not fixed when the item is made.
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
        // The second call with an equal value emits nothing, so two calls leave one signal.
        QCOMPARE(color.size(), 1);
        QCOMPARE(radius.size(), 1);
        // Not a number never equals itself.
        frame.setRadius(std::numeric_limits<float>::quiet_NaN());
        frame.setRadius(std::numeric_limits<float>::quiet_NaN());
        // Both calls count as changes, so the one signal from before becomes three.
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
        // No scene graph takes the node over here, so the test owns it.
        std::unique_ptr<QSGNode> node(fill.paint());
        // The static cast that follows checks nothing, so the node's type has to be settled first.
        QVERIFY(node && node->type() == QSGNode::GeometryNodeType);
        auto *body = static_cast<QSGGeometryNode *>(node.get());
        QCOMPARE(body->material()->flags().testFlag(QSGMaterial::Blending), blends);
        // The body alone reaches all four sides of the item; the fringes are measured apart from
        // it.
        QCOMPARE(boundsOf(*body->geometry()), QRectF(0, 0, 300, 60));

        // Squares as wide as the radius, clockwise from the top left: the right ones start at 300
        // - 16 = 284, the lower ones at 60 - 16 = 44. The child nodes are expected in this same
        // order.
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
        // One reason is enough for no node at all: here the size is fine and the colour is clear,
        // below the colour is fine and the width is zero.
        QCOMPARE(fill.paint(), nullptr);
        fill.setColor(Qt::red);
        fill.setSize(QSizeF(0, 30));
        QCOMPARE(fill.paint(), nullptr);
        // A radius larger than half the side is held to it, as a rectangle's is.
        fill.setSize(QSizeF(40, 30));
        fill.setRadius(100);
        std::unique_ptr<QSGNode> node(fill.paint());
        QVERIFY(node);
        // Half the shorter side of 40 by 30 is 15, and the fringe may reach half a pixel beyond
        // the arc, so 15.5 is the limit. A corner drawn with the radius of 100 would be far
        // larger.
        const QRectF first = boundsOf(*static_cast<QSGGeometryNode *>(node->firstChild())->geometry());
        QVERIFY2(first.width() <= 15.5 && first.height() <= 15.5, qPrintable(QString::number(first.width())));
    }

    void animationSizeFitsItsBounds_data() {
        QTest::addColumn<QSize>("natural");
        // A bound of -1 means none on that side, while 0 is a real bound that leaves no room.
        QTest::addColumn<qreal>("maximumWidth");
        QTest::addColumn<qreal>("maximumHeight");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("wider than the column") << QSize(800, 600) << 400.0 << -1.0 << QSize(400, 300);
        QTest::newRow("narrower than the column") << QSize(300, 200) << 400.0 << -1.0 << QSize(300, 200);
        QTest::newRow("as wide as the column") << QSize(400, 90) << 400.0 << -1.0 << QSize(400, 90);
        // The width is halved, so 101 becomes 50.5 and rounds to 51.
        QTest::newRow("a half rounds up") << QSize(200, 101) << 100.0 << -1.0 << QSize(100, 51);
        QTest::newRow("below a half rounds down") << QSize(300, 100) << 200.0 << -1.0 << QSize(200, 67);
        QTest::newRow("a column of no width") << QSize(800, 600) << 0.0 << -1.0 << QSize(0, 0);
        QTest::newRow("no bound") << QSize(8000, 6000) << -1.0 << -1.0 << QSize(8000, 6000);
        // The tighter bound sets the scale for both sides: 95 / 200 is 0.475, and 100 becomes
        // 47.5, rounded to 48.
        QTest::newRow("wide in a tile") << QSize(200, 100) << 95.0 << 95.0 << QSize(95, 48);
        // Here the height decides: 95 / 400 of 100 is 23.75, rounded to 24.
        QTest::newRow("tall in a tile") << QSize(100, 400) << 95.0 << 95.0 << QSize(24, 95);
        QTest::newRow("small in a tile, never enlarged") << QSize(40, 30) << 95.0 << 95.0 << QSize(40, 30);
        // The result stays within a fractional bound: 95.6 gives 95, where rounding would give 96.
        QTest::newRow("a fractional tile") << QSize(1000, 1000) << 95.6 << 95.6 << QSize(95, 95);
        // Scaled by 400 / 10000 the height would be 0.04 and round to nothing, so it is held to
        // one pixel.
        QTest::newRow("a sliver keeps a pixel") << QSize(10000, 1) << 400.0 << -1.0 << QSize(400, 1);
        // A zero bound on one side empties both, even though the width would fit.
        QTest::newRow("a tile of no height") << QSize(40, 30) << 95.0 << 0.0 << QSize(0, 0);
    }

    void animationSizeFitsItsBounds() {
        QFETCH(QSize, natural);
        QFETCH(qreal, maximumWidth);
        QFETCH(qreal, maximumHeight);
        QFETCH(QSize, fitted);
        QCOMPARE(ScaledAnimatedImage::fittedSize(natural, maximumWidth, maximumHeight), fitted);
    }

    // The frames are decoded at the size chosen from the header, not at the sender's: one that would exceed the
    // picture reader's allocation limit is never read.
    void animationIsDecodedAtTheSizeItIsShown_data() {
        QTest::addColumn<QSize>("natural");
        // Handed to the file generator apart from the frame size, so a file can announce a huge
        // picture and carry a tiny frame. At four bytes a pixel, 30000 by 30000 comes to 3.6 GB,
        // far above Qt's default allocation limit.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("maximumWidth");
        QTest::addColumn<qreal>("maximumHeight");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<int>("status");
        QTest::newRow("wider than the column")
            << QSize(800, 600) << QSize() << 400.0 << -1.0 << QSize(400, 300) << int(ScaledAnimatedImage::Ready);
        QTest::newRow("narrower than the column")
            << QSize(300, 200) << QSize() << 400.0 << -1.0 << QSize(300, 200) << int(ScaledAnimatedImage::Ready);
        QTest::newRow("in a tile") << QSize(400, 200) << QSize() << 95.0 << 95.0 << QSize(95, 48)
                                   << int(ScaledAnimatedImage::Ready);
        QTest::newRow("a column of no width")
            << QSize(800, 600) << QSize() << 0.0 << -1.0 << QSize(0, 0) << int(ScaledAnimatedImage::Null);
        // Whatever the bound, a frame drawn on that screen is beyond the limit.
        QTest::newRow("a header above the allocation limit")
            << QSize(2, 2) << QSize(30000, 30000) << 400.0 << -1.0 << QSize(0, 0) << int(ScaledAnimatedImage::Error);
    }

    void animationIsDecodedAtTheSizeItIsShown() {
        QFETCH(QSize, natural);
        QFETCH(QSize, screen);
        QFETCH(qreal, maximumWidth);
        QFETCH(qreal, maximumHeight);
        QFETCH(QSize, decoded);
        QFETCH(int, status);
        // Declared before the animation, so the folder is removed after the object that reads from
        // it is gone.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("wave.gif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(animatedgifs::animatedGif(natural, {Qt::red, Qt::green}, 5, screen));
        // Closing flushes the data, so the whole file is on disk before it is loaded.
        file.close();

        ScaledAnimatedImage animation;
        // Watching starts before the source is set, so a frame shown at any point of the load is
        // counted.
        QSignalSpy frames(&animation, &ScaledAnimatedImage::currentFrameChanged);
        animation.setMaximumWidth(maximumWidth);
        animation.setMaximumHeight(maximumHeight);
        animation.setSource(QUrl::fromLocalFile(path));
        // The macro runs the event loop while it waits. A status of Null may match at once, before
        // the load has had its turn, which is why the branch without a picture handles events
        // again.
        QTRY_COMPARE_WITH_TIMEOUT(int(animation.getStatus()), status, 5000);
        QCOMPARE(animation.getSourceSize(), decoded);
        // The item asks its layout for exactly the decoded size, which is 0 by 0 when nothing was
        // decoded.
        QCOMPARE(QSizeF(animation.implicitWidth(), animation.implicitHeight()), QSizeF(decoded));
        if (status == ScaledAnimatedImage::Ready) {
            QCOMPARE(animation.getFrameCount(), 2);
            QCOMPARE(animation.getFrame().size(), decoded);
            QVERIFY(animation.isPlaying());
        } else {
            QCOMPARE(animation.getFrameCount(), 0);
            QVERIFY(animation.getFrame().isNull());
            // Nothing comes later either, once the load the source asked for has had its turn.
            QCoreApplication::processEvents();
            QCOMPARE(frames.count(), 0);
            QVERIFY(animation.getFrame().isNull());
        }
    }

    // The frames follow one another at the chosen size, and a new bound decodes the next ones at it.
    void animationPlaysItsFrames() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("wave.gif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(animatedgifs::animatedGif(QSize(120, 60), {Qt::red, Qt::green}, 5));
        file.close();

        ScaledAnimatedImage animation;
        animation.setMaximumWidth(60);
        animation.setSource(QUrl::fromLocalFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(animation.getStatus(), ScaledAnimatedImage::Ready, 5000);
        // Fetches the current frame at every call, so the waiting comparisons below can see it
        // change.
        const auto colour = [&animation]() { return animation.getFrame().pixelColor(10, 10); };
        QCOMPARE(colour(), QColor(Qt::red));
        QTRY_COMPARE_WITH_TIMEOUT(colour(), QColor(Qt::green), 5000);
        // Red coming back after green shows that the animation starts over after its last frame.
        QTRY_COMPARE_WITH_TIMEOUT(colour(), QColor(Qt::red), 5000);
        QCOMPARE(animation.getFrame().size(), QSize(60, 30));

        animation.setMaximumWidth(30);
        // The new bound takes effect through the event loop, so size and frame are both waited
        // for. A width of 30 is a quarter of 120, and 60 becomes 15.
        QTRY_COMPARE_WITH_TIMEOUT(animation.getSourceSize(), QSize(30, 15), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(animation.getFrame().size(), QSize(30, 15), 5000);

        // Drawn centred in the item, its proportions kept.
        animation.setSize(QSizeF(100, 100));
        // The 30 by 15 picture grows by 100 / 30 to fill the width, which makes it 50 high.
        // Painting may enlarge, unlike the choice of the decoded size.
        QCOMPARE(animation.getPaintedWidth(), 100.0);
        QCOMPARE(animation.getPaintedHeight(), 50.0);

        // A column gone to nothing stops it; back, it plays again.
        animation.setMaximumWidth(0);
        QTRY_COMPARE_WITH_TIMEOUT(animation.getStatus(), ScaledAnimatedImage::Null, 5000);
        QVERIFY(animation.getFrame().isNull());
        // The source was not set again, so the bound alone has to bring the picture back.
        animation.setMaximumWidth(60);
        QTRY_COMPARE_WITH_TIMEOUT(animation.getStatus(), ScaledAnimatedImage::Ready, 5000);
        QCOMPARE(animation.getFrame().size(), QSize(60, 30));
    }

    // A file that is no animation, or gone, is an error; no source is nothing.
    void animationOfNoPictureIsAnError() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("broken.gif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text begins with a GIF signature, so the file has to be refused for what follows it.
        file.write("GIF89a not a picture");
        file.close();
        ScaledAnimatedImage animation;
        animation.setSource(QUrl::fromLocalFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(animation.getStatus(), ScaledAnimatedImage::Error, 5000);
        animation.setSource(QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.gif"))));
        // The status is already Loading when setSource returns. Without that, the wait below could
        // be met by the Error left over from the first file.
        QCOMPARE(animation.getStatus(), ScaledAnimatedImage::Loading);
        QTRY_COMPARE_WITH_TIMEOUT(animation.getStatus(), ScaledAnimatedImage::Error, 5000);
        animation.setSource(QUrl());
        QTRY_COMPARE_WITH_TIMEOUT(animation.getStatus(), ScaledAnimatedImage::Null, 5000);
        QCOMPARE(animation.getSourceSize(), QSize(0, 0));
    }

    void fpsCounterAveragesTwoSeconds() {
        FPSCounter counter;
        QSignalSpy changed(&counter, &FPSCounter::fpsChanged);
        // A frame every 17 ms, steadily, for three seconds: 59 of them within the last second.
        for (int frame = 0; frame < 180; ++frame)
            counter.recordFrame(1'000'000 + frame * 17);
        // Counting back from the newest frame, 58 steps of 17 ms reach 986 ms and a 59th would
        // reach 1003, so 59 frames fit in a second. The count before it was 59 too, and so is the
        // mean.
        QCOMPARE(counter.fps(), 59);
        const auto emitted = changed.size();
        for (int frame = 180; frame < 240; ++frame)
            counter.recordFrame(1'000'000 + frame * 17);
        // Sixty more frames at the same pace leave the value at 59, and an unchanged value is not
        // announced.
        QCOMPARE(changed.size(), emitted);

        // After a pause the first frame shows the mean of the new count and the old one.
        counter.recordFrame(1'000'000 + 10'000);
        // The last frame came at 239 * 17 = 4063 ms, so at 10000 ms the new frame is alone in its
        // second. The mean of 1 and 59 is 30.
        QCOMPARE(counter.fps(), (1 + 59) / 2);
    }
};

// Quick items and painting need more than a core application, so the variant of this macro with a
// GUI application is used.
QTEST_MAIN(PaintItemsTest)
#include "tst_paintitems.moc"
