/*
 * Builds QML components on a virtual X display and checks them in two ways: by reading properties
 * and by sampling pixels of window screenshots. main starts the display and exports its
 * environment before the application is made, then runs the test object. The tests share one QML
 * engine, but each builds its own root object and drops it at its end, so none leans on what
 * another left behind. The pixel tests work out sample points from item geometry, let shoot() wait
 * until one of them has its colour, and check the other points on the image it returns.
 */
#include "QmlTestEnvironment.hpp"

#include <testpeers/xvfb.hh>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

namespace {
// An upper bound, not a delay: the waits end as soon as their condition holds, so the full 20
// seconds pass only when a check is about to fail.
constexpr int ShownTimeoutMs = 20000;
// Not owned here: main keeps the display in a unique_ptr for the whole run and sets this before
// the tests start, so shoot() uses it without a null check.
testpeers::Xvfb *display = nullptr;

// Compares channel by channel, limits included, and leaves alpha out. With the default of 6,
// #FF5E00 (255, 94, 0) matches (249, 100, 6) but not (248, 94, 0), whose red is 7 away.
bool near(const QColor &a, const QColor &b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Gives an enum property's value as its key, so tests compare with "Password" and not with a
// number. A name the object lacks has index -1 and ends in an empty array, which fails the
// comparison.
QByteArray enumKey(const QObject *object, const char *name) {
    const QMetaProperty property = object->metaObject()->property(object->metaObject()->indexOfProperty(name));
    return property.enumerator().valueToKey(property.read(object).toInt());
}

// Searches depth first along the visual tree, the start item included, and returns the first match
// or null. Names may repeat, as eyeButton does in the fields, so start from the nearest known
// parent to get the right one. The start item itself must not be null.
QQuickItem *findItem(QQuickItem *item, const QString &name) {
    if (item->objectName() == name)
        return item;
    for (auto child : item->childItems())
        if (auto found = findItem(child, name))
            return found;
    return nullptr;
}
} // namespace

// The developer test window and a sheet of the selectors and switches on a virtual X display with software
// OpenGL; the screenshots stay in the build folder.
class ItemsGalleryTest : public QObject {
    Q_OBJECT

    QQmlEngine *mEngine = nullptr;

    // Shots until the predicate holds for one, as frames may still be on their way.
    QImage shoot(QQuickWindow *window, const QString &name, const std::function<bool(const QImage &)> &ready) {
        // Each attempt writes over the same file, so the one left in the folder is the last shot
        // taken, ready or not.
        const QString path = QDir(QStringLiteral(GALLERY_OUTPUT_DIR)).filePath(name);
        QImage shot;
        // The caller's checks tell what a shot that never got ready shows.
        (void)QTest::qWaitFor(
            [&]() {
                // Only this window is captured: the points from at() count from the window's own
                // corner and index the image directly.
                display->screenshot(path.toStdString(), window->winId());
                shot = QImage(path);
                // A file that cannot be read gives a null image; testing that first keeps the
                // predicate from sampling pixels that do not exist.
                return !shot.isNull() && ready(shot);
            },
            ShownTimeoutMs);
        // Also reached after a timeout, which is why callers check the pixel they waited for once
        // more.
        return shot;
    }

    // Turns item coordinates into a pixel of the shot: scene position (10.5, 20) at a pixel ratio
    // of 2 becomes (21, 40). The item must already be in a window, and the point does not follow
    // it if it moves later.
    static QPoint at(QQuickItem *item, qreal x, qreal y) {
        return (item->mapToScene(QPointF(x, y)) * item->window()->devicePixelRatio()).toPoint();
    }

private slots:
    void initTestCase() {
        // Owned by the test object, so it outlives the components and root objects, which are
        // locals of the tests, and is gone before the QApplication that main declares earlier.
        mEngine = new QQmlApplicationEngine(this);
        qmltest::prepareEngine(mEngine, qmltest::ImageFallback::Warning);
    }

