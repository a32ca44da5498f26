#include "PhoneNumberProxy.hpp"

#include "PhoneNumber.hpp"
#include "PhoneNumberList.hpp"

#include <QRegularExpression>

namespace {
QSharedPointer<PhoneNumber> numberAt(const QAbstractItemModel *model, int row) {
    auto list = qobject_cast<const PhoneNumberList *>(model);
    return list ? qSharedPointerObjectCast<PhoneNumber>(list->getAt(row)) : nullptr;
}
} // namespace

PhoneNumberProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order)
    : RankProxy(list, order) {}

bool PhoneNumberProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    const QString text = getFilterText();
    if (text.isEmpty() || text == QLatin1String("*"))
        return true;
    // The text is taken literally: "+" or "(" typed by the user are no pattern.
    const QRegularExpression search(QRegularExpression::escape(text),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::UseUnicodePropertiesOption);
    auto number = numberAt(sourceModel(), sourceRow);
    return number &&
           (search.match(number->getCountry()).hasMatch() || search.match(number->getCountryCallingCode()).hasMatch());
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
