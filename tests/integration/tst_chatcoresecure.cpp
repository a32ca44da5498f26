/*
 * Runs the program's account in secure mode against a peer engine for bob, and checks which
 * conversations count as encrypted, writable and secured. Work on the program's engine, its rooms
 * and its call goes through inSdkThread, while bob's engine is driven directly from the test. What
 * depends on the servers or the other side is polled with waitFor, because it settles some time
 * after the call that starts it. Both tests share the bob that initTestCase makes, and each
 * creates its own rooms with him.
 */
#include "ChatPeers.hpp"
#include "SdkThread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "models/tool/ToolModel.hpp"

#include <QTest>

#include <memory>

#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_params.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>

using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;

// The program's account in secure mode: its messages must be end-to-end encrypted.
class ChatCoreSecureTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;

private slots:
    // Registration alone is not enough: the keys of both sides are awaited too, as the tests go on
    // to create encrypted conversations at once. A failure here makes Qt Test skip the tests, so
    // they can use mBob without checking it.
    void initTestCase() {
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(waitFor([]() { return inSdkThread([]() { return chatpeers::programCore()->kestX3DhAvailable(); }); }));
        QVERIFY(waitFor([this]() { return mBob->keysAvailable(); }));
    }

    // A plain room cannot be written in while the account wants encryption; an encrypted one can.
    void onlyEncryptedConversationsAreWritable() {
        const std::string bob = mBob->uri();
        // The defaults describe a failed creation: Made{} holds a null core, which the QVERIFY on
        // core catches before anything is read through it.
        struct Made {
            QSharedPointer<ChatCore> core;
            bool roomReadOnly = true;
        };
        // Built by hand with the Basic backend, since ToolModel::createChat gives an encrypted
        // room in this mode. The core and the room's own flag are taken in one visit to the SDK
        // thread.
        auto plain = inSdkThread([bob]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Basic));
            auto room = core->createChatRoom(params, {parlovox::Factory::get()->createAddress(bob)});
            return room ? Made{ChatCore::create(room), room->isReadOnly()} : Made{};
        });
        QVERIFY(plain.core);
        // The SDK's room accepts messages, so the read-only state expected from ChatCore below
        // comes from the program's own rule and not from the room.
        QVERIFY(!plain.roomReadOnly);
        QVERIFY(plain.core->getIsBasic());
        QVERIFY(!plain.core->getIsEncrypted());
        QVERIFY(plain.core->getIsReadOnly());

        auto encrypted = inSdkThread([bob]() {
            auto room = ToolModel::createChat(parlovox::Factory::get()->createAddress(bob));
            return room ? Made{ChatCore::create(room), room->isReadOnly()} : Made{};
        });
        QVERIFY(encrypted.core);
        QVERIFY(encrypted.core->getIsEncrypted());
        // The room may still be under creation here, so the core is compared with what the room
        // itself said, whichever value that was. Only after Created must it be writable.
        QCOMPARE(encrypted.core->getIsReadOnly(), encrypted.roomReadOnly);
        QTRY_COMPARE_WITH_TIMEOUT(encrypted.core->getChatRoomState(), ParlovoxEnums::ChatRoomState::Created,
                                  EventTimeoutMs);
        QVERIFY(!encrypted.core->getIsReadOnly());
    }

    // Once bob's device is verified by the code read in a call, a conversation with him is secured; a second device
    // of his that nobody verified lowers him, and the conversation's history tells it as an important event.
    void aVerifiedPeerSecuresTheConversationUntilHisNewDeviceComes() {
        const std::string bob = mBob->uri();
        auto room =
            inSdkThread([bob]() { return ToolModel::createChat(parlovox::Factory::get()->createAddress(bob)); });
        QVERIFY(room);
        QVERIFY(waitFor([room]() {
            return inSdkThread([room]() { return room->getState(); }) == parlovox::ChatRoom::State::Created;
        }));
        // The first message brings bob's device key.
        inSdkThread([room]() { room->createMessageFromUtf8("keys, please")->send(); });
        QVERIFY(mBob->waitReceivedText("keys, please"));
        // Gives None while the participant list is empty, so a poll simply goes on instead of
        // calling front() on an empty list.
        const auto bobLevel = [room]() {
            return inSdkThread([room]() {
                const auto participants = room->getParticipants();
                return participants.empty() ? parlovox::SecurityLevel::None : participants.front()->getSecurityLevel();
            });
        };
        QVERIFY(waitFor([&]() { return bobLevel() == parlovox::SecurityLevel::EndToEndEncrypted; }));
        // A new ChatCore is made for each of these checks, so none depends on an older one having
        // been told of the change.
        QVERIFY(!inSdkThread([room]() { return ChatCore::create(room); })->getIsSecured());

        auto call = inSdkThread([bob]() {
            auto core = chatpeers::programCore();
            auto params = core->createCallParams(nullptr);
            // ZRTP supplies the short codes that the two sides compare below.
            params->setMediaEncryption(parlovox::MediaEncryption::ZRTP);
            return core->inviteAddressWithParams(parlovox::Factory::get()->createAddress(bob), params);
        });
        QVERIFY(call);
        // Declared outside the lambda because the call is still needed after the poll: to accept
        // it, to read its code and to see it Released.
        std::shared_ptr<parlovox::Call> incoming;
        QVERIFY(waitFor([&]() {
            const auto calls = mBob->core->getCalls();
            incoming = calls.empty() ? nullptr : calls.front();
            return incoming && incoming->getState() == parlovox::Call::State::IncomingReceived;
        }));
        QCOMPARE(incoming->accept(), 0);
        const auto ourCode = [call]() { return inSdkThread([call]() { return call->getLocalAuthenticationToken(); }); };
        // The codes are empty until the key exchange is done, and each side reaches that point on
        // its own, so both are awaited before either is used.
        QVERIFY(waitFor([&]() { return !ourCode().empty() && !incoming->getLocalAuthenticationToken().empty(); }));
        const std::string theirs = incoming->getLocalAuthenticationToken();
        // Each side is handed the code the other one shows, as if it had been read aloud.
        inSdkThread([call, theirs]() { call->checkAuthenticationTokenSelected(theirs); });
        incoming->checkAuthenticationTokenSelected(ourCode());
        inSdkThread([call]() { call->terminate(); });
        QVERIFY(waitFor([&]() { return incoming->getState() == parlovox::Call::State::Released; }));
        QVERIFY(waitFor([&]() { return bobLevel() == parlovox::SecurityLevel::EndToEndEncryptedAndVerified; }));
        QVERIFY(inSdkThread([room]() { return ChatCore::create(room); })->getIsSecured());

        // Bob's tablet joins the conversation at the server's next look at his devices.
        auto tablet = ChatPeer::make("bob");
        QVERIFY(tablet->waitRegistered());
        QVERIFY(waitFor([&]() { return tablet->keysAvailable(); }));
        // The level drops one step and not to None: the tablet has keys, but no code was compared
        // with it. The usual timeout is extended by ten seconds for this.
        QVERIFY(waitFor([&]() { return bobLevel() == parlovox::SecurityLevel::EndToEndEncrypted; },
                        EventTimeoutMs + 10000));
        QVERIFY(!inSdkThread([room]() { return ChatCore::create(room); })->getIsSecured());
        // The loop does not stop at the first match, so the last downgrade listed is kept; with
        // none, the pointer stays null and the next check fails.
        const auto notice = inSdkThread([room]() {
            QSharedPointer<EventLogCore> found;
            for (const auto &event :
                 room->getHistory(0, static_cast<unsigned>(parlovox::ChatRoom::HistoryFilter::Notice)))
                if (event->getType() == parlovox::EventLog::Type::ConferenceSecurityEvent &&
                    event->getSecurityEventType() ==
                        static_cast<int>(parlovox::EventLog::SecurityEventType::SecurityLevelDowngraded))
                    found = EventLogCore::create(event, room);
            return found;
        });
        QVERIFY(notice);
        QVERIFY(notice->isImportant());
        QVERIFY(notice->isHandled());
        QCOMPARE(notice->getEventDetails(), QStringLiteral("Security level degraded by bob"));
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    options.users = {"bob"};
    options.conferenceServer = true;
    options.keyServer = true;
    options.secureMode = true;
    return chatpeers::run<ChatCoreSecureTest>(argc, argv, options);
}

#include "tst_chatcoresecure.moc"
