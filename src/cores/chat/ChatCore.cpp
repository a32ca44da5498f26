/*
 * Mirrors one engine chat room for QML. The constructor reads the room in the SDK thread,
 * setSelf() links the model, and the object then lives in the GUI thread. Signals whose names
 * begin with l carry requests to ChatModel; its reports are read in the SDK thread and posted back
 * to the setters as values. The members belong to the GUI thread after the move, except
 * mModelPeerAddress, which the SDK thread keeps for comparing contacts.
 */
#include "ChatCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/conference/ParticipantGui.hpp"
#include "models/chat/ChatMessageContentModel.hpp"
#include "models/chat/ChatMessageModel.hpp"
#include "models/chat/ChatModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"
#include "tools/text/MessageText.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QQuickWindow>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/friend.hh>
#include <parlovox/participant.hh>

namespace {
bool hasCapability(const std::shared_ptr<parlovox::ChatRoom> &room, parlovox::ChatRoom::Capabilities capability) {
    return room->hasCapability(static_cast<int>(capability));
}

// A null address gives an empty string, so callers can store the result without a check of their
// own.
QString uriOnly(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? Utils::toQString(address->asStringUriOnly()) : QString();
}

// False for a null room and for a room that has no member for the user.
bool isMeAdmin(const std::shared_ptr<parlovox::ChatRoom> &room) {
    auto me = room ? room->getMe() : nullptr;
    return me && me->isAdmin();
}
} // namespace

