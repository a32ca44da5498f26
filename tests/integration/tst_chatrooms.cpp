#include "ChatPeers.hpp"
#include "SdkThread.hpp"
#include "models/call/CallModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/chat_params.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>

using chatpeers::ChatPeer;
using chatpeers::waitFor;
using Capabilities = parlovox::ChatRoom::Capabilities;
using Backend = parlovox::ChatRoom::Backend;

// Rooms are made and found as the interface asks for them, with the conference server and the key server at hand:
// the kind and encryption of a one-to-one room follow the account's mode and what end-to-end encryption allows.
namespace {
std::shared_ptr<parlovox::Address> addressOf(const std::string &uri) {
    return inSdkThread([uri]() { return ToolModel::interpretUrl(QString::fromStdString(uri)); });
}

// The program's account in secure mode (only end-to-end encrypted chat) or not.
void setSecureMode(bool secure) {
    inSdkThread([secure]() {
        auto account = chatpeers::programCore()->getDefaultAccount();
        auto params = account->getParams()->clone();
        params->setInstantMessagingEncryptionMandatory(secure);
        account->setParams(params);
    });
}

void setDefaultDomain(const std::string &domain) {
    inSdkThread([domain]() { chatpeers::programCore()->getConfig()->setString("app", "default_domain", domain); });
}

bool has(const std::shared_ptr<parlovox::ChatRoom> &room, Capabilities capability) {
    return inSdkThread([&]() { return room->hasCapability(static_cast<int>(capability)); });
}

std::shared_ptr<parlovox::ChatRoom> roomInCreation() {
    return inSdkThread([]() { return CoreModel::getInstance()->mChatRoomInCreation; });
}

// The room a creation made and the room in creation right after it, in the same turn of the SDK thread: the
// program's conversation list clears the latter as soon as it lists the room.
template <typename Create>
std::pair<std::shared_ptr<parlovox::ChatRoom>, std::shared_ptr<parlovox::ChatRoom>>
createdAndInCreation(Create create) {
    return inSdkThread([create]() {
        auto room = create();
        return std::make_pair(room, CoreModel::getInstance()->mChatRoomInCreation);
    });
}
} // namespace

class ChatRoomsTest : public QObject {
    Q_OBJECT

    // The same devices for the whole suite: end-to-end encryption and the conference server keep following every
    // device a user ever had.
    std::shared_ptr<ChatPeer> bob;
    std::shared_ptr<ChatPeer> carol;

private slots:
    void initTestCase() {
        bob = ChatPeer::make("bob");
        carol = ChatPeer::make("carol");
        for (const auto &peer : {bob, carol}) {
            QVERIFY(peer->waitRegistered());
            QVERIFY(waitFor([&]() { return peer->keysAvailable(); }));
        }
        QVERIFY(waitFor(chatpeers::programRegistered));
        QVERIFY(waitFor([]() { return inSdkThread([]() { return chatpeers::programCore()->kestX3DhAvailable(); }); }));
        QVERIFY(inSdkThread([]() { return ToolModel::isEndToEndEncryptedChatAvailable(); }));
    }

