#include "QmlTestEnvironment.hpp"

#include <testpeers/xvfb.hh>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <memory>

namespace {
constexpr int ShownTimeoutMs = 20000;
testpeers::Xvfb *display = nullptr;
const QColor WindowGreen(0, 255, 0);

bool near(const QColor &a, const QColor &b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
} // namespace

// Pictures drawn by the real renderer on a virtual X display with software OpenGL; the screenshot stays in the build
// folder.
class DisplayPixelsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> mEngine;
    QQuickWindow *mWindow = nullptr;
    QImage mShot;

    static QQuickItem *findItem(QQuickItem *item, const QString &name) {
        if (item->objectName() == name)
            return item;
        for (auto child : item->childItems())
            if (auto found = findItem(child, name))
                return found;
        return nullptr;
    }

    QQuickItem *item(const char *name) const {
        auto found = findItem(mWindow->contentItem(), QString::fromLatin1(name));
        if (!found)
            qFatal("No item %s in the window", name);
        return found;
    }

    // The colour on screen at a point of an item, in item coordinates.
    QColor at(const char *name, qreal x, qreal y) const {
        const auto point = (item(name)->mapToScene(QPointF(x, y)) * mWindow->devicePixelRatio()).toPoint();
        return mShot.pixelColor(point);
    }

    // Each run reads its own shot, then leaves it under the one name: copies of the suite may run side by side.
    bool takeShot() {
        const QDir folder(QStringLiteral(PIXELS_OUTPUT_DIR));
        const QString shot =
            folder.filePath(QStringLiteral("displaypixels-%1.png").arg(QCoreApplication::applicationPid()));
        display->screenshot(shot.toStdString(), mWindow->winId());
        mShot = QImage(shot);
        std::rename(QFile::encodeName(shot).constData(),
                    QFile::encodeName(folder.filePath(QStringLiteral("displaypixels.png"))).constData());
        return !mShot.isNull();
    }

private slots:
    void initTestCase() {
        mEngine = std::make_unique<QQmlApplicationEngine>();
        qmltest::prepareEngine(mEngine.get(), qmltest::ImageFallback::None);
        mEngine->load(QUrl::fromLocalFile(QStringLiteral(PIXELS_QML)));
        QVERIFY(!mEngine->rootObjects().isEmpty());
        mWindow = qobject_cast<QQuickWindow *>(mEngine->rootObjects().first());
        QVERIFY(mWindow);
        QVERIFY(QTest::qWaitForWindowExposed(mWindow, ShownTimeoutMs));
        QTRY_VERIFY_WITH_TIMEOUT(item("tinted")->property("isImageReady").toBool(), ShownTimeoutMs);
        // Frames may still be on their way: take shots until the tinted picture and the bar's play icon show.
        auto button = item("playStopButton");
        QTRY_VERIFY_WITH_TIMEOUT(takeShot() && near(at("tinted", 30, 40), QColor(255, 0, 255)) &&
                                     near(at("playStopButton", button->width() / 2, button->height() / 2),
                                          QColor(QStringLiteral("#FF5E00")), 40),
                                 ShownTimeoutMs);
    }

    void cleanupTestCase() { mEngine.reset(); }