QSharedPointer<ChatCore> ChatCore::create(const std::shared_ptr<parlovox::ChatRoom> &chatRoom) {
    // The order of the steps matters. setSelf() needs the shared pointer and looks up contacts in
    // the engine, so it runs while the object still belongs to the SDK thread. moveToThread() has
    // to be called from that thread as well and comes last. deleteLater brings the destructor to
    // the GUI thread, whichever thread drops the last reference.
    QSharedPointer<ChatCore> core(new ChatCore(chatRoom), &QObject::deleteLater);
    core->setSelf(core);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

ChatCore::ChatCore(const std::shared_ptr<parlovox::ChatRoom> &chatRoom) : QObject(nullptr) {
    qDebug() << "[ChatCore] new" << this;
    Thread::mustBeInParlovoxThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    mLastUpdatedTime = QDateTime::fromSecsSinceEpoch(chatRoom->getLastUpdateTime());
    auto peer = chatRoom->getPeerAddress();
    if (!peer)
        qWarning() << log().arg("The chat room has no peer address");
    mChatRoomAddress = uriOnly(peer);
    // A basic room is named after its peer address, a one-to-one room after its first participant
    // and a group after its subject. A group gets no peer address, and a one-to-one room gets one
    // only with exactly one participant. If it has none yet, its title and peer stay empty here
    // and the conferenceJoined handler fills them in.
    if (hasCapability(chatRoom, parlovox::ChatRoom::Capabilities::Basic)) {
        mTitle = ToolModel::getDisplayName(peer);
        // Holds the display name, not an address: here and in the branches below the avatar text
        // starts out equal to the title.
        mAvatarUri = mTitle;
        mPeerAddress = uriOnly(peer);
        mIsBasic = true;
    } else {
        const auto participants = chatRoom->getParticipants();
        if (hasCapability(chatRoom, parlovox::ChatRoom::Capabilities::OneToOne)) {
            if (!participants.empty()) {
                auto address = participants.front() ? participants.front()->getAddress() : nullptr;
                mTitle = ToolModel::getDisplayName(address);
                mAvatarUri = mTitle;
                if (participants.size() == 1 && address)
                    mPeerAddress = uriOnly(address);
            }
        } else if (hasCapability(chatRoom, parlovox::ChatRoom::Capabilities::Conference)) {
            mTitle = Utils::toQString(chatRoom->getSubject());
            mAvatarUri = Utils::toQString(chatRoom->getSubject());
            mIsGroupChat = true;
            mMeAdmin = isMeAdmin(chatRoom);
        }
    }
    // A second copy for the SDK thread, where updateInfo() compares contacts with it; mPeerAddress
    // may only be touched by the GUI thread once the object has moved.
    mModelPeerAddress = mPeerAddress;
    mUnreadMessagesCount = chatRoom->getUnreadMessagesCount();
    // Setting the count to 0 also asks the engine to mark the room as read: going from 3 to 0
    // emits the change, and this slot emits lMarkAsRead. When the model then reports 0, the setter
    // finds the value unchanged and stays silent, so the two do not chase each other.
    connect(this, &ChatCore::unreadMessagesCountChanged, this, [this]() {
        if (mUnreadMessagesCount == 0)
            emit lMarkAsRead();
    });

    mChatModel = makeQObject_ptr<ChatModel>(chatRoom);
    // The model receives a shared pointer to itself, which exists only after its construction;
    // ~ChatCore undoes this step with removeListener().
    mChatModel->setListener(mChatModel);

    // The list shows the delivery state of the last message from the start, not only after it changed once.
    if (auto last = chatRoom->getLastMessageInHistory())
        relayLastMessage(ChatMessageCore::create(last));

    mIdentifier = Utils::toQString(chatRoom->getIdentifier());
    mChatRoomState = ParlovoxEnums::fromSdk(chatRoom->getState());
    mIsEncrypted = hasCapability(chatRoom, parlovox::ChatRoom::Capabilities::Encrypted);
    auto local = chatRoom->getLocalAddress();
    if (!local)
        qWarning() << log().arg("The chat room has no local address");
    auto account = local ? ToolModel::findAccount(local) : nullptr;
    mLocalAddress = uriOnly(local);
    // Without a local address or a matching account there are no params: encryption then counts as
    // not mandatory, and a basic room counts as sending plain messages.
    auto params = account ? account->getParams() : nullptr;
    const bool encryptionMandatory = params && params->getInstantMessagingEncryptionMandatory();
    // The engine wraps a basic room's messages in CPIM only where the account asks for it.
    mPlainMessages = mIsBasic && !(params && params->cpimInBasicChatRoomEnabled());
    // A room without encryption starts out read-only when the account demands encrypted messaging,
    // even if the engine itself would accept a message.
    mIsReadOnly = chatRoom->isReadOnly() || (!mIsEncrypted && encryptionMandatory);
    // The handlers that announce new events emit eventsInserted and do not ask for the last
    // message themselves; this link does it for them.
    connect(this, &ChatCore::eventsInserted, this, &ChatCore::lUpdateLastMessage);
    mEphemeralEnabled = chatRoom->ephemeralEnabled();
    // The lifetime counts as 0 while disappearing messages are off. A room with a lifetime of 60
    // gives 60 when the feature is on and 0 when it is off.
    mEphemeralLifetime = chatRoom->ephemeralEnabled() ? static_cast<int>(chatRoom->getEphemeralLifetime()) : 0;
    mMuted = chatRoom->getMuted();
    mParticipants = buildParticipants(chatRoom);
    connect(this, &ChatCore::participantsChanged, this, [this]() { setIsSecured(computeIsSecured()); });
    // Computed directly because filling mParticipants above emits no participantsChanged.
    mIsSecured = computeIsSecured();
}

ChatCore::~ChatCore() {
    qDebug() << "[ChatCore] delete" << this;
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    // The links go before the listener, because their handlers hold raw pointers to this object
    // and to its model.
    if (mChatModelConnection)
        mChatModelConnection->disconnectSides();
    if (mCoreModelConnection)
        mCoreModelConnection->disconnectSides();
    if (mChatModel)
        mChatModel->removeListener();
}

std::shared_ptr<ChatModel> ChatCore::getModel() const {
    return mChatModel;
}

// Needs the object's own shared pointer and so cannot be part of the constructor. create() calls
// it once, in the SDK thread, after mChatModel and mModelPeerAddress are set, since the links are
// built on both.
void ChatCore::setSelf(QSharedPointer<ChatCore> me) {
    mChatModelConnection = SafeConnection<ChatCore, ChatModel>::create(me, mChatModel);
    wireModelUpdates();
    wireMessageRequests();
    wireManagementRequests();
    wireContacts(me);
}

// Model to core: each handler reads the engine in the SDK thread and posts plain values.
void ChatCore::wireModelUpdates() {
    // The handlers capture raw pointers on purpose of ownership: Qt stores them with the model's
    // signals, and this object holds the model, so a shared pointer to this object inside a
    // handler would close a circle and keep both alive for ever.
    auto connection = mChatModelConnection.get();
    ChatCore *core = this;
    ChatModel *model = mChatModel.get();

    connection->makeConnectToCore(&ChatModel::historyDeleted, [connection, core]() {
        connection->invokeToCore([core]() {
            emit core->eventListCleared();
            Utils::showInformationPopup(tr("info_toast_deleted_title"), tr("info_toast_deleted_message_history"), true);
        });
    });
    connection->makeConnectToCore(
        &ChatModel::stateChanged,
        [connection, core](const std::shared_ptr<parlovox::ChatRoom> &chatRoom, parlovox::ChatRoom::State newState) {
            const auto state = ParlovoxEnums::fromSdk(newState);
            const bool readOnly = chatRoom->isReadOnly();
            // Read again with each state; the setter ignores it when it is the one already held.
            const QString identifier = Utils::toQString(chatRoom->getIdentifier());
            if (state == ParlovoxEnums::ChatRoomState::Deleted)
                emit core->deleted();
            connection->invokeToCore([core, state, readOnly, identifier]() {
                core->setIdentifier(identifier);
                core->setChatRoomState(state);
                core->setIsReadOnly(readOnly);
            });
        });
    connection->makeConnectToCore(&ChatModel::conferenceJoined,
                                  [connection, core](const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                     const std::shared_ptr<const parlovox::EventLog> &) {
                                      auto participants = core->buildParticipants(chatRoom);
                                      // The constructor may have run before the other member was
                                      // known, so the title and the peer are worked out again here
                                      // by the same rules.
                                      if (hasCapability(chatRoom, parlovox::ChatRoom::Capabilities::OneToOne)) {
                                          QString title;
                                          QString peerAddress;
                                          const auto remote = chatRoom->getParticipants();
                                          if (!remote.empty()) {
                                              auto address = remote.front() ? remote.front()->getAddress() : nullptr;
                                              title = ToolModel::getDisplayName(address);
                                              if (remote.size() == 1 && address) {
                                                  peerAddress = uriOnly(address);
                                                  // Written in the SDK thread, where updateInfo()
                                                  // reads it; the GUI thread's copy follows in the
                                                  // posted block.
                                                  core->mModelPeerAddress = peerAddress;
                                              }
                                          }
                                          connection->invokeToCore([core, title, peerAddress]() {
                                              // With no participant or more than one the peer is
                                              // unknown, and the address held so far is kept.
                                              if (!peerAddress.isEmpty())
                                                  core->setPeerAddress(peerAddress);
                                              core->setTitle(title);
                                              core->setAvatarUri(title);
                                              emit core->conferenceJoined();
                                          });
                                      }
                                      const bool meAdmin = isMeAdmin(chatRoom);
                                      connection->invokeToCore([core, participants, meAdmin]() {
                                          core->setParticipants(participants);
                                          core->setMeAdmin(meAdmin);
                                      });
                                  });
    connection->makeConnectToCore(
        &ChatModel::newEvent, [connection, core, model](const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                        const std::shared_ptr<const parlovox::EventLog> &eventLog) {
            // A report about another room than the one this model watches is dropped.
            if (chatRoom != model->getMonitor() || !eventLog)
                return;
            qDebug() << core->log().arg("EVENT LOG RECEIVED IN CHATROOM") << core << model->getTitle();
            auto item = EventLogCore::create(eventLog, chatRoom);
            // An event for which isHandled() is false adds no row, but the update time is still
            // asked for below.
            if (item->isHandled())
                connection->invokeToCore([core, item]() { emit core->eventsInserted({item}); });
            connection->invokeToCore([core]() { emit core->lUpdateLastUpdatedTime(); });
        });
    connection->makeConnectToCore(
        &ChatModel::chatMessagesReceived,
        [connection, core, model](const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                  const std::list<std::shared_ptr<const parlovox::EventLog>> &eventLogs) {
            if (!core->mChatModel) {
                qWarning() << core->log().arg("Chat model is null !");
                return;
            }
            if (!core->mChatModelConnection) {
                qWarning() << core->log().arg("Connection between Core and Model is null !");
                return;
            }
            if (chatRoom != model->getMonitor())
                return;
            qInfo() << core->log().arg("Chat message received in chatroom") << core << model->getTitle();
            qInfo() << core->log().arg("Connection =") << connection;
            QList<QSharedPointer<EventLogCore>> list;
            for (const auto &eventLog : eventLogs) {
                if (!eventLog) {
                    qWarning() << core->log().arg("Event log is null, continue");
                    continue;
                }
                list.append(EventLogCore::create(eventLog, chatRoom));
            }
            // The whole batch is announced by one signal, in the engine's order, and the count and
            // the time are read again only once after it: three messages give one eventsInserted,
            // not three.
            connection->invokeToCore([core, list]() {
                emit core->eventsInserted(list);
                emit core->lUpdateUnreadCount();
                emit core->lUpdateLastUpdatedTime();
            });
        });
    connection->makeConnectToCore(&ChatModel::messagesRead, [connection, core, model]() {
        // Asked from the room instead of assumed to be 0, since a message may have come in after
        // the others were read.
        const int count = model->getUnreadMessagesCount();
        connection->invokeToCore([core, count]() { core->setUnreadMessagesCount(count); });
    });
    connection->makeConnectToCore(&ChatModel::chatMessageSending,
                                  [connection, core](const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                     const std::shared_ptr<const parlovox::EventLog> &eventLog) {
                                      // An outgoing message gets its row when the engine starts to
                                      // send it. It is not unread, so unlike on reception only the
                                      // time is refreshed.
                                      auto item = EventLogCore::create(eventLog, chatRoom);
                                      connection->invokeToCore([core, item]() {
                                          emit core->eventsInserted({item});
                                          emit core->lUpdateLastUpdatedTime();
                                      });
                                  });
    // A message that disappeared is no longer the conversation's last one, whether its history is shown or not.
    connection->makeConnectToCore(&ChatModel::ephemeralMessageDeleted,
                                  [connection, core](const std::shared_ptr<parlovox::ChatRoom> &,
                                                     const std::shared_ptr<const parlovox::EventLog> &) {
                                      connection->invokeToCore([core]() { emit core->lUpdateLastMessage(); });
                                  });
    connection->makeConnectToCore(
        &ChatModel::isComposingReceived,
        [connection, core, model](const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                  const std::shared_ptr<const parlovox::Address> &remoteAddress, bool isComposing) {
            if (chatRoom != model->getMonitor())
                return;
            // An empty name tells the interface that nobody is composing; the flag itself is not
            // passed on.
            const QString name = isComposing ? ToolModel::getDisplayName(remoteAddress) : QString();
            const QString address = uriOnly(remoteAddress);
            connection->invokeToCore([core, name, address]() {
                core->setComposingName(name);
                core->setComposingAddress(address);
            });
        });
    connection->makeConnectToCore(&ChatModel::mutedChanged, [connection, core](bool muted) {
        connection->invokeToCore([core, muted]() {
            if (core->mMuted == muted)
                return;
            // After construction mMuted changes only here, on the engine's report; lSetMuted
            // merely asks for it.
            core->mMuted = muted;
            emit core->mutedChanged();
        });
    });
    // The room may have refused the lifetime asked for: what it holds is told, not what was asked.
    connection->makeConnectToCore(&ChatModel::ephemeralEnableChanged, [connection, core, model](bool) {
        const bool enabled = model->getMonitor()->ephemeralEnabled();
        connection->invokeToCore([core, enabled]() {
            if (core->mEphemeralEnabled == enabled)
                return;
            core->mEphemeralEnabled = enabled;
            emit core->ephemeralEnabledChanged();
        });
    });
    connection->makeConnectToCore(&ChatModel::ephemeralLifetimeChanged, [connection, core, model](int) {
        const auto room = model->getMonitor();
        const int time = room->ephemeralEnabled() ? static_cast<int>(room->getEphemeralLifetime()) : 0;
        connection->invokeToCore([core, time]() {
            if (core->mEphemeralLifetime == time)
                return;
            core->mEphemeralLifetime = time;
            emit core->ephemeralLifetimeChanged();
        });
    });
    connection->makeConnectToCore(&ChatModel::subjectChanged,
                                  [connection, core](const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                     const std::shared_ptr<const parlovox::EventLog> &) {
                                      const QString title = Utils::toQString(chatRoom->getSubject());
                                      connection->invokeToCore([core, title]() {
                                          core->setTitle(title);
                                          // A group's picture is its subject's initials.
                                          if (core->getIsGroupChat())
                                              core->setAvatarUri(title);
                                      });
                                  });
    // Rebuilds the whole list instead of patching one member, so that joining, removal and leaving
    // can share it; the event itself is not looked at.
    auto rebuildParticipants = [connection, core](const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                  const std::shared_ptr<const parlovox::EventLog> &) {
        auto participants = core->buildParticipants(chatRoom);
        connection->invokeToCore([core, participants]() { core->setParticipants(participants); });
    };
    connection->makeConnectToCore(&ChatModel::participantAdded, rebuildParticipants);
    connection->makeConnectToCore(&ChatModel::participantRemoved, rebuildParticipants);
    // Leaving takes the user out of the room's members, which no participant event tells.
    connection->makeConnectToCore(&ChatModel::conferenceLeft, rebuildParticipants);
    connection->makeConnectToCore(&ChatModel::participantAdminStatusChanged,
                                  [connection, core](const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                                                     const std::shared_ptr<const parlovox::EventLog> &) {
                                      auto participants = core->buildParticipants(chatRoom);
                                      // The changed member may be the user, so the user's own
                                      // right is read again along with the list.
                                      const bool meAdmin = isMeAdmin(chatRoom);
                                      connection->invokeToCore([core, participants, meAdmin]() {
                                          core->setParticipants(participants);
                                          core->setMeAdmin(meAdmin);
                                      });
                                  });
    connection->makeConnectToCore(
        &ChatModel::participantAddressesChanged,
        [connection, core](const std::shared_ptr<parlovox::ChatRoom> &chatRoom, bool success) {
            // On success the room's own participant events carry the changes.
            if (!success) {
                // setParticipants() emits even for an equal list, so whatever is bound to
                // participantsChanged reads the real members again after a refused change. The
                // list is posted first and is thus in place when the result is announced.
                auto participants = core->buildParticipants(chatRoom);
                connection->invokeToCore([core, participants]() { core->setParticipants(participants); });
            }
            connection->invokeToCore([core, success]() { emit core->participantAddressesChanged(success); });
        });
}

// An empty failure means success, and success only means that the message was handed to the
// engine; what becomes of it shows later in the message's own state. The call comes from the SDK
// thread, so the result is posted: the popup and both signals belong to the GUI thread.
void ChatCore::reportSend(const QString &failure) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mChatModelConnection->invokeToCore([this, failure]() {
        if (failure.isEmpty()) {
            emit messageSent();
            return;
        }
        Utils::showInformationPopup(tr("chat_message_not_sent_title"), failure, false);
        emit messageSendFailed(failure);
    });
}

