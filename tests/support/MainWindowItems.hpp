#pragma once

#include "App.hpp"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QtQuickTest/quicktest.h>

#include <functional>

// Reaching the items of the running program's main window as a user does: by what is shown, with real clicks and
// keys.
namespace mainwindowitems {

inline QQuickWindow *mainWindow() {
    return App::getInstance()->getMainWindow();
}

// The shown item of that name at or under item, through the visual tree (stack views and popups make their items
// without QObject parents).
inline QQuickItem *findNamed(QQuickItem *item, const QString &name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (auto child : item->childItems())
        if (auto found = findNamed(child, name))
            return found;
    return nullptr;
}

// The main window's whole scene, popups and dialogs included.
inline QQuickItem *mainScene() {
    auto content = mainWindow()->contentItem();
    return content->parentItem() ? content->parentItem() : content;
}

inline QQuickWindow *callsWindow() {
    return App::getInstance()->getCallsWindow();
}

// Every shown item of that name at or under item, in the order of the visual tree.
inline void collectNamed(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
    if (!item || !item->isVisible())
        return;
    if (item->objectName() == name)
        found.append(item);
    for (auto child : item->childItems())
        collectNamed(child, name, found);
}

// The shown item whose text is text, at or under item.
inline QQuickItem *findText(QQuickItem *item, const QString &text) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->property("text").toString() == text)
        return item;
    for (auto child : item->childItems())
        if (auto found = findText(child, text))
            return found;
    return nullptr;
}

// The toasts the main window shows now, oldest first.
inline QList<QObject *> toasts() {
    QList<QObject *> found;
    if (auto list = mainWindow()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
        for (const auto &value : list->property("popupList").toList())
            found << value.value<QObject *>();
    return found;
}

// The shown item whose text holds part, at or under item.
inline QQuickItem *findTextHolding(QQuickItem *item, const QString &part) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->property("text").toString().contains(part))
        return item;
    for (auto child : item->childItems())
        if (auto found = findTextHolding(child, part))
            return found;
    return nullptr;
}

inline QPoint centreOf(QQuickItem *item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A left click in the middle of item, once the window has laid it out; false when the item cannot take it, or
// went meanwhile (a list's row made again): a caller that found it in a list looks it up again and retries.
inline bool clickOn(QQuickWindow *window, QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) {
    if (!item || !item->isVisible() || !item->isEnabled() || !window->isExposed())
        return false;
    const QPointer<QQuickItem> kept(item);
    if (!QQuickTest::qWaitForPolish(window) || !kept || !kept->isVisible())
        return false;
    QTest::mouseMove(window, centreOf(item));
    QTest::mouseClick(window, button, Qt::NoModifier, centreOf(item));
    return true;
}

// Typed key by key into the window, as from the keyboard.
inline void type(QWindow *window, const QString &text) {
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Window made the active one. A window the program shows meanwhile (its main window loading, the card of a
// peer's message) may take the activation: it is asked again until it holds.
inline bool activate(QWindow *window, int timeoutMs = 20000) {
    return QTest::qWaitFor(
        [window]() {
            window->requestActivate();
            return QTest::qWaitForWindowActive(window, 500);
        },
        timeoutMs);
}

// The main layout's tab at index of its vertical tab bar (2: conversations), clicked; false when it is not shown.
inline bool openTab(int index) {
    auto tabbar = findNamed(mainWindow()->contentItem(), QStringLiteral("tabbar"));
    if (!tabbar)
        return false;
    QQuickItem *button = nullptr;
    QMetaObject::invokeMethod(tabbar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, index));
    return clickOn(mainWindow(), button);
}

} // namespace mainwindowitems