    // Which parameters a one-to-one room is asked with: the first row of the mode table that holds.
    void oneToOneParametersFollowTheAccountsMode_data() {
        QTest::addColumn<bool>("secure");
        QTest::addColumn<bool>("endToEnd");
        QTest::addColumn<QString>("defaultDomain");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<int>("backend");
        QTest::addColumn<int>("securityLevel");
        const QString domain = QString::fromStdString(chatpeers::environment().domain());
        const QString bob = QString::fromStdString(chatpeers::uriOf("bob"));
        const int conference = static_cast<int>(Backend::Conference);
        const int basic = static_cast<int>(Backend::Basic);
        QTest::newRow("secure, same domain") << true << true << domain << bob << conference << 2;
        QTest::newRow("secure, domain in capitals") << true << true << domain.toUpper() << bob << conference << 2;
        QTest::newRow("secure, other domain") << true << true << domain << "sip:eve@elsewhere.test" << -1 << -1;
        QTest::newRow("secure, not the default domain") << true << true << "other.test" << bob << -1 << -1;
        QTest::newRow("interoperable, end-to-end available") << false << true << domain << bob << conference << 2;
        QTest::newRow("interoperable, end-to-end off") << false << false << domain << bob << basic << 0;
    }
    void oneToOneParametersFollowTheAccountsMode() {
        QFETCH(bool, secure);
        QFETCH(bool, endToEnd);
        QFETCH(QString, defaultDomain);
        QFETCH(QString, peer);
        QFETCH(int, backend);
        QFETCH(int, securityLevel);
        setSecureMode(secure);
        setDefaultDomain(defaultDomain.toStdString());
        inSdkThread([endToEnd]() { chatpeers::programCore()->getConfig()->setBool("e2e", "enabled", endToEnd); });
        const auto restore = qScopeGuard([]() {
            setSecureMode(false);
            setDefaultDomain(chatpeers::environment().domain());
            inSdkThread([]() { chatpeers::programCore()->getConfig()->setBool("e2e", "enabled", true); });
        });
        QCOMPARE(inSdkThread([]() { return ToolModel::isEndToEndEncryptedChatAvailable(); }), endToEnd);
        auto remote = addressOf(peer.toStdString());
        const auto params = inSdkThread([remote]() { return ToolModel::getChatRoomParams(nullptr, remote); });
        if (backend < 0) {
            QVERIFY(!params);
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^failed to create chatroom params for address " + peer + "$"));
            QVERIFY(!inSdkThread([remote]() { return ToolModel::createChat(remote); }));
            QVERIFY(!roomInCreation());
            return;
        }
        QVERIFY(params);
        QCOMPARE(params->getChatParams()->getBackend(), backend);
        QCOMPARE(params->getSecurityLevel(), securityLevel);
        QVERIFY(params->chatEnabled());
        QVERIFY(!params->groupEnabled());
        QVERIFY(!params->audioEnabled());
        QVERIFY(!params->videoEnabled());
        QVERIFY(!params->getChatParams()->ephemeralEnabled());
        QCOMPARE(params->getAccount(), inSdkThread([]() { return chatpeers::programCore()->getDefaultAccount(); }));
    }

    // A one-to-one room with bob: basic while end-to-end encryption is off, else end-to-end encrypted at the
    // conference server; created once, then found again by the look-up.
    void aOneToOneRoomIsCreatedThenFound_data() {
        QTest::addColumn<bool>("endToEnd");
        QTest::newRow("basic") << false;
        QTest::newRow("end-to-end encrypted") << true;
    }
    void aOneToOneRoomIsCreatedThenFound() {
        QFETCH(bool, endToEnd);
        inSdkThread([endToEnd]() { chatpeers::programCore()->getConfig()->setBool("e2e", "enabled", endToEnd); });
        const auto restore = qScopeGuard(
            []() { inSdkThread([]() { chatpeers::programCore()->getConfig()->setBool("e2e", "enabled", true); }); });

        QVERIFY(!inSdkThread(
            []() { return ToolModel::lookupChatForAddress(ToolModel::interpretUrl("sip:nobody@quilbex7.test")); }));
        const auto uri = QString::fromStdString(bob->uri());
        const auto [room, inCreation] =
            createdAndInCreation([uri]() { return ToolModel::createChat(ToolModel::interpretUrl(uri)); });
        QVERIFY(room);
        const auto remove =
            qScopeGuard([room]() { inSdkThread([room]() { chatpeers::programCore()->deleteChatRoom(room); }); });
        QCOMPARE(inCreation, room);
        QCOMPARE(has(room, Capabilities::Basic), !endToEnd);
        QCOMPARE(has(room, Capabilities::Conference), endToEnd);
        QCOMPARE(has(room, Capabilities::Encrypted), endToEnd);
        if (endToEnd) {
            QVERIFY(has(room, Capabilities::OneToOne));
            QVERIFY(waitFor([&]() {
                return inSdkThread([&]() { return room->getState(); }) == parlovox::ChatRoom::State::Created;
            }));
            // bob's device is in the room too before anything is sent into it.
            QVERIFY(waitFor([&]() { return bob->conferenceRoomWithSubject("Dummy subject") != nullptr; }));
        }
        QCOMPARE(inSdkThread([&]() {
                     return ToolModel::lookupChatForAddress(
                         ToolModel::interpretUrl(QString::fromStdString(bob->uri())));
                 }),
                 room);

        // A message goes through it to bob.
        inSdkThread([&]() { room->createMessageFromUtf8(endToEnd ? "sealed hello" : "plain hello")->send(); });
        QVERIFY(bob->waitReceivedText(endToEnd ? "sealed hello" : "plain hello"));
    }

