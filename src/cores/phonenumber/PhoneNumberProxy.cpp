#include "PhoneNumberProxy.hpp"

#include "PhoneNumber.hpp"
#include "PhoneNumberList.hpp"

namespace {
QSharedPointer<PhoneNumber> numberAt(const QAbstractItemModel *model, int row) {
    auto list = qobject_cast<const PhoneNumberList *>(model);
    return list ? qSharedPointerObjectCast<PhoneNumber>(list->getAt(row)) : nullptr;
}
} // namespace

PhoneNumberProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order)
    : RankProxy(list, order) {
    searchByText();
}

bool PhoneNumberProxy::SortFilterList::filterAcceptsRow(int, const QModelIndex &) const {
    return true;
}

QString PhoneNumberProxy::SortFilterList::searchText(int sourceRow) const {
    const auto number = numberAt(sourceModel(), sourceRow);
    // Apart by a character that neither holds, so that no text is found across the two.
    return number ? number->getCountry() + QChar(QChar::LineSeparator) + number->getCountryCallingCode() : QString();
}

QString PhoneNumberProxy::SortFilterList::sortKey(int sourceRow) const {
    const auto number = numberAt(sourceModel(), sourceRow);
    return number ? number->getCountry() : QString();
}

PhoneNumberProxy::PhoneNumberProxy(QObject *parent) : LimitProxy(parent), mList(PhoneNumberList::create()) {
    mSortFilterList = new SortFilterList(mList.get(), Qt::AscendingOrder);
    setFilterProxy(mSortFilterList);
}

int PhoneNumberProxy::findIndexByCountryCallingCode(const QString &countryCallingCode) const {
    if (!mList || !mSortFilterList || countryCallingCode.isEmpty())
        return -1;
    for (int row = 0; row < mList->rowCount(); ++row) {
        auto number = numberAt(mList.get(), row);
        if (number && number->getCountryCallingCode() == countryCallingCode)
            return mSortFilterList->mapFromSource(mList->index(row, 0)).row();
    }
    return -1;
}