// Requests run in two steps. The outer lambda works in the GUI thread, where it checks or copies
// what QML passed and may read the members; the inner one is posted to the SDK thread and is the
// one that calls the model.
void ChatCore::wireMessageRequests() {
    auto connection = mChatModelConnection.get();
    ChatCore *core = this;

    connection->makeConnectToModel(&ChatCore::lSendTextMessage, [connection, core](QString message) {
        if (Utils::isEmptyMessage(message))
            return;
        connection->invokeToModel([core, message]() {
            auto chatMessage = core->getModel()->createTextMessage(message);
            if (!chatMessage) {
                qWarning() << core->log().arg("The room made no message: nothing sent");
                core->reportSend(tr("chat_message_not_made_error"));
                return;
            }
            chatMessage->send();
            core->reportSend(QString());
        });
    });
    connection->makeConnectToModel(&ChatCore::lSendMessage, [connection, core](QString message, QVariantList files) {
        if (Utils::isEmptyMessage(message) && files.isEmpty())
            return;
        // The handles are objects of the GUI thread and may be gone before the posted part runs,
        // so their content models are taken out now and shared with it. A value that is no handle,
        // or a handle without a core, is left out.
        QList<std::shared_ptr<ChatMessageContentModel>> contents;
        for (const QVariant &file : files) {
            auto handle = file.value<ChatMessageContentGui *>();
            if (handle && handle->getCore())
                contents.append(handle->getCore()->getContentModel());
        }
        connection->invokeToModel([core, message, contents]() {
            const auto model = core->getModel();
            // Checked before the message is made, and only when there is something to upload: text
            // alone needs no file-transfer server.
            if (!contents.isEmpty() && !model->canSendFiles()) {
                qWarning() << core->log().arg("No file-transfer server is set: nothing sent");
                core->reportSend(tr("chat_message_no_file_server_error"));
                return;
            }
            auto chatMessage = model->createMessage(message, contents);
            if (!chatMessage) {
                qWarning() << core->log().arg("The room made no message: nothing sent");
                core->reportSend(tr("chat_message_not_made_error"));
                return;
            }
            chatMessage->send();
            core->reportSend(QString());
        });
    });
    connection->makeConnectToModel(&ChatCore::lCompose, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->compose(); });
    });
    connection->makeConnectToModel(&ChatCore::lMarkAsRead, [core]() { core->markAsReadWhenActive(); });
    connection->makeConnectToModel(&ChatCore::lDeleteMessage, [connection, core](ChatMessageGui *message) {
        // The message's model keeps the engine message alive until the deletion has run.
        auto messageModel = message && message->getCore() ? message->getCore()->getModel() : nullptr;
        connection->invokeToModel([core, messageModel]() {
            if (messageModel)
                core->getModel()->deleteMessage(messageModel->getMonitor());
        });
    });
    connection->makeConnectToModel(&ChatCore::lUpdateLastMessage, [connection, core]() {
        // mLastMessage belongs to the GUI thread, so its model is fetched here and compared in the
        // SDK thread.
        auto lastModel = core->mLastMessage ? core->mLastMessage->getModel() : nullptr;
        connection->invokeToModel([connection, core, lastModel]() {
            auto last = core->getModel()->getLastMessageInHistory();
            // An empty history clears the last message, but only if one was held; otherwise there
            // is nothing to tell.
            if (!last) {
                if (lastModel)
                    connection->invokeToCore([core]() { core->setLastMessage(nullptr); });
                return;
            }
            // For the same engine message the core is kept, so handles already given out and the
            // relay of its state remain in use.
            if (lastModel && lastModel->getMonitor() == last)
                return;
            auto messageCore = ChatMessageCore::create(last);
            connection->invokeToCore([core, messageCore]() { core->setLastMessage(messageCore); });
        });
    });
    connection->makeConnectToModel(&ChatCore::lUpdateUnreadCount, [connection, core]() {
        connection->invokeToModel([connection, core]() {
            const int count = core->getModel()->getUnreadMessagesCount();
            connection->invokeToCore([core, count]() { core->setUnreadMessagesCount(count); });
        });
    });
    connection->makeConnectToModel(&ChatCore::lUpdateLastUpdatedTime, [connection, core]() {
        connection->invokeToModel([connection, core]() {
            const QDateTime time = core->getModel()->getLastUpdateTime();
            connection->invokeToCore([core, time]() { core->setLastUpdatedTime(time); });
        });
    });
}

