/*
 * Runs contact searches in the SDK thread and shows the results as rows in the GUI thread.
 * setSearch emits lSearch, whose handler empties the list and queues the query for the search
 * model. The answer is first turned into light pending rows, then ranked, and reaches the list in
 * one or two steps: setResults for the rows shown first, appendResults for the others. A token
 * shared by the two steps lets the second notice that the list has moved on. Cores made for
 * members of friend lists are kept between answers and used again.
 */
#include "MagicSearchList.hpp"

#include "App.hpp"
#include "FriendCore.hpp"
#include "FriendGui.hpp"
#include "Thread.hpp"
#include "models/contact/FriendModel.hpp"
#include "models/contact/MagicSearchModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QSet>

#include <algorithm>
#include <numeric>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/magic_search.hh>

namespace {
// The rows an answer brings first: more than the first pages of the views that share a list, so that they are drawn
// before the other rows are made.
constexpr std::size_t FirstRows = 200;
// Old rows deleted per turn of the event loop: a slice costs well under a frame.
constexpr qsizetype RetiredSlice = 250;
} // namespace

QSharedPointer<MagicSearchList> MagicSearchList::create() {
    // deleteLater hands the deletion to the event loop of the list's own thread, so the
    // destructor's main-thread check holds wherever the last reference is dropped.
    QSharedPointer<MagicSearchList> list(new MagicSearchList(), &QObject::deleteLater);
    if (auto app = App::getInstance())
        list->moveToThread(app->thread());
    list->setSelf(list);
    return list;
}

MagicSearchList::MagicSearchList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    // Shared pointers own a list made by create; the QML garbage collector must not delete it as
    // well.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

MagicSearchList::~MagicSearchList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    // The connections are released before the model that one of them refers to.
    mCoreModelConnection.reset();
    mModelConnection.reset();
    mMagicSearch.reset();
}

// Subscribes to the core model's notices and queues the making of the search model. It needs a
// shared pointer to this very object, because the connections are built from it. Until install has
// run, an lSearch signal starts no query here.
void MagicSearchList::setSelf(const QSharedPointer<MagicSearchList> &me) {
    mSelf = me;
    mCoreModelConnection = CoreModelConnection::create(me, CoreModel::getInstance());
    auto connection = mCoreModelConnection.get();
    connection->makeConnectToCore(
        &CoreModel::friendCreated, [this, connection](const std::shared_ptr<parlovox::Friend> &contact) {
            // The core is built here, in the SDK thread, and only the finished object crosses to
            // the GUI thread.
            auto core = FriendCore::create(contact, true, FriendCore::sourceFlagsOfCreated(contact));
            connection->invokeToCore([this, core]() { addCreatedFriend(core); });
        });
    // Rows that no handle has wired yet learn here, one notice for the whole list, what their models would tell them.
    const auto relay = [this, connection](const std::shared_ptr<parlovox::Friend> &contact, bool removed) {
        if (!contact)
            return;
        mKeptRows.erase(contact.get());
        // The addresses are copied to text in this thread, so that the GUI thread need not ask the
        // SDK friend for them.
        QStringList addresses;
        for (const auto &address : contact->getAddresses())
            if (address)
                addresses.append(Utils::toQString(address->asStringUriOnly()));
        connection->invokeToCore(
            [this, contact = static_cast<const parlovox::Friend *>(contact.get()), addresses, removed]() {
                // The rows as they stand: a removal takes its row out of the list.
                const auto rows = mList;
                for (const auto &row : rows)
                    if (const auto core = qSharedPointerObjectCast<FriendCore>(row))
                        core->followNotice(contact, addresses, removed);
            });
    };
    connection->makeConnectToCore(&CoreModel::friendUpdated,
                                  [relay](const std::shared_ptr<parlovox::Friend> &contact) { relay(contact, false); });
    connection->makeConnectToCore(&CoreModel::friendRemoved,
                                  [relay](const std::shared_ptr<parlovox::Friend> &contact) { relay(contact, true); });
    // A row not wired to its model does not follow the presence: the next answer reads it anew.
    connection->makeConnectToCore(
        &CoreModel::notifyPresenceReceived,
        [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Friend> &contact) {
            mKeptRows.erase(contact.get());
        });
    connection->invokeToModel([this, connection]() {
        auto engine = CoreModel::getInstance()->getCore();
        // Without an engine no search model is made and initialized is not emitted.
        if (!engine)
            return;
        auto search = engine->createMagicSearch();
        search->setLimitedSearch(false);
        auto model = MagicSearchModel::create(search);
        connection->invokeToCore([this, model]() { install(model); });
    });
}

