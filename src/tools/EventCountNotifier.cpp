/*
 * Shows the number of waiting events on the tray icon. A new count is capped and painted over a
 * copy of the plain icon into a buffer, and a timer then swaps the buffer and the plain icon. A
 * count of zero or less stops the timer and puts the plain icon back. Both the notification and
 * the blink step must run in the main thread.
 */
#include "EventCountNotifier.hpp"

#include "Thread.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
constexpr auto StyleUrl = "qrc:/qt/qml/Parlovox/view/Style/StyleSingletons.qml";

// A colour of the interface's style, read from the QML file so that the badge follows the palette QML shows.
// DefaultStyle is a singleton, which no component may create: it is reached through the object that holds the style
// singletons.
QColor styleColor(const char *name) {
    // Engine and style are built once and reused. The engine belongs to the application object and
    // the style to the engine, so both pointers turn null when the application goes.
    static QPointer<QQmlEngine> engine;
    static QPointer<QObject> style;
    if (!style) {
        // Dropping the three letters of "qrc:/qt/..." leaves ":/qt/...", the form in which QFile
        // reads resources.
        if (!QFile::exists(QString::fromLatin1(StyleUrl).mid(3)))
            return QColor();
        if (!engine) {
            engine = new QQmlEngine(QCoreApplication::instance());
            engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        }
        QQmlComponent component(engine, QUrl(QString::fromLatin1(StyleUrl)));
        style = component.create();
        if (!style) {
            qWarning().noquote() << "[EventCountNotifier]:" << component.errorString();
            return QColor();
        }
        style->setParent(engine);
    }
    const auto palette = style->property("defaultStyle").value<QObject *>();
    const QVariant value = palette ? QQmlProperty::read(palette, QString::fromLatin1(name)) : QVariant();
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

std::unique_ptr<QPixmap> renderIcon(const QString &path, int size) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        qFatal("Invalid SVG Image.");
    auto pixmap = std::make_unique<QPixmap>(size, size);
    pixmap->fill(Qt::transparent);
    QPainter painter(pixmap.get());
    renderer.render(&painter);
    return pixmap;
}
} // namespace

EventCountNotifier::EventCountNotifier(QObject *parent)
    : AbstractEventCountNotifier(parent), mIcon(renderIcon(QString::fromLatin1(IconPath), IconSize)),
      mBufferIcon(std::make_unique<QPixmap>()), mBlinkTimer(new QTimer(this)) {
    mBlinkTimer->setInterval(BlinkIntervalMs);
    connect(mBlinkTimer, &QTimer::timeout, this, &EventCountNotifier::update);
}

EventCountNotifier::~EventCountNotifier() = default;

void EventCountNotifier::setTrayIcon(QSystemTrayIcon *trayIcon) {
    mTrayIcon = trayIcon;
}

int EventCountNotifier::getShownCount() const {
    return mShownCount;
}

QSystemTrayIcon *EventCountNotifier::getTrayIcon() const {
    return mTrayIcon;
}

QPixmap EventCountNotifier::drawBadge(const QPixmap &icon, int count, const QColor &circle, const QColor &digits) {
    // The copy shares its pixels until painting starts, which detaches it, so the icon passed in
    // stays unchanged.
    QPixmap badge = icon;
    QPainter painter(&badge);
    const int width = badge.width();
    const int height = badge.height();
    painter.setBrush(circle);
    // On the 256 pixel icon the centre is 128, so the circle reaches from 28 to 228.
    painter.drawEllipse(QPointF(width / 2, height / 2), BadgeRadius, BadgeRadius);
    QFont font = painter.font();
    font.setPixelSize(DigitPixelSize);
    painter.setFont(font);
    painter.setPen(digits);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, QString::number(count));
    return badge;
}

void EventCountNotifier::notifyEventCount(const EventCount &eventCount) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // A count of 150 is drawn as 99; a count of -3 takes the plain icon branch and is stored as 0.
    const int count = std::min(eventCount.count, MaxShownCount);
    if (!mTrayIcon)
        return;
    mShownCount = std::max(count, 0);
    if (count <= 0) {
        mBlinkTimer->stop();
        mTrayIcon->setIcon(QIcon(*mIcon));
        return;
    }
    *mBufferIcon = drawBadge(*mIcon, count, styleColor("main1_100"), styleColor("main1_500_main"));
    // Stopping first gives the new badge a full interval, and leaves it steady when the timer is
    // not started again.
    mBlinkTimer->stop();
    // The blink setting is only trusted once the core has started and read its configuration.
    if (!eventCount.coreStarted || eventCount.blinkEnabled)
        mBlinkTimer->start();
    // The update shows the badge at once and flips the flag, so the first timeout, 1000 ms later,
    // shows the plain icon.
    mDisplayBadge = true;
    update();
}

void EventCountNotifier::update() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mTrayIcon)
        mTrayIcon->setIcon(QIcon(mDisplayBadge ? *mBufferIcon : *mIcon));
    mDisplayBadge = !mDisplayBadge;
}

const QPixmap &EventCountNotifier::getIcon() const {
    return *mIcon;
}

const QPixmap &EventCountNotifier::getBufferIcon() const {
    return *mBufferIcon;
}

bool EventCountNotifier::isBlinking() const {
    return mBlinkTimer->isActive();
}
