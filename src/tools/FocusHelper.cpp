/*
 * Follows the focus events of one Qt Quick item and sorts them by reason. The attached object is
 * its item's event filter: it takes two flags from each FocusIn, clears them on FocusOut and emits
 * both signals each time, even when a flag keeps its value.
 */
#include "FocusHelper.hpp"

#include <QFocusEvent>

FocusHelperAttached::FocusHelperAttached(QObject *parent) : QObject(parent) {
    if (auto item = qobject_cast<QQuickItem *>(parent)) {
        mItem = item;
        item->installEventFilter(this);
    }
}

bool FocusHelperAttached::hasKeyboardFocus() const {
    return mKeyboardFocus;
}

bool FocusHelperAttached::hasOtherFocus() const {
    return mOtherFocus;
}

bool FocusHelperAttached::eventFilter(QObject *watched, QEvent *event) {
    if (watched == mItem.data()) {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // A click or a window activation clears both.
            mKeyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
            mOtherFocus = reason == Qt::OtherFocusReason;
            emit keyboardFocusChanged();
            emit otherFocusChanged();
        } else if (event->type() == QEvent::FocusOut) {
            mKeyboardFocus = false;
            mOtherFocus = false;
            emit keyboardFocusChanged();
            emit otherFocusChanged();
        }
    }
    return QObject::eventFilter(watched, event);
}

FocusHelperAttached *FocusHelper::qmlAttachedProperties(QObject *object) {
    // The object becomes the parent, so it is both what is watched and the owner that deletes
    // this.
    return new FocusHelperAttached(object);
}
