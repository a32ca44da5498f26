/*
 * Loads the default account's finished calls into rows and carries out deletions. A request starts
 * one load at a time: the SDK thread gathers the logs, turns them into entries in steps, and posts
 * the complete set to the GUI thread, which replaces the rows. Requests and deletions that arrive
 * meanwhile mark the load as outdated, and finishLoad then starts one more. The row fields and the
 * loading flags belong to the GUI thread, while a Load is worked on in the SDK thread. Searches
 * run over one joined text that is rebuilt when it is stale.
 */
#include "CallHistoryList.hpp"

#include "App.hpp"
#include "CallHistoryCore.hpp"
#include "CallHistoryGui.hpp"
#include "Thread.hpp"
#include "models/calllog/AddressKey.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QPointer>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_log.hh>
#include <parlovox/core.hh>

namespace {

// Null when the account, its parameters or its identity is missing; callers test the one result.
std::shared_ptr<const parlovox::Address> identityOf(const std::shared_ptr<parlovox::Account> &account) {
    if (!account)
        return nullptr;
    const auto params = account->getParams();
    return params ? params->getIdentityAddress() : nullptr;
}

// The Call-IDs of calls still ringing or under way: their outcome is not known yet, so their logs wait for the end.
std::vector<std::string> unfinishedCallIds(const std::shared_ptr<parlovox::Core> &core) {
    using State = parlovox::Call::State;
    std::vector<std::string> ids;
    for (const auto &call : core->getCalls()) {
        const auto state = call->getState();
        const auto log = call->getCallLog();
        // A log without a Call-ID is left out, as an empty id would also hide finished logs that
        // have none.
        if (log && !log->getCallId().empty() && state != State::End && state != State::Error &&
            state != State::Released)
            ids.push_back(log->getCallId());
    }
    return ids;
}

// Entries made between two turns of the engine thread's event loop. Each entry is moved to the GUI thread, which
// costs a walk over the events waiting in the engine thread, such as the deletions of a former list's entries: the
// turns in between deliver them, and keep calls and registrations going during a long load.
constexpr std::size_t EntriesPerStep = 200;

} // namespace

// One reading of the default account's call logs, made into entries step by step in the SDK thread.
struct CallHistoryList::Load {
    // The engine the logs were read from; each step compares it with the current one.
    std::shared_ptr<parlovox::Core> core;
    std::vector<std::shared_ptr<parlovox::CallLog>> logs;
    // Index of the first log not yet made into an entry; it carries the progress from one step to
    // the next.
    std::size_t next = 0;
    QList<QSharedPointer<QObject>> entries;
};

// Must be called in the GUI thread, which the constructor checks. setSelf comes last: it needs the
// shared pointer and already asks for the first load.
QSharedPointer<CallHistoryList> CallHistoryList::create() {
    QSharedPointer<CallHistoryList> list(new CallHistoryList(nullptr), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    list->setSelf(list);
    return list;
}

CallHistoryList::CallHistoryList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // Changes of rows make the joined search text outdated. It is only marked here, so several
    // changes in a row cost one rebuild at the next search.
    const auto stale = [this]() { mSearchTextsStale = true; };
    connect(this, &QAbstractItemModel::modelReset, this, stale);
    connect(this, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(this, &QAbstractItemModel::rowsInserted, this, stale);
}

CallHistoryList::~CallHistoryList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mModelConnection = nullptr;
}