// Marks the room as read at once if the last active window has the focus, otherwise when that
// window next gets it, so that messages arriving behind other windows stay unread until the user
// returns. Without a window nothing is marked and nothing waits.
void ChatCore::markAsReadWhenActive() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    QQuickWindow *window = Utils::getLastActiveWindow();
    if (!window)
        return;
    auto connection = mChatModelConnection.get();
    ChatCore *core = this;
    auto mark = [connection, core]() { connection->invokeToModel([core]() { core->getModel()->markAsRead(); }); };
    if (window->isActive()) {
        mark();
        return;
    }
    // Every mark that waits for this window is made by its one next activation.
    connect(window, &QWindow::activeChanged, this, [this, window, mark]() {
        // activeChanged also reports the loss of focus; the wait then goes on.
        if (!window->isActive())
            return;
        // Cuts all links from this signal to this object, not just the running one: three calls
        // made while the window was inactive lead to one mark, not three.
        disconnect(window, &QWindow::activeChanged, this, nullptr);
        mark();
    });
}

// These requests go to the model and change no member here, so the interface shows what the engine
// reports and not what was asked. After lSetMuted(true), for example, mMuted stays false until the
// model's mutedChanged has been handled.
void ChatCore::wireManagementRequests() {
    auto connection = mChatModelConnection.get();
    ChatCore *core = this;

    connection->makeConnectToModel(&ChatCore::lDelete, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->deleteChatRoom(); });
    });
    connection->makeConnectToModel(&ChatCore::lDeleteHistory, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->deleteHistory(); });
    });
    connection->makeConnectToModel(&ChatCore::lLeave, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->leave(); });
    });
    connection->makeConnectToModel(&ChatCore::lSetMuted, [connection, core](bool muted) {
        connection->invokeToModel([core, muted]() { core->getModel()->setMuted(muted); });
    });
    connection->makeConnectToModel(&ChatCore::lSetEphemeralLifetime, [connection, core](int time) {
        connection->invokeToModel([core, time]() { core->getModel()->setEphemeralLifetime(time); });
    });
    connection->makeConnectToModel(&ChatCore::lSetSubject, [connection, core](QString subject) {
        connection->invokeToModel([core, subject]() { core->getModel()->setSubject(subject); });
    });
    connection->makeConnectToModel(&ChatCore::lRemoveParticipant, [connection, core](QString sipAddress) {
        connection->invokeToModel([core, sipAddress]() { core->getModel()->removeParticipant(sipAddress); });
    });
    connection->makeConnectToModel(&ChatCore::lSetParticipantsAddresses, [connection, core](QStringList addresses) {
        connection->invokeToModel([core, addresses]() { core->getModel()->setParticipantAddresses(addresses); });
    });
    connection->makeConnectToModel(&ChatCore::lToggleParticipantAdminStatus, [connection, core](QString sipAddress) {
        connection->invokeToModel([core, sipAddress]() { core->getModel()->toggleParticipantAdminStatus(sipAddress); });
    });
}

