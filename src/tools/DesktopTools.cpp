/*
 * Passes desktop requests on to the X11 and screen saver helpers and keeps one piece of state,
 * whether the screen saver may run. Setting the status to false takes an inhibition, which is held
 * until the status returns to true or the object is destroyed.
 */
#include "DesktopTools.hpp"

#include "platform/ScreenSaverInhibitor.hpp"
#include "platform/X11Windows.hpp"

#include <QCoreApplication>
#include <QDebug>

DesktopTools::DesktopTools(QObject *parent) : DesktopTools(new ScreenSaverInhibitor(), parent) {}

DesktopTools::DesktopTools(ScreenSaverInhibitor *inhibitor, QObject *parent) : QObject(parent), mInhibitor(inhibitor) {
    mInhibitor->setParent(this);
}

// The inhibitor is a child object, deleted only after this body has run, so it can still be used
// here.
DesktopTools::~DesktopTools() {
    // Leaving the program always gives the display back.
    setScreenSaverStatus(true);
}

void DesktopTools::setScreenSaverStatus(bool status) {
    // Skipping equal values keeps each inhibit paired with one release.
    if (status == mScreenSaverStatus)
        return;
    if (status)
        mInhibitor->release();
    else
        mInhibitor->inhibit(QCoreApplication::applicationName(), QStringLiteral("A window is shown full screen"));
    mScreenSaverStatus = status;
    emit screenSaverStatusChanged(status);
}

QList<QVariantMap> DesktopTools::getWindows() {
    QList<QVariantMap> windows;
    for (const auto &window : X11Windows::list())
        windows.append({{QStringLiteral("name"), window.title.left(MaxTitleLength)},
                        {QStringLiteral("windowId"), QVariant::fromValue(window.id)}});
    qDebug() << "[DesktopTools] Windows:" << windows;
    return windows;
}

QImage DesktopTools::getWindowIcon(quint64 windowId) {
    return X11Windows::icon(windowId);
}

QImage DesktopTools::captureWindow(quint64 windowId) {
    QString error;
    QImage image = X11Windows::capture(windowId, &error);
    if (image.isNull())
        qCritical().noquote() << QStringLiteral("[DesktopTools] %1").arg(error);
    return image;
}
