#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "ScreenList.hpp"
#include "SortFilterProxy.hpp"

#include <QtQml/qqmlregistration.h>

// The screens or the windows a call can share, for the screen-sharing form: screens in the system's order, windows
// in the order of the desktop's list.
class ScreenProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ScreenProxy)
    Q_PROPERTY(ScreenList::Mode mode READ getMode WRITE setMode NOTIFY modeChanged FINAL)

public:
    class SortFilterList : public SortFilterProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    };

    explicit ScreenProxy(QObject *parent = nullptr);

    ScreenList::Mode getMode() const;
    void setMode(ScreenList::Mode mode);
    Q_INVOKABLE void update();

signals:
    void modeChanged();

private:
    ScreenList *mList = nullptr;
};
