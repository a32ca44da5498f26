/*
 * Runs a live program against two SDK peers, bob and carol, and checks what its chat message and
 * history event cores tell the GUI. Most tests have a peer or the program send something, find the
 * program's own copy of the message by its text, wrap it in a ChatMessageCore and then compare
 * getters, signals and sometimes QML bindings. The program's SDK objects are reached through
 * inSdkThread, while cores are read in the test's own thread. Whatever crosses a thread or the
 * network is therefore polled with waitFor, and checks that nothing happened come after settle.
 * The peers, their rooms and the history outlive a single test, so texts and group subjects have
 * to tell messages and rooms apart.
 */
#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "SdkThread.hpp"
#include "ShownToasts.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "cores/chat/event/EventLogGui.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/chat/ChatMessageContentModel.hpp"
#include "models/chat/ChatMessageModel.hpp"
#include "models/core/CoreModel.hpp"

#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/chat_event_log.hh>
#include <parlovox/participant.hh>
#include <parlovox/recorder.hh>

using State = ParlovoxEnums::ChatMessageState;
using chatpeers::ChatPeer;
using chatpeers::waitFor;

namespace {
constexpr int EventTimeoutMs = chatpeers::EventTimeoutMs;

// The bytes are decoded as UTF-8, which is what lets SDK strings be compared with the QString
// values of the cores.
QString qs(const std::string &text) {
    return QString::fromStdString(text);
}

// Everything the SDK thread was asked to do so far has run, and what it posted back too.
void settle() {
    // The call gives back a value, so it returns only after the SDK thread has reached it behind
    // the work queued earlier. Events are processed second because that work may have posted to
    // this thread. It is one round only: what those events in turn ask of the SDK thread is not
    // waited for.
    inSdkThread([]() { return true; });
    QCoreApplication::processEvents();
}

// Called only from inside lambdas given to inSdkThread, so the address is made in the SDK thread.
std::shared_ptr<parlovox::Address> address(const std::string &uri) {
    return parlovox::Factory::get()->createAddress(uri);
}

// The program's newest message whose text is text, in whichever of its rooms it arrived.
std::shared_ptr<parlovox::ChatMessage> waitProgramMessage(const std::string &text) {
    // Stays null when no room has such a message before waitFor gives up, so callers check the
    // result.
    std::shared_ptr<parlovox::ChatMessage> found;
    waitFor([&]() {
        // The return type is spelled out because the lambda returns either a shared pointer or
        // nullptr, from which no common type could be deduced.
        found = inSdkThread([text]() -> std::shared_ptr<parlovox::ChatMessage> {
            for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms()) {
                const auto last = room->getLastMessageInHistory();
                // Only the last message of a room is looked at, and a room without messages has
                // none. A message that another one has already followed in its room is not found,
                // so a test waits for each text before the next one is sent there.
                if (last && last->getUtf8Text() == text)
                    return last;
            }
            return nullptr;
        });
        return found != nullptr;
    });
    return found;
}

// The core is created in the SDK thread, where the message may be read;
// receivedMessageShowsItsTexts checks that it belongs to the GUI thread afterwards.
QSharedPointer<ChatMessageCore> coreOf(const std::shared_ptr<parlovox::ChatMessage> &message) {
    return inSdkThread([message]() { return ChatMessageCore::create(message); });
}

// Unpacks the entries so that QCOMPARE can hold them against plain maps. An entry that is not a
// map becomes an empty one and fails the comparison.
QList<QVariantMap> maps(const QVariantList &list) {
    QList<QVariantMap> result;
    for (const auto &entry : list)
        result.append(entry.toMap());
    return result;
}

// Builds one expected entry of getImdnStatusAsSingletons, with the state stored as the enum itself
// and not as a number.
QVariantMap stateCount(State state, int count) {
    return {{QStringLiteral("state"), QVariant::fromValue(state)}, {QStringLiteral("count"), count}};
}

// Builds one expected entry of getReactionsSingleton: an emoji and how many reactions carry it.
QVariantMap bodyCount(const QString &body, int count) {
    return {{QStringLiteral("body"), body}, {QStringLiteral("count"), count}};
}

// Two code points, the heart and its variation selector. Reactions are compared as exact strings,
// so a heart without the selector would count as another emoji.
const QString Heart = QStringLiteral("\u2764\ufe0f");
const QString ThumbsUp = QStringLiteral("\U0001f44d");
const QString Laughing = QStringLiteral("\U0001f606");
} // namespace

// QtTest runs the private slots in the order they are declared, with init before each test and
// before each row of a data-driven one. A test may therefore find rooms and messages of the tests
// above it, and must not count on an empty history.
class ChatMessageTest : public QObject {
    Q_OBJECT

    ShownToasts mToasts;
    // Takes the activation away from the main window, which is how a test puts the program in the
    // background.
    QQuickWindow mOtherWindow;
    // Both peers are null until initTestCase has made them; QtTest skips the tests if that
    // function fails, so they use the pointers unchecked.
    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;

    // QVERIFY returns from this helper only. A failed activation marks the test as failed, but the
    // caller's next line still runs.
    void activate(QWindow &window) { QVERIFY(mainwindowitems::activate(&window)); }

    // A group room at the conference server made by the program with bob and carol (or bob alone), once they have
    // joined.
    std::shared_ptr<parlovox::ChatRoom> programGroup(const std::string &subject, bool withCarol = true) {
        // Returns null if the room can't be made or someone doesn't join in time. QVERIFY can't be
        // used here, as it needs a function returning void, so each caller verifies the result
        // itself.
        const auto room = inSdkThread([subject, withCarol]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            // The conference backend is what places the room at the server that main switches on.
            params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
            // Group mode is the difference from oneToOneCreationIsNotShown, which passes false and
            // gets a room for two.
            params->enableGroup(true);
            params->setSubject(subject);
            std::list<std::shared_ptr<parlovox::Address>> participants{address(chatpeers::uriOf("bob"))};
            if (withCarol)
                participants.push_back(address(chatpeers::uriOf("carol")));
            return core->createChatRoom(params, participants);
        });
        if (!room)
            return nullptr;
        // Creation on the program's side is not enough: the peers are used right after this and
        // must have the room too. They are asked by subject, so a subject that an earlier group
        // already had could end the wait before the new room is there.
        const bool joined = waitFor([&]() {
            const bool created =
                inSdkThread([room]() { return room->getState() == parlovox::ChatRoom::State::Created; });
            // Without carol the last term is true by itself, and only bob is waited for.
            return created && mBob->conferenceRoomWithSubject(subject) &&
                   (!withCarol || mCarol->conferenceRoomWithSubject(subject));
        });
        return joined ? room : nullptr;
    }

