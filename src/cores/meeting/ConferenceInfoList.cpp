/*
 * Funnels engine and account events into lUpdate, which requestUpdate turns into a rebuild: build
 * makes the records in the SDK thread, and applyRebuild puts them in place in the GUI thread.
 * setSelf has to run before any request, because it creates the connection that carries work
 * between the threads. A null entry stands for today, and mHaveCurrentDate tells whether a meeting
 * starts today; together they decide which row counts as the current one.
 */
#include "ConferenceInfoList.hpp"

#include "App.hpp"
#include "ConferenceInfoCore.hpp"
#include "ConferenceInfoGui.hpp"
#include "Thread.hpp"
#include "cores/account/AccountCore.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/core.hh>
#include <parlovox/participant_info.hh>

namespace {
constexpr int ModelDataRole = Qt::DisplayRole;
constexpr int SectionMonthRole = Qt::DisplayRole + 1;

// Compares days on the user's clock, not on that of the meeting's zone: a start at 23:30 UTC
// belongs to the next day for a user at UTC+2.
bool startsOn(const ConferenceInfoCore &meeting, const QDate &day) {
    return meeting.getDateTimeUtc().toLocalTime().date() == day;
}
} // namespace

// The deleter posts the deletion to the list's own thread, so the last reference may be dropped in
// another one. setSelf comes last because its connection needs the shared pointer.
QSharedPointer<ConferenceInfoList> ConferenceInfoList::create() {
    QSharedPointer<ConferenceInfoList> list(new ConferenceInfoList(nullptr), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    list->setSelf(list);
    return list;
}

ConferenceInfoList::ConferenceInfoList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    if (auto app = App::getInstance())
        connect(app, &App::currentDateChanged, this, &ConferenceInfoList::onCurrentDateChanged);
}

ConferenceInfoList::~ConferenceInfoList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mCoreModelConnection = nullptr;
    mCurrentAccountCore = nullptr;
}

void ConferenceInfoList::setSelf(QSharedPointer<ConferenceInfoList> me) {
    mCoreModelConnection = SafeConnection<ConferenceInfoList, CoreModel>::create(me, CoreModel::getInstance());
    auto connection = mCoreModelConnection.get();
    ConferenceInfoList *list = this;
    connect(this, &ConferenceInfoList::lUpdate, this, &ConferenceInfoList::requestUpdate, Qt::DirectConnection);
    connection->makeConnectToCore(
        &CoreModel::conferenceInfoReceived,
        [connection, list](const std::shared_ptr<parlovox::Core> &,
                           const std::shared_ptr<const parlovox::ConferenceInfo> &conferenceInfo) {
            qInfo().noquote() << list->log().arg("conference info received")
                              << (conferenceInfo ? Utils::toQString(conferenceInfo->getSubject()) : QString());
            connection->invokeToCore([list]() { emit list->lUpdate(); });
        });
    connection->makeConnectToCore(
        &CoreModel::defaultAccountChanged,
        [connection, list](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &account) {
            auto accountCore = account ? AccountCore::create(account) : nullptr;
            connection->invokeToCore([list, accountCore]() {
                list->setDefaultAccount(accountCore);
                emit list->lUpdate();
            });
        });
    // An account that became the default before these connections were made sends no signal here,
    // so it is fetched once.
    connection->invokeToModel([connection, list]() {
        const auto account = CoreModel::getInstance()->getCore()->getDefaultAccount();
        auto accountCore = account ? AccountCore::create(account) : nullptr;
        connection->invokeToCore([list, accountCore]() { list->setDefaultAccount(accountCore); });
    });
    emit lUpdate();
}

// Without the disconnect, an old account still held elsewhere would go on causing rebuilds. A null
// account leaves nothing subscribed. Asking for a rebuild is left to the caller.
void ConferenceInfoList::setDefaultAccount(const QSharedPointer<AccountCore> &account) {
    if (mCurrentAccountCore)
        disconnect(mCurrentAccountCore.get(), nullptr, this, nullptr);
    mCurrentAccountCore = account;
    if (!mCurrentAccountCore)
        return;
    connect(mCurrentAccountCore.get(), &AccountCore::registrationStateChanged, this, [this]() { emit lUpdate(); });
    connect(mCurrentAccountCore.get(), &AccountCore::conferenceInformationUpdated, this, [this]() { emit lUpdate(); });
}

