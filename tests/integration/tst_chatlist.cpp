#include "ChatPeers.hpp"
#include "SdkThread.hpp"
#include "VariantObject.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/ChatList.hpp"
#include "cores/chat/ChatProxy.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "cores/recorder/RecorderCore.hpp"
#include "cores/recorder/RecorderGui.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Utils.hpp"

#include <QDateTime>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

// The program's conversation list and its proxy, fed by the engine signed in as alice on kamailio, with bob and
// carol as peer engines writing to it.
namespace {
using chatpeers::nextSecond;
using chatpeers::waitFor;

ChatList *appList() {
    return App::getInstance()->getChats();
}

QSharedPointer<ChatCore> coreAt(ChatList *list, int row) {
    return qSharedPointerObjectCast<ChatCore>(list->getAt(row));
}

QString titleAt(QAbstractItemModel *model, int row) {
    auto gui = qobject_cast<ChatGui *>(model->data(model->index(row, 0)).value<QObject *>());
    return gui && gui->getCore() ? gui->getCore()->getTitle() : QString();
}

QStringList titles(QAbstractItemModel *model) {
    QStringList result;
    for (int row = 0; row < model->rowCount(); ++row)
        result.append(titleAt(model, row));
    return result;
}

// The rows as the proxy and the list hold them, with their last-update times, for a failure's message.
QByteArray describe(QAbstractItemModel *proxy) {
    QStringList rows;
    for (int row = 0; row < appList()->rowCount(); ++row)
        if (auto chat = coreAt(appList(), row))
            rows.append(chat->getTitle() + "@" + QString::number(chat->getLastUpdatedTime().toSecsSinceEpoch()));
    return ("shown " + titles(proxy).join(',') + ", listed " + rows.join(',')).toUtf8();
}

// Everything the SDK thread had to post for what it has seen so far has run in the GUI thread.
void settle() {
    inSdkThread([]() { return true; });
    waitFor([]() { return false; }, 50);
}

int unreadWith(const std::string &uri) {
    return inSdkThread([uri]() {
        for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
            if (room->getPeerAddress() && room->getPeerAddress()->asStringUriOnly() == uri)
                return room->getUnreadMessagesCount();
        return -1;
    });
}
} // namespace

class ChatListTest : public QObject {
    Q_OBJECT

    std::shared_ptr<chatpeers::ChatPeer> mBob;
    std::shared_ptr<chatpeers::ChatPeer> mCarol;

    // A peer's text, once the program's engine holds it.
    bool write(const std::shared_ptr<chatpeers::ChatPeer> &peer, const std::string &text) {
        const int before = std::max(0, unreadWith(peer->uri()));
        peer->sendText(chatpeers::programUri(), text);
        return waitFor([&]() { return unreadWith(peer->uri()) > before; });
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = chatpeers::ChatPeer::make("bob");
        mCarol = chatpeers::ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        QVERIFY(waitFor([]() { return appList() != nullptr; }));
    }

    // A message of a conversation the list does not hold adds its row, without announcing it for selection; more
    // messages of it add nothing.
    void aMessageOfAnUnlistedConversationAddsItsRow() {
        QSignalSpy added(appList(), &ChatList::chatAdded);
        QVERIFY(write(mBob, "Hello Alice"));
        QVERIFY(waitFor([]() { return appList()->rowCount() == 1; }));
        QCOMPARE(titles(appList()), QStringList{"bob"});
        const QPointer<QObject> first = appList()->getAt(0).get();
        QVERIFY(write(mBob, "Still there?"));
        settle();
        QCOMPARE(appList()->rowCount(), 1);
        QCOMPARE(appList()->getAt(0).get(), first.data());
        QCOMPARE(added.count(), 0);
    }

    // Newest first; a message moves its conversation to the top without the list itself moving.
    void theProxyShowsTheNewestFirstAndMovesAConversationUp() {
        ChatProxy proxy;
        // Given the list, the proxy has it reload: carol writes once that is done, not while it runs.
        QSignalSpy reloaded(appList(), &QAbstractItemModel::modelReset);
        proxy.setSourceModel(appList());
        QVERIFY(waitFor([&]() { return reloaded.count() == 1 && proxy.rowCount() == 1; }));
        QVERIFY(nextSecond());
        QVERIFY(write(mCarol, "Hi from Carol"));
        // Carol's row may come before her message's time does, and moves up with it.
        QVERIFY2(waitFor([&]() { return titles(&proxy) == QStringList{"carol", "bob"}; }), describe(&proxy));
        const QStringList listOrder = titles(appList());
        QSignalSpy layout(&proxy, &QAbstractItemModel::layoutChanged);
        QVERIFY(nextSecond());
        QVERIFY(write(mBob, "Bob again"));
        QVERIFY(waitFor([&]() { return titles(&proxy) == QStringList{"bob", "carol"}; }));
        QVERIFY(layout.count() > 0);
        QCOMPARE(titles(appList()), listOrder);
        // A second handle on a conversation finds its proxy row as the first one does.
        ChatGui bob(coreAt(appList(), listOrder.indexOf("bob")));
        auto shown = qobject_cast<ChatGui *>(proxy.getAt(0).value<QObject *>());
        QCOMPARE(proxy.findChatIndex(&bob), 0);
        QCOMPARE(proxy.findChatIndex(shown), 0);
    }