void ChatCore::wireContacts(const QSharedPointer<ChatCore> &me) {
    mCoreModelConnection = SafeConnection<ChatCore, CoreModel>::create(me, CoreModel::getInstance());
    auto connection = mCoreModelConnection.get();
    ChatCore *core = this;
    // New contacts are followed only if no contact has the peer's address at this moment; changed
    // and removed ones are followed in either case. updateInfo() then sorts out the contacts that
    // do not concern this room.
    if (!ToolModel::findFriendByAddress(mModelPeerAddress))
        connection->makeConnectToCore(
            &CoreModel::friendCreated,
            [core](const std::shared_ptr<parlovox::Friend> &created) { core->updateInfo(created, false); });
    connection->makeConnectToCore(&CoreModel::friendUpdated, [core](const std::shared_ptr<parlovox::Friend> &updated) {
        core->updateInfo(updated, false);
    });
    connection->makeConnectToCore(&CoreModel::friendRemoved, [core](const std::shared_ptr<parlovox::Friend> &removed) {
        core->updateInfo(removed, true);
    });
}

QList<QSharedPointer<ParticipantCore>>
ChatCore::buildParticipants(const std::shared_ptr<parlovox::ChatRoom> &chatRoom) const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    QList<QSharedPointer<ParticipantCore>> participants;
    for (const auto &participant : chatRoom->getParticipants())
        participants.append(ParticipantCore::create(participant));
    // The user comes last, taken from getMe() and flagged as such. computeIsSecured() and the
    // address list therefore take the user into account as well.
    if (auto me = chatRoom->getMe())
        participants.append(ParticipantCore::create(me, true));
    return participants;
}

