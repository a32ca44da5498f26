/*
 * Exposes an array of variants as list rows, replaced as a whole on each write.
 */
#include "VariantList.hpp"

VariantList::VariantList() : AbstractListProxy<QVariant>(nullptr) {}

VariantList::VariantList(const QList<QVariant> &list) : AbstractListProxy<QVariant>(nullptr) {
    setModel(list);
}

QList<QVariant> VariantList::getModel() const {
    return mList;
}

void VariantList::setModel(const QList<QVariant> &list) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    beginResetModel();
    // Assigned inside the reset, so attached views drop old indexes before reading new rows.
    mList = list;
    endResetModel();
    emit modelChanged();
}