    // The 40 x 40 picture drawn at 80 x 80: red left and blue right of the middle in 20..60, transparent around.
    void recolours_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        QTest::newRow("own colours") << QByteArray("ownColours") << QColor(255, 0, 0) << QColor(0, 0, 255);
        QTest::newRow("tint") << QByteArray("tinted") << QColor(255, 0, 255) << QColor(255, 0, 255);
        QTest::newRow("tint turned off") << QByteArray("forcedOff") << QColor(255, 0, 0) << QColor(0, 0, 255);
    }

    void recolours() {
        QFETCH(QByteArray, name);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        const QColor opaqueLeft = at(name.constData(), 30, 40);
        const QColor opaqueRight = at(name.constData(), 50, 40);
        const QColor transparent = at(name.constData(), 8, 8);
        QVERIFY2(near(opaqueLeft, left), qPrintable(opaqueLeft.name()));
        QVERIFY2(near(opaqueRight, right), qPrintable(opaqueRight.name()));
        QVERIFY2(near(transparent, WindowGreen), qPrintable(transparent.name()));
    }

    // Each pixel of a tinted icon is the icon's own black mixed with the tint by the tint's alpha, as opaque as the
    // icon's pixel there (its coverage, read from how much green the black icon lets through), over the green window.
    void tintsEachPixelAsTheIconCoversIt_data() {
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("tinted");
        QTest::addColumn<QColor>("tint");
        QTest::newRow("own size, opaque") << QByteArray("icon") << QByteArray("iconTinted") << QColor(0xFF, 0x5E, 0x00);
        QTest::newRow("own size, half") << QByteArray("icon") << QByteArray("iconHalfTinted")
                                        << QColor(0xFF, 0x00, 0xFF, 0x80);
        QTest::newRow("drawn larger, opaque")
            << QByteArray("scaledIcon") << QByteArray("scaledIconTinted") << QColor(0xFF, 0x5E, 0x00);
        QTest::newRow("drawn larger, half")
            << QByteArray("scaledIcon") << QByteArray("scaledIconHalfTinted") << QColor(0xFF, 0x00, 0xFF, 0x80);
    }

    void tintsEachPixelAsTheIconCoversIt() {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, tinted);
        QFETCH(QColor, tint);
        QTRY_VERIFY_WITH_TIMEOUT(item(tinted.constData())->property("isImageReady").toBool(), ShownTimeoutMs);
        auto ownItem = item(own.constData());
        auto tintedItem = item(tinted.constData());
        // The two lie a whole number of pixels apart, so each pixel of one has its twin in the other.
        const QPoint offset = (tintedItem->mapToScene(QPointF()) - ownItem->mapToScene(QPointF())).toPoint();
        const QRect area = ownItem->mapRectToScene(QRectF(0, 0, ownItem->width(), ownItem->height()))
                               .toAlignedRect()
                               .adjusted(-1, -1, 1, 1);
        QTRY_VERIFY_WITH_TIMEOUT(takeShot() && mShot.pixelColor(area.center() + offset) != WindowGreen &&
                                     mShot.pixelColor(area.center()) != WindowGreen,
                                 ShownTimeoutMs);
        int covered = 0, edges = 0, worst = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor under = mShot.pixelColor(x, y);
                QVERIFY2(under.red() == 0 && under.blue() == 0, qPrintable(under.name()));
                const double coverage = 1.0 - under.green() / 255.0;
                const auto expected = [coverage, &tint](int tintChannel, int window) {
                    return static_cast<int>(
                        std::lround(tintChannel * tint.alphaF() * coverage + window * (1.0 - coverage)));
                };
                const QColor shown = mShot.pixelColor(QPoint(x, y) + offset);
                worst = std::max({worst, std::abs(shown.red() - expected(tint.red(), 0)),
                                  std::abs(shown.green() - expected(tint.green(), 255)),
                                  std::abs(shown.blue() - expected(tint.blue(), 0))});
                covered += under.green() == 0;
                edges += under.green() > 0 && under.green() < 255;
            }
        }
        QVERIFY2(covered > 20 && edges > 20,
                 qPrintable(QStringLiteral("%1 covered, %2 edge pixels").arg(covered).arg(edges)));
        // One step of 255 for the rounding of the icon's coverage on the screen.
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    }

    // The full overlay is white at half opacity over the track and cut to the track's rounded outline.
    void masksTheOverlayToTheRoundedTrack() {
        auto effect = item("opacityEffect");
        QVERIFY2(effect->property("status").toInt() == 0, qPrintable(effect->property("log").toString()));
        QCOMPARE(item("mediaBar")->property("barWidth").toReal(), 480.0);
        const QColor corner = at("mediaBar", 1, 1);
        QVERIFY2(near(corner, WindowGreen), qPrintable(corner.name()));
        const QColor bottomCorner = at("mediaBar", 479, 59);
        QVERIFY2(near(bottomCorner, WindowGreen), qPrintable(bottomCorner.name()));
        // Left of the button, the gradient's first colour #FF9E79 under white at 0.5.
        const QColor track = at("mediaBar", 30, 4);
        QVERIFY2(near(track, QColor(255, 207, 188), 10), qPrintable(track.name()));
    }
};

int main(int argc, char *argv[]) {
    testpeers::Xvfb::Options options;
    options.width = 800;
    options.height = 600;
    std::unique_ptr<testpeers::Xvfb> xvfb;
    try {
        xvfb = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        qCritical("No virtual display: %s", error.what());
        return 1;
    }
    xvfb->exportEnvironment();
    display = xvfb.get();
    QApplication application(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    qmltest::prepareApplication();
    DisplayPixelsTest test;
    return qmltest::exec(&test, argc, argv);
}

#include "tst_displaypixels.moc"
