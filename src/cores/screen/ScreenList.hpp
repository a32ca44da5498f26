#pragma once

#include "AbstractListProxy.hpp"
#include "AbstractObject.hpp"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What a call can share: one row per screen ("name", "screenIndex") or one per titled window ("name", "windowId").
class ScreenList : public AbstractListProxy<QVariantMap>, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ScreenList)

public:
    enum Mode { SCREENS = 0, WINDOWS = 1 };
    Q_ENUM(Mode)

    explicit ScreenList(QObject *parent = nullptr);

    Mode getMode() const { return mMode; }
    // A new mode rebuilds the list at once.
    void setMode(Mode mode);
    // The window list is current only as of the last rebuild.
    void update();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void modeChanged();

private:
    Mode mMode = WINDOWS;
};
