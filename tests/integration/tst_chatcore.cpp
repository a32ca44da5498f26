#include "App.hpp"
#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "SdkThread.hpp"
#include "ShownToasts.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "cores/conference/ParticipantCore.hpp"
#include "cores/conference/ParticipantGui.hpp"
#include "cores/conference/ParticipantInfoProxy.hpp"
#include "cores/friend/FriendCore.hpp"
#include "cores/friend/FriendGui.hpp"
#include "models/chat/ChatMessageModel.hpp"
#include "models/chat/ChatModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_params.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>
#include <parlovox/recorder.hh>

using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using State = ParlovoxEnums::ChatMessageState;
using RoomState = ParlovoxEnums::ChatRoomState;

namespace {
std::shared_ptr<parlovox::Address> addressOf(const std::string &uri) {
    return parlovox::Factory::get()->createAddress(uri);
}

// The program's conversation with uri as the interface opens it: found again, or made.
QSharedPointer<ChatCore> programChatWith(const std::string &uri) {
    return inSdkThread([uri]() -> QSharedPointer<ChatCore> {
        auto room = ToolModel::lookupChatForAddress(addressOf(uri));
        if (!room)
            room = ToolModel::createChat(addressOf(uri));
        return room ? ChatCore::create(room) : nullptr;
    });
}

// A group conversation the program makes at the conference server, as the interface does.
QSharedPointer<ChatCore> programGroupWith(const QString &subject, const std::vector<std::string> &uris) {
    return inSdkThread([subject, uris]() -> QSharedPointer<ChatCore> {
        std::list<std::shared_ptr<parlovox::Address>> participants;
        for (const auto &uri : uris)
            participants.push_back(addressOf(uri));
        auto room = ToolModel::createGroupChat(subject, participants);
        return room ? ChatCore::create(room) : nullptr;
    });
}

// The core of the program's conference room that someone else made; null until the invitation came.
QSharedPointer<ChatCore> programInvitedGroup(const std::string &subject) {
    return inSdkThread([subject]() -> QSharedPointer<ChatCore> {
        for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
            if (room->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::Conference)) &&
                room->getSubject() == subject && room->getState() == parlovox::ChatRoom::State::Created)
                return ChatCore::create(room);
        return nullptr;
    });
}

// The peer's group room of that subject; null until it was invited.
std::shared_ptr<parlovox::ChatRoom> groupAt(ChatPeer &peer, const std::string &subject) {
    for (const auto &room : peer.core->getDefaultAccount()->getChatRooms())
        if (room->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::Conference)) &&
            !room->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::OneToOne)) &&
            room->getSubject() == subject)
            return room;
    return nullptr;
}

// Every history item the core handed over, and its messages' states as their cores saw them, in order.
class History : public QObject {
public:
    explicit History(ChatCore *core) {
        connect(core, &ChatCore::eventsInserted, this, [this](const QList<QSharedPointer<EventLogCore>> &list) {
            batches.append(list.size());
            for (const auto &item : list) {
                items.append(item);
                if (auto message = item->getChatMessageCore())
                    follow(message);
            }
        });
    }

    QStringList details() const {
        QStringList texts;
        for (const auto &item : items)
            if (!item->getEventDetails().isEmpty())
                texts << item->getEventDetails();
        return texts;
    }
    QSharedPointer<ChatMessageCore> lastMessage() const {
        for (auto it = items.crbegin(); it != items.crend(); ++it)
            if (auto message = (*it)->getChatMessageCore())
                return message;
        return nullptr;
    }
    QList<State> statesOf(const QSharedPointer<ChatMessageCore> &message) const { return states.value(message.get()); }

    QList<QSharedPointer<EventLogCore>> items;
    QList<qsizetype> batches;

private:
    void follow(const QSharedPointer<ChatMessageCore> &message) {
        ChatMessageCore *core = message.get();
        states[core].append(core->getMessageState());
        connect(core, &ChatMessageCore::messageStateChanged, this,
                [this, core]() { states[core].append(core->getMessageState()); });
    }

    QHash<const ChatMessageCore *, QList<State>> states;
};

// The states of the conversation's last message each time the conversation told that it changed.
class LastMessageStates : public QObject {
public:
    explicit LastMessageStates(ChatCore *core) {
        connect(core, &ChatCore::lastMessageChanged, this,
                [this, core]() { seen.append(core->getLastMessageState()); });
    }
    QList<State> seen;
};

template <typename T> bool inOrder(const QList<T> &states, const QList<T> &wanted) {
    qsizetype from = 0;
    for (const T &state : wanted) {
        from = states.indexOf(state, from);
        if (from < 0)
            return false;
    }
    return true;
}

QString describe(const QList<State> &states) {
    QStringList names;
    for (State state : states)
        names << QString::number(static_cast<int>(state));
    return names.join(QLatin1Char(' '));
}

QStringList addressesOf(const std::vector<std::string> &uris) {
    QStringList list;
    for (const auto &uri : uris)
        list << QString::fromStdString(uri);
    return list;
}

