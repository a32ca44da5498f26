/*
 * Checks that the delivery and reaction panels of a sent message follow what the other group
 * members do with it. Each test makes a group from the program, waits until the room is created
 * and its members have joined, sends one text and loads the panels on that message's core. The
 * peers then read, react or refuse on their side, and the test polls the proxies until the change
 * has come back. Calls on the program's own room and messages go through inSdkThread, while the
 * panels and proxies are used directly from the test.
 */
#include "ChatPeers.hpp"
#include "SdkThread.hpp"
#include "cores/chat/imdn/ImdnStatusProxy.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/emoji/EmojiProxy.hpp"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

#include <memory>

#include <parlovox/chat_message.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

using chatpeers::ChatPeer;
using chatpeers::waitFor;
using State = ParlovoxEnums::ChatMessageState;

namespace {
// The same emoji without and with a skin tone modifier. The pair shows that the filter works one
// way: the plain one matches both, the toned one only itself.
const QString ThumbsUp = QString::fromUcs4(U"\U0001F44D");
const QString ThumbsUpMedium = QString::fromUcs4(U"\U0001F44D\U0001F3FD");

// The delivery and reaction panels of one message, bound to its core as the message's detail view binds them: a
// delivery tab takes the state of the core's summary entry of the same position, a reaction tab its emoji.
constexpr auto PanelsQml = "import QtQuick\nimport Parlovox\n"
                           "Item {\n"
                           "  property int deliveryTab: 0\n"
                           "  property alias delivery: delivery\n"
                           "  property alias reactions: reactions\n"
                           "  property alias reactionFilter: reactions.filter\n"
                           "  ImdnStatusProxy { id: delivery; imdnStatusList: message.imdnStatusList\n"
                           "    filter: message.imdnStatusAsSingletons[deliveryTab].state }\n"
                           "  EmojiProxy { id: reactions; reactions: message.reactions }\n"
                           "}";

// A group conversation of the program with the users at uris, at the conference server.
std::shared_ptr<parlovox::ChatRoom> groupFromProgram(const std::vector<std::string> &uris,
                                                     const std::string &subject = "details") {
    return inSdkThread([uris, subject]() {
        auto core = chatpeers::programCore();
        auto params = core->createConferenceParams(nullptr);
        params->enableChat(true);
        // The backend setter takes an int, hence the cast from the enum.
        params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
        params->enableGroup(true);
        params->setSubject(subject);
        std::list<std::shared_ptr<parlovox::Address>> participants;
        for (const auto &uri : uris)
            participants.push_back(parlovox::Factory::get()->createAddress(uri));
        // The returned room may not be usable yet: callers first check it for null, then poll
        // created() before they send.
        return core->createChatRoom(params, participants);
    });
}

bool created(const std::shared_ptr<parlovox::ChatRoom> &room) {
    return inSdkThread([room]() { return room->getState() == parlovox::ChatRoom::State::Created; });
}

// A text the program sends into room, with the core the program makes for it.
QSharedPointer<ChatMessageCore> sendFromProgram(const std::shared_ptr<parlovox::ChatRoom> &room,
                                                const std::string &text) {
    // The core is made before send(), so it already exists when the first state change of the
    // message comes.
    return inSdkThread([room, text]() {
        auto message = room->createMessageFromUtf8(text);
        auto core = ChatMessageCore::create(message);
        message->send();
        return core;
    });
}

// Lists the addresses of the rows that pass the proxy's current filter, in row order. Comparing
// the result with a one-entry list therefore proves both that this participant is shown and that
// nobody else is.
QStringList addresses(const ImdnStatusProxy &proxy) {
    QStringList shown;
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown.append(proxy.data(proxy.index(row, 0)).value<ImdnStatus>().address);
    return shown;
}
} // namespace

// Bob and Carol serve both tests, while dave belongs to the second alone. Each test gives its
// group its own subject, because the peers find their room by subject.
class MessageDetailsTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;

