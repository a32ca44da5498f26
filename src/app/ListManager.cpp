/*
 * Holds the shared lists of accounts, calls, chats, call history and meetings, and keeps them in
 * step with the engine's starts and stops. A start creates the account, call and chat lists if
 * they are missing and refreshes them otherwise; the history and meeting lists come in through
 * their setters. Rows added to the call list lead to the calls window, at once for an outgoing
 * call and on connection for a conference call that finds no such window.
 */
#include "ListManager.hpp"

#include "Thread.hpp"
#include "TrayManager.hpp"
#include "WindowManager.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "cores/callhistory/CallHistoryList.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/ChatList.hpp"
#include "cores/meeting/ConferenceInfoList.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QQuickWindow>

#include <utility>

ListManager::ListManager(WindowManager *windows, TrayManager *tray, QObject *parent)
    : QObject(parent), mWindows(windows), mTray(tray) {}

QSharedPointer<AccountList> ListManager::getAccountList() const {
    return mAccountList;
}

void ListManager::setAccountList(QSharedPointer<AccountList> list) {
    if (mAccountList == list)
        return;
    mAccountList = std::move(list);
    emit accountsChanged();
}

// Null while there is no account list.
AccountGui *ListManager::getCurrentAccount() const {
    return mAccountList ? mAccountList->getDefaultAccount() : nullptr;
}

// Kept as a plain QObject, so the methods here cast it back to CallList and treat a failed cast as
// having no list.
QSharedPointer<QObject> ListManager::getCallList() const {
    return mCallList;
}

void ListManager::setCallList(QSharedPointer<QObject> list) {
    if (mCallList == list)
        return;
    mCallList = std::move(list);
    emit callsChanged();
}

// A call the user places opens the calls window on it; an incoming one opens it when answered from its notification.
// The conference server calling back into a group call this side started is answered by the engine itself, as the
// call the user placed: it opens the window once connected.
void ListManager::openCallsWindowForNewCalls(const QModelIndex &, int first, int last) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    auto calls = qSharedPointerObjectCast<CallList>(mCallList);
    if (!calls)
        return;
    // Both ends are included, as rowsInserted reports them: first 2 and last 3 handle rows 2 and
    // 3.
    for (int row = first; row <= last; ++row) {
        auto core = qSharedPointerObjectCast<CallCore>(calls->getAt(row));
        if (!core)
            continue;
        if (core->getDir() != ParlovoxEnums::CallDir::Outgoing) {
            openWhenAnsweredForConference(core);
            continue;
        }
        // A new call is listed before the engine has moved it out of Idle.
        const auto state = core->getState();
        // An outgoing call that is already over opens no window; in any other state, Idle
        // included, it does.
        if (state == ParlovoxEnums::CallState::Error || state == ParlovoxEnums::CallState::End ||
            state == ParlovoxEnums::CallState::Released)
            continue;
        openCallsWindow(core);
    }
}

// Decides at once if the call's state allows it, and otherwise watches stateChanged until it does.
// A conference call found in Idle is watched; at Connected the window opens if there is none, the
// watch ends, and the later StreamsRunning does nothing.
void ListManager::openWhenAnsweredForConference(const QSharedPointer<CallCore> &core) {
    using enum ParlovoxEnums::CallState;
    // Whether the watch is over: the call is answered, or gone.
    const auto settle = [this](const QSharedPointer<CallCore> &call, ParlovoxEnums::CallState state) {
        if (state == Connected || state == StreamsRunning) {
            // Answered without its notification: the engine took the server's call back.
            if (call->getIsConference() && !mWindows->getCallsWindow())
                openCallsWindow(call);
            // An ordinary call, or one whose window is already there, ends the watch too, without
            // opening anything.
            return true;
        }
        return state == End || state == Error || state == Released;
    };
    if (settle(core, core->getState()))
        return;
    // The lambda must know its own connection to end it, but connect() returns that only after the
    // lambda is built. Both share this holder, which is filled by the assignment.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(core.get(), &CallCore::stateChanged, this,
                          [settle, connection, weak = core.toWeakRef()](ParlovoxEnums::CallState state) {
                              // The lambda is stored with the call's own connection, so a strong
                              // pointer in it would keep the call alive for as long as the watch
                              // lasts.
                              auto call = weak.toStrongRef();
                              if (!call || settle(call, state))
                                  disconnect(*connection);
                          });
}