// Joins the list's requests to the engine's side and the engine's news to the list. Handlers of
// CoreModel signals run in the SDK thread and therefore post back before touching the list.
void CallHistoryList::setSelf(QSharedPointer<CallHistoryList> me) {
    mModelConnection = SafeConnection<CallHistoryList, CoreModel>::create(me, CoreModel::getInstance());
    // The handlers capture a plain pointer; a shared one stored inside the connection's own
    // handlers would keep the connection alive.
    auto connection = mModelConnection.get();
    CallHistoryList *list = this;

    connection->makeConnectToModel(&CallHistoryList::lUpdate, [list](bool signalReset) {
        Thread::mustBeInMainThread(list->log().arg(QStringLiteral("lUpdate")));
        list->requestLoad(signalReset);
    });
    // Another default account means other calls altogether, so this load announces a reset
    // beforehand; an updated log below does not.
    connection->makeConnectToCore(&CoreModel::defaultAccountChanged, [connection, list]() {
        connection->invokeToCore([list]() { emit list->lUpdate(true); });
    });
    connection->makeConnectToCore(
        &CoreModel::callLogUpdated,
        [connection, list](const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::CallLog> &log) {
            // The update counts when the log's local address matches the default account's
            // identity. A missing account, log or address counts as no match.
            const auto identity = identityOf(core ? core->getDefaultAccount() : nullptr);
            const auto local = log ? log->getLocalAddress() : nullptr;
            if (identity && local && local->weakEqual(identity))
                connection->invokeToCore([list]() { emit list->lUpdate(false); });
            else
                qInfo() << "call log does not refer to current account, return";
        });
    connection->makeConnectToModel(
        &CallHistoryList::lRemoveEntriesForAddress, [connection, list](const QString &address) {
            connection->invokeToModel([connection, list, address]() {
                auto core = CoreModel::getInstance()->getCore();
                auto account = core ? core->getDefaultAccount() : nullptr;
                if (!account)
                    return;
                // Text that cannot be read as an address, or an account without identity, ends the
                // request with nothing deleted.
                const auto remote = ToolModel::interpretUrl(address);
                const auto identity = identityOf(account);
                if (!remote || !identity)
                    return;
                for (const auto &callLog : core->getCallHistory(remote, identity))
                    core->removeCallLog(callLog);
                // Rows leave once the engine has forgotten their calls, matched as the engine matched them.
                connection->invokeToCore([list, key = AddressKey::of(remote)]() { list->removeEntriesWithKey(key); });
            });
        });
    connection->makeConnectToModel(&CallHistoryList::lRemoveAllEntries, [connection]() {
        connection->invokeToModel([]() {
            auto core = CoreModel::getInstance()->getCore();
            if (auto account = core ? core->getDefaultAccount() : nullptr)
                account->clearCallLogs();
        });
    });
    emit lUpdate(true);
}

// Requests made during a load merge into one. If three arrive asking for no reset, a reset and no
// reset, a single load follows, and it announces the reset.
void CallHistoryList::requestLoad(bool signalReset) {
    if (mLoading) {
        mLoadPending = true;
        mPendingSignalReset = mPendingSignalReset || signalReset;
        return;
    }
    startLoad(signalReset);
}

// mLoading is set before the work is posted, so a request arriving in between is held back by
// requestLoad.
void CallHistoryList::startLoad(bool signalReset) {
    mLoading = true;
    if (signalReset)
        emit listAboutToBeReset();
    mModelConnection->invokeToModel([this]() {
        Thread::mustBeInParlovoxThread(log().arg(QStringLiteral("load")));
        auto load = std::make_shared<Load>();
        load->core = CoreModel::getInstance()->getCore();
        if (auto account = load->core ? load->core->getDefaultAccount() : nullptr) {
            const auto unfinished = unfinishedCallIds(load->core);
            // Calls still under way are skipped.
            for (const auto &callLog : account->getCallLogs())
                if (std::find(unfinished.cbegin(), unfinished.cend(), callLog->getCallId()) == unfinished.cend())
                    load->logs.push_back(callLog);
            // Without an account the load has no logs and still goes through loadStep, which then
            // empties the rows and ends the load.
            load->entries.reserve(static_cast<qsizetype>(load->logs.size()));
        }
        loadStep(load);
    });
}

// Makes one batch of entries, then queues itself or delivers the result. With 450 logs the steps
// make 200, 200 and 50 entries; the rows are replaced once, after the last.
void CallHistoryList::loadStep(const std::shared_ptr<Load> &load) {
    // The engine was stopped or replaced between two steps: the load that its start asks for shows its calls.
    if (CoreModel::getInstance()->getCore() != load->core) {
        // The rows stay as they are, but the load must still be ended: with mLoading left true,
        // later requests would only be noted and not carried out.
        mModelConnection->invokeToCore([this]() { finishLoad(); });
        return;
    }
    for (const auto end = std::min(load->logs.size(), load->next + EntriesPerStep); load->next < end; ++load->next) {
        auto entry = CallHistoryCore::create(load->logs[load->next]);
        // The list may have dropped the entry, and the entry been deleted, before this news arrives.
        QObject::connect(entry.get(), &CallHistoryCore::removed, this,
                         [this, entry = QPointer<CallHistoryCore>(entry.get())]() {
                             if (!entry)
                                 return;
                             remove(entry.get());
                             // A load already running may have read this log before it was deleted
                             // and would bring the row back.
                             loadAgainIfLoading();
                         });
        // A rename changes an entry's search text without any change of rows, so the model's own
        // signals would miss it.
        QObject::connect(entry.get(), &CallHistoryCore::displayNameChanged, this,
                         [this]() { mSearchTextsStale = true; });
        load->entries.append(entry);
    }
    // Tested after the batch, so exactly 400 logs take two steps and no empty third one.
    if (load->next < load->logs.size()) {
        // Queued behind the events waiting in this thread: through the connection alone, it would run at once.
        QMetaObject::invokeMethod(
            CoreModel::getInstance().get(),
            [this, connection = mModelConnection, load]() {
                connection->invokeToModel([this, load]() { loadStep(load); });
            },
            Qt::QueuedConnection);
        return;
    }
    // Replacing the rows and ending the load happen in one GUI-thread call, so no request can slip
    // in between them.
    mModelConnection->invokeToCore([this, entries = std::move(load->entries)]() {
        Thread::mustBeInMainThread(log().arg(QStringLiteral("reset")));
        resetData(entries);
        finishLoad();
    });
}