private slots:
    // A failure here makes Qt Test skip the test functions, so no group is made with users who are
    // not registered.
    void initTestCase() {
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
    }

    void cleanupTestCase() {
        mBob.reset();
        mCarol.reset();
    }

    // In a group, one participant reads the program's text and the other only gets it; then both react, one with a
    // skin tone. Each tab of the panels lists its own participants.
    void panelsFollowTheParticipantsReceiptsAndReactions() {
        const auto room = groupFromProgram({mBob->uri(), mCarol->uri()});
        QVERIFY(room);
        // Sent once every member is in, so that each has a delivery state of it.
        const auto joined = [](const std::shared_ptr<ChatPeer> &peer) {
            return peer->conferenceRoomWithSubject("details") != nullptr;
        };
        QVERIFY(waitFor([&]() { return created(room) && joined(mBob) && joined(mCarol); }));
        const auto core = sendFromProgram(room, "the panels");
        QVERIFY(core);
        QQmlEngine engine;
        // The property must be set before the component is created, since the panels' bindings
        // read it. The context does not own the core; the locals are destroyed in reverse order,
        // so panels and engine go before it.
        engine.rootContext()->setContextProperty("message", core.get());
        QQmlComponent component(&engine);
        component.setData(PanelsQml, QUrl("qrc:/MessageDetails.qml"));
        std::unique_ptr<QObject> panels(component.create());
        QVERIFY2(panels, qPrintable(component.errorString()));
        auto delivery = panels->property("delivery").value<ImdnStatusProxy *>();
        auto reactions = panels->property("reactions").value<EmojiProxy *>();
        QVERIFY(delivery && reactions);
        // Tab 0 stands for displayed, tab 1 for delivered to the user and tab 3 for not delivered.
        QCOMPARE(delivery->getFilter(), State::StateDisplayed);

        const auto atBob = mBob->waitReceivedText("the panels");
        const auto atCarol = mCarol->waitReceivedText("the panels");
        QVERIFY(atBob && atCarol);
        // Only bob marks the text as read, which is what parts him from carol in the tabs.
        mBob->markRead(atBob->getChatRoom());
        const QString bob = QString::fromStdString(mBob->uri());
        const QString carol = QString::fromStdString(mCarol->uri());
        QVERIFY(waitFor([&]() { return addresses(*delivery) == QStringList{bob}; }));
        const auto reader = delivery->data(delivery->index(0, 0)).value<ImdnStatus>();
        QCOMPARE(reader.state, State::StateDisplayed);
        QVERIFY(reader.lastUpdatedTime.isValid());
        // Setting the property reruns the filter binding at once, so the new filter can be
        // compared without waiting.
        panels->setProperty("deliveryTab", 1);
        QCOMPARE(delivery->getFilter(), State::StateDeliveredToUser);
        QVERIFY(waitFor([&]() { return addresses(*delivery) == QStringList{carol}; }));
        // The source list ignores the filter: it holds both participants while the tab shows one.
        QCOMPARE(delivery->getImdnStatusList().size(), 2);

        atBob->createReaction(ThumbsUp.toStdString())->send();
        atCarol->createReaction(ThumbsUpMedium.toStdString())->send();
        // No reaction filter has been set yet, so both reactions count.
        QVERIFY(waitFor([&]() { return reactions->rowCount() == 2; }));
        const auto reactionOf = [&](int row) { return reactions->data(reactions->index(row, 0)).value<Reaction>(); };
        panels->setProperty("reactionFilter", ThumbsUp);
        QCOMPARE(reactions->rowCount(), 2);
        panels->setProperty("reactionFilter", ThumbsUpMedium);
        QCOMPARE(reactions->rowCount(), 1);
        QCOMPARE(reactionOf(0).address, carol);
        QCOMPARE(reactionOf(0).body, ThumbsUpMedium);
        // A heart that nobody sent: the filter leaves no row, yet the source list still holds both
        // reactions.
        panels->setProperty("reactionFilter", QString::fromUcs4(U"\u2764\uFE0F"));
        QCOMPARE(reactions->rowCount(), 0);
        QCOMPARE(reactions->getReactions().size(), 2);
    }

    // A member whose side turns every message away for good is listed under the failed tab, not among those it
    // was sent to; the message itself stays sent, as the server took it.
    void aMemberWhoRefusesEveryMessageIsListedAsNotDelivered() {
        auto dave = ChatPeer::make("dave");
        QVERIFY(dave->waitRegistered());
        const auto room = groupFromProgram({mBob->uri(), dave->uri()}, "refusals");
        QVERIFY(room);
        const auto joined = [](const std::shared_ptr<ChatPeer> &peer) {
            return peer->conferenceRoomWithSubject("refusals") != nullptr;
        };
        QVERIFY(waitFor([&]() { return created(room) && joined(mBob) && joined(dave); }));
        // Each text is too large for dave's side from now on.
        dave->core->getConfig()->setInt("chat", "max_incoming_message_size", 1);
        const auto core = sendFromProgram(room, "to everyone");
        QVERIFY(core);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("message", core.get());
        QQmlComponent component(&engine);
        component.setData(PanelsQml, QUrl("qrc:/MessageDetails.qml"));
        std::unique_ptr<QObject> panels(component.create());
        QVERIFY2(panels, qPrintable(component.errorString()));
        auto delivery = panels->property("delivery").value<ImdnStatusProxy *>();
        panels->setProperty("deliveryTab", 3);
        QCOMPARE(delivery->getFilter(), State::StateNotDelivered);
        QVERIFY(waitFor([&]() { return addresses(*delivery) == QStringList{QString::fromStdString(dave->uri())}; }));
        QVERIFY(mBob->waitReceivedText("to everyone"));
        // Bob does not mark the text as read in this test, so he stays under delivered rather than
        // displayed.
        panels->setProperty("deliveryTab", 1);
        QVERIFY(waitFor([&]() { return addresses(*delivery) == QStringList{QString::fromStdString(mBob->uri())}; }));
        // Checked only after dave's failure has been reported; earlier, an empty list could just
        // mean that the text was still on its way.
        QVERIFY(dave->received().empty());
        QCOMPARE(core->getMessageState(), State::StateDelivered);
    }
};

// Every user a test makes a peer for must be listed here, dave included, and the groups need the
// conference server.
int main(int argc, char *argv[]) {
    chatpeers::Options options;
    options.users = {"bob", "carol", "dave"};
    options.conferenceServer = true;
    return chatpeers::run<MessageDetailsTest>(argc, argv, options);
}
#include "tst_messagedetails.moc"
