#pragma once

#include <QQuickItem>
#include <QString>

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
