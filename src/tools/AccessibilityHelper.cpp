/*
 * Has the screen reader speak a message by renaming a hidden alert item and sending the change as
 * an accessibility event. The context, or else the main window, leads to an anchor item, which
 * keeps one announcer child for reuse. When no announcer can be made, the message is dropped with
 * a warning.
 */
#include "AccessibilityHelper.hpp"

#include "App.hpp"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
constexpr auto AnnouncerQml = "import QtQuick\n"
                              "Item {\n"
                              "    property string message\n"
                              "    visible: false\n"
                              "    Accessible.role: Accessible.AlertMessage\n"
                              "    Accessible.name: message\n"
                              "}\n";

// The context's announcer, made on first use with the engine that made the context.
QQuickItem *announcerOf(QObject *context) {
    QQuickItem *anchor = qobject_cast<QQuickItem *>(context);
    // A window is no item itself, so its content item carries the announcer.
    if (!anchor)
        if (auto window = qobject_cast<QQuickWindow *>(context))
            anchor = window->contentItem();
    if (!anchor)
        return nullptr;
    // Only direct children count, so an announcer belonging to an item deeper in the tree is not
    // taken for this anchor's.
    if (auto existing = anchor->findChild<QQuickItem *>(QString::fromLatin1(AccessibilityHelper::AnnouncerName),
                                                        Qt::FindDirectChildrenOnly))
        return existing;
    // An object built in native code may have no QML engine of its own; the anchor is then asked
    // instead.
    QQmlEngine *engine = qmlEngine(context);
    if (!engine)
        engine = qmlEngine(anchor);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine);
    component.setData(AnnouncerQml, QUrl());
    auto announcer = qobject_cast<QQuickItem *>(component.create());
    if (!announcer)
        return nullptr;
    announcer->setObjectName(QString::fromLatin1(AccessibilityHelper::AnnouncerName));
    // The QObject parent lets findChild meet the announcer next time and deletes it with the
    // anchor. The item parent set next only places it in the visual tree, so both are needed.
    announcer->setParent(anchor);
    announcer->setParentItem(anchor);
    return announcer;
}
} // namespace

void AccessibilityHelper::announceMessage(const QString &message, QObject *context, bool assertive) {
    if (!context) {
        auto app = App::getInstance();
        context = app ? app->getMainWindow() : nullptr;
    }
    if (!context)
        return;
    auto announcer = announcerOf(context);
    if (!announcer) {
        qWarning().noquote() << QStringLiteral("[%1]: No item to announce from:").arg(QLatin1String(gClassName))
                             << context;
        return;
    }
    // Without politeness levels in this Qt, an assertive announcement and a polite one both go out as alerts.
    Q_UNUSED(assertive)
    announcer->setProperty("message", message);
    // Sent after the property is set, so that a reader asking for the name gets the new text. It
    // goes out even when the message equals the previous one.
    QAccessibleEvent event(announcer, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