void ListManager::openCallsWindow(const QSharedPointer<CallCore> &core) {
    auto gui = new CallGui(core);
    // The wrapper has no parent, so the QML engine is left to collect it once no script refers to
    // it.
    QJSEngine::setObjectOwnership(gui, QJSEngine::JavaScriptOwnership);
    if (auto window = mWindows->getOrCreateCallsWindow(QVariant::fromValue(gui))) {
        window->show();
        window->raise();
        // The main layout empties its search and shows the call history for the call just placed.
        if (auto main = mWindows->getMainWindow())
            QMetaObject::invokeMethod(main, "callCreated");
        qDebug() << "App : call created" << gui;
    } else {
        // With no window to take the wrapper, it is freed here.
        delete gui;
    }
}

void ListManager::closeCallsWindow() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    auto calls = qSharedPointerObjectCast<CallList>(mCallList);
    // Ignored while calls remain, so ending one of two leaves the window open. A missing list
    // counts as no calls.
    if (calls && calls->rowCount() > 0)
        return;
    mWindows->closeCallsWindow();
}

QSharedPointer<ChatList> ListManager::getChatList() const {
    return mChatList;
}

void ListManager::setChatList(QSharedPointer<ChatList> list) {
    if (mChatList == list)
        return;
    mChatList = std::move(list);
    emit chatsChanged();
}

ChatGui *ListManager::getCurrentChat() const {
    return mCurrentChat;
}

void ListManager::setCurrentChat(ChatGui *chat) {
    // Compares pointers, so another ChatGui for the same chat counts as a change.
    if (mCurrentChat == chat)
        return;
    mCurrentChat = chat;
    emit currentChatChanged();
}

QSharedPointer<CallHistoryList> ListManager::getCallHistoryList() const {
    return mCallHistoryList;
}

void ListManager::setCallHistoryList(QSharedPointer<CallHistoryList> list) {
    if (mCallHistoryList == list)
        return;
    mCallHistoryList = std::move(list);
    emit callHistoryChanged();
}

QSharedPointer<ConferenceInfoList> ListManager::getConferenceInfoList() const {
    return mConferenceInfoList;
}

void ListManager::setConferenceInfoList(QSharedPointer<ConferenceInfoList> list) {
    // A second stop in a row passes null again and ends here without a signal.
    if (mConferenceInfoList == list)
        return;
    mConferenceInfoList = std::move(list);
    emit conferenceInfosChanged();
}

void ListManager::onCoreStarted(bool started) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!started) {
        // The lists are emptied but not replaced, so connections made to them still hold at the
        // next start.
        if (mAccountList)
            mAccountList->resetData();
        if (auto calls = qSharedPointerObjectCast<CallList>(mCallList))
            calls->resetData();
        if (mChatList)
            mChatList->resetData();
        return;
    }
    if (auto calls = qSharedPointerObjectCast<CallList>(mCallList))
        emit calls->lUpdate();
    else
        setCallList(CallList::create());
    // Cast again because setCallList() may just have filled the member. A restart passes here with
    // the same list, and without UniqueConnection each insertion would then be handled twice.
    if (auto calls = qSharedPointerObjectCast<CallList>(mCallList))
        connect(calls.get(), &CallList::rowsInserted, this, &ListManager::openCallsWindowForNewCalls,
                Qt::UniqueConnection);
    if (mChatList)
        emit mChatList->lUpdate();
    else
        setChatList(ChatList::create());
    // Emptied when the engine stopped: a new engine (a restart, a remote configuration applied) holds the calls again.
    if (mCallHistoryList)
        emit mCallHistoryList->lUpdate(true);
    if (mAccountList) {
        // Cleared before the refresh is requested, so the state left by the previous engine is not
        // taken for the new one's.
        mAccountList->setInitialized(false);
        emit mAccountList->lUpdate(true);
    } else {
        setAccountList(AccountList::create());
    }
    // Either branch above leaves a list in mAccountList, hence no check.
    connect(mAccountList.get(), &AccountList::defaultAccountChanged, this, &ListManager::currentAccountChanged,
            Qt::UniqueConnection);
    connect(mAccountList.get(), &AccountList::unreadNotificationsChanged, mTray, &TrayManager::onAccountsUnreadChanged,
            Qt::UniqueConnection);
}

void ListManager::onCoreStopped() {
    // The history list stays in place, only emptied, so that onCoreStarted() can refresh it.
    if (mCallHistoryList)
        mCallHistoryList->resetData();
    // Joined to the engine that stopped: the next meeting view makes the list again.
    setConferenceInfoList(nullptr);
}

void ListManager::resetMissedCalls() {
    if (!mAccountList)
        return;
    // Nothing is sent without a default account or when its unread count is 0.
    if (const auto account = mAccountList->getDefaultAccountCore();
        account && account->getUnreadCallNotifications() > 0)
        emit account->lResetMissedCalls();
}