// Second half of the setup, back in the GUI thread: connects lSearch to the model's search and the
// model's answers to the filling of the list. If the last reference went while this call was
// queued, the weak pointer yields nothing and no connection is made.
void MagicSearchList::install(const std::shared_ptr<MagicSearchModel> &model) {
    auto self = mSelf.toStrongRef();
    if (!self)
        return;
    mMagicSearch = model;
    mModelConnection = ModelConnection::create(self, model);
    auto connection = mModelConnection.get();
    MagicSearchModel *search = model.get();
    connection->makeConnectToModel(
        &MagicSearchList::lSearch,
        [this, connection, search](const QString &filter, int sourceFlags,
                                   ParlovoxEnums::MagicSearchAggregation aggregation, int maxResults) {
            // This also closes an answer whose first rows are already in: its other rows, still
            // being made, are then ignored by appendResults.
            resetData();
            connection->invokeToModel([search, filter, sourceFlags, aggregation, maxResults]() {
                search->search(filter, sourceFlags, aggregation, maxResults);
            });
        });
    connection->makeConnectToCore(
        &MagicSearchModel::searchResultsReceived,
        [this, connection, search](const std::list<std::shared_ptr<parlovox::SearchResult>> &results) {
            qInfo().noquote() << log().arg(QStringLiteral("Search result received"));
            qInfo() << "this =" << this;
            qInfo() << "Safe Connection =" << connection;
            // The GUI thread may change mShowMe meanwhile; a single load gives the whole answer
            // one value.
            auto rows = pendingRows(results, mShowMe.load());
            const auto first = firstShown(rows, search->getLastSearch());
            QList<QSharedPointer<FriendCore>> shown;
            // Walks the rows in the answer's order, so the chosen ones keep that order and not the
            // rank they were chosen by.
            for (std::size_t row = 0; row < rows.size(); ++row)
                if (first[row])
                    shown.append(make(rows[row]));
            // Up to 200 rows all count as first: one reset shows everything and no answer stays
            // open. Of 500 rows, 200 go in now and 300 follow.
            if (static_cast<std::size_t>(shown.size()) == rows.size()) {
                connection->invokeToCore([this, shown]() {
                    setResults(shown);
                    emit resultsProcessed();
                });
                // Housekeeping waits until the rows are on their way to the GUI thread.
                dropLeftRows();
                return;
            }
            // The views draw their first pages from these while the other rows are made.
            const auto answer = std::make_shared<int>();
            // The token's address, not its value, names the answer. setResults clears mOpenAnswer,
            // so the token is stored after that call. The closures hold a reference to it, so no
            // other answer can get the same address while they are pending.
            connection->invokeToCore([this, shown, answer]() {
                setResults(shown);
                mOpenAnswer = answer;
            });
            QList<QSharedPointer<FriendCore>> others;
            for (std::size_t row = 0; row < rows.size(); ++row)
                if (!first[row])
                    others.append(make(rows[row]));
            // resultsProcessed marks the end of the answer and is emitted even when appendResults
            // ignores the rows.
            connection->invokeToCore([this, others, answer]() {
                appendResults(others, answer);
                emit resultsProcessed();
            });
            dropLeftRows();
        });
    qDebug().noquote() << log().arg(QStringLiteral("Initialized"));
    emit initialized();
}

// A core may be used again only if list, stored state and source flags are those it was made with.
// An entry without a core fails at the first test.
bool MagicSearchList::KeptRow::isFor(const PendingRow &row) const {
    // The same owner is the same list: a weak pointer keeps its list's owner from being reused.
    return core && row.list && !list.owner_before(row.list) && !row.list.owner_before(list) && stored == row.stored &&
           sourceFlags == row.sourceFlags;
}

