#pragma once

#include "AbstractEventCountNotifier.hpp"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <memory>

class QSystemTrayIcon;
class QTimer;

// Draws the count of waiting events as a badge on the tray picture and blinks it once a second.
class EventCountNotifier : public AbstractEventCountNotifier {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(EventCountNotifier)

public:
    static constexpr int MaxShownCount = 99;
    static constexpr int IconSize = 256;
    static constexpr int BlinkIntervalMs = 1000;
    static constexpr qreal BadgeRadius = 100.0;
    static constexpr int DigitPixelSize = 144;
    static constexpr auto IconPath = ":/data/image/logo.svg";

    explicit EventCountNotifier(QObject *parent = nullptr);
    ~EventCountNotifier() override;

    // The tray that shows the pictures, handed over by whoever builds it; counts arriving before it are dropped.
    void setTrayIcon(QSystemTrayIcon *trayIcon);
    QSystemTrayIcon *getTrayIcon() const;

    void notifyEventCount(const EventCount &count) override;
    // One blink step: shows the badge or the plain picture, then swaps for the next step.
    void update();

    const QPixmap &getIcon() const;
    const QPixmap &getBufferIcon() const;
    bool isBlinking() const;
    // The number the badge shows now (capped); 0 while the plain picture is shown.
    int getShownCount() const;

    // The plain picture with a circle of the first colour and the number in the second, centred.
    static QPixmap drawBadge(const QPixmap &icon, int count, const QColor &circle, const QColor &digits);

private:
    std::unique_ptr<QPixmap> mIcon;
    std::unique_ptr<QPixmap> mBufferIcon;
    QTimer *mBlinkTimer = nullptr;
    bool mDisplayBadge = false;
    int mShownCount = 0;
    QPointer<QSystemTrayIcon> mTrayIcon;
};