    // The search text goes down to the list, which reloads from the engine: a conversation that stays keeps its
    // core, one that comes back has a new one, which the view's handle still finds. The same text again asks for
    // nothing.
    void theListReloadsOnANewSearchText() {
        ChatProxy proxy;
        QSignalSpy resets(appList(), &QAbstractItemModel::modelReset);
        // Given a list, the proxy has it load once.
        proxy.setSourceModel(appList());
        QVERIFY(waitFor([&]() { return resets.count() == 1 && proxy.rowCount() == 2; }));
        resets.clear();
        const int bobRow = titles(appList()).indexOf("bob");
        QVERIFY(bobRow >= 0);
        ChatGui held(coreAt(appList(), bobRow));
        const QPointer<QObject> carol = appList()->getAt(titles(appList()).indexOf("carol")).get();
        proxy.setFilterText(QStringLiteral("carol"));
        QVERIFY(waitFor([&]() { return resets.count() == 1; }));
        QCOMPARE(titles(&proxy), QStringList{"carol"});
        QCOMPARE(appList()->getAt(0).get(), carol.data());
        QCOMPARE(proxy.findChatIndex(&held), -1);
        proxy.setFilterText(QStringLiteral("carol"));
        settle();
        QCOMPARE(resets.count(), 1);
        proxy.setFilterText(QString());
        QVERIFY(waitFor([&]() { return resets.count() == 2 && proxy.rowCount() == 2; }));
        const int row = proxy.findChatIndex(&held);
        QVERIFY(row >= 0);
        auto now = qobject_cast<ChatGui *>(proxy.getAt(row).value<QObject *>());
        QVERIFY(now && now->getCore() != held.getCore());
        QCOMPARE(now->getCore()->getIdentifier(), held.getCore()->getIdentifier());
    }

    // While the search text leaves a conversation out, its messages do not bring it in.
    void aMessageOfAConversationTheSearchLeavesOutAddsNoRow() {
        ChatProxy proxy;
        QSignalSpy resets(appList(), &QAbstractItemModel::modelReset);
        proxy.setSourceModel(appList());
        QVERIFY(waitFor([&]() { return resets.count() == 1; }));
        proxy.setFilterText(QStringLiteral("carol"));
        QVERIFY(waitFor([&]() { return resets.count() == 2; }));
        QCOMPARE(titles(appList()), QStringList{"carol"});
        QTest::ignoreMessage(QtInfoMsg, "[ChatList]: Chat room to add does not match the current filter, return");
        QVERIFY(write(mBob, "Filtered out"));
        settle();
        QCOMPARE(titles(appList()), QStringList{"carol"});
        proxy.setFilterText(QString());
        QVERIFY(waitFor([&]() { return resets.count() == 3 && appList()->rowCount() == 2; }));
    }