// A row already made by pendingRows is returned as it is and not kept. A friend outside any list
// gets a new core each time. A list member gets its kept core if isFor agrees; otherwise a new
// core replaces the kept one.
QSharedPointer<FriendCore> MagicSearchList::make(PendingRow &row) {
    if (row.made)
        return row.made;
    if (!row.list)
        return FriendCore::createRow(row.contact, row.stored, row.sourceFlags);
    // For a friend not met before this inserts an empty entry, which isFor rejects for its null
    // core, so it is filled at once.
    auto &kept = mKeptRows[row.contact.get()];
    if (!kept.isFor(row))
        kept = {FriendCore::createRow(row.contact, row.stored, row.sourceFlags), row.list, row.stored, row.sourceFlags};
    return kept.core;
}

void MagicSearchList::dropLeftRows() {
    // Keeps small maps from being swept again and again. With nothing left by the last sweep the
    // next one comes at 256 entries; after one that left 1000 it comes at 1000 + 500 + 256 = 1756.
    constexpr std::size_t Few = 256;
    if (mKeptRows.size() < mKeptAfterDrop + mKeptAfterDrop / 2 + Few)
        return;
    // The core holds its friend, so the key stays its own while it is kept.
    std::erase_if(mKeptRows, [](const auto &entry) {
        // A list that is gone gives a null lock; a friend that was moved or taken out reports
        // another list or none. Either way the entry goes.
        const auto list = entry.second.list.lock();
        return !list || list != entry.second.core->getFriend()->getFriendList();
    });
    mKeptAfterDrop = mKeptRows.size();
}

