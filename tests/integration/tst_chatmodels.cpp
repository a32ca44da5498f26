/*
 * Drives the program's chat models against a running engine and scripted peers, and checks both
 * what the models emit and what the peers see. Test code runs in its own thread and hands most
 * work on models and engine objects to inSdkThread, so selected model signals are written as text
 * lines to a mutex-guarded sink that the test polls with waitFor. A typical test makes a peer,
 * waits for its registration, lets its message bring up the program's room, wires a model to that
 * room and then acts from either side. Models registered as listeners are given up through
 * release, because the listener has to be removed before the last pointer is dropped.
 */
#include "ChatPeers.hpp"
#include "QObjectPointer.hpp"
#include "SdkThread.hpp"
#include "models/chat/ChatMessageContentModel.hpp"
#include "models/chat/ChatMessageModel.hpp"
#include "models/chat/ChatModel.hpp"
#include "models/chat/EventLogModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>

using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using Capabilities = parlovox::ChatRoom::Capabilities;
using MessageState = parlovox::ChatMessage::State;

namespace {
// What models living in the SDK thread emitted, one line per signal. The models hold the sink, which outlives the
// test's view of it: a model may still emit while its deletion is on its way.
class LineSink {
public:
    // Called from the signal handlers in the SDK thread while the test thread may be reading,
    // hence the lock around the append.
    void add(const QString &line) {
        QMutexLocker lock(&mMutex);
        mLines << line;
    }
    // Hands out a copy taken under the lock, so a caller can walk or compare it while models go on
    // adding lines. Lines added later do not show in a copy already taken.
    QStringList lines() const {
        QMutexLocker lock(&mMutex);
        return mLines;
    }
    // Forgets what came so far, so that a later wait for the same text can be met by a new line
    // alone.
    void clear() {
        QMutexLocker lock(&mMutex);
        mLines.clear();
    }

private:
    // Mutable because the const reader has to lock it too.
    mutable QMutex mMutex;
    QStringList mLines;
};
using Sink = std::shared_ptr<LineSink>;

// The test's handle on one sink. The handlers hold further references obtained through sink(), so
// this object may leave scope while a model still emits: the late line goes to a sink that is
// still alive.
class Lines {
public:
    Sink sink() const { return mSink; }
    void add(const QString &line) { mSink->add(line); }
    QStringList lines() const { return mSink->lines(); }
    // Looks for one complete line in everything recorded so far: "tick" is not met by "tick:0",
    // and a line that came before the call counts at once. To wait for a second occurrence, call
    // clear() before the action that causes it. The call inside is qualified because this member
    // hides the free function of the same name.
    bool waitFor(const QString &line, int timeoutMs = EventTimeoutMs) const {
        return chatpeers::waitFor([&]() { return mSink->lines().contains(line); }, timeoutMs);
    }
    void clear() { mSink->clear(); }

private:
    Sink mSink = std::make_shared<LineSink>();
};

// A null event and an event that carries no chat message both give an empty text, so the handlers
// can pass on whatever event they receive.
QString textOf(const std::shared_ptr<const parlovox::EventLog> &event) {
    const auto message = event ? event->getChatMessage() : nullptr;
    return message ? QString::fromStdString(message->getUtf8Text()) : QString();
}

// A conversation model registered as its room's listener, made and wired in the SDK thread as its core does.
std::shared_ptr<ChatModel> chatModelOf(const std::shared_ptr<parlovox::ChatRoom> &room, Lines *lines) {
    // The handlers capture the sink by value and never the Lines pointer, which belongs to the
    // test's stack. The sink holds nothing of the model, so no ownership cycle arises.
    return inSdkThread([room, sink = lines->sink()]() {
        auto model = makeQObject_ptr<ChatModel>(room);
        // Hands the model a shared pointer to itself for its registration. From here on, dropping
        // the caller's pointer does not end the model; it lives until removeListener has run.
        model->setListener(model);
        auto *m = model.get();
        // One signal may bring several events, and each becomes its own line, so a test can wait
        // for a single message whatever the grouping. With m as the context object, the connection
        // ends when the model is destroyed.
        QObject::connect(m, &ChatModel::chatMessagesReceived, m, [sink](const auto &, const auto &events) {
            for (const auto &event : events)
                sink->add("received:" + textOf(event));
        });
        QObject::connect(m, &ChatModel::messageReceived, m, [sink](const auto &, const auto &message) {
            sink->add("message:" + QString::fromStdString(message->getUtf8Text()));
        });
        QObject::connect(m, &ChatModel::chatMessageSending, m,
                         [sink](const auto &, const auto &event) { sink->add("sending:" + textOf(event)); });
        QObject::connect(m, &ChatModel::isComposingReceived, m, [sink](const auto &, const auto &, bool composing) {
            // A bool is formatted as a number, so the line reads composing:1 or composing:0. The
            // muted and ephemeral lines below follow the same pattern.
            sink->add(QStringLiteral("composing:%1").arg(composing));
        });
        QObject::connect(m, &ChatModel::messagesRead, m, [sink]() { sink->add("messagesRead"); });
        QObject::connect(m, &ChatModel::historyDeleted, m, [sink]() { sink->add("historyDeleted"); });
        QObject::connect(m, &ChatModel::mutedChanged, m,
                         [sink](bool muted) { sink->add(QStringLiteral("muted:%1").arg(muted)); });
        QObject::connect(m, &ChatModel::ephemeralLifetimeChanged, m,
                         [sink](int time) { sink->add(QStringLiteral("lifetime:%1").arg(time)); });
        QObject::connect(m, &ChatModel::ephemeralEnableChanged, m,
                         [sink](bool on) { sink->add(QStringLiteral("ephemeral:%1").arg(on)); });
        QObject::connect(m, &ChatModel::newEvent, m, [sink](const auto &, const auto &event) {
            sink->add(QStringLiteral("event:%1").arg(static_cast<int>(event->getType())));
        });
        QObject::connect(m, &ChatModel::stateChanged, m, [sink](const auto &, parlovox::ChatRoom::State state) {
            // States are written as the number of their enum value. Tests build the expected line
            // with the same cast, so the text does not depend on what the numbers are.
            sink->add(QStringLiteral("state:%1").arg(static_cast<int>(state)));
        });
        return model;
    });
}

// Unregisters the model as its owner does when it goes; the model is then deleted in the SDK thread.
void release(std::shared_ptr<ChatModel> &model) {
    // Has to come before the reset: the registration keeps the model alive, so dropping the
    // pointer alone would leave it listening to the room. The parameter is a reference, so the
    // caller's pointer is null afterwards.
    inSdkThread([&model]() { model->removeListener(); });
    model.reset();
}

// The texts of a room's messages, oldest first; SDK thread.
QStringList historyTexts(const std::shared_ptr<ChatModel> &model) {
    QStringList texts;
    for (const auto &message : model->getHistory())
        texts << QString::fromStdString(message->getUtf8Text());
    return texts;
}

std::shared_ptr<parlovox::Address> addressOf(const std::string &uri) {
    return inSdkThread([uri]() { return ToolModel::interpretUrl(QString::fromStdString(uri)); });
}

// The program's basic room with uri, found as the interface finds it.
std::shared_ptr<parlovox::ChatRoom> programRoomWith(const std::string &uri) {
    // Gives null while the program has no such room. Tests rely on this in both directions: they
    // poll until it is set after a peer's first message, and expect null after the room was
    // deleted.
    auto address = addressOf(uri);
    return inSdkThread([address]() { return ToolModel::lookupChatForAddress(address); });
}
// A message model registered as its message's listener, as its core makes it.
std::shared_ptr<ChatMessageModel> messageModelOf(const std::shared_ptr<parlovox::ChatMessage> &message, Lines *lines) {
    return inSdkThread([message, sink = lines->sink()]() {
        auto model = makeQObject_ptr<ChatMessageModel>(message);
        // Like setListener on the conversation model, this passes the model a shared pointer to
        // itself, so release has to be used to give the model up.
        model->setSelf(model);
        auto *m = model.get();
        QObject::connect(m, &ChatMessageModel::msgStateChanged, m, [sink](const auto &, MessageState state) {
            sink->add(QStringLiteral("state:%1").arg(static_cast<int>(state)));
        });
        QObject::connect(m, &ChatMessageModel::messageRead, m, [sink]() { sink->add("messageRead"); });
        QObject::connect(m, &ChatMessageModel::messageDeleted, m,
                         [sink](bool byUser) { sink->add(QStringLiteral("deleted:%1").arg(byUser)); });
        // The remaining time differs from run to run, so just its sign is kept: a positive value
        // gives "tick", anything else "tick:0". That lets a test count the ticks of a running
        // countdown.
        QObject::connect(m, &ChatMessageModel::ephemeralMessageTimeUpdated, m,
                         [sink](const auto &, qint64 expire) { sink->add(expire > 0 ? "tick" : "tick:0"); });
        QObject::connect(m, &ChatMessageModel::newMessageReaction, m, [sink](const auto &, const auto &reaction) {
            sink->add("reaction:" + QString::fromStdString(reaction->getBody()));
        });
        QObject::connect(m, &ChatMessageModel::fileTransferTerminated, m,
                         [sink](const auto &, const auto &) { sink->add("transferred"); });
        return model;
    });
}

// Same order as for a conversation model: first the listener is removed in the SDK thread, then
// the caller's pointer is dropped.
void release(std::shared_ptr<ChatMessageModel> &model) {
    inSdkThread([&model]() { model->removeListener(); });
    model.reset();
}

// The content models of a message, made in the SDK thread as the content cores make them.
std::vector<std::shared_ptr<ChatMessageContentModel>> contentModelsOf(const std::shared_ptr<ChatMessageModel> &message,
                                                                      Lines *lines) {
    return inSdkThread([message, sink = lines->sink()]() {
        std::vector<std::shared_ptr<ChatMessageContentModel>> models;
        for (const auto &content : message->getMonitor()->getContents()) {
            // Keeps files present on disk and files still waiting to be transferred, and skips
            // text parts. A message with a caption and two files thus gives two models, and a
            // plain text message gives none.
            if (!content->isFile() && !content->isFileTransfer())
                continue;
            // The content model is given its message's model, through which it learns the
            // message's state and can download. Passing null here would make downloadFile fail, as
            // a test further down shows.
            auto model = makeQObject_ptr<ChatMessageContentModel>(content, message);
            auto *m = model.get();
            QObject::connect(m, &ChatMessageContentModel::thumbnailChanged, m,
                             [sink](const QString &url) { sink->add("thumbnail:" + url); });
            QObject::connect(m, &ChatMessageContentModel::wasDownloadedChanged, m,
                             [sink](const auto &, bool on) { sink->add(QStringLiteral("downloaded:%1").arg(on)); });
            QObject::connect(m, &ChatMessageContentModel::filePathChanged, m,
                             [sink](const auto &, const QString &path) { sink->add("path:" + path); });
            QObject::connect(m, &ChatMessageContentModel::fileSavedChanged, m,
                             [sink](bool saved) { sink->add(QStringLiteral("saved:%1").arg(saved)); });
            QObject::connect(m, &ChatMessageContentModel::messageStateChanged, m, [sink](MessageState state) {
                sink->add(QStringLiteral("contentState:%1").arg(static_cast<int>(state)));
            });
            models.push_back(model);
        }
        return models;
    });
}

// The room's newest message once it is another than previous.
std::shared_ptr<parlovox::ChatMessage> nextMessage(const std::shared_ptr<parlovox::ChatRoom> &room,
                                                   const std::shared_ptr<parlovox::ChatMessage> &previous) {
    // The caller takes previous before the peer sends, otherwise the new message could already be
    // the one compared against. If nothing else arrives before the timeout, the result is null. A
    // null previous accepts whatever message is newest.
    std::shared_ptr<parlovox::ChatMessage> found;
    waitFor([&]() {
        // Only the read of the history runs in the SDK thread. The waiting stays in the test
        // thread, so the engine can go on receiving between two polls.
        found = inSdkThread([room]() { return room->getLastMessageInHistory(); });
        return found && found != previous;
    });
    return found != previous ? found : nullptr;
}

std::shared_ptr<parlovox::ChatMessage> lastMessage(const std::shared_ptr<parlovox::ChatRoom> &room) {
    return inSdkThread([room]() { return room->getLastMessageInHistory(); });
}

// The program's room with the peer, once the peer's message of that text is its newest.
std::shared_ptr<parlovox::ChatRoom> roomMadeBy(ChatPeer &peer, const std::string &text) {
    peer.sendText(chatpeers::programUri(), text);
    std::shared_ptr<parlovox::ChatRoom> room;
    waitFor([&]() {
        // Looked up again at each poll, since the room may come into being only when the peer's
        // message arrives. Comparing the newest text as well means that a room already there from
        // earlier does not end the wait too soon.
        room = programRoomWith(peer.uri());
        const auto last = room ? lastMessage(room) : nullptr;
        return last && inSdkThread([last]() { return last->getUtf8Text(); }) == text;
    });
    return room;
}

// The URLs the program asked the desktop to open, in order; any thread.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name for file URLs in place of the desktop, so "open" here has to
    // match the slot below. There is one handler per scheme in the process, so two recorders
    // should not exist at once.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Gives file URLs back to the desktop as soon as the recorder leaves the test's scope.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths() const {
        QMutexLocker lock(&mMutex);
        return mPaths;
    }
