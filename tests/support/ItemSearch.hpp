#pragma once

#include <QList>
#include <QQuickItem>
#include <QSet>
#include <QString>

#include <functional>

// The shown item whose text is the given one, at or under the given item: a button's label, a list row, the
// entries of a popup or of a dialog drawn in the window.
inline QQuickItem *findText(QQuickItem *item, const QString &text) {
    if (item->isVisible() && item->property("text").toString() == text)
        return item;
    for (auto child : item->childItems())
        if (auto found = findText(child, text))
            return found;
    return nullptr;
}

// The first item of that name under item in the item tree, shown or not, where a repeater's rows are too: nearest
// children first.
inline QQuickItem *itemNamed(QQuickItem *item, const char *name) {
    if (!item)
        return nullptr;
    const auto children = item->childItems();
    for (auto each : children)
        if (each->objectName() == QLatin1String(name))
            return each;
    for (auto each : children)
        if (auto found = itemNamed(each, name))
            return found;
    return nullptr;
}

// The first object at or under root, shown or not, that matches: among the objects' children and the items' children
// (a popup's item is a child of the popup only in one of the two trees).
inline QObject *findMadeAnywhere(QObject *root, const std::function<bool(QObject *)> &matches) {
    QList<QObject *> pending{root};
    QSet<QObject *> seen;
    while (!pending.isEmpty()) {
        QObject *object = pending.takeLast();
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        if (matches(object))
            return object;
        pending << object->children();
        if (auto item = qobject_cast<QQuickItem *>(object))
            for (auto child : item->childItems())
                pending << child;
    }
    return nullptr;
}