// Renames the room when the contact has the peer's address. A removal runs the same way as an
// update: the display name is asked for again. Nothing changes if the peer address cannot be
// interpreted, the contact is null or none of its addresses match.
void ChatCore::updateInfo(const std::shared_ptr<parlovox::Friend> &updatedFriend, bool isRemoval) {
    Q_UNUSED(isRemoval)
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto peer = ToolModel::interpretUrl(mModelPeerAddress);
    if (!peer || !updatedFriend)
        return;
    bool matches = false;
    for (const auto &address : updatedFriend->getAddresses()) {
        if (address && address->weakEqual(peer)) {
            matches = true;
            break;
        }
    }
    if (!matches)
        return;
    auto chatRoom = mChatModel->getMonitor();
    QString title;
    // The title is chosen by the kind of room, in the same order as in the constructor, so that
    // both give the same result for the same room.
    if (mChatModel->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::Basic))) {
        title = ToolModel::getDisplayName(chatRoom->getPeerAddress());
    } else if (mChatModel->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::OneToOne))) {
        const auto participants = chatRoom->getParticipants();
        // Without a first participant there is no name to show, and the present title stays.
        if (participants.empty() || !participants.front())
            return;
        title = ToolModel::getDisplayName(participants.front()->getAddress());
    } else if (mChatModel->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::Conference))) {
        title = Utils::toQString(chatRoom->getSubject());
    } else {
        return;
    }
    // This runs in the SDK thread; the text is copied over because the setters and their signals
    // belong to the GUI thread.
    mChatModelConnection->invokeToCore([this, title]() {
        setTitle(title);
        setAvatarUri(title);
    });
}