public slots:
    void open(const QUrl &url) {
        QMutexLocker lock(&mMutex);
        // Kept as a plain local path, so tests can compare it directly with the paths they built
        // from the download folder.
        mPaths << url.toLocalFile();
    }

private:
    mutable QMutex mMutex;
    QStringList mPaths;
};

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing truncates, so earlier content is replaced. The result is true only if the
// file opened and the number of bytes accepted equals the number given; the file is closed on
// return, before the caller goes on.
bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

// Each private slot is run by QtTest as a test, apart from initTestCase and the _data slots, which
// supply rows to the test of the same name. The tests run in one process on the same program core,
// while each makes its own peers, so a test that changes a program setting has to put it back.
class ChatModelsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the tests. Should the program not be registered within the time limit, QtTest
    // runs none of them, as no peer could reach the program.
    void initTestCase() { QVERIFY(waitFor(chatpeers::programRegistered)); }

    // The room's callbacks reach the model's signals; reading, composing, history and search go through the model.
    void aConversationModelFollowsItsRoom() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        bob->sendText(chatpeers::programUri(), "first words");
        std::shared_ptr<parlovox::ChatRoom> room;
        // The model is made only after the first message has brought the room, so that message is
        // history for it and must not be reported as received. The check on "received:first words"
        // below depends on this order.
        QVERIFY(waitFor([&]() { return (room = programRoomWith(bob->uri())) != nullptr; }));
        Lines lines;
        auto model = chatModelOf(room, &lines);

        // The peer's own message object is kept: its state turning to Displayed is how the test
        // sees, at the end, that reading reached the peer.
        const auto second = bob->sendText(chatpeers::programUri(), "second words");
        QVERIFY(lines.waitFor("received:second words"));
        // Checked without another wait, so this also requires the signal for the single message to
        // have come by the time the line for the received events is seen.
        QVERIFY(lines.lines().contains("message:second words"));
        QVERIFY(!lines.lines().contains("received:first words"));
        // Both messages count, the one from before the model was made and the one after: the
        // numbers come from the room and not from what the model has seen.
        QCOMPARE(inSdkThread([&]() { return model->getUnreadMessagesCount(); }), 2);
        QCOMPARE(inSdkThread([&]() { return model->getHistorySizeEvents(); }), 2);
        QCOMPARE(inSdkThread([&]() { return model->getTitle(); }), QStringLiteral("bob"));
        QCOMPARE(inSdkThread([&]() { return model->getPeerAddress(); }), QString::fromStdString(bob->uri()));
        QVERIFY(inSdkThread([&]() { return model->hasCapability(static_cast<int>(Capabilities::Basic)); }));
        QCOMPARE(inSdkThread([&]() {
                     auto last = model->getLastMessageInHistory();
                     return last ? QString::fromStdString(last->getUtf8Text()) : QString();
                 }),
                 QStringLiteral("second words"));

        // History in the engine's order, oldest first, and a literal search that finds the older message.
        QCOMPARE(inSdkThread([&]() {
                     QStringList texts;
                     for (const auto &event : model->getHistoryRange(0, 2))
                         texts << textOf(event);
                     return texts;
                 }),
                 (QStringList{"first words", "second words"}));
        QCOMPARE(inSdkThread([&]() {
                     // Searching for "FIRST" finds "first words", so the case of the letters does
                     // not matter. The null event means that no starting point in the history is
                     // given.
                     return textOf(
                         model->searchChatMessageByText("FIRST", nullptr, parlovox::SearchDirection::Backward));
                 }),
                 QStringLiteral("first words"));
        // Neither message holds the text "50%", so the search has to give null and not some
        // nearest event.
        QVERIFY(inSdkThread(
            [&]() { return !model->searchChatMessageByText("50%", nullptr, parlovox::SearchDirection::Backward); }));

        // The peer types: announced to the model; the user types: announced to the peer.
        bob->roomWith(chatpeers::programUri())->compose();
        QVERIFY(lines.waitFor("composing:1"));
        inSdkThread([&]() { model->compose(); });
        QVERIFY(waitFor([&]() { return !bob->composingRooms().empty(); }));

        // Reading here tells the model and the peer, whose messages become displayed.
        inSdkThread([&]() { model->markAsRead(); });
        QVERIFY(lines.waitFor("messagesRead"));
        // Both messages are read by the one markAsRead call, so the count goes from 2 to 0.
        QCOMPARE(inSdkThread([&]() { return model->getUnreadMessagesCount(); }), 0);
        QVERIFY(bob->waitState(second, MessageState::Displayed));
        release(model);
    }

    // The engine host's notice that a room was read reaches the models of that room only: the conversation model
    // says so at once, a message model only once its message is read.
    void aReadNoticeReachesTheModelsOfItsRoom() {
        auto bob = ChatPeer::make("bob");
        auto carol = ChatPeer::make("carol");
        QVERIFY(bob->waitRegistered());
        QVERIFY(carol->waitRegistered());
        auto room = roomMadeBy(*bob, "unread one");
        auto other = roomMadeBy(*carol, "unread elsewhere");
        QVERIFY(room && other);
        Lines lines;
        auto chat = chatModelOf(room, &lines);
        auto message = messageModelOf(lastMessage(room), &lines);
        // Emits the core's signal by hand, with nothing read in the engine by this step. That
        // separates what the models do on the notice from what they do when the read state really
        // changes.
        const auto notice = [](const std::shared_ptr<parlovox::ChatRoom> &read) {
            inSdkThread([read]() { emit CoreModel::getInstance()->chatRoomRead(chatpeers::programCore(), read); });
        };
        // The other room's notice goes first on purpose: once the line for this room is there, the
        // earlier notice has been handled too, and it must have left nothing behind.
        notice(other);
        notice(room);
        QVERIFY(lines.waitFor("messagesRead"));
        // The whole list is compared, so it proves three things: the conversation model spoke
        // once, the notice for carol's room added nothing, and the message model stayed silent
        // because its message is still unread.
        QCOMPARE(lines.lines(), QStringList{"messagesRead"});
        QCOMPARE(inSdkThread([&]() { return chat->getUnreadMessagesCount(); }), 1);

        // Now the message is read on the engine's room itself, bypassing the conversation model.
        // The same notice as before then makes the message model speak.
        inSdkThread([&]() { room->markAsRead(); });
        notice(room);
        QVERIFY(lines.waitFor("messageRead"));
        QCOMPARE(inSdkThread([&]() { return chat->getUnreadMessagesCount(); }), 0);
        release(message);
        release(chat);
    }

    // A registered model outlives its owner's pointer until its removal from the room has run; then it goes, in
    // the SDK thread.
    void aRegisteredModelLivesUntilItsListenerIsRemoved() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "who keeps whom");
        QVERIFY(room);
        Lines lines;
        auto model = chatModelOf(room, &lines);
        // Two observers that do not keep the model alive: the QPointer becomes null when the
        // QObject is destroyed, the weak pointer expires when the last shared owner goes.
        QPointer<ChatModel> alive = model.get();
        std::weak_ptr<ChatModel> weak = model;
        auto *raw = model.get();
        // Drops the test's only owning pointer without removing the listener. What still holds the
        // model from here is its registration, and the next message shows that it goes on working.
        model.reset();
        bob->sendText(chatpeers::programUri(), "still heard");
        QVERIFY(lines.waitFor("received:still heard"));
        QVERIFY(inSdkThread([&]() { return !alive.isNull() && !weak.expired(); }));
        // The raw pointer may be used because the check just above found the model alive. This
        // call takes away its last holder, so the pointer must not be used again afterwards.
        inSdkThread([raw]() { raw->removeListener(); });
        // Deletion may follow a little later than the removal, so it is polled, and it is read in
        // the SDK thread, where the model is destroyed.
        QVERIFY(waitFor([&]() { return inSdkThread([&]() { return alive.isNull(); }); }));
        bob->sendText(chatpeers::programUri(), "no longer heard");
        // Waits until the room itself has the message. Without this, the missing line below could
        // simply mean that the message had not arrived yet.
        QVERIFY(waitFor([&]() {
            const auto last = lastMessage(room);
            return last && inSdkThread([last]() { return last->getUtf8Text(); }) == "no longer heard";
        }));
        QVERIFY(!lines.lines().contains("received:no longer heard"));
    }

    // Mute and ephemeral messages are set on the room and reported by the model; the peer's room follows.
    void roomSettingsAreReportedByTheModel_data() {
        QTest::addColumn<int>("lifetime");
        QTest::addColumn<QStringList>("reported");
        // The second column holds the lines in the order they must come, first the lifetime and
        // then the switch: setting 60 gives lifetime:60 followed by ephemeral:1.
        QTest::newRow("on for a minute") << 60 << QStringList{"lifetime:60", "ephemeral:1"};
        QTest::newRow("off") << 0 << QStringList{"lifetime:0", "ephemeral:0"};
    }
    void roomSettingsAreReportedByTheModel() {
        QFETCH(int, lifetime);
        QFETCH(QStringList, reported);
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "settings");
        QVERIFY(room);
        Lines lines;
        auto model = chatModelOf(room, &lines);
        // The "off" row needs something to turn off, so ephemeral messages are first switched on
        // directly on the room.
        if (lifetime == 0)
            inSdkThread([&]() { room->activateEphemeral(30); });

        inSdkThread([&]() { model->setEphemeralLifetime(lifetime); });
        QVERIFY(lines.waitFor(reported.last()));
        // Switching on beforehand may leave lines of its own, so the list is not compared whole.
        // Two lines are cut out from where the first expected one stands: in the "off" row,
        // lifetime:0 and the line right after it, which must be ephemeral:0.
        QCOMPARE(lines.lines().mid(lines.lines().indexOf(reported.first()), 2), reported);
        QCOMPARE(inSdkThread([&]() { return room->ephemeralEnabled(); }), lifetime != 0);
        const auto bobRoom = bob->roomWith(chatpeers::programUri());
        // The peer's room learns of the change over the network, so it is polled, whereas the
        // program's own room was checked at once.
        QVERIFY(waitFor([&]() { return bobRoom->ephemeralEnabled() == (lifetime != 0); }));
        if (lifetime != 0)
            QCOMPARE(bobRoom->getEphemeralLifetime(), long(lifetime));

        // Muting comes before unmuting, so both steps are real changes and each has to be
        // reported.
        for (bool muted : {true, false}) {
            inSdkThread([&]() { model->setMuted(muted); });
            QVERIFY(lines.waitFor(QStringLiteral("muted:%1").arg(muted)));
            QCOMPARE(inSdkThread([&]() { return room->getMuted(); }), muted);
        }
        // Switched off at the end whatever the row, so that the setting does not carry over to
        // what runs next.
        inSdkThread([&]() { model->setEphemeralLifetime(0); });
        release(model);
    }

    // A new message holds its files first, in order, then its text; an empty one holds nothing.
    void aNewMessageHoldsItsFilesBeforeItsText() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "files to come");
        QVERIFY(room);
        Lines lines;
        auto model = chatModelOf(room, &lines);
        const QString first = bob->writeFile("one.txt", 10);
        const QString second = bob->writeFile("two.txt", 20);
        const auto kinds = inSdkThread([&]() {
            QList<std::shared_ptr<ChatMessageContentModel>> files;
            // These contents belong to no message yet, so the content models are made with a null
            // message model; createMessage needs just the contents from them.
            for (const auto &path : {first, second})
                files << std::make_shared<ChatMessageContentModel>(
                    parlovox::Factory::get()->createContentFromFile(path.toStdString()), nullptr);
            QStringList kinds;
            for (const auto &content : model->createMessage("caption", files)->getContents())
                kinds << (content->isText() ? "text:" + QString::fromStdString(content->getUtf8Text())
                                            : "file:" + QString::fromStdString(content->getName()));
            // No text and no files: the message exists but has no parts, not even an empty text.
            kinds << QStringLiteral("empty:%1").arg(model->createMessage({}, {})->getContents().size());
            // The one line of a message: its text wherever it is, else its file names.
            kinds << ToolModel::getMessageFromContent(model->createMessage("caption", files)->getContents());
            kinds << ToolModel::getMessageFromContent(model->createMessage({}, files)->getContents());
            return kinds;
        });
        // The list holds the three parts of the captioned message, then the number of parts of the
        // empty one, then the two one-line forms. The caption wins although it is the last part;
        // without a caption the names are joined with a comma.
        QCOMPARE(kinds, (QStringList{"file:one.txt", "file:two.txt", "text:caption", "empty:0", "caption",
                                     "one.txt, two.txt"}));
        release(model);
    }

    // A voice message is made from a closed recording only, reaches the peer as one, and its one line tells its
    // length.
    void aVoiceMessageIsMadeFromARecording() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "say something");
        QVERIFY(room);
        Lines lines;
        auto chat = chatModelOf(room, &lines);
        QTemporaryDir folder;
        const QString path = folder.filePath("voice.mka");
        auto recorder = inSdkThread([&]() {
            auto core = chatpeers::programCore();
            auto recorder = core->createRecorder(core->createRecorderParams());
            // Null stands for failure at whichever step: no recorder made, the file not opened, or
            // the recording not started. A negative result from open or start means it failed.
            return recorder && recorder->open(path.toStdString()) >= 0 && recorder->start() >= 0 ? recorder : nullptr;
        });
        QVERIFY(recorder);
        // The recorder is still running here, so the model has to refuse with null.
        QVERIFY(!inSdkThread([&]() { return chat->createVoiceRecordingMessage(recorder); }));
        // Lets the recording reach a duration of at least 300 before closing it, so that the
        // length read back from the message can be checked against the same bound.
        QVERIFY(waitFor([&]() { return inSdkThread([&]() { return recorder->getDuration(); }) >= 300; }));
        inSdkThread([&]() { recorder->close(); });
        auto message = inSdkThread([&]() { return chat->createVoiceRecordingMessage(recorder); });
        QVERIFY(message);
        // Read from the message's own content and not from the recorder, which shows that the
        // length travelled into the message. The expected one-line text below is built from this
        // value.
        const int duration = inSdkThread([&]() { return message->getContents().front()->getFileDuration(); });
        QVERIFY(duration >= 300);
        QCOMPARE(inSdkThread([&]() { return ToolModel::getMessageFromContent(message->getContents()); }),
                 QStringLiteral("Voice recording (%1)").arg(Utils::formatDuration(duration)));
        inSdkThread([&]() { message->send(); });
        // One message is enough to wait for: the opening text went from bob to the program and is
        // not among those he received.
        QVERIFY(bob->waitReceived(1));
        QVERIFY(waitFor([&]() {
            const auto contents = bob->received().back()->getContents();
            return !contents.empty() && contents.front()->isVoiceRecording();
        }));
        release(chat);
    }

    // Deleting the history empties it and says so; deleting the room ends it.
    void historyAndRoomAreDeleted() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "to forget");
        QVERIFY(room);
        Lines lines;
        auto model = chatModelOf(room, &lines);
        const auto kept = lastMessage(room);
        bob->sendText(chatpeers::programUri(), "one more");
        const auto more = nextMessage(room, kept);
        QVERIFY(more);
        // Removing the newest message makes the one before it the newest again, which the next
        // line checks by comparing the message objects themselves.
        inSdkThread([&]() { model->deleteMessage(more); });
        QCOMPARE(lastMessage(room), kept);
        inSdkThread([&]() { model->deleteHistory(); });
        QVERIFY(lines.waitFor("historyDeleted"));
        QCOMPARE(inSdkThread([&]() { return model->getHistorySizeEvents(); }), 0);
        // Ending the room shows twice: as a state line from the model, and in the lookup by
        // address, which then finds no room.
        inSdkThread([&]() { model->deleteChatRoom(); });
        QVERIFY(lines.waitFor(QStringLiteral("state:%1").arg(static_cast<int>(parlovox::ChatRoom::State::Deleted))));
        QVERIFY(!programRoomWith(bob->uri()));
        // The listener is still removed in the ordinary way after the room was deleted, as the
        // registration and not the room's state decides how long the model lives.
        release(model);
    }

    // A sent message goes through its states up to Displayed once the peer read it; a reaction reaches the peer and
    // is withdrawn with an empty one; reading a received message tells the model before the engine host.
    void aMessageModelSendsReadsReactsAndDeletes() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "hello alice");
        QVERIFY(room);
        const auto incoming = lastMessage(room);
        Lines roomLines;
        auto chat = chatModelOf(room, &roomLines);

        Lines sentLines;
        // The message is created but not sent before its model is wired, so the very first state
        // change is recorded. The check that the first state is InProgress depends on it.
        auto sent = messageModelOf(inSdkThread([&]() { return chat->createTextMessage("hello bob"); }), &sentLines);
        inSdkThread([&]() { sent->send(); });
        auto atBob = bob->waitReceivedText("hello bob");
        QVERIFY2(atBob, qPrintable(sentLines.lines().join(' ')));
        // Delivery is awaited before the peer marks the message as read, so that both steps are
        // seen one after the other and neither is skipped.
        QVERIFY(sentLines.waitFor(QStringLiteral("state:%1").arg(static_cast<int>(MessageState::DeliveredToUser))));
        bob->markRead(atBob->getChatRoom());
        QVERIFY(sentLines.waitFor(QStringLiteral("state:%1").arg(static_cast<int>(MessageState::Displayed))));
        // Takes the first of the state lines, whatever other lines stand around them. The sequence
        // has to begin with InProgress.
        QCOMPARE(sentLines.lines().filter("state:").first(),
                 QStringLiteral("state:%1").arg(static_cast<int>(MessageState::InProgress)));
        QCOMPARE(inSdkThread([&]() { return sent->getState(); }), MessageState::Displayed);
        QVERIFY(inSdkThread([&]() { return sent->getHasTextContent(); }));
        QCOMPARE(inSdkThread([&]() { return sent->getUtf8Text(); }), QStringLiteral("hello bob"));
        QCOMPARE(inSdkThread([&]() { return sent->getText(); }), QStringLiteral("hello bob"));
        QCOMPARE(inSdkThread([&]() { return sent->getToAddress(); }), QString::fromStdString(bob->uri()));
        QCOMPARE(inSdkThread([&]() { return sent->getFromAddress(); }),
                 QString::fromStdString(chatpeers::programUri()));

        // The received message: a reaction, its withdrawal, then reading it.
        Lines receivedLines;
        auto received = messageModelOf(incoming, &receivedLines);
        QVERIFY(received);
        QCOMPARE(inSdkThread([&]() { return received->getMonitor()->getUtf8Text(); }), std::string("hello alice"));
        inSdkThread([&]() { received->sendReaction(QStringLiteral("\U0001F44D")); });
        QVERIFY(waitFor([&]() { return bob->reactions() == std::vector<std::string>{"\U0001F44D"}; }));
        QCOMPARE(inSdkThread([&]() { return received->getOwnReaction(); }), QStringLiteral("\U0001F44D"));
        inSdkThread([&]() { received->removeReaction(); });
        // A withdrawal reaches the peer as a further reaction with an empty body. He then holds
        // two entries, the thumbs-up and an empty string, and the last one is what counts.
        QVERIFY(waitFor([&]() { return bob->reactions().size() == 2; }));
        QCOMPARE(bob->reactions().back(), std::string());
        QCOMPARE(inSdkThread([&]() { return received->getOwnReaction(); }), QString());

        // Writes the core's signal into the same sink as the model's own signals, so the order
        // between the two can be read from the list. The model is the context object, so the
        // connection ends with it.
        inSdkThread([&]() {
            QObject::connect(CoreModel::getInstance().get(), &CoreModel::messageReadInChatRoom, received.get(),
                             [sink = receivedLines.sink(), room](const auto &readRoom) {
                                 sink->add(readRoom == room ? "readInRoom" : "readInOtherRoom");
                             });
        });
        QVERIFY(!inSdkThread([&]() { return received->isRead(); }));
        inSdkThread([&]() { received->markAsRead(); });
        QVERIFY(receivedLines.waitFor("readInRoom"));
        // The case is ignored because one line has "Read" and the other "read". What remains has
        // to be exactly these two, with the model's own signal first.
        QCOMPARE(receivedLines.lines().filter("read", Qt::CaseInsensitive), (QStringList{"messageRead", "readInRoom"}));
        QVERIFY(inSdkThread([&]() { return received->isRead(); }));

        // Deleted by the user: gone from the room.
        inSdkThread([&]() { sent->deleteMessage(true); });
        QVERIFY(sentLines.waitFor("deleted:1"));
        const QStringList texts = inSdkThread([&]() { return historyTexts(chat); });
        QVERIFY(texts.contains("hello alice"));
        QVERIFY(!texts.contains("hello bob"));
        release(received);
        release(sent);
        release(chat);
    }

    // A received file goes into the download folder under the next free name, a second request meanwhile changes
    // nothing, and the downloaded file is then shown, opened and saved elsewhere.
    void aReceivedFileIsDownloadedUnderAFreeName() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "a report follows");
        QVERIFY(room);
        const QDir folder(chatpeers::programDownloadFolder());
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        // Takes the plain name in advance, which forces the download to choose "report (1).bin".
        // The content is compared later to show that this older file was left alone.
        QVERIFY(writeBytes(folder.filePath("report.bin"), "older report"));
        const QString sentPath = bob->writeFile("report.bin", 3 * 1024 * 1024);
        const auto previous = lastMessage(room);
        QVERIFY(bob->sendFile(bob->roomWith(chatpeers::programUri()), sentPath));
        auto message = nextMessage(room, previous);
        QVERIFY(message);
        Lines lines;
        auto messageModel = messageModelOf(message, &lines);
        QVERIFY(!inSdkThread([&]() { return messageModel->getHasTextContent(); }));
        // A message without text shows its file name instead, so getText gives something to
        // display while getHasTextContent stays false.
        QCOMPARE(inSdkThread([&]() { return messageModel->getText(); }), QStringLiteral("report.bin"));
        Lines contentLines;
        auto contents = contentModelsOf(messageModel, &contentLines);
        QCOMPARE(contents.size(), size_t(1));
        auto content = contents.front();
        OpenedUrls opened;

        // Not on disk: no thumbnail; opening it downloads it and opens nothing.
        inSdkThread([&]() { content->createThumbnail(); });
        QString error;
        bool again = false;
        // Both requests are made within one call in the SDK thread, so nothing else that runs in
        // that thread can come between them. The second therefore meets the download that the
        // first has just started; it has to report success and leave the error empty.
        inSdkThread([&]() {
            content->openFile(QStringLiteral("report.bin"), false);
            again = content->downloadFile(QStringLiteral("report.bin"), &error);
        });
        QVERIFY(again);
        QVERIFY(error.isEmpty());
        QVERIFY(lines.waitFor("transferred"));
        QVERIFY(opened.paths().isEmpty());
        const QString downloaded = folder.filePath("report (1).bin");
        QCOMPARE(bytesOf(downloaded), bytesOf(sentPath));
        QCOMPARE(bytesOf(folder.filePath("report.bin")), QByteArray("older report"));
        Lines roomLines;
        auto chat = chatModelOf(room, &roomLines);
        QVERIFY(inSdkThread([&]() {
            const auto documents = chat->getSharedDocuments();
            const auto medias = chat->getSharedMedias();
            // Files are matched by their path on disk. The downloaded file has to be listed among
            // the documents and must not be among the media.
            const auto here = [&](const std::shared_ptr<parlovox::Content> &each) {
                return QString::fromStdString(each->getFilePath()) == downloaded;
            };
            return std::any_of(documents.begin(), documents.end(), here) &&
                   std::none_of(medias.begin(), medias.end(), here);
        }));
        release(chat);
        QVERIFY(contentLines.waitFor(
            QStringLiteral("contentState:%1").arg(static_cast<int>(MessageState::FileTransferDone))));
        // The call to createThumbnail before the download must have stayed silent, and so must the
        // download itself; paths are reported only when a thumbnail is asked for.
        QVERIFY(contentLines.lines().filter("path:").isEmpty());

        contentLines.clear();
        inSdkThread([&]() { content->createThumbnail(); });
        // The path is the last of the three lines, so once it is there the whole list can be
        // compared, including the order.
        QVERIFY(contentLines.waitFor("path:" + downloaded));
        QCOMPARE(contentLines.lines(),
                 (QStringList{"downloaded:1", "thumbnail:image://thumbnail/" + downloaded, "path:" + downloaded}));

        // Opened as the file, or as its folder.
        inSdkThread([&]() {
            // The flag now says that the file is downloaded, so it is opened and not fetched. The
            // further argument opens the folder that holds it.
            content->openFile(QStringLiteral("report.bin"), true);
            content->openFile(QStringLiteral("report.bin"), true, true);
        });
        QCOMPARE(opened.paths(), (QStringList{downloaded, folder.absolutePath()}));

        // Saved over an existing file: replaced and opened.
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath("copy.bin");
        QVERIFY(writeBytes(copy, "to be replaced"));
        // The destination already exists with other content, so this checks replacement and not
        // just copying.
        QVERIFY(inSdkThread([&]() { return content->saveAs(copy); }));
        QCOMPARE(bytesOf(copy), bytesOf(sentPath));
        QVERIFY(contentLines.waitFor("saved:1"));
        QCOMPARE(opened.paths().last(), copy);

        // Once the downloaded file is gone, a save fails and leaves what the destination held; opening shows the
        // folder.
        QVERIFY(QFile::remove(downloaded));
        contentLines.clear();
        inSdkThread([&]() { content->createThumbnail(); });
        QVERIFY(contentLines.waitFor("path:" + downloaded));
        // With the file removed from disk the path is still reported, but the first line now says
        // that it is not there.
        QCOMPARE(contentLines.lines().first(), QStringLiteral("downloaded:0"));
        const QString kept = elsewhere.filePath("kept.bin");
        QVERIFY(writeBytes(kept, "precious"));
        QVERIFY(!inSdkThread([&]() { return content->saveAs(kept); }));
        QVERIFY(contentLines.waitFor("saved:0"));
        QCOMPARE(bytesOf(kept), QByteArray("precious"));
        QCOMPARE(elsewhere.path(), QFileInfo(kept).absolutePath());
        // Nothing but the two known files may be in the folder, so a failed save must not leave a
        // partial or temporary file behind.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), (QStringList{"copy.bin", "kept.bin"}));
        inSdkThread([&]() { content->openFile(QStringLiteral("report.bin"), true); });
        QCOMPARE(opened.paths().last(), folder.absolutePath());

        // Fetched once, the file is no longer on the server.
        QVERIFY(!inSdkThread([&]() { return content->downloadFile(QStringLiteral("report.bin"), &error); }));
        QCOMPARE(error, QStringLiteral("This file was already downloaded and is no more on the server. Your peer have "
                                       "to resend it if you want to get it"));
        // The content models were built on the message model, so they are dropped first.
        contents.clear();
        release(messageModel);
    }

    // A name the peer chose never leads out of the download folder.
    void aDownloadStaysInTheDownloadFolder_data() {
        // First the name handed to downloadFile, then the one name that may appear in the folder.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        // Everything up to the last separator goes, and the rest is kept as it is, leading dot
        // included. Backslashes further down count as separators in the same way.
        QTest::newRow("parent folders") << "../../.bashrc"
                                        << ".bashrc";
        QTest::newRow("absolute") << "/tmp/evil.sh"
                                  << "evil.sh";
        QTest::newRow("backslashes") << "..\\..\\win.ini"
                                     << "win.ini";
        // Nothing usable remains of a name made of dots, so a fixed name takes its place.
        QTest::newRow("only dots") << ".."
                                   << "file";
        // Both the line break and the character written as \x01 are dropped, while the letters
        // around them stay: a, b and .txt give ab.txt.
        QTest::newRow("control characters") << "a\nb\x01.txt"
                                            << "ab.txt";
    }
    void aDownloadStaysInTheDownloadFolder() {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "hostile names");
        QVERIFY(room);
        QTemporaryDir download;
        inSdkThread([&]() { SettingsModel::getInstance()->setDownloadFolder(download.path()); });
        // A failing QVERIFY returns from the test at once, so the setting is reset by a guard and
        // not by a last line. The guard is declared after the temporary folder and therefore runs
        // before that folder is removed.
        const auto reset =
            qScopeGuard([&]() { inSdkThread([&]() { SettingsModel::getInstance()->setDownloadFolder(QString()); }); });
        const auto previous = lastMessage(room);
        // The peer sends the file under an ordinary name; the name from the row comes in only with
        // the call to downloadFile.
        QVERIFY(bob->sendFile(bob->roomWith(chatpeers::programUri()), bob->writeFile("plain.txt", 100)));
        auto message = nextMessage(room, previous);
        QVERIFY(message);
        Lines lines;
        auto messageModel = messageModelOf(message, &lines);
        Lines contentLines;
        auto contents = contentModelsOf(messageModel, &contentLines);
        QCOMPARE(contents.size(), size_t(1));
        QVERIFY(inSdkThread([&]() { return contents.front()->downloadFile(name); }));
        QVERIFY(lines.waitFor("transferred"));
        // Hidden files are listed too, since one of the expected names begins with a dot. The list
        // has to hold that one entry and nothing else.
        QCOMPARE(QDir(download.path()).entryList(QDir::Files | QDir::Hidden), QStringList{stored});
        QCOMPARE(QFileInfo(download.filePath(stored)).size(), qint64(100));
        contents.clear();
        release(messageModel);
    }

    // A download that is cancelled leaves nothing in the download folder, and the file can be fetched later.
    void aCancelledDownloadLeavesNothing() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "a big one follows");
        QVERIFY(room);
        QTemporaryDir download;
        inSdkThread([&]() { SettingsModel::getInstance()->setDownloadFolder(download.path()); });
        // Resets the folder on early returns as well, while the temporary one still exists.
        const auto reset =
            qScopeGuard([&]() { inSdkThread([&]() { SettingsModel::getInstance()->setDownloadFolder(QString()); }); });
        const auto previous = lastMessage(room);
        QVERIFY(bob->sendFile(bob->roomWith(chatpeers::programUri()), bob->writeFile("big.bin", 3 * 1024 * 1024)));
        auto message = nextMessage(room, previous);
        QVERIFY(message);
        Lines lines;
        auto messageModel = messageModelOf(message, &lines);
        Lines contentLines;
        auto contents = contentModelsOf(messageModel, &contentLines);
        QCOMPARE(contents.size(), size_t(1));
        // Starting and cancelling happen in one call in the SDK thread, so the cancellation
        // follows the start directly. The start's result is returned to make sure that there was
        // something to cancel.
        QVERIFY(inSdkThread([&]() {
            const bool started = contents.front()->downloadFile(QStringLiteral("big.bin"));
            contents.front()->cancelDownloadFile();
            return started;
        }));
        // The cancellation takes effect later, so the message is watched until it is neither in
        // progress nor cancelling. Looking at the folder before that could catch an unfinished
        // state.
        QVERIFY(waitFor([&]() {
            return inSdkThread([&]() { return messageModel->getState(); }) != MessageState::FileTransferInProgress &&
                   inSdkThread([&]() { return messageModel->getState(); }) != MessageState::FileTransferCancelling;
        }));
        QVERIFY(!lines.lines().contains("transferred"));
        QCOMPARE(QDir(download.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(inSdkThread([&]() { return contents.front()->downloadFile(QStringLiteral("big.bin")); }));
        QVERIFY(lines.waitFor("transferred"));
        // The second attempt gets the plain name and not a numbered one, which shows that the
        // cancelled download did not keep the name occupied.
        QCOMPARE(QDir(download.path()).entryList(QDir::Files), QStringList{"big.bin"});
        contents.clear();
        release(messageModel);
    }

    // A text tells its message's states as a file does.
    void aTextContentTellsItsMessagesState() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "tell me when it arrives");
        QVERIFY(room);
        const auto message = inSdkThread([&]() { return room->createMessageFromUtf8("it arrives"); });
        Lines lines;
        auto messageModel = messageModelOf(message, &lines);
        Lines contentLines;
        // Wired by hand because contentModelsOf leaves out text parts. The sink is captured by
        // value next to the references, so the handler does not refer to the test's variables once
        // this call has returned.
        auto content = inSdkThread([&, sink = contentLines.sink()]() {
            auto model = makeQObject_ptr<ChatMessageContentModel>(message->getContents().front(), messageModel);
            QObject::connect(model.get(), &ChatMessageContentModel::messageStateChanged, model.get(),
                             [sink](MessageState state) {
                                 sink->add(QStringLiteral("contentState:%1").arg(static_cast<int>(state)));
                             });
            return model;
        });
        QVERIFY(inSdkThread([&]() { return content->getContent()->isText(); }));
        // Sent only now that both models are wired, so that neither can lack the Delivered state.
        // Their lines stay in the list, so it does not matter if later states have come by the
        // time it is read.
        inSdkThread([&]() { message->send(); });
        QVERIFY(bob->waitReceivedText("it arrives"));
        QVERIFY(lines.waitFor(QStringLiteral("state:%1").arg(static_cast<int>(MessageState::Delivered))));
        QVERIFY(contentLines.waitFor(QStringLiteral("contentState:%1").arg(static_cast<int>(MessageState::Delivered))));
        content.reset();
        release(messageModel);
    }

    // A forward carries the text of the message it forwards; a reply answers it.
    void forwardsAndRepliesAreMadeInTheRoom() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "worth passing on");
        QVERIFY(room);
        const auto original = lastMessage(room);
        Lines lines;
        auto chat = chatModelOf(room, &lines);
        inSdkThread([&]() {
            chat->createForwardMessage(original)->send();
            // The reply starts without a text of its own, which is added before sending; the link
            // to the original is already in it.
            auto reply = chat->createReplyMessage(original);
            reply->addUtf8TextContent("my answer");
            reply->send();
        });
        // The original was written by bob himself, so a received message with that text can only
        // be the forward.
        auto forwarded = bob->waitReceivedText("worth passing on");
        auto answer = bob->waitReceivedText("my answer");
        QVERIFY(forwarded && answer);
        QVERIFY(forwarded->isForward());
        QVERIFY(answer->isReply());
        QVERIFY(answer->getReplyMessage());
        QCOMPARE(answer->getReplyMessage()->getUtf8Text(), std::string("worth passing on"));
        release(chat);
    }

    // A content is downloaded only from a message that came, and only while its message exists.
    void aFileIsDownloadedOnlyFromAMessageThatCame() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "unsent files");
        QVERIFY(room);
        Lines roomLines;
        auto chat = chatModelOf(room, &roomLines);
        const QString path = bob->writeFile("draft.txt", 10);
        QString error;
        QVERIFY(!inSdkThread([&]() {
            // Everything is made and destroyed inside this one call in the SDK thread. The message
            // model is never registered as a listener, so no release is needed for it.
            auto content = parlovox::Factory::get()->createContentFromFile(path.toStdString());
            auto message = chat->createMessage({}, {std::make_shared<ChatMessageContentModel>(content, nullptr)});
            auto messageModel = makeQObject_ptr<ChatMessageModel>(message);
            return ChatMessageContentModel(content, messageModel).downloadFile(QStringLiteral("draft.txt"), &error);
        }));
        // The message was created but never sent, and the error names its state, idle.
        QCOMPARE(error, QStringLiteral("Error while trying to download content : idle"));
        QVERIFY(!inSdkThread([&]() {
            auto content = parlovox::Factory::get()->createContentFromFile(path.toStdString());
            // With a null message model there is no message to fetch from, so the refusal comes
            // with a different text, which replaces the one in error.
            return ChatMessageContentModel(content, nullptr).downloadFile(QStringLiteral("draft.txt"), &error);
        }));
        QCOMPARE(error, QStringLiteral("Internal error : message object associated to this content does not exist "
                                       "anymore !"));
        release(chat);
    }

    // In a group room of the conference server, a member who is no administrator is refused; once made one, the
    // subject, the administrators and the participants change through the model.
    void aGroupRoomIsManagedThroughTheModel() {
        auto bob = ChatPeer::make("bob");
        auto carol = ChatPeer::make("carol");
        auto dave = ChatPeer::make("dave");
        for (const auto &peer : {bob, carol, dave})
            QVERIFY(peer->waitRegistered());
        // Bob creates the room, so he manages it and the program's user starts as an ordinary
        // member. He is not among his own room's participants: the two expected are the program
        // and carol.
        auto bobRoom = bob->conferenceRoom("Plans", {chatpeers::programUri(), carol->uri()});
        QVERIFY(bobRoom);
        QVERIFY(waitFor([&]() {
            return bobRoom->getState() == parlovox::ChatRoom::State::Created && bobRoom->getParticipants().size() == 2;
        }));
        std::shared_ptr<parlovox::ChatRoom> room;
        QVERIFY(waitFor([&]() {
            // The room is found by its conference capability and its state among the account's
            // rooms, as a group has no single peer to look up. The empty pointer at the end is
            // written with its full type because both returns of the lambda must have the same
            // one.
            room = inSdkThread([]() {
                for (const auto &each : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
                    if (each->hasCapability(static_cast<int>(Capabilities::Conference)) &&
                        each->getState() == parlovox::ChatRoom::State::Created)
                        return each;
                return std::shared_ptr<parlovox::ChatRoom>();
            });
            return room != nullptr && room->getParticipants().size() == 2;
        }));
        Lines lines;
        auto model = chatModelOf(room, &lines);
        // Signals that matter only to groups are connected here and not in chatModelOf. The
        // participants line holds two flags, whether it is this room and whether it succeeded:
        // participants:1:0 is a refusal in this room.
        inSdkThread([&]() {
            auto *m = model.get();
            QObject::connect(m, &ChatModel::subjectChanged, m, [sink = lines.sink()](const auto &, const auto &event) {
                sink->add("subject:" + QString::fromStdString(event->getSubject()));
            });
            QObject::connect(m, &ChatModel::participantAddressesChanged, m,
                             [sink = lines.sink(), room](const auto &changed, bool success) {
                                 sink->add(QStringLiteral("participants:%1:%2").arg(changed == room).arg(success));
                             });
        });
        QCOMPARE(inSdkThread([&]() { return model->getTitle(); }), QStringLiteral("Plans"));

        // Announced before the calls because QtTest matches them against warnings still to come.
        // The test also fails if one of them never appears, so both refusals must be logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Subject change refused"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Participant change refused"));
        inSdkThread([&]() {
            model->setSubject(QStringLiteral("Mine now"));
            model->setParticipantAddresses({QString::fromStdString(bob->uri())});
        });
        // Waiting for the refusal of the second request means that the first one has been handled
        // too, so the subject can be compared right away.
        QVERIFY(lines.waitFor("participants:1:0"));
        QCOMPARE(inSdkThread([&]() { return room->getSubject(); }), std::string("Plans"));

        for (const auto &participant : bobRoom->getParticipants())
            if (participant->getAddress()->asStringUriOnly() == chatpeers::programUri())
                bobRoom->setParticipantAdminStatus(participant, true);
        // The program's side has to know of its new rights before it asks for changes, or they
        // would be refused as before. The text for a failure lists the participants as bob sees
        // them and marks the administrators.
        QVERIFY2(waitFor([&]() { return inSdkThread([&]() { return room->getMe()->isAdmin(); }); }),
                 [&]() {
                     std::string all;
                     for (const auto &participant : bobRoom->getParticipants())
                         all +=
                             participant->getAddress()->asStringUriOnly() + (participant->isAdmin() ? " admin " : " ");
                     return all;
                 }()
                     .c_str());

        inSdkThread([&]() { model->setSubject(QStringLiteral("Our plans")); });
        QVERIFY(lines.waitFor("subject:Our plans"));
        QVERIFY(waitFor([&]() { return bobRoom->getSubject() == "Our plans"; }));
        QCOMPARE(inSdkThread([&]() { return model->getTitle(); }), QStringLiteral("Our plans"));

        // Also false for somebody who is not in the room at all, so it tells a lost right from a
        // kept one only for a participant who is present.
        const auto isAdminAtBob = [&](const std::string &uri) {
            for (const auto &participant : bobRoom->getParticipants())
                if (participant->getAddress()->asStringUriOnly() == uri)
                    return participant->isAdmin();
            return false;
        };
        inSdkThread([&]() { model->toggleParticipantAdminStatus(QString::fromStdString(carol->uri())); });
        QVERIFY(waitFor([&]() { return isAdminAtBob(carol->uri()); }));
        // A toggle reads this side's room: it must know carol is an admin now before it can take that back.
        QVERIFY(waitFor([&]() {
            return inSdkThread([&]() {
                for (const auto &participant : room->getParticipants())
                    if (participant->getAddress()->asStringUriOnly() == carol->uri())
                        return participant->isAdmin();
                return false;
            });
        }));
        inSdkThread([&]() { model->toggleParticipantAdminStatus(QString::fromStdString(carol->uri())); });
        QVERIFY(waitFor([&]() { return !isAdminAtBob(carol->uri()); }));

        // carol goes, dave comes once although asked twice; bob stays.
        const auto uris = [&]() {
            // Sorted, so the comparisons do not depend on the order in which the engine lists the
            // participants.
            return inSdkThread([&]() {
                QStringList list;
                for (const auto &participant : room->getParticipants())
                    list << QString::fromStdString(participant->getAddress()->asStringUriOnly());
                list.sort();
                return list;
            });
        };
        // The list is the complete wanted membership and not a set of additions: whoever is left
        // out goes, whoever is new is added, and a repeated address counts once.
        inSdkThread([&]() {
            model->setParticipantAddresses({QString::fromStdString(bob->uri()), QString::fromStdString(dave->uri()),
                                            QString::fromStdString(dave->uri())});
        });
        QVERIFY(lines.waitFor("participants:1:1"));
        const QStringList bobAndDave{QString::fromStdString(bob->uri()), QString::fromStdString(dave->uri())};
        // Polled even after the success line, as the room's own list may follow a little later
        // than the report.
        QVERIFY(waitFor([&]() { return uris() == bobAndDave; }));
        // Asked for the participants it has: nothing to change, and a success.
        lines.clear();
        inSdkThread([&]() { model->setParticipantAddresses(bobAndDave); });
        QVERIFY(lines.waitFor("participants:1:1"));
        QCOMPARE(uris(), bobAndDave);
        // Written with a display name, and with the local user's own address beside them: still the same people,
        // so bob keeps his place and his rights, and nobody is asked to join.
        lines.clear();
        inSdkThread([&]() {
            model->setParticipantAddresses({QStringLiteral("\"Bob\" <%1>").arg(QString::fromStdString(bob->uri())),
                                            QString::fromStdString(dave->uri()),
                                            QString::fromStdString(chatpeers::programUri())});
        });
        QVERIFY(lines.waitFor("participants:1:1"));
        // Tells whether bob kept his rights. Had he been removed and invited again instead of
        // being left in place, he would have come back as an ordinary member.
        const auto bobIsAdminHere = [&]() {
            return inSdkThread([&]() {
                for (const auto &participant : room->getParticipants())
                    if (participant->getAddress()->asStringUriOnly() == bob->uri())
                        return participant->isAdmin();
                return false;
            });
        };

        // Nobody of that address: nothing happens; dave: removed.
        inSdkThread([&]() { model->removeParticipant(QStringLiteral("sip:nobody@quilbex7.test")); });
        inSdkThread([&]() { model->removeParticipant(QString::fromStdString(dave->uri())); });
        QVERIFY(waitFor([&]() { return uris() == QStringList{QString::fromStdString(bob->uri())}; }));
        QVERIFY(bobIsAdminHere());
        // None wanted: every other participant goes.
        inSdkThread([&]() { model->setParticipantAddresses({}); });
        QVERIFY(waitFor([&]() { return uris().isEmpty(); }));

        // Leaving ends the room on this side, which the model reports as the Terminated state.
        inSdkThread([&]() { model->leave(); });
        QVERIFY(lines.waitFor(QStringLiteral("state:%1").arg(static_cast<int>(parlovox::ChatRoom::State::Terminated))));
        release(model);
    }

    // A message received while ephemeral messages are on counts down once read, every 60 ms, and is deleted from
    // the room when it expires; a model made for it while it counts down ticks at once.
    void anEphemeralMessageCountsDownAndIsDeleted() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        auto room = roomMadeBy(*bob, "ephemeral soon");
        QVERIFY(room);
        Lines roomLines;
        auto chat = chatModelOf(room, &roomLines);
        const auto bobRoom = bob->roomWith(chatpeers::programUri());
        // The peer switches it on, and zero means that the engine accepted it. The message has to
        // be sent after the program's room has followed, which the next line waits for.
        QCOMPARE(bobRoom->activateEphemeral(1), 0);
        QVERIFY(waitFor([&]() { return inSdkThread([&]() { return room->ephemeralEnabled(); }); }));
        const auto previous = lastMessage(room);
        bob->sendText(bobRoom, "gone in a second");
        auto message = nextMessage(room, previous);
        QVERIFY(message);
        QVERIFY(inSdkThread([&]() { return message->isEphemeral(); }));
        Lines lines;
        auto received = messageModelOf(message, &lines);
        // The countdown starts with the reading and not with the arrival, so no tick is expected
        // before this call.
        inSdkThread([&]() { received->markAsRead(); });
        QVERIFY(lines.waitFor("tick"));

        Lines laterLines;
        // A second model for the same message, made while the first one is counting. It never
        // marks anything as read, so its ticks show that it picked up a countdown already running.
        auto later = messageModelOf(message, &laterLines);
        // A shorter limit than usual, as the message itself lasts just about a second after being
        // read.
        QVERIFY(laterLines.waitFor("tick", 1000));
        // The engine deletes it from the room once it expired, and tells its listeners: the model then deletes it
        // from the room itself, which is harmless, and says that it was not the user.
        QVERIFY(
            waitFor([&]() { return !inSdkThread([&]() { return historyTexts(chat).contains("gone in a second"); }); }));
        QVERIFY(lines.waitFor("deleted:0"));
        QVERIFY(!lines.lines().contains("deleted:1"));
        // One second at 60 ms a tick gives about 16 ticks; asking for 10 leaves room for a slow
        // machine. Only lines that read exactly "tick" are counted, so a final tick:0 is left out.
        QVERIFY(lines.lines().count("tick") >= 10);
        release(later);
        release(received);
        // Turned off again from the side that turned it on, so the room is not left with expiring
        // messages.
        bobRoom->deactivateEphemeral();
        release(chat);
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    // The accounts the tests make peers for; a test that needs a further peer needs its name added
    // here. The two servers below serve the group room and the file downloads.
    options.users = {"bob", "carol", "dave"};
    options.conferenceServer = true;
    options.fileTransferServer = true;
    // Bob sends more than the 30 requests a sender may burst in (texts, notices, reactions), within a few seconds
    // on a quick machine: the next would be refused as too fast.
    options.extraProfile = QStringLiteral("[chat]\nincoming_messages_burst_per_sender=100\n");
    return chatpeers::run<ChatModelsTest>(argc, argv, options);
}

#include "tst_chatmodels.moc"
