#include "ChatPeers.hpp"
#include "SdkThread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "models/tool/ToolModel.hpp"

#include <QTest>

#include <memory>

#include <parlovox/address.hh>
#include <parlovox/chat_params.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;

// The program's account in secure mode: its messages must be end-to-end encrypted.
class ChatCoreSecureTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;

private slots:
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
        struct Made {
            QSharedPointer<ChatCore> core;
            bool roomReadOnly = true;
        };
        auto plain = inSdkThread([bob]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Basic));
            auto room = core->createChatRoom(params, {parlovox::Factory::get()->createAddress(bob)});
            return room ? Made{ChatCore::create(room), room->isReadOnly()} : Made{};
        });
        QVERIFY(plain.core);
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
        QCOMPARE(encrypted.core->getIsReadOnly(), encrypted.roomReadOnly);
        QTRY_COMPARE_WITH_TIMEOUT(encrypted.core->getChatRoomState(), ParlovoxEnums::ChatRoomState::Created,
                                  EventTimeoutMs);
        QVERIFY(!encrypted.core->getIsReadOnly());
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