private slots:
    void initTestCase() {
        // The main window doesn't exist yet when the tests start, and start-up gets up to 60
        // seconds instead of the usual waiting time.
        QVERIFY(waitFor([]() { return App::getInstance()->getMainWindow() != nullptr; }, 60000));
        App::getInstance()->getMainWindow()->show();
        // Both windows have to be on screen before any test can activate one of them.
        mOtherWindow.show();
        // The program registers before the peers are made, and both peers are registered before
        // the first test, so no test sends to an address the server doesn't know yet.
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
    }

    void init() {
        // Marking as read depends on the main window being in front, and a test may have ended
        // with the other window active. Toasts are cleared because deleteShowsItsToast expects
        // exactly one.
        activate(*App::getInstance()->getMainWindow());
        mToasts.clear();
    }

    // What a peer writes is shown as it came, markup and broken bytes included: the core holds plain text only.
    void receivedMessageShowsItsTexts_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("Hello there") << QStringLiteral("Hello there");
        QTest::newRow("markup") << QByteArray("<b>bold</b> & <a href='x'>link</a>")
                                << QStringLiteral("<b>bold</b> & <a href='x'>link</a>");
        // Each of the two bytes that can't occur in UTF-8 becomes one replacement character, so
        // two bad bytes give two of them and the text around them stays.
        QTest::newRow("invalid UTF-8") << QByteArray("ok \xff\xfe end") << QStringLiteral("ok \ufffd\ufffd end");
    }
    void receivedMessageShowsItsTexts() {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // The raw bytes are sent, but the message is looked for by the expected text: in the
        // invalid row the program's copy already holds the replacement characters.
        QVERIFY(mBob->sendText(chatpeers::programUri(), body.toStdString()));
        const auto message = waitProgramMessage(text.toStdString());
        QVERIFY(message);
        // Taken after the message has arrived, hence the 30 seconds back. A message sent at
        // 12:00:00 and found at 12:00:02 is accepted from 11:59:32 up to the moment of the check.
        const auto before = QDateTime::currentDateTime().addSecs(-30);
        auto core = coreOf(message);
        QCOMPARE(core->thread(), App::getInstance()->thread());
        QCOMPARE(core->getText(), text);
        QCOMPARE(core->getUtf8Text(), text);
        QVERIFY(core->getHasTextContent());
        // In a room for two the writer and the peer are the same person, so both addresses are
        // bob's.
        QCOMPARE(core->getFromAddress(), qs(chatpeers::uriOf("bob")));
        QCOMPARE(core->getPeerAddress(), qs(chatpeers::uriOf("bob")));
        QCOMPARE(core->getFromName(), QStringLiteral("bob"));
        QVERIFY(core->isRemoteMessage());
        QVERIFY(!core->isRead());
        QVERIFY(!core->isFromChatGroup());
        QVERIFY(!core->isForward());
        QVERIFY(!core->isReply());
        QVERIFY(!core->hasFileContent());
        QVERIFY(!core->isVoiceRecording());
        QVERIFY(!core->isCalendarInvite());
        QVERIFY(!core->isEphemeral());
        // A message that isn't ephemeral reports zero and not some unset value.
        QCOMPARE(core->getEphemeralDuration(), 0);
        QCOMPARE(core->getChatMessageContentList().size(), 1);
        QVERIFY(core->getChatMessageContentList().first()->isText());
        QVERIFY(core->getTimestamp() >= before && core->getTimestamp() <= QDateTime::currentDateTime());
        // This label has no number; the counted form is the first entry of
        // getReactionsSingletonAsStrings, such as "Reactions 0".
        QCOMPARE(core->getTotalReactionsLabel(), QStringLiteral("Reactions"));
        // No voice recording: a new handle over no core at each call.
        std::unique_ptr<ChatMessageContentGui> voice(core->getVoiceRecordingContent());
        // The caller owns each handle. Both are kept alive at the same time, otherwise the second
        // could be given the freed address of the first and the comparison of pointers would mean
        // nothing.
        std::unique_ptr<ChatMessageContentGui> again(core->getVoiceRecordingContent());
        QVERIFY(voice && again && voice != again);
        // The handle itself is never null here, only its core is, so a caller has to test the core
        // to learn whether there is a recording.
        QVERIFY(!voice->getCore());
        // A handle made in the SDK thread is handed to the GUI thread; one made there stays.
        std::unique_ptr<ChatMessageGui> fromSdk(inSdkThread([core]() { return new ChatMessageGui(core); }));
        QCOMPARE(fromSdk->thread(), App::getInstance()->thread());
        QCOMPARE(fromSdk->getCore(), core.get());
    }

    // A group message is delivered, received and read by each participant in turn; the core lists them grouped by
    // state and counts them per state, each label beside its count.
    void deliveryStatePerParticipant() {
        const auto room = programGroup("Delivery");
        QVERIFY(room);
        // The message is created but not sent, so the core and the spies are in place before its
        // first state change.
        const auto message = inSdkThread([room]() { return room->createMessageFromUtf8("Who reads this?"); });
        auto core = coreOf(message);
        QVERIFY(core->isFromChatGroup());
        QVERIFY(!core->isRemoteMessage());
        QSignalSpy states(core.get(), &ChatMessageCore::messageStateChanged);
        QSignalSpy lists(core.get(), &ChatMessageCore::imdnStatusListChanged);
        // Whoever wakes on a state change already reads the list that goes with it.
        QList<QList<ImdnStatus>> listsAtState;
        // With this object as context the lambda runs in the test's thread, and it copies the list
        // at the moment the state is announced. If the state were told before the list was
        // updated, the copy would be out of date and the comparisons below would fail.
        connect(core.get(), &ChatMessageCore::messageStateChanged, this,
                [&]() { listsAtState.append(core->getImdnStatusList()); });
        core->lSend();

        // The message as a whole gets this state once both participants have received it.
        QVERIFY(waitFor([&]() { return core->getMessageState() == State::StateDeliveredToUser; }));
        QVERIFY(!listsAtState.isEmpty());
        QCOMPARE(listsAtState.last(), core->getImdnStatusList());
        const auto bobMessage = mBob->waitReceivedText("Who reads this?");
        const auto carolMessage = mCarol->waitReceivedText("Who reads this?");
        QVERIFY(bobMessage && carolMessage);
        const QString bob = qs(chatpeers::uriOf("bob"));
        const QString carol = qs(chatpeers::uriOf("carol"));

        // Only bob reads. His entry then has to come first, because displayed entries are listed
        // before those merely received.
        mBob->markRead(mBob->conferenceRoomWithSubject("Delivery"));
        QVERIFY(waitFor([&]() {
            const auto list = core->getImdnStatusList();
            // The size is tested first, so that index 0 is never read from an empty list.
            return list.size() == 2 && list[0].state == State::StateDisplayed;
        }));
        // The message as a whole waits for everyone.
        QCOMPARE(core->getMessageState(), State::StateDeliveredToUser);
        // A copy: it doesn't follow later changes and is read again after carol has read the
        // message.
        auto list = core->getImdnStatusList();
        QCOMPARE(list[0].address, bob);
        QCOMPARE(list[1].address, carol);
        QCOMPARE(list[1].state, State::StateDeliveredToUser);
        QVERIFY(list[0].lastUpdatedTime.isValid());
        // All four states are present in a fixed order, also those nobody is in. With bob
        // displayed and carol received the counts are 1, 1, 0, 0, and the labels below follow the
        // same order.
        QCOMPARE(maps(core->getImdnStatusAsSingletons()),
                 (QList<QVariantMap>{stateCount(State::StateDisplayed, 1), stateCount(State::StateDeliveredToUser, 1),
                                     stateCount(State::StateDelivered, 0), stateCount(State::StateNotDelivered, 0)}));
        QCOMPARE(core->getImdnStatusListAsString(), (QStringList{"read 1", "received 1", "sent 0", "error 0"}));

        // The last reader completes the set: the counts become 2, 0, 0, 0 and the whole message
        // changes to displayed.
        mCarol->markRead(mCarol->conferenceRoomWithSubject("Delivery"));
        QVERIFY(waitFor([&]() { return core->getMessageState() == State::StateDisplayed; }));
        list = core->getImdnStatusList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].state, State::StateDisplayed);
        QCOMPARE(list[1].state, State::StateDisplayed);
        QCOMPARE(core->getImdnStatusListAsString(), (QStringList{"read 2", "received 0", "sent 0", "error 0"}));
        // Each state change is told once; every list the engine reported replaced the whole list.
        QVERIFY(states.count() >= 2);
        // Lower bounds are used because the steps on the way to delivery may vary. A list can
        // change without the message's state changing, as when bob alone had read, but not fewer
        // times than the state.
        QVERIFY(lists.count() >= states.count());
        QCOMPARE(listsAtState.last(), list);

        // QML reaches the same through the message's handle.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The bindings are evaluated once while message is still null, hence a fallback in each of
        // them; setting the property makes them run again with the real core.
        component.setData("import QtQuick\nimport Parlovox 1.0\nQtObject {\n"
                          "    property ChatMessageGui message\n"
                          "    property string reader: message ? message.core.imdnStatusList[1].address : ''\n"
                          "    property int readerState: message ? message.core.imdnStatusList[1].state : -1\n"
                          "    property var labels: message ? message.core.imdnStatusListAsString : []\n"
                          "    property int firstCount: message ? message.core.imdnStatusAsSingletons[0].count : -1\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setProperty("message", QVariant::fromValue(new ChatMessageGui(core)));
        // Entry 1 is carol: with both in the same state she is still listed after bob.
        QCOMPARE(item->property("reader").toString(), carol);
        QCOMPARE(item->property("readerState").toInt(), int(State::StateDisplayed));
        QCOMPARE(item->property("labels").toStringList(), (QStringList{"read 2", "received 0", "sent 0", "error 0"}));
        QCOMPARE(item->property("firstCount").toInt(), 2);
        inSdkThread([room]() { room->leave(); });
    }

    // Reactions of everyone are counted per emoji, the user's own one kept apart; withdrawing it takes it away.
    void reactionsPerEmojiAndOwnReaction() {
        const auto room = programGroup("Reactions");
        QVERIFY(room);
        // Bob writes into the group, so the program and carol each get a copy of their own to
        // react to.
        const auto sent = mBob->sendText(mBob->conferenceRoomWithSubject("Reactions"), "React to me");
        QVERIFY(sent);
        const auto message = waitProgramMessage("React to me");
        QVERIFY(message);
        auto core = coreOf(message);
        QVERIFY(core->getReactions().isEmpty());
        // The total comes first even when it is zero; no emoji entries follow it.
        QCOMPARE(core->getReactionsSingletonAsStrings(), QStringList{"Reactions 0"});
        QSignalSpy summaries(core.get(), &ChatMessageCore::singletonReactionMapChanged);

        inSdkThread([sent]() { sent->createReaction(Heart.toStdString())->send(); });
        // Carol can react only through her own copy, so it has to arrive first.
        const auto carolMessage = mCarol->waitReceivedText("React to me");
        QVERIFY(carolMessage);
        carolMessage->createReaction(Heart.toStdString())->send();
        // The user's reaction goes out through the signal that QML uses and comes back through the
        // SDK like the others.
        emit core->lSendReaction(Heart);
        // Three people with one heart each make three reactions but a single summary entry with
        // count 3.
        QVERIFY(waitFor([&]() { return core->getReactions().size() == 3; }));
        QCOMPARE(core->getOwnReaction(), Heart);
        QCOMPARE(maps(core->getReactionsSingleton()), QList<QVariantMap>{bodyCount(Heart, 3)});
        QCOMPARE(core->getReactionsSingletonAsStrings(), (QStringList{"Reactions 3", Heart + " 3"}));
        // At least one announcement for each of the three reactions; more are allowed.
        QVERIFY(summaries.count() >= 3);
        QStringList addresses;
        for (const auto &reaction : core->getReactions())
            addresses.append(reaction.address);
        // The three reactions come from independent senders in no fixed order, so the addresses
        // are sorted. The expected list is written in sorted order too, which relies on the
        // program's address sorting before bob's.
        addresses.sort();
        QCOMPARE(addresses, (QStringList{qs(chatpeers::programUri()), qs(chatpeers::uriOf("bob")),
                                         qs(chatpeers::uriOf("carol"))}));

        // Carol changes her mind: the whole list is read again.
        carolMessage->createReaction(ThumbsUp.toStdString())->send();
        // Her new reaction replaces the old one: three hearts become two hearts and one thumbs up,
        // so the total stays 3 while the summary grows to two entries. The labels are searched
        // with contains because this test makes no claim about their order.
        QVERIFY(waitFor([&]() { return core->getReactionsSingleton().size() == 2; }));
        QCOMPARE(core->getReactionsSingletonAsStrings().first(), QStringLiteral("Reactions 3"));
        QVERIFY(core->getReactionsSingletonAsStrings().contains(ThumbsUp + " 1"));
        QVERIFY(core->getReactionsSingletonAsStrings().contains(Heart + " 2"));

        // What remains is bob's heart and carol's thumbs up, so the total is 2 and the heart's
        // count falls from 2 to 1.
        emit core->lRemoveReaction();
        QVERIFY(waitFor([&]() { return core->getOwnReaction().isEmpty() && core->getReactions().size() == 2; }));
        for (const auto &reaction : core->getReactions())
            QVERIFY(reaction.address != qs(chatpeers::programUri()));
        QVERIFY(core->getReactionsSingletonAsStrings().contains(Heart + " 1"));
        QCOMPARE(core->getReactionsSingletonAsStrings().first(), QStringLiteral("Reactions 2"));
        // The peers heard the reaction and its withdrawal.
        QVERIFY(waitFor([&]() {
            // Bob's record holds at least two hearts, and a withdrawal shows up in it as a
            // reaction with no text.
            const auto &seen = mBob->reactions();
            return std::count(seen.begin(), seen.end(), Heart.toStdString()) >= 2 &&
                   std::count(seen.begin(), seen.end(), std::string()) >= 1;
        }));
        inSdkThread([room]() { room->leave(); });
    }

    // A reply shows what it answers, and in a group who wrote that; a forwarded message says so.
    void replyAndForward() {
        const auto bobRoom = mBob->roomWith(chatpeers::programUri());
        const auto original = mBob->sendText(bobRoom, "Original one");
        // Waiting here fixes the order: the reply reaches a history that already holds the message
        // it refers to.
        QVERIFY(waitProgramMessage("Original one"));
        auto reply = bobRoom->createReplyMessage(original);
        QVERIFY(reply);
        reply->addUtf8TextContent("Answer one");
        reply->send();
        auto replyCore = coreOf(waitProgramMessage("Answer one"));
        QVERIFY(replyCore->isReply());
        QVERIFY(!replyCore->isForward());
        QCOMPARE(replyCore->getReplyText(), QStringLiteral("Original one"));
        // In a room for two the name is left empty; the group reply further down gives "carol".
        QCOMPARE(replyCore->getRepliedToName(), QString());

        auto forward = bobRoom->createForwardMessage(original);
        QVERIFY(forward);
        forward->send();
        std::shared_ptr<parlovox::ChatMessage> forwarded;
        QVERIFY(waitFor([&]() {
            // The forward has the same text as the original, so a search by text could not tell
            // them apart. The flag is used instead, which works because no other test sends a
            // forward.
            forwarded = inSdkThread([]() -> std::shared_ptr<parlovox::ChatMessage> {
                for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms()) {
                    const auto last = room->getLastMessageInHistory();
                    if (last && last->isForward())
                        return last;
                }
                return nullptr;
            });
            return forwarded != nullptr;
        }));
        auto forwardCore = coreOf(forwarded);
        QVERIFY(forwardCore->isForward());
        QVERIFY(!forwardCore->isReply());
        QCOMPARE(forwardCore->getText(), QStringLiteral("Original one"));

        const auto group = programGroup("Replies");
        QVERIFY(group);
        mCarol->sendText(mCarol->conferenceRoomWithSubject("Replies"), "Group original");
        // Bob answers from his own copy of carol's message, so he must have received it. The
        // answer is then written by bob while the name shown is that of carol, whom he quotes.
        const auto heard = mBob->waitReceivedText("Group original");
        QVERIFY(heard);
        auto groupReply = mBob->conferenceRoomWithSubject("Replies")->createReplyMessage(heard);
        QVERIFY(groupReply);
        groupReply->addUtf8TextContent("Group answer");
        groupReply->send();
        auto groupCore = coreOf(waitProgramMessage("Group answer"));
        QVERIFY(groupCore->isReply());
        QCOMPARE(groupCore->getReplyText(), QStringLiteral("Group original"));
        QCOMPARE(groupCore->getRepliedToName(), QStringLiteral("carol"));
        inSdkThread([group]() { group->leave(); });
    }

    // Each further reaction with a body moves that body's entry to the end; the labels follow, after the total.
    void reactionSummaryOrder_data() {
        QTest::addColumn<QList<Reaction>>("reactions");
        QTest::addColumn<QList<QVariantMap>>("summary");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("none") << QList<Reaction>{} << QList<QVariantMap>{} << QStringList{"Reactions 0"};
        QTest::newRow("three of one emoji")
            << QList<Reaction>{{Heart, "sip:a@x"}, {Heart, "sip:b@x"}, {Heart, "sip:c@x"}}
            << QList<QVariantMap>{bodyCount(Heart, 3)} << QStringList{"Reactions 3", Heart + " 3"};
        // Step by step: heart 1; then heart 1, thumbs up 1; the second heart moves its entry
        // behind, giving thumbs up 1, heart 2; laughing is appended last. The total in the labels
        // is the number of reactions, 4, not the number of entries.
        QTest::newRow("last reaction decides the order")
            << QList<Reaction>{{Heart, "sip:a@x"}, {ThumbsUp, "sip:b@x"}, {Heart, "sip:c@x"}, {Laughing, "sip:d@x"}}
            << QList<QVariantMap>{bodyCount(ThumbsUp, 1), bodyCount(Heart, 2), bodyCount(Laughing, 1)}
            << QStringList{"Reactions 4", ThumbsUp + " 1", Heart + " 2", Laughing + " 1"};
    }
    void reactionSummaryOrder() {
        QFETCH(QList<Reaction>, reactions);
        QFETCH(QList<QVariantMap>, summary);
        QFETCH(QStringList, labels);
        // The message only provides a real core. The reactions are set by hand and their addresses
        // belong to nobody, so no peer takes part from here on.
        const auto sent = mBob->sendText(chatpeers::programUri(), "Summaries");
        QVERIFY(sent);
        const auto message = waitProgramMessage("Summaries");
        QVERIFY(message);
        auto core = coreOf(message);
        QSignalSpy changes(core.get(), &ChatMessageCore::messageReactionChanged);
        QSignalSpy summaries(core.get(), &ChatMessageCore::singletonReactionMapChanged);
        // Called directly in the core's own thread, so getters and signal counts can be checked
        // without waiting.
        core->setReactions(reactions);
        QCOMPARE(core->getReactions(), reactions);
        QCOMPARE(maps(core->getReactionsSingleton()), summary);
        QCOMPARE(core->getReactionsSingletonAsStrings(), labels);
        // Equal lists are stored again and told again.
        core->setReactions(reactions);
        // Two calls give two announcements of each kind. That holds for the empty row as well,
        // where nothing ever differs from the initial state.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(summaries.count(), 2);
    }

    // Removing an address's reactions tells each removal and then the final list; an unknown address changes nothing.
    void removeReactionOfAnAddress() {
        const auto sent = mBob->sendText(chatpeers::programUri(), "Removals");
        QVERIFY(sent);
        const auto message = waitProgramMessage("Removals");
        QVERIFY(message);
        auto core = coreOf(message);
        // Four reactions from three addresses; the address sip:a@x has two of them, which are not
        // neighbours in the list.
        core->setReactions({{Heart, "sip:a@x"}, {ThumbsUp, "sip:b@x"}, {Laughing, "sip:a@x"}, {Heart, "sip:c@x"}});
        QSignalSpy changes(core.get(), &ChatMessageCore::messageReactionChanged);

        core->removeReaction("sip:nobody@x");
        QCOMPARE(changes.count(), 0);
        QCOMPARE(core->getReactions().size(), 4);

        core->removeReaction("sip:b@x");
        // One removal and the final list make two signals. The summary is built again from heart,
        // laughing, heart: the second heart moves behind laughing, which gives laughing 1, heart
        // 2.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(maps(core->getReactionsSingleton()),
                 (QList<QVariantMap>{bodyCount(Laughing, 1), bodyCount(Heart, 2)}));

        changes.clear();
        core->removeReaction("sip:a@x");
        // This address had two reactions, so there are two removals and the final list, three
        // signals in all.
        QCOMPARE(changes.count(), 3);
        QCOMPARE(core->getReactions(), QList<Reaction>{Reaction(Heart, "sip:c@x")});
        QCOMPARE(maps(core->getReactionsSingleton()), QList<QVariantMap>{bodyCount(Heart, 1)});
    }

    // A core that goes lets its model stop listening to the message, and so lets it go too.
    void releasedCoreReleasesItsModel() {
        QVERIFY(mBob->sendText(chatpeers::programUri(), "Short-lived"));
        const auto message = waitProgramMessage("Short-lived");
        QVERIFY(message);
        auto core = coreOf(message);
        // A weak pointer watches the model without keeping it alive. The test goes on holding the
        // message itself, so only the model's end is observed.
        std::weak_ptr<ChatMessageModel> model = core->getModel();
        QVERIFY(!model.expired());
        core.reset();
        QVERIFY(waitFor([&]() {
            // Letting go crosses between the two threads, so each poll first lets both catch up. A
            // listener still registered with a strong reference would keep the model alive until
            // the wait runs out.
            settle();
            return model.expired();
        }));
    }

    // What QML asks of a message are its signals: anyone may follow them, and the message carries each out.
    void requestsFromQmlAreSignalsOfTheMessage_data() {
        // Each row pairs the expression QML evaluates with the signature of the signal it has to
        // emit. SIGNAL gives the string form that QSignalSpy takes, so the signal can come from a
        // table.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("delete") << "lDelete()" << QByteArray(SIGNAL(lDelete()));
        QTest::newRow("mark as read") << "lMarkAsRead()" << QByteArray(SIGNAL(lMarkAsRead()));
        QTest::newRow("react") << "lSendReaction('\u2764\ufe0f')" << QByteArray(SIGNAL(lSendReaction(QString)));
        QTest::newRow("withdraw the reaction") << "lRemoveReaction()" << QByteArray(SIGNAL(lRemoveReaction()));
        QTest::newRow("send again") << "lSend()" << QByteArray(SIGNAL(lSend()));
    }
    void requestsFromQmlAreSignalsOfTheMessage() {
        QFETCH(QString, call);
        QFETCH(QByteArray, request);
        // The call is part of the text, for example "Ask lDelete()", so each row finds its own
        // message.
        const std::string text = ("Ask " + call).toStdString();
        mBob->sendText(chatpeers::programUri(), text);
        const auto message = waitProgramMessage(text);
        QVERIFY(message);
        auto core = coreOf(message);
        QSignalSpy asked(core.get(), request.constData());
        // A signature that matches no signal makes the spy invalid, and it would then count
        // nothing.
        QVERIFY(asked.isValid());
        // Set up before the request, since the deletion could otherwise be announced before anyone
        // counts it.
        QSignalSpy deleted(core.get(), &ChatMessageCore::deleted);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nimport Parlovox 1.0\nQtObject {\n"
                           "    property ChatMessageGui message\n"
                           "    function ask() { message.core." +
                           call + "; }\n}\n")
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setProperty("message", QVariant::fromValue(new ChatMessageGui(core)));
        // The function runs in this thread, so the signal has been emitted when the call returns
        // and is counted without waiting. A false result means QML has no such function.
        QVERIFY(QMetaObject::invokeMethod(item.get(), "ask"));
        QCOMPARE(asked.count(), 1);
        // Only the reaction and the deletion are followed to their effect; the other rows check
        // that the request was emitted.
        if (call.startsWith(QLatin1String("lSendReaction")))
            QVERIFY(waitFor([&]() { return core->getOwnReaction() == Heart; }));
        if (call.startsWith(QLatin1String("lDelete")))
            QVERIFY(waitFor([&]() { return deleted.count() == 1; }));
    }

    // The user's deletion is confirmed on the main window and the history loses the message.
    void deleteShowsItsToast() {
        mBob->sendText(chatpeers::programUri(), "Delete me");
        const auto message = waitProgramMessage("Delete me");
        QVERIFY(message);
        // The room is taken while the message is still part of it; the history is searched through
        // it after the deletion.
        const auto room = inSdkThread([message]() { return message->getChatRoom(); });
        auto core = coreOf(message);
        QSignalSpy deleted(core.get(), &ChatMessageCore::deleted);
        emit core->lDelete();
        // The signal and the toast are awaited together, as the test relies on no order between
        // them.
        QVERIFY(waitFor([&]() { return deleted.count() == 1 && !mToasts.popups().empty(); }));
        QCOMPARE(mToasts.popups().size(), size_t(1));
        QCOMPARE(mToasts.popups()[0].title, QStringLiteral("Deleted"));
        QCOMPARE(mToasts.popups()[0].description, QStringLiteral("The message has been deleted"));
        QVERIFY(mToasts.popups()[0].isSuccess);
        // The search goes through the events of the history. Notices in it have no chat message,
        // so the pointer is checked before the text is read.
        QVERIFY(inSdkThread([room]() {
            for (const auto &event : room->getHistoryEvents(0))
                if (event->getChatMessage() && event->getChatMessage()->getUtf8Text() == "Delete me")
                    return false;
            return true;
        }));
    }

    // Requests made while the main window is in the background mark the message once, when it comes to the front.
    void markAsReadWaitsForTheActiveWindow() {
        const auto sent = mBob->sendText(chatpeers::programUri(), "Read me later");
        const auto message = waitProgramMessage("Read me later");
        QVERIFY(message);
        auto core = coreOf(message);
        QVERIFY(!core->isRead());
        // Two places are counted: the engine's announcement that a message was read in a room, and
        // the core's own change of its flag.
        QSignalSpy reads(CoreModel::getInstance().get(), &CoreModel::messageReadInChatRoom);
        QSignalSpy readChanges(core.get(), &ChatMessageCore::isReadChanged);

        activate(mOtherWindow);
        emit core->lMarkAsRead();
        emit core->lMarkAsRead();
        // There is nothing to wait for when a request must not act yet, so both threads are
        // drained before the unread state is checked.
        settle();
        QVERIFY(!core->isRead());
        QCOMPARE(reads.count(), 0);

        activate(*App::getInstance()->getMainWindow());
        // Coming to the front carries out what was waiting. Two requests were made, but one read
        // and one change of the flag are expected.
        QVERIFY(waitFor([&]() { return core->isRead(); }));
        // Gives a second marking, had there been one, the time to arrive and be counted.
        settle();
        QCOMPARE(reads.count(), 1);
        QCOMPARE(readChanges.count(), 1);
        QCOMPARE(readChanges.first().first().toBool(), true);
        // The writer learns of the reading too, so the mark has reached bob and isn't only set on
        // the program's side.
        QVERIFY(mBob->waitState(sent, parlovox::ChatMessage::State::Displayed));

        // Back and forth again: nothing is left waiting.
        activate(mOtherWindow);
        activate(*App::getInstance()->getMainWindow());
        // Had the request stayed queued after it was carried out, this second return to the front
        // would raise the count to 2.
        settle();
        QCOMPARE(reads.count(), 1);

        // In front already: marked at once.
        const auto second = mBob->sendText(chatpeers::programUri(), "Read me now");
        const auto secondMessage = waitProgramMessage("Read me now");
        auto secondCore = coreOf(secondMessage);
        // Needs no change of windows, as the main window is still active from the step above.
        emit secondCore->lMarkAsRead();
        QVERIFY(waitFor([&]() { return secondCore->isRead(); }));
        QVERIFY(mBob->waitState(second, parlovox::ChatMessage::State::Displayed));
    }

    // An ephemeral message shows its lifetime until it is read, then counts down; its removal at expiry shows no
    // toast. The history tells each change of the setting.
    void ephemeralCountdownAndEvents() {
        const auto carolRoom = mCarol->roomWith(chatpeers::programUri());
        // An ordinary message first, so that the program has the room and the test can get hold of
        // it through that message.
        mCarol->sendText(carolRoom, "Before the countdown");
        const auto before = waitProgramMessage("Before the countdown");
        QVERIFY(before);
        QCOMPARE(carolRoom->activateEphemeral(60), 0);
        // Two settings in a row, 60 and then 2 seconds, leave two different notices in the
        // history: enabled and updated.
        QCOMPARE(carolRoom->activateEphemeral(2), 0);
        const auto room = inSdkThread([before]() { return before->getChatRoom(); });
        // The new lifetime has to be known to the program before the next message is sent, and
        // waiting for the value 2 skips the 60 set just before.
        QVERIFY(waitFor([room]() {
            return inSdkThread([room]() { return room->ephemeralEnabled() && room->getEphemeralLifetime() == 2; });
        }));
        mCarol->sendText(carolRoom, "Gone soon");
        const auto message = waitProgramMessage("Gone soon");
        QVERIFY(message);
        auto core = coreOf(message);
        QVERIFY(core->isEphemeral());
        // Not read yet, so the full lifetime is shown.
        QCOMPARE(core->getEphemeralDuration(), 2);
        QSignalSpy durations(core.get(), &ChatMessageCore::ephemeralDurationChanged);
        QSignalSpy deleted(core.get(), &ChatMessageCore::deleted);

        // Reading starts the countdown, which the core follows second by second.
        emit core->lMarkAsRead();
        // The request acts at once because init has put the main window in front. From 2 the
        // remaining time has to fall to 1 or less.
        QVERIFY(waitFor([&]() { return core->getEphemeralDuration() <= 1; }));
        QVERIFY(!durations.isEmpty());
        // No reported value may lie above the lifetime of 2 seconds.
        for (const auto &duration : durations)
            QVERIFY(duration.first().toInt() <= 2);
        // The model's own removal of the expired message: no toast, only the news.
        inSdkThread([core]() { core->getModel()->deleteMessage(false); });
        QVERIFY(waitFor([&]() { return deleted.count() == 1; }));
        // A toast would be posted to this thread, so it gets its chance to appear before the list
        // is found empty.
        settle();
        QVERIFY(mToasts.popups().empty());

        QCOMPARE(carolRoom->deactivateEphemeral(), 0);
        QVERIFY(waitFor([room]() { return inSdkThread([room]() { return !room->ephemeralEnabled(); }); }));
        // Messages are filtered out, leaving the notices. Each of those must be about the
        // ephemeral setting, so a notice of any other kind in this room fails the test.
        const auto events = inSdkThread([room]() {
            QList<QSharedPointer<EventLogCore>> cores;
            for (const auto &event : room->getHistoryEvents(0))
                if (!event->getChatMessage())
                    cores.append(EventLogCore::create(event, room));
            return cores;
        });
        QStringList texts;
        for (const auto &event : events) {
            QVERIFY(event->isEphemeralEvent());
            QVERIFY(event->isHandled());
            QVERIFY(!event->getChatMessageGui());
            // The importance is folded into the text, so one comparison covers both; only
            // switching the setting off is important.
            texts.append(event->getEventDetails() + (event->isImportant() ? " (important)" : ""));
        }
        // The lifetimes are written in words: 60 becomes "1 minute" and 2 becomes "2 seconds".
        QCOMPARE(texts, (QStringList{"Ephemeral messages enabled\nExpiration : 1 minute",
                                     "Ephemeral messages updated\nExpiration : 2 seconds",
                                     "Ephemeral messages disabled (important)"}));
    }

    // A received file counts as a file, and its download moves its content's offset until it is on disk.
    void fileTransferProgress() {
        // The variable holds bob's room with the program; carol has no part in this test.
        const auto carolRoom = mBob->roomWith(chatpeers::programUri());
        const QString path = mBob->writeFile(QStringLiteral("report.bin"), 3 * 1024 * 1024);
        // The text sent along with the file is what waitProgramMessage finds the message by.
        QVERIFY(mBob->sendFile(carolRoom, path, "the report"));
        const auto message = waitProgramMessage("the report");
        QVERIFY(message);
        auto core = coreOf(message);
        QVERIFY(core->hasFileContent());
        QVERIFY(!core->isVoiceRecording());
        QCOMPARE(core->getText(), QStringLiteral("the report"));
        const auto contents = core->getChatMessageContentList();
        // The file and its text are two contents of one message. Their order isn't assumed, so the
        // next line picks whichever is the file.
        QCOMPARE(contents.size(), 2);
        const auto file = contents[0]->isFileTransfer() ? contents[0] : contents[1];
        QVERIFY(file->isFileTransfer());
        QVERIFY(!file->wasDownloaded());
        // Placed before the download starts, so that early progress isn't missed.
        QSignalSpy offsets(file.get(), &ChatMessageContentCore::fileOffsetChanged);

        // The result only says that the download was accepted; its end is seen later through
        // wasDownloaded.
        QVERIFY(inSdkThread([file]() { return file->getContentModel()->downloadFile(QStringLiteral("report.bin")); }));
        QVERIFY(waitFor([&]() { return file->wasDownloaded(); }, 60000));
        QVERIFY(!offsets.isEmpty());
        // The offset must have moved and must not pass the size of 3 * 1024 * 1024 = 3145728
        // bytes. It need not equal the size, so completeness is proved by the file on disk.
        QVERIFY(file->getFileOffset() > 0 && file->getFileOffset() <= quint64(3 * 1024 * 1024));
        const QString downloaded =
            inSdkThread([file]() { return qs(file->getContentModel()->getContent()->getFilePath()); });
        QCOMPARE(QFileInfo(downloaded).size(), qint64(3 * 1024 * 1024));
    }

    // Joining a one-to-one room is no news: the notice keeps its text but is not shown.
    void oneToOneCreationIsNotShown() {
        const auto room = inSdkThread([]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
            // No group and no subject, with carol as the only other participant.
            params->enableGroup(false);
            return core->createChatRoom(params, {address(chatpeers::uriOf("carol"))});
        });
        QVERIFY(room);
        QVERIFY(waitFor([room]() {
            return inSdkThread([room]() { return room->getState() == parlovox::ChatRoom::State::Created; });
        }));
        const auto events = inSdkThread([room]() {
            QList<QSharedPointer<EventLogCore>> cores;
            for (const auto &event : room->getHistoryEvents(0))
                cores.append(EventLogCore::create(event, room));
            return cores;
        });
        // Messages aren't filtered out here, so the creation notice must be the only thing in the
        // new room's history.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0]->getType(), ParlovoxEnums::EventLogType::ConferenceCreated);
        // The same words are shown for a group in groupEventTexts; here the text exists but
        // isHandled is false, which is what keeps it from view.
        QCOMPARE(events[0]->getEventDetails(), QStringLiteral("You have joined the group"));
        QVERIFY(!events[0]->isHandled());
    }

    // A voice message is a voice recording and no file; a file beside it is both. Its handle reaches that content.
    void voiceRecordingFlags() {
        // Bob's text serves to give the program a room in which the recordings can be created.
        QVERIFY(mBob->sendText(chatpeers::programUri(), "Say something"));
        const auto heard = waitProgramMessage("Say something");
        QVERIFY(heard);
        const auto room = inSdkThread([heard]() { return heard->getChatRoom(); });
        // The folder and the recording in it are deleted when the test ends, which is late enough
        // for both messages built from the file.
        QTemporaryDir folder;
        const QString path = folder.filePath("voice.mka");
        auto recorder = inSdkThread([&]() {
            auto core = chatpeers::programCore();
            auto recorder = core->createRecorder(core->createRecorderParams());
            // Opening comes before starting, and a negative result of either gives null instead of
            // a recorder that isn't running.
            return recorder && recorder->open(path.toStdString()) >= 0 && recorder->start() >= 0 ? recorder : nullptr;
        });
        QVERIFY(recorder);
        // Lets some sound be recorded, so that the message isn't made from an empty file.
        QVERIFY(waitFor([&]() { return inSdkThread([&]() { return recorder->getDuration(); }) >= 200; }));
        // The recorder is closed before a message is made from it, which ends the recording.
        inSdkThread([&]() { recorder->close(); });
        const auto voice = inSdkThread([&]() { return room->createVoiceRecordingMessage(recorder); });
        QVERIFY(voice);
        // The message is never sent: the flags follow from its contents alone.
        auto core = coreOf(voice);
        QVERIFY(core->isVoiceRecording());
        QVERIFY(!core->hasFileContent());
        // Only the beginning is compared, because what follows the bracket depends on the
        // recording.
        QVERIFY(core->getText().startsWith(QStringLiteral("Voice recording (")));
        std::unique_ptr<ChatMessageContentGui> handle(core->getVoiceRecordingContent());
        QVERIFY(handle->getCore());
        // The handle points to the very content core in the message's list, not to a second one
        // for the same content.
        QCOMPARE(handle->getCore(), core->getChatMessageContentList().first().get());

        const QString attached = mBob->writeFile(QStringLiteral("notes.txt"), 100);
        // The closed recorder is used a second time. The extra file is what turns hasFileContent
        // true, as the recording alone didn't count as one.
        const auto both = inSdkThread([&]() {
            auto message = room->createVoiceRecordingMessage(recorder);
            if (message)
                message->addFileContent(parlovox::Factory::get()->createContentFromFile(attached.toStdString()));
            return message;
        });
        QVERIFY(both);
        auto bothCore = coreOf(both);
        QVERIFY(bothCore->isVoiceRecording());
        QVERIFY(bothCore->hasFileContent());
        QCOMPARE(bothCore->getChatMessageContentList().size(), 2);
    }

    // The history's notices of a group, as each side's history tells them; messages are items of their own.
    void groupEventTexts() {
        // Carol is left out at first, so that adding her later produces a notice of its own.
        const auto room = programGroup("Planning", false);
        QVERIFY(room);
        const std::string carolUri = chatpeers::uriOf("carol");
        QVERIFY(inSdkThread([room, carolUri]() { return room->addParticipants({address(carolUri)}); }));
        // Both sides are awaited: carol has the room, and the program counts two participants, bob
        // and carol, without itself.
        QVERIFY(waitFor([&]() {
            return mCarol->conferenceRoomWithSubject("Planning") &&
                   inSdkThread([room]() { return room->getParticipants().size() == 2; });
        }));
        // The address is compared without display name or parameters, as that is the form uriOf
        // gives.
        inSdkThread([room, carolUri]() {
            for (const auto &participant : room->getParticipants())
                if (participant->getAddress()->asStringUriOnly() == carolUri)
                    room->setParticipantAdminStatus(participant, true);
        });
        // Three events are the creation, carol's joining and her becoming an admin. Taking the
        // role away before the third is there could keep the two changes from showing as separate
        // notices.
        QVERIFY(waitFor([room]() { return inSdkThread([room]() { return room->getHistoryEventsSize() >= 3; }); }));
        inSdkThread([room, carolUri]() {
            for (const auto &participant : room->getParticipants())
                if (participant->getAddress()->asStringUriOnly() == carolUri)
                    room->setParticipantAdminStatus(participant, false);
        });
        // The markup is meant to come back unchanged in the notice, which holds plain text.
        inSdkThread([room]() { room->setSubject("Planning <b>v2</b>"); });
        QVERIFY(
            waitFor([room]() { return inSdkThread([room]() { return room->getSubject() == "Planning <b>v2</b>"; }); }));
        inSdkThread([room, carolUri]() {
            for (const auto &participant : room->getParticipants())
                if (participant->getAddress()->asStringUriOnly() == carolUri)
                    room->removeParticipant(participant);
        });
        // Waiting until bob alone is left puts carol's removal ahead of the message in the
        // history.
        QVERIFY(waitFor([room]() { return inSdkThread([room]() { return room->getParticipants().size() == 1; }); }));
        // Bob's side learns the new subject from the server on its own time.
        QVERIFY(waitFor([&]() { return mBob->conferenceRoomWithSubject("Planning <b>v2</b>") != nullptr; }));
        QVERIFY(mBob->sendText(mBob->conferenceRoomWithSubject("Planning <b>v2</b>"), "Still here"));
        QVERIFY(waitProgramMessage("Still here"));
        inSdkThread([room]() { room->leave(); });
        // The notice of leaving belongs to the end of the room, so the history is read only once
        // the room is terminated.
        QVERIFY(waitFor([room]() {
            return inSdkThread([room]() { return room->getState() == parlovox::ChatRoom::State::Terminated; });
        }));

        const auto events = inSdkThread([room]() {
            QList<QSharedPointer<EventLogCore>> cores;
            for (const auto &event : room->getHistoryEvents(0))
                cores.append(EventLogCore::create(event, room));
            return cores;
        });
        QStringList shown;
        for (const auto &event : events) {
            // An event with a message is no notice: it has no text, isn't handled, and takes its
            // time from the message.
            if (event->getChatMessageCore()) {
                QVERIFY(!event->isHandled());
                QVERIFY(event->getEventDetails().isEmpty());
                QCOMPARE(event->getType(), ParlovoxEnums::EventLogType::ConferenceChatMessage);
                QCOMPARE(event->getTimestamp(), event->getChatMessageCore()->getTimestamp());
                std::unique_ptr<ChatMessageGui> first(event->getChatMessageGui());
                std::unique_ptr<ChatMessageGui> second(event->getChatMessageGui());
                // Each call makes a new handle owned by the caller, yet both stand for the same
                // message core.
                QVERIFY(first.get() != second.get());
                QCOMPARE(first->getCore(), second->getCore());
                shown.append("message: " + event->getChatMessageCore()->getText());
            } else if (event->isHandled()) {
                // Notices that aren't handled add nothing to the list, just as they wouldn't be
                // shown.
                shown.append(event->getEventDetails() + (event->isImportant() ? " (important)" : ""));
            }
        }
        // The order is that of the steps above, eight entries in all. Carol's removal and the
        // user's own leaving are the important ones.
        QCOMPARE(shown, (QStringList{"You have joined the group", "carol has joined", "carol is now an admin",
                                     "carol is no longer an admin", "New subject: Planning <b>v2</b>",
                                     "carol is no longer in the conversation (important)", "message: Still here",
                                     "You have left the group (important)"}));
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    // The group rooms need the conference server, and fileTransferProgress needs the transfer
    // server.
    options.conferenceServer = true;
    options.fileTransferServer = true;
    // The class is passed as a type and not as an object, because its QQuickWindow member can only
    // be built once the GUI application exists.
    return chatpeers::run<ChatMessageTest>(argc, argv, options);
}

#include "tst_chatmessage.moc"