// Turns each result into a row, trying a friend first, then a bare address, then a phone number,
// and skipping what has none of them. For most friends only the sort keys are read, as making a
// core is left to make; rows without a friend are built completely here.
std::vector<MagicSearchList::PendingRow>
MagicSearchList::pendingRows(const std::list<std::shared_ptr<parlovox::SearchResult>> &results, bool showMe) const {
    std::vector<PendingRow> rows;
    rows.reserve(results.size());
    const auto ldapList = ToolModel::getLdapFriendList();
    const auto engine = CoreModel::getInstance()->getCore();
    std::shared_ptr<const parlovox::Address> me;
    // Without an engine, a default account or its parameters, me stays null and isMine hides
    // nobody.
    if (const auto account = engine ? engine->getDefaultAccount() : nullptr)
        if (const auto params = account->getParams())
            me = params->getIdentityAddress();
    const auto isMine = [&](const std::shared_ptr<const parlovox::Address> &address) {
        if (showMe || !me || !address || !me->weakEqual(address))
            return false;
        qWarning().noquote() << log().arg(QStringLiteral("do not show my own address in this contact list"));
        return true;
    };
    // What the view sorts a row by, from the row once it is made.
    const auto keyOf = [](PendingRow &row) {
        row.known = row.made->getIsStored() || row.made->getIsLdap() || row.made->getIsCardDAV();
        row.sortName = row.made->getSortName();
    };
    for (const auto &result : results) {
        if (!result)
            continue;
        PendingRow row;
        row.sourceFlags = result->getSourceFlags();
        if (const auto contact = result->getFriend()) {
            const auto address = contact->getAddress();
            if (isMine(address))
                continue;
            row.list = contact->getFriendList();
            // The first test matters: a friend in no list has a null list, which would otherwise
            // equal a missing LDAP list.
            const bool inLdapList = ldapList && row.list == ldapList;
            // Only a member of the LDAP list can be its entry for the address.
            row.contact = contact;
            // Only a member of the LDAP list that the lookup by its own address returns counts as
            // not stored. A member without an address, or whose address finds another entry,
            // counts as stored.
            row.stored = !(inLdapList && address && ldapList->findFriendByAddress(address) == contact);
            // The name a row is given, read without making the row; a friend without one gets its row at once.
            // An ASCII name, the common case, is lowered already where the engine keeps it folded.
            const std::string &fullName = contact->getName();
            // all_of is true for an empty name, hence the separate test. The cast is needed
            // because bytes from 0x80 up are negative where char is signed.
            const bool asciiName = !fullName.empty() && std::all_of(fullName.begin(), fullName.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            });
            const QString name = asciiName ? QString() : FriendModel::fullNameOf(contact);
            if (!asciiName && name.isEmpty()) {
                // Its key is read from the row, which therefore is one no other thread sees yet.
                row.made = FriendCore::createRow(row.contact, row.stored, row.sourceFlags);
                keyOf(row);
            } else {
                constexpr int Directories = parlovox::MagicSearch::LdapServers | parlovox::MagicSearch::RemoteCardDAV;
                // Stands in for what keyOf reads from a finished core. The two must agree, or the
                // first rows would be picked by another order than the one the views sort by.
                row.known = row.stored || inLdapList || (row.sourceFlags & Directories) != 0;
                // ASCII and Latin-1 are the same below 0x80, so the folded name converts without
                // UTF-8 decoding.
                row.sortName = asciiName ? QString::fromLatin1(contact->getFoldedName()) : name.toLower();
            }
        } else if (const auto address = result->getAddress()) {
            if (isMine(address) || !engine)
                continue;
            // An address without a contact gets a friend made just for this row, and a core marked
            // as not stored.
            auto contact = engine->createFriend();
            contact->setAddress(address);
            auto core = FriendCore::create(contact, false, result->getSourceFlags());
            const QString displayName = Utils::toQString(address->getDisplayName());
            if (displayName.isEmpty()) {
                core->setGivenName(Utils::toQString(address->getUsername()));
            } else {
                // The first word becomes the given name and the rest the family name: "Front Desk
                // East" gives "Front" and "Desk East". A single word leaves the family name empty.
                // The text is not empty here, so takeFirst has a word to take.
                QStringList words = displayName.split(QLatin1Char(' '));
                core->setGivenName(words.takeFirst());
                core->setFamilyName(words.join(QLatin1Char(' ')));
            }
            const QString full = Utils::toQString(address->asString());
            core->setDefaultFullAddress(full);
            core->setDefaultAddress(full);
            row.made = core;
            // The keys are read last, once the names are set.
            keyOf(row);
        } else if (const std::string number = result->getPhoneNumber(); !number.empty() && engine) {
            auto contact = engine->createFriend();
            contact->addPhoneNumber(number);
            auto core = FriendCore::create(contact, false, result->getSourceFlags());
            const QString text = Utils::toQString(number);
            core->setGivenName(text);
            core->appendPhoneNumber(tr("device_id"), text);
            row.made = core;
            keyOf(row);
        } else {
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Marks up to FirstRows rows: known contacts first, then exact matches of the filter, then by
// name. With the filter "bob", known "carl", "bob" and "anna" and an unknown "bob" rank as known
// "bob", "anna", "carl", unknown "bob".
std::vector<bool> MagicSearchList::firstShown(const std::vector<PendingRow> &rows, const QString &filter) {
    // The order of the views (SortFilterList::lessThan), the answer's order breaking ties as their stable sort does:
    // rows chosen by it come first in every view, whatever its filter, and the others follow them.
    const auto before = [&](std::size_t left, std::size_t right) {
        const auto &first = rows[left];
        const auto &second = rows[right];
        if (first.known != second.known)
            return first.known;
        if ((first.sortName == filter) != (second.sortName == filter))
            return first.sortName == filter;
        if (const int order = QString::compare(first.sortName, second.sortName, Qt::CaseSensitive); order != 0)
            return order < 0;
        // The index makes the order total; partial_sort is not stable and would otherwise leave
        // equal rows in any order.
        return left < right;
    };
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto count = std::min(order.size(), FirstRows);
    // Only the leading places are sorted: of 5000 rows, 200 are put in order and the other 4800
    // stay unsorted behind them.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(), before);
    std::vector<bool> first(rows.size(), false);
    // Turns ranks back into row positions: if order[0] is 17, first[17] becomes true.
    for (std::size_t index = 0; index < count; ++index)
        first[order[index]] = true;
    return first;
}

void MagicSearchList::setResults(const QList<QSharedPointer<FriendCore>> &contacts) {
    mOpenAnswer.reset();
    qDebug().noquote() << log().arg(QStringLiteral("SetResults: %1").arg(contacts.size()));
    // This copy keeps the old rows alive through the reset, so that retire can let them go in
    // slices and not all at once here.
    const auto old = mList;
    resetData(QList<QSharedPointer<QObject>>(contacts.begin(), contacts.end()));
    // Must come before the rows are connected: a kept core can be in both the old and the new
    // rows, and retiring it afterwards would cut its new connections.
    retire(old);
    for (const auto &contact : contacts)
        connectItem(contact);
}

// Accepts an answer at most once: the token must be the one stored after setResults, and a match
// uses it up.
void MagicSearchList::appendResults(const QList<QSharedPointer<FriendCore>> &contacts,
                                    const std::shared_ptr<int> &answer) {
    // A search asked meanwhile, or an emptied field, closed this answer.
    if (!answer || mOpenAnswer != answer)
        return;
    mOpenAnswer.reset();
    // A contact saved after the first rows came may be among the others: it has its row already.
    QSet<const parlovox::Friend *> present;
    for (const auto &row : std::as_const(mList))
        if (const auto core = static_cast<FriendCore *>(row.get()); core && core->getFriend())
            present.insert(core->getFriend().get());
    QList<QSharedPointer<QObject>> added;
    added.reserve(contacts.size());
    for (const auto &contact : contacts) {
        // Compared by friend, not by core: a contact added by addCreatedFriend has a core of its
        // own, so the pointers to the cores would differ.
        if (contact->getFriend() && present.contains(contact->getFriend().get()))
            continue;
        added.append(contact);
        connectItem(contact);
    }
    qDebug().noquote() << log().arg(QStringLiteral("AppendResults: %1").arg(added.size()));
    if (!added.isEmpty())
        add(added);
}

// Closes the open answer together with emptying the list, so that its remaining rows cannot fill
// the list again.
void MagicSearchList::resetData() {
    mOpenAnswer.reset();
    const auto old = mList;
    ListProxy::resetData();
    retire(old);
}

void MagicSearchList::retire(const QList<QSharedPointer<QObject>> &rows) {
    if (rows.isEmpty())
        return;
    // A kept row comes back in a later answer and is connected again there: it speaks to the list only while shown.
    for (const auto &row : rows)
        if (row)
            disconnect(row.get(), nullptr, this, nullptr);
    mRetired.push_back(rows);
    // The flag is set while a releaseRetired call is queued, so one call at most is waiting
    // however many batches are.
    if (mReleasing)
        return;
    mReleasing = true;
    QMetaObject::invokeMethod(this, &MagicSearchList::releaseRetired, Qt::QueuedConnection);
}

// Shortens the oldest batch from its end by up to 250 rows per call: 600 rows go as 250, 250 and
// 100 in three turns. The emptied batch is erased before the flag is worked out, so no further
// call is queued for it. A core that is also held elsewhere merely loses this reference.
void MagicSearchList::releaseRetired() {
    if (!mRetired.empty()) {
        auto &rows = mRetired.front();
        rows.resize(std::max<qsizetype>(0, rows.size() - RetiredSlice));
        if (rows.isEmpty())
            mRetired.erase(mRetired.begin());
    }
    mReleasing = !mRetired.empty();
    if (mReleasing)
        QMetaObject::invokeMethod(this, &MagicSearchList::releaseRetired, Qt::QueuedConnection);
}

// Call once for each row that enters the list: a second call would connect it twice and, for one,
// repeat friendStarredChanged. retire undoes these connections.
void MagicSearchList::connectItem(const QSharedPointer<FriendCore> &contact) {
    connect(contact.get(), &FriendCore::removed, this, [this](FriendCore *removed) { remove(removed); });
    connect(contact.get(), &FriendCore::starredChanged, this, &MagicSearchList::friendStarredChanged);
}

// Leaves out a contact the list already shows, recognised by its default address or its friend.
// Empty addresses are not compared, or two contacts without one would pass for the same.
void MagicSearchList::addCreatedFriend(const QSharedPointer<FriendCore> &contact) {
    const auto &contactFriend = contact->getFriend();
    for (const auto &row : std::as_const(mList)) {
        const auto core = qSharedPointerObjectCast<FriendCore>(row);
        if (!core)
            continue;
        if (!core->getDefaultAddress().isEmpty() && core->getDefaultAddress() == contact->getDefaultAddress())
            return;
        if (contactFriend && core->getFriend() == contactFriend)
            return;
    }
    connectItem(contact);
    add(contact.objectCast<QObject>());
    // The proxies read the handle in queued handlers: the list keeps it, as one small object per contact created
    // while it lives.
    auto handle = new FriendGui(contact);
    handle->setParent(this);
    // The row was appended just above, so its index is the new size less one: the third row is
    // reported as 2.
    emit friendCreated(static_cast<int>(mList.size()) - 1, handle);
}

// Like the other search settings sent with lSearch, the value is only stored and announced; it
// takes effect with the next setSearch.
void MagicSearchList::setSourceFlags(int flags) {
    if (mSourceFlags == flags)
        return;
    mSourceFlags = flags;
    emit sourceFlagsChanged(flags);
}

void MagicSearchList::setAggregationFlag(ParlovoxEnums::MagicSearchAggregation flag) {
    if (mAggregationFlag == flag)
        return;
    mAggregationFlag = flag;
    emit aggregationFlagChanged(flag);
}

void MagicSearchList::setMaxResults(int maxResults) {
    if (mMaxResults == maxResults)
        return;
    mMaxResults = maxResults;
    emit maxResultsChanged(maxResults);
}

// Unlike the other settings this one is not sent with the query. It is read when the answer
// arrives, so a change made in between already applies to that answer.
void MagicSearchList::setShowMe(bool showMe) {
    if (mShowMe.load() == showMe)
        return;
    mShowMe = showMe;
    emit showMeChanged(showMe);
}

void MagicSearchList::setSearch(const QString &search) {
    // An unchanged text is not turned away: asking again runs the search anew, which is how
    // changed settings reach the rows.
    mSearchFilter = search;
    if (search.isEmpty()) {
        resetData();
        return;
    }
    // The settings travel as arguments, so the SDK thread works with the values of this moment and
    // does not read the members.
    emit lSearch(search, mSourceFlags, mAggregationFlag, mMaxResults);
}

int MagicSearchList::findFriendIndexByAddress(const QString &address) const {
    for (int row = 0; row < mList.size(); ++row) {
        const auto core = qSharedPointerObjectCast<FriendCore>(mList.at(row));
        if (!core)
            continue;
        // Each entry is a map whose address field is compared as text; if several rows hold the
        // address, the first one wins.
        for (const auto &entry : core->getAllAddresses())
            if (entry.toMap().value(QStringLiteral("address")).toString() == address)
                return row;
    }
    return -1;
}

QSharedPointer<FriendCore> MagicSearchList::findFriendByAddress(const QString &address) const {
    const int row = findFriendIndexByAddress(address);
    return row < 0 ? nullptr : qSharedPointerObjectCast<FriendCore>(mList.at(row));
}

// Gives null for a row out of range. The pointer lasts only while something holds the row, so
// callers must not store it.
FriendCore *MagicSearchList::contactAt(int row) const {
    // Every row is a FriendCore.
    return row >= 0 && row < mList.size() ? static_cast<FriendCore *>(mList.at(row).get()) : nullptr;
}

QVariant MagicSearchList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= mList.size())
        return QVariant();
    const auto core = qSharedPointerObjectCast<FriendCore>(mList.at(index.row()));
    if (!core)
        return QVariant();
    // Each read makes a new handle, which is left to the QML engine; C++ code that only needs the
    // contact can use contactAt.
    if (role == ModelDataRole)
        return QVariant::fromValue(new FriendGui(core));
    // Wider than its name: LDAP and CardDAV contacts count too. It is the condition keyOf ranks
    // by.
    if (role == IsStoredRole)
        return core->getIsStored() || core->getIsLdap() || core->getIsCardDAV();
    return QVariant();
}

// Only these two roles get names; those of the base class are not merged in.
QHash<int, QByteArray> MagicSearchList::roleNames() const {
    return {{ModelDataRole, "$modelData"}, {IsStoredRole, "isStored"}};
}
