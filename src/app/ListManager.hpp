#pragma once

#include "AbstractObject.hpp"

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

class AccountGui;
class AccountList;
class CallCore;
class CallHistoryList;
class ChatGui;
class ChatList;
class ConferenceInfoList;
class TrayManager;
class WindowManager;

// The top-level lists QML shows: accounts, calls, conversations, the shared call history and meetings, made or
// refreshed when the core has started; a call the user places opens the calls window on it. Each setter announces only
// a different object.
class ListManager : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ListManager)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    ListManager(WindowManager *windows, TrayManager *tray, QObject *parent);

    QSharedPointer<AccountList> getAccountList() const;
    void setAccountList(QSharedPointer<AccountList> list);
    // A new handle on every read; null without a list or a default account.
    AccountGui *getCurrentAccount() const;
    QSharedPointer<QObject> getCallList() const;
    void setCallList(QSharedPointer<QObject> list);
    QSharedPointer<ChatList> getChatList() const;
    void setChatList(QSharedPointer<ChatList> list);
    ChatGui *getCurrentChat() const;
    void setCurrentChat(ChatGui *chat);
    QSharedPointer<CallHistoryList> getCallHistoryList() const;
    void setCallHistoryList(QSharedPointer<CallHistoryList> list);
    QSharedPointer<ConferenceInfoList> getConferenceInfoList() const;
    void setConferenceInfoList(QSharedPointer<ConferenceInfoList> list);

    // Makes the lists or has them load again once the core has started; empties them while it has not.
    void onCoreStarted(bool started);
    // The rows belong to the engine that stopped; the next load fills them again.
    void onCoreStopped();
    // Closes and destroys the calls window, only while no call exists.
    void closeCallsWindow();
    // The default account's missed calls count as seen.
    void resetMissedCalls();

signals:
    void accountsChanged();
    void currentAccountChanged();
    void callsChanged();
    void chatsChanged();
    void currentChatChanged();
    void callHistoryChanged();
    void conferenceInfosChanged();

private:
    void openCallsWindowForNewCalls(const QModelIndex &parent, int first, int last);
    void openWhenAnsweredForConference(const QSharedPointer<CallCore> &core);
    void openCallsWindow(const QSharedPointer<CallCore> &core);

    WindowManager *mWindows = nullptr;
    TrayManager *mTray = nullptr;
    QSharedPointer<AccountList> mAccountList;
    QSharedPointer<QObject> mCallList;
    QSharedPointer<ChatList> mChatList;
    // QML owns the handle: it may go while set.
    QPointer<ChatGui> mCurrentChat;
    QSharedPointer<CallHistoryList> mCallHistoryList;
    QSharedPointer<ConferenceInfoList> mConferenceInfoList;
};