// Both pending marks are cleared before the next load starts, so requests made during that one are
// counted afresh. The reset wish is taken over by exchange and does not stick to later loads.
void CallHistoryList::finishLoad() {
    mLoading = false;
    if (!mLoadPending)
        return;
    mLoadPending = false;
    const bool signalReset = std::exchange(mPendingSignalReset, false);
    startLoad(signalReset);
}

// When nothing is loading the rows are already right, so no load is started. The reset wish is
// left alone.
void CallHistoryList::loadAgainIfLoading() {
    if (mLoading)
        mLoadPending = true;
}

// Each read makes a new handle that shares the entry. A row or role that hasElement refuses gives
// an empty value.
QVariant CallHistoryList::data(const QModelIndex &index, int role) const {
    auto entry = qSharedPointerObjectCast<CallHistoryCore>(hasElement(index, role) ? mList.at(index.row()) : nullptr);
    if (!entry)
        return QVariant();
    return QVariant::fromValue(new CallHistoryGui(entry));
}

// The pointer is borrowed: the list's shared pointer owns the entry, so it should not be kept
// beyond a change of rows. The unchecked cast relies on the rows being call-history entries, the
// kind loadStep makes.
CallHistoryCore *CallHistoryList::entryAt(int row) const {
    if (row < 0 || row >= mList.size())
        return nullptr;
    return static_cast<CallHistoryCore *>(mList.at(row).get());
}

// The answer holds one flag per row in source order. Rebuilding first matters because offsets from
// former rows would assign matches to the wrong ones.
std::vector<bool> CallHistoryList::rowsFoundBy(const FoldedSearch &search) const {
    if (mSearchTextsStale)
        buildSearchTexts();
    return search.foundInEach(mSearchTexts, mSearchOffsets);
}

// Joins the rows' texts and records where each begins, plus the total length at the end. Texts of
// 12 and 8 characters give offsets 0, 12 and 20, so row 1 spans 12 to 20; an empty list gives the
// single offset 0.
void CallHistoryList::buildSearchTexts() const {
    mSearchTexts.clear();
    mSearchOffsets.clear();
    mSearchOffsets.reserve(mList.size() + 1);
    qsizetype size = 0;
    // Adding up the sizes first lets the joined text be reserved in one go.
    for (const auto &item : mList)
        size += static_cast<CallHistoryCore *>(item.get())->getSearchText().size();
    mSearchTexts.reserve(size);
    for (const auto &item : mList) {
        mSearchOffsets.append(mSearchTexts.size());
        mSearchTexts.append(static_cast<CallHistoryCore *>(item.get())->getSearchText());
    }
    mSearchOffsets.append(mSearchTexts.size());
    mSearchTextsStale = false;
}

// The rows vanish at once, while the logs are deleted later in the SDK thread. The entries' own
// removed() news may find them gone, which the handler set in loadStep allows for.
void CallHistoryList::removeAllEntries() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    beginResetModel();
    for (auto row = mList.size() - 1; row >= 0; --row)
        static_cast<CallHistoryCore *>(mList.at(row).get())->remove();
    mList.clear();
    endResetModel();
    // A load in progress may still deliver the deleted calls, so another is noted to follow it.
    loadAgainIfLoading();
    // Clears the account's logs as a whole, including those without a row, such as a call that
    // ended after the last load.
    emit lRemoveAllEntries();
}

// Passes the address on to the handler in setSelf, which deletes in the SDK thread; no row changes
// yet.
void CallHistoryList::removeEntriesWithFilter(const QString &address) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // An empty text names nobody: deleting everyone's history is the delete-all dialog's job.
    if (address.isEmpty())
        return;
    emit lRemoveEntriesForAddress(address);
}

// Takes no row out itself: remove() posts, and the row leaves when the entry's removed() arrives.
// The indexes therefore stay valid throughout the loop.
void CallHistoryList::removeEntriesWithKey(const QString &addressKey) {
    for (auto row = mList.size() - 1; row >= 0; --row) {
        auto entry = static_cast<CallHistoryCore *>(mList.at(row).get());
        if (entry->getAddressKey() == addressKey)
            entry->remove();
    }
    loadAgainIfLoading();
}
