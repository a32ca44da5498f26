/*
 * Compares the tray's picture, pixel by pixel, with one painted here from the same logo. A test
 * gives the notifier a tray icon, sends it an EventCount and reads the result back through
 * shown(). Expected and actual pictures both pass through normalized() before they are compared.
 * Every test makes its own tray and notifier, so no blinking or count carries over to the next.
 */
#include "tools/EventCountNotifier.hpp"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTest>

namespace {
constexpr int Size = 256;
// The default theme's palette.
const QColor Circle("#FFEACB");
const QColor Digits("#FF5E00");

// QImage treats pictures of different formats as unequal, so both sides are brought to one format
// and only the pixels decide.
QImage normalized(const QImage &image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The program's logo as the tray shows it without events, rendered here from the resource itself.
QImage plainPicture() {
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/data/image/logo.svg"));
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The logo with a circle of radius 100 in the middle and the text in 144-pixel digits.
QImage badgePicture(const QString &text) {
    // Starts from a fresh logo each time. The order matters: the circle covers the logo, and the
    // digits come on top of it.
    QImage image = plainPicture();
    QPainter painter(&image);
    painter.setBrush(Circle);
    painter.drawEllipse(QPointF(Size / 2, Size / 2), 100.0, 100.0);
    QFont font = painter.font();
    font.setPixelSize(144);
    painter.setFont(font);
    painter.setPen(Digits);
    painter.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, text);
    return image;
}

QImage shown(const QSystemTrayIcon &tray) {
    return normalized(tray.icon().pixmap(QSize(Size, Size)).toImage());
}

// A count with the core started and blinking switched off, the one combination that leaves the
// badge still, so a picture can be compared without racing the timer.
EventCount steady(int count) {
    return EventCount{count, true, false};
}
} // namespace

class BadgeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!plainPicture().isNull()); }

    void drawsTheCountUpToItsCap_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << "1";
        QTest::newRow("three") << 3 << "3";
        QTest::newRow("ninety-nine") << 99 << "99";
        // Counts above 99 are still drawn as 99, without a plus sign.
        QTest::newRow("hundred") << 100 << "99";
        QTest::newRow("hundred and fifty") << 150 << "99";
    }

    void drawsTheCountUpToItsCap() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QSystemTrayIcon tray;
        EventCountNotifier notifier;
        notifier.setTrayIcon(&tray);
        notifier.notifyEventCount(steady(count));
        const QImage image = shown(tray);
        QCOMPARE(image, normalized(badgePicture(text)));
        // Inside the circle, clear of the digits, and outside it: the badge sits on the unchanged logo.
        QCOMPARE(image.pixelColor(Size / 2 - 95, Size / 2), Circle);
        QCOMPARE(image.pixel(2, 2), plainPicture().pixel(2, 2));
        // A neighbouring count must give another picture; otherwise the comparison above could
        // pass with no digits drawn at all.
        QVERIFY(image != normalized(badgePicture(QString::number(count + 1))));
    }

    void zeroShowsThePlainPictureInEitherBlinkPhase_data() {
        QTest::addColumn<int>("stepsBefore");
        QTest::newRow("badge showing") << 0;
        QTest::newRow("plain showing") << 1;
    }

    void zeroShowsThePlainPictureInEitherBlinkPhase() {
        QFETCH(int, stepsBefore);
        QSystemTrayIcon tray;
        EventCountNotifier notifier;
        notifier.setTrayIcon(&tray);
        notifier.notifyEventCount(EventCount{5, true, true});
        QVERIFY(notifier.isBlinking());
        // Steps the blinking by hand instead of waiting for the timer: no step leaves the badge
        // showing, one step shows the plain logo.
        for (int step = 0; step < stepsBefore; ++step)
            notifier.update();
        notifier.notifyEventCount(EventCount{0, true, true});
        QVERIFY(!notifier.isBlinking());
        QCOMPARE(shown(tray), normalized(plainPicture()));
    }

    void blinksUnlessSwitchedOffOnceTheCoreRuns_data() {
        QTest::addColumn<bool>("coreStarted");
        QTest::addColumn<bool>("blinkEnabled");
        QTest::addColumn<bool>("blinks");
        QTest::newRow("started, blinking on") << true << true << true;
        QTest::newRow("started, blinking off") << true << false << false;
        QTest::newRow("not started, blinking on") << false << true << true;
        // Before the core has started the setting has no effect, so even a switched-off blink
        // blinks.
        QTest::newRow("not started, blinking off") << false << false << true;
    }

    void blinksUnlessSwitchedOffOnceTheCoreRuns() {
        QFETCH(bool, coreStarted);
        QFETCH(bool, blinkEnabled);
        QFETCH(bool, blinks);
        QSystemTrayIcon tray;
        EventCountNotifier notifier;
        notifier.setTrayIcon(&tray);
        notifier.notifyEventCount(EventCount{3, coreStarted, blinkEnabled});
        const QImage badge = normalized(badgePicture(QStringLiteral("3")));
        const QImage plain = normalized(plainPicture());
        // The badge shows at once, in both cases.
        QCOMPARE(shown(tray), badge);
        QCOMPARE(notifier.isBlinking(), blinks);
        if (blinks) {
            // Waits for the plain logo and then for the badge again, so both halves of the blink
            // are seen. Three intervals leave room for a slow machine.
            QTRY_COMPARE_WITH_TIMEOUT(shown(tray), plain, 3 * EventCountNotifier::BlinkIntervalMs);
            QTRY_COMPARE_WITH_TIMEOUT(shown(tray), badge, 3 * EventCountNotifier::BlinkIntervalMs);
        }
    }

    void aCountBeforeTheTrayExistsIsDropped() {
        EventCountNotifier notifier;
        // With a tray this count would blink, as the core has not started; without one it must
        // leave neither a timer nor a picture behind.
        notifier.notifyEventCount(EventCount{3, false, true});
        QVERIFY(!notifier.isBlinking());
        QVERIFY(notifier.getBufferIcon().isNull());

        QSystemTrayIcon tray;
        notifier.setTrayIcon(&tray);
        // Handing over the tray does not bring back the dropped count; only the next one draws.
        QVERIFY(tray.icon().isNull());
        notifier.notifyEventCount(steady(4));
        QCOMPARE(shown(tray), normalized(badgePicture(QStringLiteral("4"))));
    }

    void theBadgeIsRedrawnFromThePlainPicture() {
        QSystemTrayIcon tray;
        EventCountNotifier notifier;
        notifier.setTrayIcon(&tray);
        // 88 covers more of the circle than 7, so digits left over from the first badge would show
        // in the second.
        notifier.notifyEventCount(steady(88));
        notifier.notifyEventCount(steady(7));
        QCOMPARE(shown(tray), normalized(badgePicture(QStringLiteral("7"))));
        QCOMPARE(normalized(notifier.getIcon().toImage()), normalized(plainPicture()));
    }
};

// Pixmaps and a tray icon need a full GUI application, which this macro creates.
QTEST_MAIN(BadgeTest)
#include "tst_badge.moc"