// The peer's participant entries as "user" or "user*" for an admin, the peer itself last.
QStringList membersAt(const std::shared_ptr<parlovox::ChatRoom> &room) {
    QStringList members;
    if (!room)
        return members;
    for (const auto &participant : room->getParticipants())
        members << QString::fromStdString(participant->getAddress()->getUsername()) +
                       (participant->isAdmin() ? QStringLiteral("*") : QString());
    if (auto me = room->getMe())
        members << QString::fromStdString(me->getAddress()->getUsername()) +
                       (me->isAdmin() ? QStringLiteral("*") : QString());
    return members;
}

QStringList membersOf(const QSharedPointer<ChatCore> &core) {
    QStringList members;
    for (const auto &participant : core->getParticipants())
        members << participant->getUsername() + (participant->getIsAdmin() ? QStringLiteral("*") : QString());
    return members;
}

// Makes a message through the program's conversation model and sends it, in the SDK thread.
using Send = std::function<std::shared_ptr<parlovox::ChatMessage>(ChatModel &model)>;

bool sendThroughModel(const QSharedPointer<ChatCore> &core, const Send &make) {
    return inSdkThread([core, make]() {
        auto message = make(*core->getModel());
        if (!message)
            return false;
        message->send();
        return true;
    });
}
} // namespace

class ChatCoreTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;
    QTemporaryDir mFiles;
    ShownToasts mToasts;

