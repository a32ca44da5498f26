#pragma once

#include <QColor>
#include <QDebug>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <exception>

#include <testpeers/xvfb.hh>

// The screen of the virtual display saved as name.png in the suites' output folder; empty when it could not be.
inline QString displayScreenshot(testpeers::Xvfb &display, const QString &name) {
    const QString png = QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name + QStringLiteral(".png"));
    try {
        display.screenshot(png.toStdString());
    } catch (const std::exception &error) {
        qWarning() << "screenshot failed:" << error.what();
        return {};
    }
    return png;
}

// Pixels of the notification cards' grey (#2E3030 at 80 % over the black desktop of the virtual display) in a
// rectangle of the screen.
inline int cardPixels(const QImage &image, const QRect &area) {
    const QColor card(qRound(0x2E * 0.8), qRound(0x30 * 0.8), qRound(0x30 * 0.8));
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (qAbs(colour.red() - card.red()) <= 6 && qAbs(colour.green() - card.green()) <= 6 &&
                qAbs(colour.blue() - card.blue()) <= 6)
                ++count;
        }
    return count;
}
