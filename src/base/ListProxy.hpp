#pragma once

#include "AbstractListProxy.hpp"

#include <QSharedPointer>

// Base of every list of domain objects: the list keeps one strong reference to each core.
class ListProxy : public AbstractListProxy<QSharedPointer<QObject>> {
    Q_OBJECT

public:
    explicit ListProxy(QObject *parent = nullptr);

    using AbstractListProxy<QSharedPointer<QObject>>::remove;
    using AbstractListProxy<QSharedPointer<QObject>>::resetData;

    // QML reads the core itself, not its shared pointer.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    bool remove(QObject *itemToRemove) override;
    virtual void resetData();
    virtual bool remove(QSharedPointer<QObject> item);

    // The element holding item, with its row written to index (-1 when absent).
    QSharedPointer<QObject> get(QObject *item, int *index = nullptr) const;

    // One entry per row, null where the element is not a T.
    template <class T> QList<QSharedPointer<T>> getSharedList() const {
        QList<QSharedPointer<T>> result;
        result.reserve(mList.size());
        for (const auto &item : mList)
            result.append(qSharedPointerObjectCast<T>(item));
        return result;
    }

signals:
    void isUpdatingChanged();

protected:
    bool mIsUpdating = false;
};