void ConferenceInfoList::requestUpdate() {
    if (mIsUpdating) {
        // One waiter stands for all requests made during a rebuild: with three, the first connects
        // it and the other two just return. When applyRebuild clears mIsUpdating, the waiter
        // removes itself and asks once more, so a change that came after the engine was read isn't
        // lost.
        if (!mWaiter)
            mWaiter = connect(this, &ListProxy::isUpdatingChanged, this, [this]() {
                if (mIsUpdating)
                    return;
                disconnect(mWaiter);
                mWaiter = {};
                emit lUpdate();
            });
        return;
    }
    mIsUpdating = true;
    emit isUpdatingChanged();
    auto connection = mCoreModelConnection.get();
    ConferenceInfoList *list = this;
    connection->invokeToModel([connection, list]() {
        Thread::mustBeInParlovoxThread(list->getClassName());
        const auto account = CoreModel::getInstance()->getCore()->getDefaultAccount();
        const bool connected = account && account->getState() == parlovox::RegistrationState::Ok;
        QList<QSharedPointer<QObject>> items;
        if (connected) {
            const auto meetings = account->getConferenceInformationList();
            if (!meetings.empty()) {
                // The today entry goes in as soon as the account has a meeting, even if build then
                // turns every one down. It may thus end up alone, which the proxy's filter covers
                // by asking for a count of two.
                items.append(nullptr);
                for (const auto &meeting : meetings)
                    if (auto core = list->build(meeting))
                        items.append(core);
            }
        }
        connection->invokeToCore([list, connected, items]() { list->applyRebuild(connected, items); });
    });
}

// The organizer is checked first, then the participants until one matches. Without a default
// account or an identity address to compare with, the result is null.
QSharedPointer<ConferenceInfoCore>
ConferenceInfoList::build(const std::shared_ptr<parlovox::ConferenceInfo> &conferenceInfo) const {
    const auto account = CoreModel::getInstance()->getCore()->getDefaultAccount();
    const auto params = account ? account->getParams() : nullptr;
    const auto me = params ? params->getIdentityAddress() : nullptr;
    if (!conferenceInfo || !me)
        return nullptr;
    const auto organizer = conferenceInfo->getOrganizer();
    bool concerned = organizer && organizer->weakEqual(me);
    for (const auto &participant : conferenceInfo->getParticipantInfos()) {
        if (concerned)
            break;
        const auto address = participant->getAddress();
        concerned = address && address->weakEqual(me);
    }
    return concerned ? ConferenceInfoCore::create(conferenceInfo) : nullptr;
}

// mHaveCurrentDate is refreshed before endResetModel, because the proxies filter again at that
// point and the today entry's visibility depends on the flag. mIsUpdating is cleared last, since
// its signal can request the next rebuild at once.
void ConferenceInfoList::applyRebuild(bool connected, const QList<QSharedPointer<QObject>> &items) {
    Thread::mustBeInMainThread(getClassName());
    setAccountConnected(connected);
    beginResetModel();
    mList.clear();
    for (const auto &item : items) {
        if (auto core = qSharedPointerObjectCast<ConferenceInfoCore>(item))
            connectItem(core);
        mList.append(item);
    }
    updateHaveCurrentDate();
    endResetModel();
    if (mIsUpdating) {
        mIsUpdating = false;
        emit isUpdatingChanged();
    }
}

void ConferenceInfoList::connectItem(const QSharedPointer<ConferenceInfoCore> &confInfoCore) {
    if (!confInfoCore)
        return;
    connect(confInfoCore.get(), &ConferenceInfoCore::removed, this, [this](ConferenceInfoCore *confInfo) {
        removeMeeting(confInfo);
        updateHaveCurrentDate();
    });
    // A shared pointer captured here would sit in the record's own connection and keep it alive
    // for good. The row is looked up when the signal comes, since it may have moved by then.
    QPointer<ConferenceInfoCore> watched(confInfoCore.get());
    connect(confInfoCore.get(), &ConferenceInfoCore::dataSaved, this, [this, watched]() {
        int row = -1;
        const auto item = get(watched.data(), &row);
        // A null pointer would look up the today entry, and a row below zero means the record has
        // since left the list.
        if (!watched || row < 0)
            return;
        updateHaveCurrentDate();
        emit confInfoUpdated(qSharedPointerObjectCast<ConferenceInfoCore>(item));
        emit dataChanged(index(row, 0), index(row, 0));
    });
}

