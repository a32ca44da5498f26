#include "QmlTestEnvironment.hpp"

#include <testpeers/xvfb.hh>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {
constexpr int ShownTimeoutMs = 20000;
testpeers::Xvfb *display = nullptr;

// Blend of a veil colour over a background at the veil's opacity, as the screen shows it.
QColor veiled(const QColor &under, const QColor &veil, double opacity) {
    auto mix = [opacity](int a, int b) { return static_cast<int>(a * (1 - opacity) + b * opacity + 0.5); };
    return QColor(mix(under.red(), veil.red()), mix(under.green(), veil.green()), mix(under.blue(), veil.blue()));
}

bool near(const QColor &a, const QColor &b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
} // namespace

// The gallery window on a virtual X display: every button kind in every state, screenshot kept in the build folder.
class GalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> mEngine;
    QQuickWindow *mWindow = nullptr;
    QImage mShot;

    // Repeaters' items are no QObject children of their rows: walk the visual tree.
    static QQuickItem *findItem(QQuickItem *item, const QString &name) {
        if (item->objectName() == name)
            return item;
        for (auto child : item->childItems())
            if (auto found = findItem(child, name))
                return found;
        return nullptr;
    }

    QQuickItem *sample(const char *name) const {
        auto item = findItem(mWindow->contentItem(), QString::fromLatin1(name));
        if (!item)
            qWarning("No sample %s in the gallery", name);
        return item;
    }

    // A point near the left end of a sample's background, clear of its label and icon.
    QPoint backgroundPoint(const char *name) const {
        auto item = sample(name);
        if (!item)
            return {-1, -1};
        const auto point = item->mapToScene(QPointF(item->height() / 2 + 2, item->height() / 2));
        return (point * mWindow->devicePixelRatio()).toPoint();
    }

    QColor colourOf(const char *name) const { return mShot.pixelColor(backgroundPoint(name)); }

private slots:
    void initTestCase() {
        mEngine = std::make_unique<QQmlApplicationEngine>();
        qmltest::prepareEngine(mEngine.get(), qmltest::ImageFallback::Warning);
        mEngine->load(QUrl::fromLocalFile(QStringLiteral(GALLERY_QML)));
        QVERIFY(!mEngine->rootObjects().isEmpty());
        mWindow = qobject_cast<QQuickWindow *>(mEngine->rootObjects().first());
        QVERIFY(mWindow);
        QVERIFY(QTest::qWaitForWindowExposed(mWindow, ShownTimeoutMs));
    }

    void cleanupTestCase() { mEngine.reset(); }

    void showsEveryKindInEveryState() {
        // The live column: the mouse over one sample, the keyboard focus (by Tab) on another.
        QVariant focused;
        QVERIFY(QMetaObject::invokeMethod(mWindow, "giveKeyboardFocus", Q_RETURN_ARG(QVariant, focused),
                                          Q_ARG(QVariant, QStringLiteral("secondary_live"))));
        QVERIFY(focused.toBool());
        QTest::mouseMove(mWindow, backgroundPoint("main_live"));
        QVERIFY(sample("main_live"));
        QTRY_VERIFY_WITH_TIMEOUT(sample("main_live")->property("hovered").toBool(), ShownTimeoutMs);

        const QString shot = QDir(QStringLiteral(GALLERY_OUTPUT_DIR)).filePath(QStringLiteral("gallery.png"));
        const QColor accent(QStringLiteral("#FF5E00"));
        // Frames may still be on their way: take shots until the last state drawn shows.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                display->screenshot(shot.toStdString(), mWindow->winId());
                mShot = QImage(shot);
                return !mShot.isNull() && near(colourOf("main_rest"), accent) &&
                       near(colourOf("main_live"), QColor(QStringLiteral("#DA4400")));
            }(),
            ShownTimeoutMs);

        QCOMPARE(mShot.size(), mWindow->size() * mWindow->devicePixelRatio());
        QVERIFY2(near(colourOf("main_pressed"), QColor(QStringLiteral("#B72D00"))),
                 qPrintable(colourOf("main_pressed").name()));
        QVERIFY2(near(colourOf("main_checked"), QColor(QStringLiteral("#B72D00"))),
                 qPrintable(colourOf("main_checked").name()));
        QVERIFY2(near(colourOf("main_disabled"), veiled(accent, QColor(QStringLiteral("#949494")), 0.5)),
                 qPrintable(colourOf("main_disabled").name()));
        QVERIFY2(near(colourOf("secondary_disabled"), veiled(Qt::white, Qt::white, 0.5)),
                 qPrintable(colourOf("secondary_disabled").name()));
        QVERIFY2(near(colourOf("phoneGreen_rest"), QColor(QStringLiteral("#4FAE80"))),
                 qPrintable(colourOf("phoneGreen_rest").name()));
        QVERIFY2(near(colourOf("phoneRed_pressed"), QColor(QStringLiteral("#723333"))),
                 qPrintable(colourOf("phoneRed_pressed").name()));

        // The keyboard-focus border: 3 pixels of main2_900 at the left end of the focused sample, 1 of accent
        // elsewhere.
        auto focusedItem = sample("secondary_live");
        const QPoint edge =
            (focusedItem->mapToScene(QPointF(focusedItem->height() / 2, 1)) * mWindow->devicePixelRatio()).toPoint();
        QVERIFY2(near(mShot.pixelColor(edge), QColor(QStringLiteral("#2D3648")), 12),
                 qPrintable(mShot.pixelColor(edge).name()));
        auto restItem = sample("secondary_rest");
        const QPoint restEdge =
            (restItem->mapToScene(QPointF(restItem->height() / 2, 2)) * mWindow->devicePixelRatio()).toPoint();
        QVERIFY2(!near(mShot.pixelColor(restEdge), QColor(QStringLiteral("#2D3648")), 40),
                 qPrintable(mShot.pixelColor(restEdge).name()));
    }
};

int main(int argc, char *argv[]) {
    testpeers::Xvfb::Options options;
    options.width = 1400;
    options.height = 1100;
    std::unique_ptr<testpeers::Xvfb> xvfb;
    try {
        xvfb = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        qCritical("No virtual display: %s", error.what());
        return 1;
    }
    xvfb->exportEnvironment();
    display = xvfb.get();
    // QtTest casts the application to QApplication whenever widgets are linked in, as they are here.
    QApplication application(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    qmltest::prepareApplication();
    GalleryTest test;
    return qmltest::exec(&test, argc, argv);
}

#include "tst_gallery.moc"