// One participant below the verified level, the user included, is enough for false. An empty list
// has to be answered separately: the loop would find nothing to object to and call the room
// secured.
bool ChatCore::computeIsSecured() const {
    if (mParticipants.isEmpty())
        return false;
    for (const auto &participant : mParticipants) {
        if (participant->getSecurityLevel() != ParlovoxEnums::SecurityLevel::EndToEndEncryptedAndVerified)
            return false;
    }
    return true;
}

// Moves the relay of state changes from the old last message to the new one. The old core can live
// on through other references, and without the disconnect its changes would still be announced as
// those of the last message. No signal is emitted here, which suits the constructor;
// setLastMessage() adds it.
void ChatCore::relayLastMessage(QSharedPointer<ChatMessageCore> message) {
    if (mLastMessage)
        disconnect(mLastMessage.get(), &ChatMessageCore::messageStateChanged, this, &ChatCore::lastMessageChanged);
    mLastMessage = std::move(message);
    if (mLastMessage)
        connect(mLastMessage.get(), &ChatMessageCore::messageStateChanged, this, &ChatCore::lastMessageChanged);
}

QString ChatCore::getTitle() const {
    return mTitle;
}
QString ChatCore::getIdentifier() const {
    return mIdentifier;
}
QString ChatCore::getPeerAddress() const {
    return mPeerAddress;
}
QString ChatCore::getChatRoomAddress() const {
    return mChatRoomAddress;
}
QString ChatCore::getAvatarUri() const {
    return mAvatarUri;
}
QDateTime ChatCore::getLastUpdatedTime() const {
    return mLastUpdatedTime;
}
QString ChatCore::getLastMessageText() const {
    // One elided line: laying out the whole of a long text would cost a frame each time the list shows it.
    return mLastMessage ? MessageText::shownPart(mLastMessage->getText(), MessageText::PreviewBudget) : QString();
}
ChatMessageGui *ChatCore::getLastMessage() const {
    // Each read makes a new handle on the shared core; null tells that the room has no message.
    return mLastMessage ? new ChatMessageGui(mLastMessage) : nullptr;
}
QSharedPointer<ChatMessageCore> ChatCore::getLastMessageCore() const {
    return mLastMessage;
}
ParlovoxEnums::ChatMessageState ChatCore::getLastMessageState() const {
    // StateIdle also stands for a room without a last message.
    return mLastMessage ? mLastMessage->getMessageState() : ParlovoxEnums::ChatMessageState::StateIdle;
}
ParlovoxEnums::ChatRoomState ChatCore::getChatRoomState() const {
    return mChatRoomState;
}
int ChatCore::getUnreadMessagesCount() const {
    return mUnreadMessagesCount;
}
QString ChatCore::getComposingName() const {
    return mComposingName;
}
QString ChatCore::getComposingAddress() const {
    return mComposingAddress;
}
bool ChatCore::getIsGroupChat() const {
    return mIsGroupChat;
}
bool ChatCore::getIsEncrypted() const {
    return mIsEncrypted;
}
bool ChatCore::getIsReadOnly() const {
    return mIsReadOnly;
}
bool ChatCore::getIsSecured() const {
    return mIsSecured;
}
bool ChatCore::getIsBasic() const {
    return mIsBasic;
}