    // The conversation of a call: a room with the call's remote party for a plain call, found again through the
    // call; made end-to-end encrypted here, where that is on.
    void theChatOfACallIsCreatedThenFound() {
        auto outgoing = bob->core->inviteAddressWithParams(
            parlovox::Factory::get()->createAddress(chatpeers::programUri()), bob->core->createCallParams(nullptr));
        QVERIFY(outgoing);
        std::shared_ptr<parlovox::Call> call;
        QVERIFY(waitFor([&]() {
            call = inSdkThread([]() {
                const auto calls = chatpeers::programCore()->getCalls();
                return calls.empty() ? nullptr : calls.front();
            });
            return call != nullptr;
        }));
        auto model = inSdkThread([&]() { return CallModel::create(call); });
        const auto hangUp = qScopeGuard([&]() {
            inSdkThread([&]() { model->removeListener(); });
            model.reset();
            outgoing->terminate();
        });
        QVERIFY(!inSdkThread([&]() { return ToolModel::lookupCurrentCallChat(model); }));
        const auto before = roomInCreation();
        auto room = inSdkThread([&]() { return ToolModel::createCurrentCallChat(model); });
        QVERIFY(room);
        const auto remove =
            qScopeGuard([room]() { inSdkThread([room]() { chatpeers::programCore()->deleteChatRoom(room); }); });
        QCOMPARE(roomInCreation(), before);
        QVERIFY(has(room, Capabilities::OneToOne));
        QVERIFY(has(room, Capabilities::Encrypted));
        QVERIFY(waitFor(
            [&]() { return inSdkThread([&]() { return room->getState(); }) == parlovox::ChatRoom::State::Created; }));
        QCOMPARE(inSdkThread([&]() {
                     const auto participants = room->getParticipants();
                     return participants.size() == 1 ? participants.front()->getAddress()->asStringUriOnly()
                                                     : std::string();
                 }),
                 bob->uri());
        QCOMPARE(inSdkThread([&]() { return ToolModel::lookupCurrentCallChat(model); }), room);
    }

    // A group room is always asked for end-to-end encrypted at the conference server, with its subject and
    // participants, and is remembered as the room in creation.
    void aGroupRoomIsCreatedEncryptedWithItsSubject() {
        const auto bobUri = QString::fromStdString(bob->uri());
        const auto carolUri = QString::fromStdString(carol->uri());
        const auto [room, inCreation] = createdAndInCreation([bobUri, carolUri]() {
            return ToolModel::createGroupChat(QStringLiteral("Team talk"),
                                              {ToolModel::interpretUrl(bobUri), ToolModel::interpretUrl(carolUri)});
        });
        QVERIFY(room);
        QCOMPARE(inCreation, room);
        QVERIFY(has(room, Capabilities::Conference));
        QVERIFY(has(room, Capabilities::Encrypted));
        QVERIFY(!has(room, Capabilities::OneToOne));
        QVERIFY(waitFor(
            [&]() { return inSdkThread([&]() { return room->getState(); }) == parlovox::ChatRoom::State::Created; }));
        QCOMPARE(inSdkThread([&]() { return room->getSubject(); }), std::string("Team talk"));
        QVERIFY(waitFor([&]() {
            return bob->conferenceRoomWithSubject("Team talk") && carol->conferenceRoomWithSubject("Team talk");
        }));
        QVERIFY(bob->conferenceRoomWithSubject("Team talk")->hasCapability(static_cast<int>(Capabilities::Encrypted)));

        // A creation that the engine refuses still replaces the room in creation, with null.
        QTest::ignoreMessage(QtWarningMsg, "[ToolModel] Failed to create group chat");
        QVERIFY(!inSdkThread([]() { return ToolModel::createGroupChat(QStringLiteral("Nobody"), {}); }));
        QVERIFY(!roomInCreation());
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    options.conferenceServer = true;
    options.keyServer = true;
    return chatpeers::run<ChatRoomsTest>(argc, argv, options);
}

#include "tst_chatrooms.moc"
