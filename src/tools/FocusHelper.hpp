#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

// What QML reads as FocusHelper.keyboardFocus and FocusHelper.otherFocus on an item: whether its focus came from
// Tab or Shift+Tab, or was given by code, so that a focus frame shows then and not after a click.
class FocusHelperAttached : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool keyboardFocus READ hasKeyboardFocus NOTIFY keyboardFocusChanged FINAL)
    Q_PROPERTY(bool otherFocus READ hasOtherFocus NOTIFY otherFocusChanged FINAL)
    QML_ANONYMOUS

public:
    // Watches the parent only when it is a Qt Quick item; any other object keeps both flags false.
    explicit FocusHelperAttached(QObject *parent);

    bool hasKeyboardFocus() const;
    bool hasOtherFocus() const;

signals:
    void keyboardFocusChanged();
    void otherFocusChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> mItem;
    bool mKeyboardFocus = false;
    bool mOtherFocus = false;
};

class FocusHelper : public QObject {
    Q_OBJECT
    QML_ATTACHED(FocusHelperAttached)

public:
    using QObject::QObject;
    static FocusHelperAttached *qmlAttachedProperties(QObject *object);
};