    // Another default account shows its own conversations (none here); the first one's come back with it.
    void theListReloadsOnAChangeOfDefaultAccount() {
        QCOMPARE(appList()->rowCount(), 2);
        const auto [alice, other] = inSdkThread([]() {
            auto core = chatpeers::programCore();
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress(chatpeers::uriOf("zoe")));
            params->enableRegister(false);
            auto account = core->createAccount(params);
            core->addAccount(account);
            auto current = core->getDefaultAccount();
            core->setDefaultAccount(account);
            return std::make_pair(current, account);
        });
        QVERIFY(waitFor([]() { return appList()->rowCount() == 0; }));
        inSdkThread([alice = alice, other = other]() {
            chatpeers::programCore()->setDefaultAccount(alice);
            chatpeers::programCore()->removeAccount(other);
        });
        QVERIFY(waitFor([]() { return appList()->rowCount() == 2; }));
    }

    // A conversation the user asks for joins the list announced, so the view can select it; once its room is deleted
    // it leaves.
    void aRequestedConversationJoinsAndLeavesOnDeletion() {
        ChatProxy proxy;
        proxy.setSourceModel(appList());
        QVERIFY(waitFor([&]() { return proxy.rowCount() == 2; }));
        QSignalSpy announced(&proxy, &ChatProxy::chatAdded);
        std::unique_ptr<VariantObject> lookup(
            Utils::getChatForAddress(QString::fromStdString(chatpeers::uriOf("dave"))));
        QVERIFY(lookup);
        QVERIFY(waitFor([&]() { return lookup->getValue().isValid() && announced.count() == 1; }));
        auto created = qobject_cast<ChatGui *>(lookup->getValue().value<QObject *>());
        QVERIFY(created && created->getCore());
        auto relayed = qobject_cast<ChatGui *>(announced.first().first().value<QObject *>());
        QVERIFY(relayed && relayed->getCore());
        QCOMPARE(relayed->getCore()->getIdentifier(), created->getCore()->getIdentifier());
        QCOMPARE(appList()->rowCount(), 3);
        QVERIFY(proxy.findChatIndex(created) >= 0);
        // Asked for again: the same conversation, already listed, adds nothing.
        QCOMPARE(proxy.addChatInList(created), false);
        QCOMPARE(announced.count(), 1);

        QSignalSpy removed(appList(), &QAbstractItemModel::rowsRemoved);
        const std::string identifier = created->getCore()->getIdentifier().toStdString();
        inSdkThread([identifier]() {
            for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
                if (room->getIdentifier() == identifier)
                    chatpeers::programCore()->deleteChatRoom(room);
        });
        QVERIFY(waitFor([&]() { return removed.count() == 1; }));
        settle();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(appList()->rowCount(), 2);
        QCOMPARE(proxy.findChatIndex(created), -1);
    }

    // A group conversation asked for by subject and addresses; a text that names no address is left out.
    void aGroupConversationIsCreatedWithoutTheUnreadableAddress() {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not interpret address")));
        QSignalSpy announced(appList(), &ChatList::chatAdded);
        const int rows = appList()->rowCount();
        std::unique_ptr<VariantObject> created(
            Utils::createGroupChat(QStringLiteral("Plans"), {QString::fromStdString(mCarol->uri()), QString()}));
        QVERIFY(waitFor([&]() { return created->getValue().isValid(); }));
        auto chat = qobject_cast<ChatGui *>(created->getValue().value<QObject *>());
        QVERIFY(chat && chat->getCore());
        QVERIFY(chat->getCore()->getIsGroupChat());
        QCOMPARE(chat->getCore()->getTitle(), QStringLiteral("Plans"));
        // Asked for by the user: announced once the server has made it, for the view to select it.
        QVERIFY(waitFor([&]() { return announced.count() == 1; }));
        QCOMPARE(announced.first().first().value<QSharedPointer<ChatCore>>()->getTitle(), QStringLiteral("Plans"));
        QCOMPARE(appList()->rowCount(), rows + 1);
        // The peer was invited into it.
        QVERIFY(waitFor([&]() { return mCarol->conferenceRoomWithSubject("Plans") != nullptr; }));
    }

    // A received message forwarded into another conversation, and a reply in that one, reach its peer.
    void aMessageIsForwardedAndRepliedTo() {
        const auto lastOf = [](const std::string &uri) {
            return inSdkThread([uri]() {
                for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
                    if (room->getPeerAddress() && room->getPeerAddress()->asStringUriOnly() == uri)
                        return ChatMessageCore::create(room->getLastMessageInHistory());
                return QSharedPointer<ChatMessageCore>();
            });
        };
        ChatMessageGui fromBob(lastOf(mBob->uri()));
        ChatMessageGui fromCarol(lastOf(mCarol->uri()));
        QVERIFY(fromBob.getCore() && fromCarol.getCore());
        const int carolRow = titles(appList()).indexOf("carol");
        QVERIFY(carolRow >= 0);
        ChatGui carol(coreAt(appList(), carolRow));
        Utils::forwardMessageTo(&fromBob, &carol);
        QVERIFY(!fromBob.getCore()->getText().isEmpty());
        QVERIFY(mCarol->waitReceivedText(fromBob.getCore()->getText().toStdString()));
        Utils::sendReplyMessage(&fromCarol, &carol, QStringLiteral("Seen it"), {});
        QVERIFY(mCarol->waitReceivedText("Seen it"));
    }

    // The rich text of a message in a conversation makes links of mentions of its participants only.
    void theRichTextMentionsTheConversationsParticipants() {
        QSignalSpy announced(appList(), &ChatList::chatAdded);
        const int rows = appList()->rowCount();
        const auto asked = mBob->conferenceRoom("Team", {chatpeers::programUri(), mCarol->uri()});
        QVERIFY(asked);
        std::shared_ptr<parlovox::ChatRoom> room;
        QVERIFY(waitFor([&]() {
            room = inSdkThread([]() -> std::shared_ptr<parlovox::ChatRoom> {
                for (const auto &each : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
                    if (each->hasCapability(int(parlovox::ChatRoom::Capabilities::Conference)) &&
                        each->getState() == parlovox::ChatRoom::State::Created && each->getParticipants().size() == 2)
                        return each;
                return nullptr;
            });
            return room != nullptr;
        }));
        // Made at another's request: listed, not announced.
        QVERIFY(waitFor([&]() { return appList()->rowCount() == rows + 1; }));
        settle();
        QCOMPARE(announced.count(), 0);
        ChatGui chat(inSdkThread([room]() { return ChatCore::create(room); }));
        std::unique_ptr<VariantObject> inChat(Utils::encodeTextToQmlRichFormat("hi @bob and @zed", {}, {}, &chat));
        std::unique_ptr<VariantObject> outside(Utils::encodeTextToQmlRichFormat("hi @bob", {}, {}, nullptr));
        QVERIFY(waitFor([&]() { return inChat->getValue().isValid() && outside->getValue().isValid(); }));
        QCOMPARE(inChat->getValue().toString(),
                 QStringLiteral("hi <a style=\"color:#4aa8ff;\" href=\"mention:%1\">@bob</a> and @zed")
                     .arg(QString::fromStdString(mBob->uri())));
        QCOMPARE(outside->getValue().toString(), QStringLiteral("hi @bob"));
    }

    // Requests for a reload while one runs give exactly one more, once the running one is done.
    void reloadRequestsDuringAReloadGiveOneMore() {
        QSignalSpy resets(appList(), &QAbstractItemModel::modelReset);
        QSignalSpy updating(appList(), &ListProxy::isUpdatingChanged);
        for (int request = 0; request < 4; ++request)
            emit appList()->lUpdate();
        QVERIFY(waitFor([&]() { return resets.count() == 2; }));
        settle();
        QCOMPARE(resets.count(), 2);
        // Set and cleared once for each of the two loads.
        QCOMPARE(updating.count(), 4);
    }

    // What the utilities give for an address or a call that names no conversation.
    void noConversationForWhatNamesNone() {
        QCOMPARE(Utils::getCurrentCallChat(nullptr), nullptr);
        std::unique_ptr<VariantObject> none(Utils::getChatForAddress(QString()));
        std::unique_ptr<VariantObject> known(Utils::getChatForAddress(QString::fromStdString(mBob->uri())));
        QVERIFY(waitFor([&]() { return known->getValue().isValid(); }));
        settle();
        QVERIFY(!none->getValue().isValid());
        // The existing conversation, not a new one.
        auto chat = qobject_cast<ChatGui *>(known->getValue().value<QObject *>());
        QVERIFY(chat && chat->getCore());
        QCOMPARE(chat->getCore()->getTitle(), QStringLiteral("bob"));
        QVERIFY(appList()->findChatIndex(chat) >= 0);
    }

    // The conversation of a call is the one with its other party, found rather than made again.
    void theConversationOfACallIsTheOneWithItsPeer() {
        auto calls = qSharedPointerObjectCast<CallList>(App::getInstance()->getCallList());
        QVERIFY(calls);
        const auto call = mBob->core->inviteAddressWithParams(
            parlovox::Factory::get()->createAddress(chatpeers::programUri()), mBob->core->createCallParams(nullptr));
        QVERIFY(call);
        QVERIFY(waitFor([&]() { return calls->getFirstIncomingCall() != nullptr; }));
        CallGui incoming(calls->getFirstIncomingCall());
        const int rows = appList()->rowCount();
        std::unique_ptr<VariantObject> found(Utils::getCurrentCallChat(&incoming));
        QVERIFY(found);
        QVERIFY(waitFor([&]() { return found->getValue().isValid(); }));
        auto chat = qobject_cast<ChatGui *>(found->getValue().value<QObject *>());
        QVERIFY(chat && chat->getCore());
        QCOMPARE(appList()->findChatIndex(chat), titles(appList()).indexOf("bob"));
        settle();
        QCOMPARE(appList()->rowCount(), rows);
        call->terminate();
        QVERIFY(waitFor([&]() { return calls->rowCount() == 0; }));
    }

    // A voice message built from the recorder's file is not sent until asked; sent, it reaches the peer as a voice
    // recording.
    void aVoiceMessageIsBuiltAndSent() {
        RecorderGui recorder;
        QSignalSpy ready(&recorder, &RecorderGui::ready);
        QVERIFY(waitFor([&]() { return !ready.isEmpty(); }));
        RecorderCore *core = recorder.getCore();
        emit core->lStart();
        QVERIFY(waitFor([&]() { return core->getState() == ParlovoxEnums::RecorderState::Running; }));
        QVERIFY(waitFor([&]() { return (emit core->lRefresh(), core->getDuration() >= 500); }));
        emit core->lStop();
        QVERIFY(waitFor([&]() { return core->getState() == ParlovoxEnums::RecorderState::Closed; }));

        ChatGui bob(coreAt(appList(), titles(appList()).indexOf("bob")));
        QVERIFY(bob.getCore());
        const size_t before = mBob->received().size();
        std::unique_ptr<VariantObject> built(Utils::createVoiceRecordingMessage(&recorder, &bob));
        QVERIFY(waitFor([&]() { return built->getValue().isValid(); }));
        auto message = qobject_cast<ChatMessageGui *>(built->getValue().value<QObject *>());
        QVERIFY(message && message->getCore());
        settle();
        QCOMPARE(mBob->received().size(), before);

        Utils::sendVoiceRecordingMessage(&recorder, &bob);
        QVERIFY(mBob->waitReceived(before + 1));
        const auto file = mBob->received().back()->getFileTransferInformation();
        QVERIFY(file);
        QVERIFY(file->isVoiceRecording());
        // Without a recorder nothing is built.
        std::unique_ptr<VariantObject> none(Utils::createVoiceRecordingMessage(nullptr, &bob));
        settle();
        QVERIFY(!none->getValue().isValid());
    }

    // A row reads as a new handle each time, under the display role only.
    void aRowReadsAsANewHandle() {
        auto list = appList();
        QVERIFY(list->rowCount() > 0);
        const QVariant first = list->data(list->index(0, 0));
        const QVariant second = list->data(list->index(0, 0));
        QVERIFY(first.value<QObject *>() && second.value<QObject *>());
        QVERIFY(first.value<QObject *>() != second.value<QObject *>());
        QVERIFY(!list->data(list->index(0, 0), Qt::UserRole).isValid());
        QVERIFY(!list->data(list->index(list->rowCount(), 0)).isValid());
        QVERIFY(!list->data(QModelIndex()).isValid());
    }

    // The number of conversations shown follows the rows, so a view can bind to it.
    void theProxyCountFollowsItsRows() {
        ChatProxy proxy;
        QSignalSpy count(&proxy, &SortFilterProxy::countChanged);
        proxy.setSourceModel(appList());
        QVERIFY(waitFor([&]() { return proxy.getCount() == appList()->rowCount() && count.count() > 0; }));
        count.clear();
        proxy.setFilterText(QStringLiteral("nobody"));
        QVERIFY(waitFor([&]() { return proxy.getCount() == 0 && count.count() > 0; }));
        proxy.setFilterText(QString());
        QVERIFY(waitFor([&]() { return proxy.getCount() > 0; }));
    }

    // As the conversation page makes it: a proxy of QML's own, given the application's list.
    void qmlMakesAProxyOverTheApplicationsList() {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Parlovox\nChatProxy { model: AppCpp.chats }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto proxy = qobject_cast<ChatProxy *>(object.get());
        QVERIFY(proxy);
        QCOMPARE(proxy->getModel(), appList());
        QVERIFY(waitFor([&]() { return proxy->rowCount() == appList()->rowCount(); }));
    }

    // What the proxy answers without a conversation list, or for handles it cannot place.
    void theProxyRefusesWhatIsNoConversation() {
        ChatProxy proxy;
        QSignalSpy changed(&proxy, &ChatProxy::modelChanged);
        QCOMPARE(proxy.findChatIndex(nullptr), -1);
        QCOMPARE(proxy.addChatInList(nullptr), false);
        ChatGui empty;
        QCOMPARE(proxy.findChatIndex(&empty), -1);
        QStringListModel other(QStringList{"a", "b"});
        proxy.setSourceModel(&other);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(proxy.getModel(), nullptr);
        QCOMPARE(proxy.rowCount(), 0);
        ChatGui held(coreAt(appList(), 0));
        QCOMPARE(proxy.findChatIndex(&held), -1);
        QCOMPARE(proxy.addChatInList(&held), false);
    }

    void cleanupTestCase() {
        mBob.reset();
        mCarol.reset();
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    // Mentions are of a group conversation's participants.
    options.conferenceServer = true;
    // Voice messages go as files.
    options.fileTransferServer = true;
    return chatpeers::run<ChatListTest>(argc, argv, options);
}

#include "tst_chatlist.moc"