// Empty uris aren't compared, or a record without one could take away another meeting that has
// none either. The search stops at the first hit, as the removal shifts the rows behind it.
void ConferenceInfoList::removeMeeting(ConferenceInfoCore *confInfo) {
    if (!confInfo)
        return;
    const QString uri = confInfo->getUri();
    for (int row = 0; row < mList.size(); ++row) {
        const auto core = qSharedPointerObjectCast<ConferenceInfoCore>(mList.at(row));
        if (core && (core.get() == confInfo || (!uri.isEmpty() && core->getUri() == uri))) {
            AbstractListProxy::remove(row);
            return;
        }
    }
}

void ConferenceInfoList::resetData() {
    ListProxy::resetData();
}

void ConferenceInfoList::setHaveCurrentDate(bool haveCurrentDate) {
    if (haveCurrentDate == mHaveCurrentDate)
        return;
    mHaveCurrentDate = haveCurrentDate;
    emit haveCurrentDateChanged();
}

void ConferenceInfoList::setAccountConnected(bool connected) {
    if (connected == mAccountConnected)
        return;
    mAccountConnected = connected;
    emit accountConnectedChanged(connected);
}

// Cancelled meetings count as well, so a day whose only meeting was cancelled sets the flag and
// hides the today entry.
void ConferenceInfoList::updateHaveCurrentDate() {
    const QDate today = QDate::currentDate();
    for (const auto &item : std::as_const(mList))
        if (auto core = qSharedPointerObjectCast<ConferenceInfoCore>(item); core && startsOn(*core, today)) {
            setHaveCurrentDate(true);
            return;
        }
    setHaveCurrentDate(false);
}

// The today entry's section text and its place among the sorted meetings come from the current
// date, so a new day has to announce its row as changed.
void ConferenceInfoList::onCurrentDateChanged() {
    updateHaveCurrentDate();
    int row = -1;
    get(nullptr, &row);
    if (row < 0)
        return;
    emit dataChanged(index(row, 0), index(row, 0));
}

QSharedPointer<ConferenceInfoCore> ConferenceInfoList::getCurrentDateConfInfo(bool enableCancelledConference) const {
    if (!mHaveCurrentDate)
        return nullptr;
    const QDate today = QDate::currentDate();
    for (const auto &item : std::as_const(mList)) {
        auto core = qSharedPointerObjectCast<ConferenceInfoCore>(item);
        if (!core || !startsOn(*core, today))
            continue;
        if (enableCancelledConference ||
            core->getConferenceInfoState() != ParlovoxEnums::ConferenceInfoState::Cancelled)
            return core;
    }
    return nullptr;
}

// With the today entry in row 0, a Monday meeting in row 1 and a Wednesday one in row 2, the
// result is 2 on Wednesday and 0 on Tuesday.
int ConferenceInfoList::getCurrentDateIndex() const {
    const QDate today = QDate::currentDate();
    for (int row = 0; row < mList.size(); ++row) {
        auto core = qSharedPointerObjectCast<ConferenceInfoCore>(mList.at(row));
        if (mHaveCurrentDate ? (core && startsOn(*core, today)) : !mList.at(row))
            return row;
    }
    return -1;
}

QVariant ConferenceInfoList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= mList.size())
        return QVariant();
    auto core = qSharedPointerObjectCast<ConferenceInfoCore>(mList.at(index.row()));
    // Each call makes a new handle, which QML owns. The today entry yields a handle whose core is
    // null, so a delegate can tell it apart.
    if (role == ModelDataRole)
        return QVariant::fromValue(new ConferenceInfoGui(core));
    if (role != SectionMonthRole)
        return QVariant();
    if (!core)
        return Utils::toDateMonthString(QDateTime::currentDateTime());
    const QDateTime start = core->getDateTimeUtc().toLocalTime();
    // The year is added just for other years: in December, a meeting of the coming January carries
    // it.
    return start.date().year() == QDate::currentDate().year() ? Utils::toDateMonthString(start)
                                                              : Utils::toDateMonthAndYearString(start);
}

QHash<int, QByteArray> ConferenceInfoList::roleNames() const {
    return {{ModelDataRole, "$modelData"}, {SectionMonthRole, "$sectionMonth"}};
}