    // Made by its type name, as a developer opens it; its tab bar overflows and its first tab is current.
    void itemsTestOpensByName() {
        QQmlComponent component(mEngine);
        component.setData("import Parlovox\nItemsTest {}\n", QUrl());
        // create() hands over ownership and returns null on an error, which the next check prints.
        // Leaving the test destroys the object and so closes its window.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Test"));
        QVERIFY(QTest::qWaitForWindowExposed(window, ShownTimeoutMs));
        auto tabBar = findItem(window->contentItem(), QStringLiteral("tabBar"));
        QVERIFY(tabBar);
        auto firstTab = findItem(tabBar, QStringLiteral("tab0"));
        QVERIFY(firstTab);
        const QColor accent(QStringLiteral("#FF5E00"));
        // Two units above the bottom edge, where the current tab has its bar. The point is taken
        // after the window is exposed and serves both as the sign that the shot is ready and as
        // the check.
        const QPoint bar = at(firstTab, firstTab->width() / 2, firstTab->height() - 2);
        const QImage shot = shoot(window, QStringLiteral("itemstest.png"),
                                  [&](const QImage &image) { return near(image.pixelColor(bar), accent); });
        QVERIFY2(near(shot.pixelColor(bar), accent), qPrintable(shot.pixelColor(bar).name()));
        // The base line under a tab that is not current is grey_200.
        auto thirdTab = findItem(tabBar, QStringLiteral("tab2"));
        const QPoint line = at(thirdTab, thirdTab->width() / 2, thirdTab->height() - 2);
        QVERIFY2(near(shot.pixelColor(line), QColor(QStringLiteral("#EDEDED")), 12),
                 qPrintable(shot.pixelColor(line).name()));
        // The carousel's marker sits on the first dot.
        auto marker = findItem(window->contentItem(), QStringLiteral("marker"));
        QVERIFY(marker);
        const QPoint markerCentre = at(marker, marker->width() / 2, marker->height() / 2);
        QVERIFY2(near(shot.pixelColor(markerCentre), accent), qPrintable(shot.pixelColor(markerCentre).name()));
    }

