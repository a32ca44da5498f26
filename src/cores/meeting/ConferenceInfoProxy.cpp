/*
 * Gives QML a view of the shared meeting list in two stages: SortFilterList drops and orders rows,
 * then the base class limits how many are shown. Signals from the list make the proxy filter
 * again, extend the display to today or hand QML a new handle. A row number therefore belongs to
 * one of three levels, and loadUntil translates between them.
 */
#include "ConferenceInfoProxy.hpp"

#include "App.hpp"
#include "ConferenceInfoCore.hpp"
#include "ConferenceInfoGui.hpp"
#include "ConferenceInfoList.hpp"

#include <QDateTime>
#include <QMetaMethod>

// Sorted here, not by the base's constructor: there the base's own comparison would order the rows.
ConferenceInfoProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order)
    : SortFilterProxy(list) {
    sort(0, order);
}

ConferenceInfoList *ConferenceInfoProxy::SortFilterList::list() const {
    return qobject_cast<ConferenceInfoList *>(sourceModel());
}

bool ConferenceInfoProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    auto meetings = list();
    if (!meetings)
        return false;
    const auto meeting = qSharedPointerObjectCast<ConferenceInfoCore>(meetings->getAt(sourceRow));
    const QString text = getFilterText();
    // A null meeting is the today entry. It shows when nothing starts today, no text is searched
    // and a meeting stands beside it: a count of 1 would be the entry alone.
    if (!meeting)
        return !meetings->getHaveCurrentDate() && meetings->getCount() >= 2 && text.isEmpty();
    if (meeting->getDuration() == 0)
        return false;
    bool matches = meeting->getSubject().contains(text, Qt::CaseInsensitive);
    for (const auto &entry : meeting->getParticipants()) {
        if (matches)
            break;
        const auto participant = entry.toMap();
        matches = participant.value(QStringLiteral("address")).toString().contains(text, Qt::CaseInsensitive) ||
                  participant.value(QStringLiteral("displayName")).toString().contains(text, Qt::CaseInsensitive);
    }
    if (!matches)
        return false;
    switch (getFilterType()) {
    case -1:
    case ConferenceInfoFiltering::None:
        return true;
    case ConferenceInfoFiltering::Future:
        // The end decides, so a meeting from 10:00 to 11:00 still passes at 10:30. Passing time
        // alone doesn't filter again; the row goes at the first new filtering after 11:00.
        return meeting->getEndDateTimeUtc() >= QDateTime::currentDateTimeUtc();
    default:
        return false;
    }
}

// Puts the today entry between the days: on Tuesday it comes after Monday's meeting and before
// Wednesday's. It ties with a meeting of today, but the filter leaves the entry out when there is
// one.
bool ConferenceInfoProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    auto meetings = list();
    if (!meetings)
        return false;
    const auto first = qSharedPointerObjectCast<ConferenceInfoCore>(meetings->getAt(left.row()));
    const auto second = qSharedPointerObjectCast<ConferenceInfoCore>(meetings->getAt(right.row()));
    const QDate today = QDate::currentDate();
    if (first && second)
        return first->getDateTimeUtc() < second->getDateTimeUtc();
    if (first)
        return first->getDateTimeUtc().toLocalTime().date() < today;
    if (second)
        return today < second->getDateTimeUtc().toLocalTime().date();
    return false;
}

ConferenceInfoProxy::ConferenceInfoProxy(QObject *parent) : LimitProxy(parent) {
    auto app = App::getInstance();
    if (!app->getConferenceInfoList())
        app->setConferenceInfoList(ConferenceInfoList::create());
    mList = app->getConferenceInfoList();
    mSortFilterList = new SortFilterList(mList.get(), Qt::AscendingOrder);
    setFilterProxy(mSortFilterList);
    auto list = mList.get();
    // The flag can change in the middle of the list's reset, so the call is queued until the rows
    // are whole again. Filtering comes before loadUntil, which needs today's row already mapped.
    connect(
        list, &ConferenceInfoList::haveCurrentDateChanged, this,
        [this]() {
            mSortFilterList->invalidate();
            loadUntil(nullptr);
            emit haveCurrentDateChanged();
        },
        Qt::QueuedConnection);
    // Removing a row doesn't make Qt filter the others again, yet the today entry must vanish when
    // the last meeting goes and the count drops from 2 to 1.
    connect(
        list, &QAbstractItemModel::rowsRemoved, this, [this]() { mSortFilterList->invalidate(); },
        Qt::QueuedConnection);
    connect(
        list, &ConferenceInfoList::confInfoInserted, this,
        [this](QSharedPointer<ConferenceInfoCore> data) {
            mSortFilterList->invalidate();
            // A handle made with no receiver would never reach the QML engine, and so never be
            // collected.
            if (isSignalConnected(QMetaMethod::fromSignal(&ConferenceInfoProxy::conferenceInfoCreated)))
                emit conferenceInfoCreated(new ConferenceInfoGui(data));
        },
        Qt::QueuedConnection);
    connect(
        list, &ConferenceInfoList::confInfoUpdated, this,
        [this](QSharedPointer<ConferenceInfoCore> data) {
            if (isSignalConnected(QMetaMethod::fromSignal(&ConferenceInfoProxy::conferenceInfoUpdated)))
                emit conferenceInfoUpdated(new ConferenceInfoGui(data));
        },
        Qt::QueuedConnection);
    connect(list, &ConferenceInfoList::accountConnectedChanged, this, &ConferenceInfoProxy::accountConnectedChanged);
}

// The inner proxy is detached before it is deleted, and the list it reads is released last.
ConferenceInfoProxy::~ConferenceInfoProxy() {
    setSourceModel(nullptr);
    delete mSortFilterList;
    mList = nullptr;
}

bool ConferenceInfoProxy::getHaveCurrentDate() const {
    return mList && mList->getHaveCurrentDate();
}

bool ConferenceInfoProxy::getAccountConnected() const {
    return mList && mList->getAccountConnected();
}

// Empties the shared list, so other proxies lose their rows too.
void ConferenceInfoProxy::clear() {
    if (mList)
        mList->clearData();
}

void ConferenceInfoProxy::invalidate() {
    mSortFilterList->invalidate();
}

ConferenceInfoGui *ConferenceInfoProxy::getCurrentDateConfInfo(bool enableCancelledConference) {
    if (!mList)
        return nullptr;
    const auto meeting = mList->getCurrentDateConfInfo(enableCancelledConference);
    return meeting ? new ConferenceInfoGui(meeting) : nullptr;
}

int ConferenceInfoProxy::loadUntil(ConferenceInfoGui *confInfo) {
    auto inner = dynamic_cast<SortFilterProxy *>(sourceModel());
    auto meetings = inner ? qobject_cast<ConferenceInfoList *>(inner->sourceModel()) : nullptr;
    if (!meetings)
        return -1;
    int row = -1;
    // The today entry's handle has a null core and is treated like no handle: both look for
    // today's row.
    if (confInfo && confInfo->getCore())
        meetings->get(confInfo->getCore(), &row);
    else
        row = meetings->getCurrentDateIndex();
    if (row < 0)
        return -1;
    const int innerRow = inner->mapFromSource(meetings->index(row, 0)).row();
    // The limit grows before the last mapping, so that the row is on display by then. With row 25,
    // a limit of 20 and a step of 20, it becomes 45.
    if (innerRow != -1 && innerRow >= getMaxDisplayItems())
        setMaxDisplayItems(innerRow + getDisplayItemsStep());
    return innerRow == -1 ? -1 : mapFromSource(inner->index(innerRow, 0)).row();
}
