/*
 * Places a popup panel beside its button and finds the entry that keyboard navigation reaches
 * next. Placement clamps the panel to the window first, then moves it sideways off the button.
 * Both searches share the same candidate test and differ only in direction.
 */
#include "PopupPlacement.hpp"

#include <QQuickItem>

#include <algorithm>

QPointF PopupPlacement::place(qreal popupY, const QSizeF &panel, qreal margin, const QPointF &windowOrigin,
                              const QSizeF &window, const QSizeF &button) {
    const qreal pw = panel.width() + margin;
    const qreal ph = panel.height() + margin;
    // The top limit wins over the bottom one: a panel taller than the window starts at the window's top.
    qreal y = std::max(std::min(windowOrigin.y() + window.height() - ph, popupY), windowOrigin.y());
    // The left limit wins when the panel is wider than the window.
    qreal x = std::max(std::min(windowOrigin.x() + window.width() - pw, 0.0), windowOrigin.x());
    if (y < button.height() && y + ph > 0)
        x += button.width();
    // A panel pushed against the right edge also meets this test. With the window's left at -700,
    // width 800 and pw 210, x is clamped to -110; -110 + 700 + 210 reaches 800, so the panel moves
    // to -210, left of the button.
    if (x - windowOrigin.x() + pw >= window.width())
        x = -pw;
    return {x, y};
}

namespace {

bool isCandidate(const QQuickItem *item) {
    return item->activeFocusOnTab() && item->isVisible();
}

// Nothing to walk when no child is shown or none could ever take Tab focus.
bool walkable(const QList<QQuickItem *> &children) {
    const bool anyShown = std::any_of(children.begin(), children.end(), [](auto c) { return c->isVisible(); });
    const bool anyFocusable =
        std::any_of(children.begin(), children.end(), [](auto c) { return c->activeFocusOnTab(); });
    // Different children may satisfy the two tests, so the searches can still end with null.
    return anyShown && anyFocusable;
}

} // namespace

QQuickItem *PopupPlacement::nextItem(QQuickItem *container, int index) {
    if (!container)
        return nullptr;
    const auto children = container->childItems();
    if (!walkable(children))
        return nullptr;
    const int count = static_cast<int>(children.size());
    // An index of -1 starts at the first child.
    for (int i = std::max(index + 1, 0); i < count; ++i)
        if (isCandidate(children[i]))
            return children[i];
    // The second pass covers the whole list, so the current entry is returned again when it is the
    // only candidate.
    for (int i = 0; i < count; ++i)
        if (isCandidate(children[i]))
            return children[i];
    return nullptr;
}

QQuickItem *PopupPlacement::previousItem(QQuickItem *container, int index) {
    if (!container)
        return nullptr;
    const auto children = container->childItems();
    if (!walkable(children))
        return nullptr;
    const int count = static_cast<int>(children.size());
    // An index past the end starts at the last child.
    for (int i = std::min(index - 1, count - 1); i >= 0; --i)
        if (isCandidate(children[i]))
            return children[i];
    for (int i = count - 1; i >= 0; --i)
        if (isCandidate(children[i]))
            return children[i];
    return nullptr;
}