private slots:
    void initTestCase() {
        // Toasts show on the program's own main window, once it is loaded.
        QVERIFY(waitFor([]() { return App::getInstance()->getMainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
    }

    void sentMessageComesBackDeliveredAndDisplayed_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("file of 3 MB") << "file";
        QTest::newRow("voice message") << "voice";
        QTest::newRow("reply") << "reply";
        QTest::newRow("forward") << "forward";
    }

    // Sent from the program's cores, every kind of message reaches the peer and its history item sees it
    // delivered, delivered to the user and displayed once the peer read it; the conversation's last message
    // follows those states.
    void sentMessageComesBackDeliveredAndDisplayed() {
        QFETCH(QString, kind);
        auto chat = programChatWith(mBob->uri());
        QVERIFY(chat);
        History history(chat.get());
        LastMessageStates lastStates(chat.get());
        const size_t before = mBob->received().size();

        if (kind == QLatin1String("text")) {
            emit chat->lSendTextMessage(QStringLiteral("  Hello Bob  "));
        } else if (kind == QLatin1String("file")) {
            const QString path = mBob->writeFile(QStringLiteral("report.bin"), 3 * 1024 * 1024);
            QVERIFY(!path.isEmpty());
            auto content = inSdkThread([path]() {
                return ChatMessageContentCore::create(
                    parlovox::Factory::get()->createContentFromFile(path.toStdString()), nullptr);
            });
            QVERIFY(content);
            // As the composer hands its attachments over: handles, with the text; entries that are no handle are
            // passed over.
            ChatMessageContentGui handle(content);
            emit chat->lSendMessage(QStringLiteral("the report"),
                                    {QVariant(), QVariant(QStringLiteral("not a file")), QVariant::fromValue(&handle)});
        } else if (kind == QLatin1String("voice")) {
            const QString path = mFiles.filePath(QStringLiteral("voice.mka"));
            auto recorder = inSdkThread([path]() {
                auto params = chatpeers::programCore()->createRecorderParams();
                params->setFileFormat(2);
                auto made = chatpeers::programCore()->createRecorder(params);
                if (made && (made->open(path.toStdString()) != 0 || made->start() != 0))
                    return std::shared_ptr<parlovox::Recorder>();
                return made;
            });
            QVERIFY(recorder);
            QVERIFY(
                waitFor([recorder]() { return inSdkThread([recorder]() { return recorder->getDuration(); }) >= 300; }));
            inSdkThread([recorder]() { recorder->close(); });
            QVERIFY(sendThroughModel(
                chat, [recorder](ChatModel &model) { return model.createVoiceRecordingMessage(recorder); }));
        } else if (kind == QLatin1String("reply")) {
            const auto question = mBob->sendText(mBob->roomWith(chatpeers::programUri()), "Lunch?");
            QVERIFY(question);
            QVERIFY(waitFor([&history]() { return history.lastMessage() != nullptr; }));
            auto received = history.lastMessage()->getModel();
            QVERIFY(received);
            QVERIFY(sendThroughModel(chat, [received](ChatModel &model) {
                auto reply = model.createReplyMessage(received->getMonitor());
                if (reply)
                    reply->addUtf8TextContent("Yes");
                return reply;
            }));
        } else {
            QVERIFY(sendThroughModel(
                chat, [](ChatModel &model) { return model.createForwardMessage(model.getLastMessageInHistory()); }));
        }

        QVERIFY(mBob->waitReceived(before + 1));
        QVERIFY(waitFor([&history]() {
            auto sent = history.lastMessage();
            return sent && !sent->isRemoteMessage();
        }));
        auto sent = history.lastMessage();
        QVERIFY(waitFor([&]() {
            return inOrder(history.statesOf(sent), {State::StateDelivered, State::StateDeliveredToUser});
        }));
        mBob->markRead(mBob->received().back()->getChatRoom());
        QVERIFY2(waitFor([&]() { return history.statesOf(sent).contains(State::StateDisplayed); }),
                 qPrintable(describe(history.statesOf(sent))));
        QVERIFY2(inOrder(history.statesOf(sent),
                         {State::StateDelivered, State::StateDeliveredToUser, State::StateDisplayed}),
                 qPrintable(describe(history.statesOf(sent))));
        // The outgoing message came as one item of its own, and became the conversation's last message.
        QVERIFY(history.batches.contains(1));
        QTRY_COMPARE_WITH_TIMEOUT(chat->getLastMessageState(), State::StateDisplayed, EventTimeoutMs);
        QVERIFY(lastStates.seen.contains(State::StateDisplayed));
        // What the peer got is what was sent.
        const auto arrived = mBob->received().back();
        const auto file = arrived->getFileTransferInformation();
        if (kind == QLatin1String("text")) {
            QCOMPARE(QString::fromStdString(arrived->getUtf8Text()), QStringLiteral("  Hello Bob  "));
            QCOMPARE(chat->getLastMessageText(), QStringLiteral("  Hello Bob  "));
        } else if (kind == QLatin1String("file")) {
            QVERIFY(file);
            QCOMPARE(file->getName(), std::string("report.bin"));
            QCOMPARE(file->getFileSize(), std::size_t(3 * 1024 * 1024));
            QCOMPARE(arrived->getUtf8Text(), std::string("the report"));
            QCOMPARE(arrived->getContents().size(), std::size_t(2));
        } else if (kind == QLatin1String("voice")) {
            QVERIFY(file && file->isVoiceRecording());
        } else if (kind == QLatin1String("reply")) {
            QVERIFY(arrived->isReply());
            QCOMPARE(arrived->getUtf8Text(), std::string("Yes"));
        } else {
            QVERIFY(arrived->isForward());
            QCOMPARE(arrived->getUtf8Text(), std::string("Yes"));
        }
    }

    // A conversation built again, as a list reload does, follows the delivery of the last message it found.
    void lastMessageFoundAtConstructionFollowsItsStates() {
        auto first = programChatWith(mBob->uri());
        QVERIFY(first);
        History history(first.get());
        const size_t before = mBob->received().size();
        emit first->lSendTextMessage(QStringLiteral("Read me later"));
        QVERIFY(mBob->waitReceived(before + 1));
        QVERIFY(waitFor([&history]() {
            auto sent = history.lastMessage();
            return sent && history.statesOf(sent).contains(State::StateDeliveredToUser);
        }));

        auto again = programChatWith(mBob->uri());
        QVERIFY(again);
        // Both cores are the one conversation to the lists, which know it by its identifier.
        QVERIFY(!again->getIdentifier().isEmpty());
        QCOMPARE(again->getIdentifier(), first->getIdentifier());
        QCOMPARE(again->getLocalAddress().toStdString(), chatpeers::programUri());
        QCOMPARE(again->getLastMessageText(), QStringLiteral("Read me later"));
        QCOMPARE(again->getLastMessageState(), State::StateDeliveredToUser);
        LastMessageStates seen(again.get());
        mBob->markRead(mBob->received().back()->getChatRoom());
        QTRY_COMPARE_WITH_TIMEOUT(again->getLastMessageState(), State::StateDisplayed, EventTimeoutMs);
        QVERIFY(seen.seen.contains(State::StateDisplayed));
    }

    // A blank text is not sent at all.
    void blankTextIsNotSent_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << QStringLiteral("   ");
        QTest::newRow("line breaks") << QStringLiteral("\n\r\n");
    }
    void blankTextIsNotSent() {
        QFETCH(QString, text);
        auto chat = programChatWith(mBob->uri());
        QVERIFY(chat);
        QSignalSpy inserted(chat.get(), &ChatCore::eventsInserted);
        const size_t before = mBob->received().size();
        emit chat->lSendTextMessage(text);
        // A text sent after it arrives alone.
        emit chat->lSendTextMessage(QStringLiteral("after blank"));
        QVERIFY(mBob->waitReceived(before + 1));
        QVERIFY(waitFor([&inserted]() { return inserted.count() >= 1; }));
        QCOMPARE(QString::fromStdString(mBob->received().back()->getUtf8Text()), QStringLiteral("after blank"));
        QCOMPARE(mBob->received().size(), before + 1);
        QCOMPARE(inserted.count(), 1);
    }

    // A reaction set on a received message through its core reaches the peer.
    void reactionFromTheMessageCoreReachesThePeer() {
        auto chat = programChatWith(mBob->uri());
        QVERIFY(chat);
        History history(chat.get());
        QVERIFY(mBob->sendText(mBob->roomWith(chatpeers::programUri()), "React to me"));
        QVERIFY(waitFor([&history]() { return history.lastMessage() && history.lastMessage()->isRemoteMessage(); }));
        const size_t before = mBob->reactions().size();
        emit history.lastMessage()->lSendReaction(QStringLiteral("\u2764\ufe0f"));
        QVERIFY(waitFor([&]() { return mBob->reactions().size() > before; }));
        QCOMPARE(QString::fromStdString(mBob->reactions().back()), QStringLiteral("\u2764\ufe0f"));
    }

    // Messages received together come as one batch, raise the unread count by their number and bring the time
    // and text of the last one.
    void receivedBatchRaisesTheUnreadCount() {
        auto chat = programChatWith(mCarol->uri());
        QVERIFY(chat);
        History history(chat.get());
        const int unread = chat->getUnreadMessagesCount();
        auto room = mCarol->roomWith(chatpeers::programUri());
        for (const char *text : {"one", "two", "three"})
            QVERIFY(mCarol->sendText(room, text));
        QTRY_COMPARE_WITH_TIMEOUT(chat->getUnreadMessagesCount(), unread + 3, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(chat->getLastMessageText(), QStringLiteral("three"), EventTimeoutMs);
        QCOMPARE(history.items.size(), 3);
        QVERIFY(chat->getLastUpdatedTime().isValid());
        QVERIFY(chat->getLastUpdatedTime().secsTo(QDateTime::currentDateTime()) < 60);
        QCOMPARE(chat->getLastMessageState(), State::StateDelivered);
    }

    // The conversation's time, which its row in the list shows, follows a message the user sends.
    void aSentMessageMovesTheConversationTime() {
        auto chat = programChatWith(chatpeers::uriOf("ivan"));
        QVERIFY(chat);
        const QDateTime earlier = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        chat->setLastUpdatedTime(earlier);
        QSignalSpy changed(chat.get(), &ChatCore::lastUpdatedTimeChanged);
        emit chat->lSendTextMessage(QStringLiteral("Sent now"));
        QVERIFY(waitFor([&]() { return !changed.isEmpty(); }));
        QVERIFY(chat->getLastUpdatedTime().secsTo(QDateTime::currentDateTime()) < 60);
    }

    // A message that disappears leaves the conversation's preview, which then shows the message before it; the
    // conversation's history need not be on screen for that.
    void aDisappearedMessageLeavesThePreview() {
        auto chat = programChatWith(mBob->uri());
        QVERIFY(chat);
        auto bobRoom = mBob->roomWith(chatpeers::programUri());
        QVERIFY(mBob->sendText(bobRoom, "This one stays"));
        QTRY_COMPARE_WITH_TIMEOUT(chat->getLastMessageText(), QStringLiteral("This one stays"), EventTimeoutMs);
        QCOMPARE(bobRoom->activateEphemeral(1), 0);
        QTRY_COMPARE_WITH_TIMEOUT(chat->getEphemeralLifetime(), 1, EventTimeoutMs);
        QVERIFY(mBob->sendText(bobRoom, "This one goes"));
        QTRY_COMPARE_WITH_TIMEOUT(chat->getLastMessageText(), QStringLiteral("This one goes"), EventTimeoutMs);
        // Read, it counts down its second and goes.
        inSdkThread([chat]() { chat->getModel()->getMonitor()->markAsRead(); });
        QTRY_COMPARE_WITH_TIMEOUT(chat->getLastMessageText(), QStringLiteral("This one stays"), EventTimeoutMs);
        QCOMPARE(bobRoom->deactivateEphemeral(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(chat->getEphemeralLifetime(), 0, EventTimeoutMs);
    }

    void markAsReadWaitsForTheWindowToBeActive_data() {
        QTest::addColumn<int>("unread");
        QTest::addColumn<int>("reads");
        // Reads the conversation's model reports: the one mark the activation makes; with unread messages also the
        // engine's own report that the room was read, and the mark the count asks for once it fell to 0.
        QTest::newRow("nothing unread") << 0 << 1;
        QTest::newRow("three unread") << 3 << 3;
    }

    // Marks asked while the window is inactive wait for it and are made once, whatever their number.
    void markAsReadWaitsForTheWindowToBeActive() {
        QFETCH(int, unread);
        QFETCH(int, reads);
        auto chat = programChatWith(mCarol->uri());
        QVERIFY(chat);
        QQuickWindow conversation;
        QQuickWindow other;
        conversation.show();
        QVERIFY(mainwindowitems::activate(&conversation));
        Utils::setLastActiveWindow(&conversation);
        // Read up to now, and every read of that reported, so that none is counted below.
        {
            const int reads = chat->getUnreadMessagesCount() > 0 ? 3 : 1;
            int made = 0;
            QObject counter;
            QObject::connect(
                chat->getModel().get(), &ChatModel::messagesRead, &counter, [&made]() { ++made; },
                Qt::QueuedConnection);
            emit chat->lMarkAsRead();
            QVERIFY(waitFor([&made, reads]() { return made >= reads; }));
            QCOMPARE(chat->getUnreadMessagesCount(), 0);
        }
        auto room = mCarol->roomWith(chatpeers::programUri());
        for (int i = 0; i < unread; ++i)
            QVERIFY(mCarol->sendText(room, "unread " + std::to_string(i)));
        QTRY_COMPARE_WITH_TIMEOUT(chat->getUnreadMessagesCount(), unread, EventTimeoutMs);

        other.show();
        QVERIFY(mainwindowitems::activate(&other));
        QVERIFY(!conversation.isActive());
        Utils::setLastActiveWindow(&conversation);
        int made = 0;
        QObject counter;
        QObject::connect(
            chat->getModel().get(), &ChatModel::messagesRead, &counter, [&made]() { ++made; }, Qt::QueuedConnection);
        for (int i = 0; i < 3; ++i)
            emit chat->lMarkAsRead();
        // The engine answers a mark within this wait: none is made while the window is inactive.
        QVERIFY(!waitFor([&made]() { return made > 0; }, 1000));
        QCOMPARE(chat->getUnreadMessagesCount(), unread);

        QSignalSpy counted(chat.get(), &ChatCore::unreadMessagesCountChanged);
        QVERIFY(mainwindowitems::activate(&conversation));
        QTRY_COMPARE_WITH_TIMEOUT(chat->getUnreadMessagesCount(), 0, EventTimeoutMs);
        QVERIFY(waitFor([&made, reads]() { return made >= reads; }));
        QVERIFY(!waitFor([&made, reads]() { return made > reads; }, 1000));
        QCOMPARE(made, reads);
        QCOMPARE(counted.count(), unread > 0 ? 1 : 0);
    }

    // Before any window was active, a mark does nothing.
    void markAsReadWithoutWindowDoesNothing() {
        auto chat = programChatWith(mCarol->uri());
        QVERIFY(chat);
        QVERIFY(mCarol->sendText(mCarol->roomWith(chatpeers::programUri()), "unread"));
        QTRY_VERIFY_WITH_TIMEOUT(chat->getUnreadMessagesCount() > 0, EventTimeoutMs);
        const int unread = chat->getUnreadMessagesCount();
        Utils::setLastActiveWindow(nullptr);
        int made = 0;
        QObject counter;
        QObject::connect(
            chat->getModel().get(), &ChatModel::messagesRead, &counter, [&made]() { ++made; }, Qt::QueuedConnection);
        emit chat->lMarkAsRead();
        QVERIFY(!waitFor([&made]() { return made > 0; }, 1000));
        QCOMPARE(chat->getUnreadMessagesCount(), unread);
    }

    // The peer's typing shows with its name until it stops, and the program's typing reaches the peer.
    void composingIsToldBothWays() {
        auto chat = programChatWith(mBob->uri());
        QVERIFY(chat);
        mBob->core->getConfig()->setInt("chat", "composing_idle_timeout_ms", 300);
        mBob->roomWith(chatpeers::programUri())->compose();
        QTRY_COMPARE_WITH_TIMEOUT(chat->getComposingName(), QStringLiteral("bob"), EventTimeoutMs);
        QCOMPARE(chat->getComposingAddress().toStdString(), mBob->uri());
        QTRY_VERIFY_WITH_TIMEOUT(chat->getComposingName().isEmpty(), EventTimeoutMs);
        QCOMPARE(chat->getComposingAddress().toStdString(), mBob->uri());

        const size_t before = mBob->composingRooms().size();
        emit chat->lCompose();
        QVERIFY(waitFor([this, before]() { return mBob->composingRooms().size() > before; }));
    }

    // A one-to-one conference room learns its other party when it is joined: title, avatar text and address.
    void oneToOneConferenceRoomTakesItsPartyWhenJoined() {
        const std::string bob = mBob->uri();
        auto chat = inSdkThread([bob]() -> QSharedPointer<ChatCore> {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
            params->enableGroup(false);
            auto room = core->createChatRoom(params, {addressOf(bob)});
            return room ? ChatCore::create(room) : nullptr;
        });
        QVERIFY(chat);
        const bool peerKnownAtStart = !chat->getPeerAddress().isEmpty();
        QSignalSpy joined(chat.get(), &ChatCore::conferenceJoined);
        QSignalSpy peer(chat.get(), &ChatCore::peerAddressChanged);
        QTRY_COMPARE_WITH_TIMEOUT(joined.count(), 1, EventTimeoutMs);
        QVERIFY(!chat->getIsGroupChat());
        QVERIFY(!chat->getIsBasic());
        QCOMPARE(chat->getTitle(), QStringLiteral("bob"));
        QCOMPARE(chat->getAvatarUri(), QStringLiteral("bob"));
        QCOMPARE(chat->getPeerAddress().toStdString(), bob);
        QCOMPARE(peer.count(), peerKnownAtStart ? 0 : 1);
        QCOMPARE(chat->getParticipantsAddresses().first().toStdString(), bob);
        QCOMPARE(chat->getParticipantsAddresses().last().toStdString(), chatpeers::programUri());

        // A handle made in the SDK thread belongs to the GUI thread, as QML needs.
        std::unique_ptr<ChatGui> handle(inSdkThread([chat]() { return new ChatGui(chat); }));
        QCOMPARE(handle->thread(), QCoreApplication::instance()->thread());
        QCOMPARE(handle->getCore(), chat.get());
    }

    // A conversation let go stops listening to its room, so that its model goes too.
    void releasedConversationLetsItsModelGo() {
        std::weak_ptr<ChatModel> model;
        {
            auto chat = programChatWith(chatpeers::uriOf("frank"));
            QVERIFY(chat);
            model = chat->getModel();
        }
        QVERIFY(waitFor([&model]() { return model.expired(); }));
    }

    // A message handed back by its handle leaves the room's history; no handle deletes nothing.
    void deletedMessageLeavesTheHistory() {
        auto chat = programChatWith(chatpeers::uriOf("grace"));
        QVERIFY(chat);
        History history(chat.get());
        emit chat->lSendTextMessage(QStringLiteral("Kept"));
        emit chat->lSendTextMessage(QStringLiteral("Deleted soon"));
        QVERIFY(waitFor([&history]() { return history.items.size() == 2; }));
        const auto historyTexts = [chat]() {
            return inSdkThread([chat]() {
                QStringList texts;
                for (const auto &message : chat->getModel()->getHistory())
                    texts << QString::fromStdString(message->getUtf8Text());
                return texts;
            });
        };
        QCOMPARE(historyTexts(), (QStringList{"Kept", "Deleted soon"}));

        emit chat->lDeleteMessage(nullptr);
        ChatMessageGui handle(history.lastMessage());
        emit chat->lDeleteMessage(&handle);
        QVERIFY(waitFor([&historyTexts]() { return historyTexts() == QStringList{"Kept"}; }));
    }

    // Mute and ephemeral messages follow the room, not the write; the history is deleted with a notice, and the
    // conversation itself goes away with the room.
    void managementRequestsComeBackFromTheRoom() {
        auto chat = programChatWith(chatpeers::uriOf("erin"));
        QVERIFY(chat);
        QSignalSpy muted(chat.get(), &ChatCore::mutedChanged);
        QVERIFY(chat->setProperty("muted", true));
        QVERIFY(!chat->getMuted());
        QTRY_VERIFY_WITH_TIMEOUT(chat->getMuted(), EventTimeoutMs);
        QCOMPARE(muted.count(), 1);
        QVERIFY(inSdkThread([chat]() { return chat->getModel()->getMonitor()->getMuted(); }));

        QVERIFY(chat->setProperty("ephemeralLifetime", 3600));
        QCOMPARE(chat->getEphemeralLifetime(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(chat->getEphemeralEnabled(), EventTimeoutMs);
        QCOMPARE(chat->getEphemeralLifetime(), 3600);
        // A lifetime the room refuses leaves what it holds.
        QSignalSpy lifetime(chat.get(), &ChatCore::ephemeralLifetimeChanged);
        QVERIFY(chat->setProperty("ephemeralLifetime", -5));
        QVERIFY(chat->setProperty("muted", false));
        QTRY_VERIFY_WITH_TIMEOUT(!chat->getMuted(), EventTimeoutMs);
        QCOMPARE(lifetime.count(), 0);
        QCOMPARE(chat->getEphemeralLifetime(), 3600);
        QVERIFY(chat->getEphemeralEnabled());
        QVERIFY(chat->setProperty("ephemeralLifetime", 0));
        QTRY_VERIFY_WITH_TIMEOUT(!chat->getEphemeralEnabled(), EventTimeoutMs);
        QCOMPARE(chat->getEphemeralLifetime(), 0);

        QSignalSpy cleared(chat.get(), &ChatCore::eventListCleared);
        mToasts.clear();
        emit chat->lDeleteHistory();
        QTRY_COMPARE_WITH_TIMEOUT(cleared.count(), 1, EventTimeoutMs);
        QVERIFY(waitFor([this]() { return !mToasts.popups().empty(); }));
        QCOMPARE(mToasts.popups().size(), size_t(1));
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Deleted"));
        QCOMPARE(mToasts.popups().front().description, QStringLiteral("Message history has been deleted"));
        QVERIFY(mToasts.popups().front().isSuccess);

        QSignalSpy deleted(chat.get(), &ChatCore::deleted);
        emit chat->lDelete();
        QTRY_COMPARE_WITH_TIMEOUT(deleted.count(), 1, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(chat->getChatRoomState(), RoomState::Deleted, EventTimeoutMs);
    }

    // Create with a subject, add, make an admin, remove, rename and leave: the program's conversation and the
    // peers' rooms agree at every step, and the program's history tells each change.
    void groupConversationFollowsEverySide() {
        auto chat = programGroupWith(QStringLiteral("Launch"), {mBob->uri()});
        QVERIFY(chat);
        History history(chat.get());
        // A group room keeps its subject as its title when it is joined, and tells no party of its own.
        QSignalSpy joined(chat.get(), &ChatCore::conferenceJoined);
        // Made while its server was still making it, it goes by the room's own identifier once the room is made.
        QVERIFY(chat->getIdentifier().contains(QStringLiteral("~pending-")));
        QSignalSpy renamed(chat.get(), &ChatCore::identifierChanged);
        QTRY_COMPARE_WITH_TIMEOUT(chat->getChatRoomState(), RoomState::Created, EventTimeoutMs);
        const auto room = chat->getModel()->getMonitor();
        QTRY_COMPARE_WITH_TIMEOUT(chat->getIdentifier(),
                                  inSdkThread([room]() { return QString::fromStdString(room->getIdentifier()); }),
                                  EventTimeoutMs);
        QVERIFY(!chat->getIdentifier().contains(QStringLiteral("~pending-")));
        QCOMPARE(renamed.count(), 1);
        QVERIFY(chat->getIsGroupChat());
        QVERIFY(!chat->getIsBasic());
        QCOMPARE(chat->getTitle(), QStringLiteral("Launch"));
        QCOMPARE(chat->getAvatarUri(), QStringLiteral("Launch"));
        QVERIFY(chat->getPeerAddress().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(chat->getMeAdmin(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(membersOf(chat), (QStringList{"bob", "alice*"}), EventTimeoutMs);
        QCOMPARE(chat->getParticipantsAddresses().last().toStdString(), chatpeers::programUri());
        std::shared_ptr<parlovox::ChatRoom> bobs;
        QVERIFY(waitFor([this, &bobs]() { return (bobs = groupAt(*mBob, "Launch")) != nullptr; }));
        QVERIFY(waitFor([&bobs]() { return membersAt(bobs) == QStringList({"alice*", "bob"}); }));
        QCOMPARE(joined.count(), 0);
        QCOMPARE(chat->getTitle(), QStringLiteral("Launch"));

        QSignalSpy applied(chat.get(), &ChatCore::participantAddressesChanged);
        emit chat->lSetParticipantsAddresses(addressesOf({mBob->uri(), mCarol->uri()}));
        QTRY_COMPARE_WITH_TIMEOUT(applied.count(), 1, EventTimeoutMs);
        QCOMPARE(applied.first().first().toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(membersOf(chat), (QStringList{"bob", "carol", "alice*"}), EventTimeoutMs);
        std::shared_ptr<parlovox::ChatRoom> carols;
        QVERIFY(waitFor([this, &carols]() { return (carols = groupAt(*mCarol, "Launch")) != nullptr; }));
        QVERIFY(waitFor([&bobs]() { return membersAt(bobs).size() == 3; }));

        emit chat->lToggleParticipantAdminStatus(QString::fromStdString(mBob->uri()));
        QTRY_COMPARE_WITH_TIMEOUT(membersOf(chat), (QStringList{"bob*", "carol", "alice*"}), EventTimeoutMs);
        QVERIFY(waitFor([&bobs]() { return bobs->getMe()->isAdmin(); }));

        emit chat->lRemoveParticipant(QString::fromStdString(mCarol->uri()));
        QTRY_COMPARE_WITH_TIMEOUT(membersOf(chat), (QStringList{"bob*", "alice*"}), EventTimeoutMs);
        QVERIFY(waitFor([&carols]() { return carols->isReadOnly(); }));
        QVERIFY(waitFor([&bobs]() { return membersAt(bobs) == QStringList({"alice*", "bob*"}); }));

        emit chat->lSetSubject(QStringLiteral("Launch day"));
        QTRY_COMPARE_WITH_TIMEOUT(chat->getTitle(), QStringLiteral("Launch day"), EventTimeoutMs);
        QVERIFY(waitFor([&bobs]() { return bobs->getSubject() == "Launch day"; }));

        // Each change left its notice in the program's history, in the order of the changes.
        const QStringList notices{"carol has joined", "bob is now an admin", "carol is no longer in the conversation",
                                  "New subject: Launch day"};
        QVERIFY2(inOrder(history.details(), notices), qPrintable(history.details().join(QLatin1Char('|'))));

        emit chat->lLeave();
        QTRY_COMPARE_WITH_TIMEOUT(chat->getChatRoomState(), RoomState::Terminated, EventTimeoutMs);
        QVERIFY(chat->getIsReadOnly());
        QVERIFY(waitFor([&bobs]() { return membersAt(bobs) == QStringList({"bob*"}); }));
        QTRY_VERIFY_WITH_TIMEOUT(history.details().endsWith(QStringLiteral("You have left the group")), EventTimeoutMs);

        // The room takes no message any more: none is sent, and the reason is logged. Requests run in order, so
        // the mute answered means the send has run.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The room made no message: nothing sent"));
        emit chat->lSendTextMessage(QStringLiteral("Still there?"));
        emit chat->lSetMuted(true);
        QTRY_VERIFY_WITH_TIMEOUT(chat->getMuted(), EventTimeoutMs);
    }

    // In a room someone else administers, the program's changes are refused before they leave, and the
    // conference server refuses them too when they come all the same.
    void nonAdministratorChangesAreRefused() {
        auto bobs = mBob->conferenceRoom("Bob's room", {chatpeers::programUri(), mCarol->uri()});
        QVERIFY(bobs);
        QSharedPointer<ChatCore> chat;
        QVERIFY(waitFor([&chat]() { return (chat = programInvitedGroup("Bob's room")) != nullptr; }));
        QTRY_COMPARE_WITH_TIMEOUT(membersOf(chat).size(), 3, EventTimeoutMs);
        QVERIFY(!chat->getMeAdmin());
        QVERIFY(waitFor([&bobs]() { return membersAt(bobs).size() == 3; }));

        QSignalSpy applied(chat.get(), &ChatCore::participantAddressesChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Subject change refused"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Participant removal refused"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Administrator change refused"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Participant change refused"));
        emit chat->lSetSubject(QStringLiteral("Taken over"));
        emit chat->lRemoveParticipant(QString::fromStdString(mCarol->uri()));
        emit chat->lToggleParticipantAdminStatus(QString::fromStdString(mCarol->uri()));
        emit chat->lSetParticipantsAddresses({});
        QTRY_COMPARE_WITH_TIMEOUT(applied.count(), 1, EventTimeoutMs);
        QCOMPARE(applied.first().first().toBool(), false);
        QCOMPARE(membersOf(chat).size(), 3);

        // Asked straight of the engine, the server answers no: nothing changes anywhere.
        const std::string focusLog = chatpeers::environment().focus->log();
        const auto refusals = [&focusLog]() {
            const std::string log = chatpeers::environment().focus->log().substr(focusLog.size());
            size_t count = 0;
            for (size_t at = log.find("request refused"); at != std::string::npos;
                 at = log.find("request refused", at + 1))
                ++count;
            return count;
        };
        const std::string carol = mCarol->uri();
        inSdkThread([chat, carol]() {
            auto room = chat->getModel()->getMonitor();
            room->setSubject("Taken over");
            for (const auto &participant : room->getParticipants())
                if (participant->getAddress()->asStringUriOnly() == carol) {
                    room->setParticipantAdminStatus(participant, true);
                    room->removeParticipant(participant);
                }
        });
        QVERIFY(waitFor([&refusals]() { return refusals() >= 3; }));
        QCOMPARE(bobs->getSubject(), std::string("Bob's room"));
        QCOMPARE(chat->getTitle(), QStringLiteral("Bob's room"));
        QCOMPARE(membersAt(bobs), (QStringList{"alice", "carol", "bob*"}));
        QCOMPARE(membersOf(chat), (QStringList{"bob*", "carol", "alice"}));
    }

    // A contact made for the other party renames the conversation; markup in its name stays the text it is,
    // in the title and in the avatar's initials, and its removal gives the address's own name back.
    void contactNameWithMarkupRenamesTheConversationAsText() {
        const std::string uri = chatpeers::uriOf("dave");
        auto chat = programChatWith(uri);
        QVERIFY(chat);
        QVERIFY(chat->getIsBasic());
        QCOMPARE(chat->getTitle(), QStringLiteral("dave"));
        QCOMPARE(chat->getPeerAddress().toStdString(), uri);
        QCOMPARE(chat->getPeerAddress(), chat->getChatRoomAddress());

        FriendGui handle;
        FriendCore *contact = handle.getCore();
        contact->setGivenName(QStringLiteral("<b>Dave</b>"));
        contact->setFamilyName(QStringLiteral("&amp;"));
        contact->appendAddress(QString::fromStdString(uri));
        QTRY_COMPARE_WITH_TIMEOUT(contact->getAddresses().size(), 1, EventTimeoutMs);
        QSignalSpy renamed(chat.get(), &ChatCore::titleChanged);
        contact->save();
        QTRY_COMPARE_WITH_TIMEOUT(chat->getTitle(), QStringLiteral("<b>Dave</b> &amp;"), EventTimeoutMs);
        QCOMPARE(chat->getAvatarUri(), chat->getTitle());
        QCOMPARE(renamed.count(), 1);

        contact->remove();
        QTRY_COMPARE_WITH_TIMEOUT(chat->getTitle(), QStringLiteral("dave"), EventTimeoutMs);
        QCOMPARE(chat->getAvatarUri(), QStringLiteral("dave"));
    }

    // The participant list of a conversation copies its members, the local user last, and follows the one it is
    // given: a handle already given changes nothing, another conversation's members replace the rows and the first
    // one's changes no longer reach them, and none leaves it empty.
    void participantInfoProxyFollowsItsConversation() {
        auto group = programGroupWith(QStringLiteral("Roster"), {mBob->uri()});
        QVERIFY(group);
        QTRY_COMPARE_WITH_TIMEOUT(membersOf(group), (QStringList{"bob", "alice*"}), EventTimeoutMs);
        auto other = programGroupWith(QStringLiteral("Second roster"), {mCarol->uri()});
        QVERIFY(other);
        QTRY_COMPARE_WITH_TIMEOUT(membersOf(other), (QStringList{"carol", "alice*"}), EventTimeoutMs);
        ChatGui groupGui(group);
        ChatGui otherGui(other);

        ParticipantInfoProxy proxy;
        QSignalSpy chatChanged(&proxy, &ParticipantInfoProxy::chatChanged);
        QCOMPARE(proxy.rowCount(), 0);
        proxy.setChat(&groupGui);
        QCOMPARE(chatChanged.count(), 1);
        const auto usernames = [&proxy]() {
            QStringList names;
            for (int row = 0; row < proxy.rowCount(); ++row) {
                auto gui = qobject_cast<ParticipantGui *>(proxy.data(proxy.index(row, 0)).value<QObject *>());
                names << (gui ? gui->getCore()->getUsername() : QStringLiteral("?"));
                delete gui;
            }
            return names;
        };
        QCOMPARE(usernames(), (QStringList{"bob", "alice"}));
        // Every read is a handle of its own over the same member.
        auto first = qobject_cast<ParticipantGui *>(proxy.data(proxy.index(0, 0)).value<QObject *>());
        auto second = qobject_cast<ParticipantGui *>(proxy.data(proxy.index(0, 0)).value<QObject *>());
        QVERIFY(first && second && first != second);
        QCOMPARE(first->getCore(), second->getCore());
        delete first;
        delete second;
        QVERIFY(!proxy.data(proxy.index(0, 0), Qt::UserRole).isValid());
        QVERIFY(!proxy.data(proxy.index(5, 0)).isValid());

        proxy.setChat(&groupGui);
        QCOMPARE(chatChanged.count(), 1);

        proxy.setChat(&otherGui);
        QCOMPARE(chatChanged.count(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(usernames(), (QStringList{"carol", "alice"}), EventTimeoutMs);
        QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
        emit group->participantsChanged();
        QCOMPARE(reset.count(), 0);
        QCOMPARE(usernames(), (QStringList{"carol", "alice"}));

        proxy.setChat(nullptr);
        QCOMPARE(chatChanged.count(), 3);
        QCOMPARE(proxy.rowCount(), 0);
        emit other->participantsChanged();
        QCOMPARE(proxy.rowCount(), 0);
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    options.users = {"bob", "carol"};
    options.conferenceServer = true;
    options.fileTransferServer = true;
    return chatpeers::run<ChatCoreTest>(argc, argv, options);
}

#include "tst_chatcore.moc"