    // The samples are the interface's own fields: the password one masks with its eye button, the number one
    // takes whole numbers only, and a digit box replaces its digit with the next one typed.
    void itemsTestShowsTheInterfaceFields() {
        QQmlComponent component(mEngine);
        component.setData("import Parlovox\nItemsTest {}\n", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(QTest::qWaitForWindowExposed(window, ShownTimeoutMs));
        // An item gets active focus only in an active window, so without this the focus waits and
        // typed keys below would fail.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window, ShownTimeoutMs));
        auto root = window->contentItem();

        auto password = findItem(root, QStringLiteral("field1"));
        QVERIFY(password);
        QCOMPARE(enumKey(password, "echoMode"), "Password");
        auto eye = findItem(password, QStringLiteral("eyeButton"));
        QVERIFY(eye && eye->isVisible());
        // The plain field has the same button, only hidden. The search starts at field0, as one
        // from the root would stop at the first eyeButton in the tree.
        QVERIFY(!findItem(findItem(root, QStringLiteral("field0")), QStringLiteral("eyeButton"))->isVisible());
        // Mouse events take window coordinates in logical units, so the point is not multiplied by
        // the pixel ratio as in at().
        QTest::mouseClick(window, Qt::LeftButton, {},
                          eye->mapToScene(QPointF(eye->width() / 2, eye->height() / 2)).toPoint());
        QTRY_COMPARE(enumKey(password, "echoMode"), "Normal");

        auto number = findItem(root, QStringLiteral("field3"));
        QVERIFY(number);
        number->forceActiveFocus();
        QTRY_VERIFY(number->hasActiveFocus());
        // The letter comes between digits to show that it is dropped and that typing goes on after
        // it: 1, 2, a, 3 leaves 123.
        for (const char key : {'1', '2', 'a', '3'})
            QTest::keyClick(window, key);
        QCOMPARE(number->property("text").toString(), QStringLiteral("123"));

        auto digit = findItem(root, QStringLiteral("digit0"));
        auto nextDigit = findItem(root, QStringLiteral("digit1"));
        QVERIFY(digit && nextDigit);
        QVERIFY2(nextDigit->x() >= digit->x() + digit->width(), "the boxes stand side by side");
        QCOMPARE(digit->property("placeholderText").toString(), QStringLiteral("0"));
        digit->forceActiveFocus();
        QTRY_VERIFY(digit->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_4);
        // Home puts the cursor before the 4. Plain insertion would then give 74, and a mere limit
        // of one character would refuse the 7 and keep 4; only replacement leaves 7.
        QTest::keyClick(window, Qt::Key_Home);
        QTest::keyClick(window, Qt::Key_7);
        QCOMPARE(digit->property("text").toString(), QStringLiteral("7"));
        QTest::keyClick(window, Qt::Key_A);
        QCOMPARE(digit->property("text").toString(), QStringLiteral("7"));
    }

    // Orange at first, then the stack view swaps in red and green, a second apart.
    void itemPrototypeCyclesEverySecond() {
        QQmlComponent component(mEngine);
        component.setData("import Parlovox\nItemPrototype { width: 200; height: 200 }\n", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto stack = object->findChild<QObject *>(QStringLiteral("stack"));
        QVERIFY(stack);
        // An invalid colour stands for a stack with no current item, so the polling below goes on
        // instead of following a null pointer.
        auto colour = [stack]() {
            auto current = stack->property("currentItem").value<QObject *>();
            return current ? current->property("color").value<QColor>() : QColor();
        };
        // Compared at once, without a wait: no events have been processed since create(), so no
        // timer can have moved the stack on.
        QCOMPARE(colour(), QColor(QStringLiteral("orange")));
        // Each wait starts when the colour before it was seen, so 2000 ms has to cover a single
        // one-second step.
        QTRY_COMPARE_WITH_TIMEOUT(colour(), QColor(QStringLiteral("red")), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(colour(), QColor(QStringLiteral("green")), 2000);
    }

    // The dashed outline creeps one step per tick while animated and stops with the animation.
    void canvasCircleAnimatesItsOutline() {
        QQmlComponent component(mEngine);
        component.setData("import Parlovox\nCanvasCircle { borderColor: \"black\"; innerColor: \"red\" }\n", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("width").toReal(), 150.0);
        // Takes the first visual child as the canvas, so an item placed ahead of it in
        // CanvasCircle would break this test. value(0) gives null when there are no children.
        auto canvas = qobject_cast<QQuickItem *>(object.get())->childItems().value(0);
        QVERIFY(canvas);
        QMetaObject::invokeMethod(object.get(), "requestPaint", Q_ARG(QVariant, true));
        QTRY_VERIFY_WITH_TIMEOUT(canvas->property("offset").toReal() >= 2, 2000);
        // A direct call within one thread: it has finished when invokeMethod returns, so the timer
        // can be read without waiting.
        QMetaObject::invokeMethod(object.get(), "requestPaint", Q_ARG(QVariant, false));
        auto timer = canvas->findChild<QObject *>(QStringLiteral("animationTimer"));
        QVERIFY(timer);
        QVERIFY(!timer->property("running").toBool());
    }

    // Two colours each, drawn independently for every rectangle and kept for its life.
    void rectangleTestDrawsItsOwnColours() {
        QQmlComponent component(mEngine);
        component.setData("import QtQuick\nimport Parlovox\nItem { RectangleTest { objectName: \"row\" }"
                          " RectangleTest { objectName: \"row\" } }\n",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // Both rectangles bear the same name on purpose, so one lookup collects them.
        const auto rows = object->findChildren<QQuickItem *>(QStringLiteral("row"));
        QCOMPARE(rows.size(), 2);
        QSet<QString> colours;
        for (auto row : rows) {
            QCOMPARE(row->property("opacity").toReal(), 0.2);
            auto border = row->property("border").value<QObject *>();
            QCOMPARE(border->property("width").toInt(), 2);
            const QString fill = row->property("color").value<QColor>().name();
            const QString frame = border->property("color").value<QColor>().name();
            QVERIFY(QRegularExpression(QStringLiteral("^#[0-9a-f]{6}$")).match(fill).hasMatch());
            colours << fill << frame;
            // Another call must not recolour the rectangle: the fill is compared with the one read
            // before it.
            QMetaObject::invokeMethod(row, "genRandomColor");
            QCOMPARE(row->property("color").value<QColor>().name(), fill);
        }
        // The set drops duplicates, so its size is 1 only if both fills and both borders came out
        // the same.
        QVERIFY2(colours.size() > 1, "four draws of one colour in 255^3 would be a broken draw");
    }

    // Finds all sample points from the laid-out sheet first, then takes one shot and checks every
    // control on it.
    void controlsShowTheirStates() {
        // Loaded from a file, so relative addresses in the sheet resolve against its own folder.
        QQmlComponent component(mEngine, QUrl::fromLocalFile(QStringLiteral(SHEET_QML)));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(QTest::qWaitForWindowExposed(window, ShownTimeoutMs));
        auto root = window->contentItem();
        auto switchOn = findItem(root, QStringLiteral("switchOn"));
        auto switchOff = findItem(root, QStringLiteral("switchOff"));
        auto slider = findItem(root, QStringLiteral("slider"));
        auto radio = findItem(root, QStringLiteral("radio"));
        auto card = findItem(root, QStringLiteral("card"));
        QVERIFY(switchOn && switchOff && slider && radio && card);

        auto onTrack = switchOn->property("indicator").value<QQuickItem *>();
        auto offTrack = switchOff->property("indicator").value<QQuickItem *>();
        // Left end of the on track (the knob is on the right), the knob of the off switch at its left.
        const QPoint onFill = at(onTrack, onTrack->height() / 2 - 2, onTrack->height() / 2);
        // The mirror of the point on the other switch, clear of the knob: on a 48 x 24 track the
        // fill is read at (38, 12) and the knob at (12, 12).
        const QPoint offFill = at(offTrack, offTrack->width() - offTrack->height() / 2 + 2, offTrack->height() / 2);
        const QPoint offKnob = at(offTrack, offTrack->height() / 2, offTrack->height() / 2);
        auto handle = slider->property("handle").value<QQuickItem *>();
        auto track = slider->property("background").value<QQuickItem *>();
        // Handle and track are both placed in the slider's coordinates, so the difference gives
        // the handle's left edge on the track. With the handle at 100 and the track at 6, the
        // sample lies at 90, four short of the handle.
        const QPoint filledEnd = at(track, handle->x() - track->x() - 4, track->height() / 2);
        const QPoint emptyTrack = at(track, track->width() - 6, track->height() / 2);
        const QPoint handleCentre = at(handle, handle->width() / 2, handle->height() / 2);
        auto radioIndicator = radio->property("indicator").value<QQuickItem *>();
        const QPoint dot = at(radioIndicator, radioIndicator->width() / 2, radioIndicator->height() / 2);
        // The top row belongs to the frame and the point four units down to the fill, so a frame
        // that thick would break the second check.
        const QPoint cardFrame = at(card, card->width() / 2, 0);
        const QPoint cardInside = at(card, card->width() / 2, 4);

        const QColor green(QStringLiteral("#4FAE80"));
        // Only the switch that is on decides when the shot is ready; the other points are read
        // from that same image with no retry.
        const QImage shot = shoot(window, QStringLiteral("controls.png"),
                                  [&](const QImage &image) { return near(image.pixelColor(onFill), green); });
        QVERIFY2(near(shot.pixelColor(onFill), green), qPrintable(shot.pixelColor(onFill).name()));
        QVERIFY2(near(shot.pixelColor(offFill), QColor(QStringLiteral("#9AABB5")), 12),
                 qPrintable(shot.pixelColor(offFill).name()));
        QVERIFY2(near(shot.pixelColor(offKnob), Qt::white), qPrintable(shot.pixelColor(offKnob).name()));
        // The filled part ends in the theme colour under the handle; past the handle the track stays grey.
        QVERIFY2(near(shot.pixelColor(filledEnd), QColor(QStringLiteral("#FF5E00")), 40),
                 qPrintable(shot.pixelColor(filledEnd).name()));
        QVERIFY2(near(shot.pixelColor(emptyTrack), QColor(QStringLiteral("#D9D9D9")), 12),
                 qPrintable(shot.pixelColor(emptyTrack).name()));
        QVERIFY2(near(shot.pixelColor(handleCentre), Qt::white), qPrintable(shot.pixelColor(handleCentre).name()));
        QVERIFY2(near(shot.pixelColor(dot), QColor(QStringLiteral("#FF5E00"))),
                 qPrintable(shot.pixelColor(dot).name()));
        QVERIFY2(near(shot.pixelColor(cardFrame), QColor(QStringLiteral("#4AA8FF")), 40),
                 qPrintable(shot.pixelColor(cardFrame).name()));
        QVERIFY2(near(shot.pixelColor(cardInside), QColor(QStringLiteral("#F9F9F9")), 12),
                 qPrintable(shot.pixelColor(cardInside).name()));
    }
};

int main(int argc, char *argv[]) {
    testpeers::Xvfb::Options options;
    options.width = 1280;
    options.height = 1024;
    // Declared before the application and so destroyed after it: the X server must be there as
    // long as Qt is connected to it.
    std::unique_ptr<testpeers::Xvfb> xvfb;
    try {
        xvfb = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        qCritical("No virtual display: %s", error.what());
        return 1;
    }
    // Must come before QApplication, whose constructor connects to the display named in the
    // environment.
    xvfb->exportEnvironment();
    display = xvfb.get();
    QApplication application(argc, argv);
    // Takes effect only if set before the first Qt Quick window is made, and the tests make theirs
    // later.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    qmltest::prepareApplication();
    ItemsGalleryTest test;
    return qmltest::exec(&test, argc, argv);
}

#include "tst_itemsgallery.moc"