bool ChatCore::getPlainMessages() const {
    return mPlainMessages;
}
QString ChatCore::getSendingText() const {
    return mSendingText;
}
bool ChatCore::getEphemeralEnabled() const {
    return mEphemeralEnabled;
}
int ChatCore::getEphemeralLifetime() const {
    return mEphemeralLifetime;
}
bool ChatCore::getMuted() const {
    return mMuted;
}
bool ChatCore::getMeAdmin() const {
    return mMeAdmin;
}
// Each read makes one new handle per participant, in the order of mParticipants, so two reads
// never return the same objects.
QVariantList ChatCore::getParticipantsGui() const {
    QVariantList handles;
    for (const auto &participant : mParticipants)
        handles.append(QVariant::fromValue(new ParticipantGui(participant)));
    return handles;
}
QStringList ChatCore::getParticipantsAddresses() const {
    QStringList addresses;
    for (const auto &participant : mParticipants)
        addresses.append(participant->getSipAddress());
    return addresses;
}
QList<QSharedPointer<ChatMessageContentCore>> ChatCore::getFileList() const {
    return mFileList;
}
QString ChatCore::getLocalAddress() const {
    return mLocalAddress;
}
QList<QSharedPointer<ParticipantCore>> ChatCore::getParticipants() const {
    return mParticipants;
}

void ChatCore::setTitle(const QString &title) {
    // An unchanged value emits nothing, so bindings do not run again when the engine repeats what
    // is already shown. The other setters with this check follow the same rule.
    if (mTitle == title)
        return;
    mTitle = title;
    emit titleChanged(mTitle);
}

void ChatCore::setAvatarUri(const QString &avatarUri) {
    if (mAvatarUri == avatarUri)
        return;
    mAvatarUri = avatarUri;
    emit avatarUriChanged();
}

void ChatCore::setLastUpdatedTime(const QDateTime &time) {
    if (mLastUpdatedTime == time)
        return;
    mLastUpdatedTime = time;
    emit lastUpdatedTimeChanged(mLastUpdatedTime);
}

void ChatCore::setUnreadMessagesCount(int count) {
    if (mUnreadMessagesCount == count)
        return;
    mUnreadMessagesCount = count;
    // For a new count of 0 the slot connected in the constructor emits lMarkAsRead from within
    // this signal.
    emit unreadMessagesCountChanged(mUnreadMessagesCount);
}

// Shares composingUserChanged with setComposingAddress(). The handler sets the name first, so if
// both change the signal comes twice, and the first time the previous address is still in place.
void ChatCore::setComposingName(const QString &name) {
    if (mComposingName == name)
        return;
    mComposingName = name;
    emit composingUserChanged();
}

void ChatCore::setComposingAddress(const QString &address) {
    if (mComposingAddress == address)
        return;
    mComposingAddress = address;
    emit composingUserChanged();
}

void ChatCore::setIsReadOnly(bool readOnly) {
    if (mIsReadOnly == readOnly)
        return;
    mIsReadOnly = readOnly;
    emit readOnlyChanged();
}

void ChatCore::setIsSecured(bool secured) {
    if (mIsSecured == secured)
        return;
    mIsSecured = secured;
    emit isSecuredChanged();
}

void ChatCore::setMeAdmin(bool meAdmin) {
    if (mMeAdmin == meAdmin)
        return;
    mMeAdmin = meAdmin;
    emit meAdminChanged();
}

// The text is only held here for the interface; none of the requests hands it to the model.
void ChatCore::setSendingText(const QString &text) {
    if (mSendingText == text)
        return;
    mSendingText = text;
    emit sendingTextChanged(mSendingText);
}

void ChatCore::setIdentifier(const QString &identifier) {
    if (mIdentifier == identifier)
        return;
    mIdentifier = identifier;
    emit identifierChanged();
}

void ChatCore::setChatRoomState(ParlovoxEnums::ChatRoomState state) {
    if (mChatRoomState == state)
        return;
    mChatRoomState = state;
    emit chatRoomStateChanged();
}

void ChatCore::setLastMessage(QSharedPointer<ChatMessageCore> message) {
    // Compares the cores, not the engine messages; the handler of lUpdateLastMessage has already
    // sorted out the case of an unchanged message.
    if (mLastMessage == message)
        return;
    // The relay is moved before the signal, so that a listener reading the last message gets the
    // new one.
    relayLastMessage(std::move(message));
    emit lastMessageChanged();
}

// Emits each time without comparing, since a rebuilt list holds new cores even for the same
// members. The signal also makes the slot from the constructor compute mIsSecured again, so the
// list has to be stored first.
void ChatCore::setParticipants(QList<QSharedPointer<ParticipantCore>> participants) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    mParticipants = std::move(participants);
    emit participantsChanged();
}

// Changes the GUI thread's copy only. The conferenceJoined handler, which posts this call, sets
// mModelPeerAddress itself in the SDK thread.
void ChatCore::setPeerAddress(const QString &address) {
    if (mPeerAddress == address)
        return;
    mPeerAddress = address;
    emit peerAddressChanged();
}
