#include "ChatPeers.hpp"
#include "FocusPeer.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Notifier.hpp"
#include "tools/Utils.hpp"

#include <testpeers/xvfb.hh>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <memory>
#include <tuple>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

// The message notification of the running program on a virtual display with a window manager, for messages that
// peer engines send through kamailio: its card holds the conversation, a click opens that conversation in the main
// window and closes the cards, and no card shows while the conversation is on screen.
namespace {
using chatpeers::waitFor;

Notifier *notifier() {
    return App::getInstance()->getNotifier();
}

QQuickWindow *mainWindow() {
    return App::getInstance()->getMainWindow();
}

QList<QQuickWindow *> cards() {
    QList<QQuickWindow *> found;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto quick = qobject_cast<QQuickWindow *>(window);
            quick && quick->objectName() == QLatin1String("__internalWindow") &&
            !quick->property("__valid").isValid() && quick->isVisible())
            found.append(quick);
    return found;
}

// Only once the card is on the display: a click before would be lost.
bool click(QQuickWindow *window, const char *name) {
    auto item = window->findChild<QQuickItem *>(QLatin1String(name));
    if (!item || !item->isVisible() || !window->isExposed())
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

// The identifier of the program's conversation with a peer; empty while there is none.
QString conversationWith(const std::string &uri) {
    return inSdkThread([uri]() {
        for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
            if (room->getPeerAddress() && room->getPeerAddress()->asStringUriOnly() == uri)
                return QString::fromStdString(room->getIdentifier());
        return QString();
    });
}

std::string lastTextWith(const std::string &uri) {
    return inSdkThread([uri]() {
        for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
            if (room->getPeerAddress() && room->getPeerAddress()->asStringUriOnly() == uri)
                if (const auto last = room->getLastMessageInHistory())
                    return last->getUtf8Text();
        return std::string();
    });
}

QString identifierOf(QObject *chat) {
    auto gui = qobject_cast<ChatGui *>(chat);
    return gui && gui->getCore() ? gui->getCore()->getIdentifier() : QString();
}

QObject *chatOf(QQuickWindow *card) {
    return card->property("notificationData").toMap().value("chat").value<QObject *>();
}
} // namespace

class ChatNotificationTest : public QObject {
    Q_OBJECT

    std::shared_ptr<chatpeers::ChatPeer> mBob;
    std::shared_ptr<chatpeers::ChatPeer> mCarol;

    // A peer's text, once the program's engine holds it and whatever it made the notifier do has run. Its unread
    // count tells nothing: the conversation shown in the main window reads what arrives.
    bool write(const std::shared_ptr<chatpeers::ChatPeer> &peer, const std::string &text) {
        peer->sendText(chatpeers::programUri(), text);
        if (!waitFor([&]() { return lastTextWith(peer->uri()) == text; }))
            return false;
        inSdkThread([]() { return true; });
        waitFor([]() { return false; }, 200);
        return true;
    }

    // Whatever the SDK thread has posted so far has run.
    static void settleEngine() {
        inSdkThread([]() { return true; });
        waitFor([]() { return false; }, 200);
    }

    void closeAll() {
        for (auto card : cards())
            card->close();
        QVERIFY(waitFor([]() { return notifier()->getInstanceCount() == 0 && cards().isEmpty(); }));
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = chatpeers::ChatPeer::make("bob");
        mCarol = chatpeers::ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        // Out of the way: the card's click brings it back.
        mainWindow()->showMinimized();
    }

    void cleanup() { closeAll(); }

    // The card holds the program's own conversation with the sender, and a click there opens it in the main window
    // and closes the card.
    void aMessageShowsItsCardAndAClickOpensTheConversation() {
        QVERIFY(write(mBob, "Lunch at noon?"));
        QVERIFY(waitFor([]() { return cards().size() == 1; }));
        QQuickWindow *card = cards().first();
        const QVariantMap data = card->property("notificationData").toMap();
        QCOMPARE(data.value("chatRoomName").toString(), QStringLiteral("bob"));
        QCOMPARE(data.value("message").toString(), QStringLiteral("Lunch at noon?"));
        QCOMPARE(data.value("isGroupChat").toBool(), false);
        const QString conversation = conversationWith(mBob->uri());
        QVERIFY(!conversation.isEmpty());
        QCOMPARE(identifierOf(chatOf(card)), conversation);
        const QRect inside = card->geometry().adjusted(10, 10, -10, -10);
        QVERIFY(waitFor([&]() {
            return cardPixels(QImage(displayScreenshot(*chatpeers::environment().display,
                                                       QStringLiteral("chat-notification-card"))),
                              inside) > inside.width() * inside.height() / 3;
        }));

        QPointer<QQuickWindow> guarded(card);
        QVERIFY(waitFor([&]() { return click(card, "mousearea"); }));
        QVERIFY(waitFor([&]() { return !guarded || !guarded->isVisible(); }));
        QVERIFY(waitFor([]() { return notifier()->getInstanceCount() == 0; }));
        QVERIFY(
            waitFor([]() { return mainWindow()->isVisible() && mainWindow()->visibility() != QWindow::Minimized; }));
        // The main window shows the conversations tab on that very conversation.
        QVERIFY(waitFor([&]() { return identifierOf(App::getInstance()->getCurrentChat()) == conversation; }));
        auto page = mainWindow()->findChild<QObject *>(QStringLiteral("chatPage"));
        QVERIFY(page);
        QVERIFY(waitFor([&]() {
            auto shown = page->property("item").value<QObject *>();
            return shown && identifierOf(shown->property("selectedChatGui").value<QObject *>()) == conversation;
        }));
        // Drawn on the display, not only mapped.
        QVERIFY(waitFor([]() {
            const QImage shot(
                displayScreenshot(*chatpeers::environment().display, QStringLiteral("chat-notification-opened")));
            const QRect area = mainWindow()->geometry().intersected(shot.rect()).adjusted(20, 40, -20, -20);
            int drawn = 0;
            for (int y = area.top(); y <= area.bottom(); y += 8)
                for (int x = area.left(); x <= area.right(); x += 8)
                    drawn += shot.pixelColor(x, y) != QColor(Qt::black);
            return area.width() > 0 && drawn > (area.width() / 8) * (area.height() / 8) / 2;
        }));
    }

    // A group conversation's card is named after its subject and names the sender.
    void aGroupMessageShowsItsSubjectAndSender() {
        mBob->conferenceRoom("Weekend", {chatpeers::programUri(), mCarol->uri()});
        std::shared_ptr<parlovox::ChatRoom> room;
        QVERIFY(waitFor([&]() { return (room = mBob->conferenceRoomWithSubject("Weekend")) != nullptr; }));
        QVERIFY(waitFor([]() {
            return inSdkThread([]() {
                for (const auto &each : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
                    if (each->getSubject() == "Weekend" && each->getState() == parlovox::ChatRoom::State::Created)
                        return true;
                return false;
            });
        }));
        mBob->sendText(room, "Hike on Sunday?");
        QVERIFY(waitFor([]() { return cards().size() == 1; }));
        const QVariantMap data = cards().first()->property("notificationData").toMap();
        QCOMPARE(data.value("chatRoomName").toString(), QStringLiteral("Weekend"));
        QCOMPARE(data.value("avatarUri").toString(), QStringLiteral("Weekend"));
        QCOMPARE(data.value("isGroupChat").toBool(), true);
        QCOMPARE(data.value("remoteAddress").toString(), QStringLiteral("bob"));
        QCOMPARE(data.value("message").toString(), QStringLiteral("Hike on Sunday?"));
        auto chat = qobject_cast<ChatGui *>(chatOf(cards().first()));
        QVERIFY(chat && chat->getCore() && chat->getCore()->getIsGroupChat());
        auto sender = cards().first()->findChild<QQuickItem *>(QStringLiteral("sender"));
        QVERIFY(sender);
        QVERIFY(waitFor([&]() { return sender->isVisible(); }));
        QCOMPARE(sender->property("text").toString(), QStringLiteral("bob"));
    }

    // While the active main window shows the conversation, its messages raise no card; another conversation's do, and
    // so do its own once the window is minimized.
    void noCardWhileThatConversationIsOnScreen() {
        mainWindow()->requestActivate();
        QVERIFY(waitFor([]() { return mainWindow()->isActive(); }));
        QCOMPARE(identifierOf(App::getInstance()->getCurrentChat()), conversationWith(mBob->uri()));
        QVERIFY(write(mBob, "Are you reading?"));
        QVERIFY(cards().isEmpty());
        QCOMPARE(notifier()->getInstanceCount(), 0);

        QVERIFY(write(mCarol, "Carol here"));
        QVERIFY(waitFor([]() { return cards().size() == 1; }));
        QCOMPARE(identifierOf(chatOf(cards().first())), conversationWith(mCarol->uri()));
        closeAll();

        mainWindow()->showMinimized();
        QVERIFY(waitFor([]() { return !mainWindow()->isActive(); }));
        QVERIFY(write(mBob, "Now?"));
        QVERIFY(waitFor([]() { return cards().size() == 1; }));
        QCOMPARE(identifierOf(chatOf(cards().first())), conversationWith(mBob->uri()));
    }

    // The cards of one notification, one per screen, share its conversation: opening it from one closes all of
    // them, while the cross closes only its own. Two cards of one map stand for two screens here.
    void theCardsOfOneNotificationCloseTogether() {
        QVERIFY(write(mCarol, "Twice"));
        QVERIFY(waitFor([]() { return cards().size() == 1; }));
        const QPointer<QQuickWindow> first = cards().first();
        const QVariantMap data = first->property("notificationData").toMap();
        QVERIFY(chatOf(first));
        const auto another = [&first]() -> QQuickWindow * {
            for (auto card : cards())
                if (card != first)
                    return card;
            return nullptr;
        };
        // While the first card holds the conversation, more cards of its map stand for the other screens.
        QVERIFY(notifier()->createNotification(Notifier::ReceivedMessage, data));
        QVERIFY(waitFor([]() { return cards().size() == 2; }));
        QVERIFY(waitFor([&]() { return another() && click(another(), "closeButton"); }));
        QVERIFY(waitFor([]() { return cards().size() == 1 && notifier()->getInstanceCount() == 1; }));
        QCOMPARE(cards().first(), first.data());

        QVERIFY(notifier()->createNotification(Notifier::ReceivedMessage, data));
        QVERIFY(waitFor([]() { return cards().size() == 2; }));
        QVERIFY(waitFor([&]() { return another() && click(another(), "mousearea"); }));
        QVERIFY(waitFor([]() { return cards().isEmpty() && notifier()->getInstanceCount() == 0; }));
        QVERIFY(waitFor(
            [&]() { return identifierOf(App::getInstance()->getCurrentChat()) == conversationWith(mCarol->uri()); }));
    }

    // A mention in a message is a link that opens the page of the contact it names, or the contact creation page
    // filled with its address when no contact has it.
    void aMentionOpensTheContactItNames_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("known");
        QTest::newRow("a contact") << "carol" << true;
        QTest::newRow("no contact") << "bob" << false;
    }
    void aMentionOpensTheContactItNames() {
        QFETCH(QString, user);
        QFETCH(bool, known);
        const QString address = QString::fromStdString(chatpeers::uriOf(user.toStdString()));
        if (known)
            inSdkThread([address]() {
                auto contact = chatpeers::programCore()->createFriend();
                contact->createVcard("Carol Contact");
                contact->addAddress(parlovox::Factory::get()->createAddress(address.toStdString()));
                FriendLists::appList()->addFriend(contact);
            });
        auto layout = mainWindow()->findChild<QQuickItem *>(QStringLiteral("mainPage"));
        QVERIFY(layout);
        QSignalSpy shown(layout, SIGNAL(displayContactRequested(QString)));
        QSignalSpy creating(layout, SIGNAL(createContactRequested(QString, QString)));
        QVERIFY(Utils::openLink(QStringLiteral("mention:") + address));
        QVERIFY(waitFor([&]() { return shown.count() + creating.count() == 1; }));
        if (known) {
            QCOMPARE(shown.first().first().toString(), address);
        } else {
            QCOMPARE(creating.first().value(0).toString(), QString());
            QCOMPARE(creating.first().value(1).toString(), address);
        }
    }

    // A conversation of another account is opened once that account has become the default one, and only then:
    // a later switch of account opens nothing.
    void aConversationOfAnotherAccountOpensOnceItsAccountIsDefault() {
        const auto [alice, zoe, room] = inSdkThread([]() {
            auto core = chatpeers::programCore();
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress(chatpeers::uriOf("zoe")));
            params->enableRegister(false);
            auto account = core->createAccount(params);
            core->addAccount(account);
            auto chatParams = core->createConferenceParams(nullptr);
            chatParams->enableChat(true);
            chatParams->setAccount(account);
            auto chatRoom =
                core->createChatRoom(chatParams, {parlovox::Factory::get()->createAddress(chatpeers::uriOf("bob"))});
            return std::make_tuple(core->getDefaultAccount(), account, chatRoom);
        });
        QVERIFY(room);
        const auto isDefault = [](const std::shared_ptr<parlovox::Account> &account) {
            return inSdkThread([account]() { return chatpeers::programCore()->getDefaultAccount() == account; });
        };
        const QString identifier =
            inSdkThread([room = room]() { return QString::fromStdString(room->getIdentifier()); });
        ChatGui chat(inSdkThread([room = room]() { return ChatCore::create(room); }));
        Utils::openChat(&chat);
        QVERIFY(waitFor([&]() { return isDefault(zoe); }));
        QVERIFY(waitFor([&]() { return identifierOf(App::getInstance()->getCurrentChat()) == identifier; }));

        // Away from the conversations tab, then back to the first account: the conversation stays closed.
        auto tabbar = mainWindow()->findChild<QObject *>(QStringLiteral("tabbar"));
        QVERIFY(tabbar);
        tabbar->setProperty("currentIndex", 0);
        QVERIFY(waitFor([]() { return App::getInstance()->getCurrentChat() == nullptr; }));
        inSdkThread([alice = alice]() { chatpeers::programCore()->setDefaultAccount(alice); });
        QVERIFY(waitFor([&]() { return isDefault(alice); }));
        settleEngine();
        QCOMPARE(App::getInstance()->getCurrentChat(), nullptr);
        inSdkThread([zoe = zoe]() { chatpeers::programCore()->removeAccount(zoe); });
    }

    // A forward, reply or voice message that lacks what it needs tells why on the main window, and sends nothing.
    void aMessageRequestWithoutWhatItNeedsTellsWhy_data() {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("description");
        QTest::newRow("forward into no conversation") << 0 << "Could not forward message : Error in the chat";
        QTest::newRow("forward of no message") << 1 << "Could not forward message : Cannot forward an invalid message";
        QTest::newRow("reply to no message") << 2 << "Could not send reply message : Cannot reply to invalid message";
        QTest::newRow("voice message without recorder")
            << 3 << "Could not send voice message : Error with the recorder";
    }
    void aMessageRequestWithoutWhatItNeedsTellsWhy() {
        QFETCH(int, request);
        QFETCH(QString, description);
        const auto room = inSdkThread([uri = mBob->uri()]() -> std::shared_ptr<parlovox::ChatRoom> {
            for (const auto &each : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
                if (each->getPeerAddress() && each->getPeerAddress()->asStringUriOnly() == uri)
                    return each;
            return nullptr;
        });
        QVERIFY(room);
        ChatGui chat(inSdkThread([room]() { return ChatCore::create(room); }));
        ChatMessageGui message(
            inSdkThread([room]() { return ChatMessageCore::create(room->getLastMessageInHistory()); }));
        const size_t sentBefore = mBob->received().size();
        switch (request) {
        case 0:
            Utils::forwardMessageTo(&message, nullptr);
            break;
        case 1:
            Utils::forwardMessageTo(nullptr, &chat);
            break;
        case 2:
            Utils::sendReplyMessage(nullptr, &chat, QStringLiteral("No"), {});
            break;
        default:
            Utils::sendVoiceRecordingMessage(nullptr, &chat);
        }
        const auto toasts = []() {
            QList<QObject *> result;
            if (auto list = mainWindow()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
                for (const auto &value : list->property("popupList").toList())
                    result << value.value<QObject *>();
            return result;
        };
        QVERIFY(waitFor([&]() { return toasts().size() == 1; }));
        QObject *toast = toasts().first();
        QCOMPARE(toast->property("title").toString(), QStringLiteral("Error"));
        QCOMPARE(toast->property("description").toString(), description);
        QCOMPARE(toast->property("isSuccess").toBool(), false);
        QMetaObject::invokeMethod(toast, "close");
        QVERIFY(waitFor([&]() { return toasts().isEmpty(); }));
        settleEngine();
        QCOMPARE(mBob->received().size(), sentBefore);
    }

    void cleanupTestCase() {
        mBob.reset();
        mCarol.reset();
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob", "carol"};
    options.conferenceServer = true;
    options.display = true;
    return chatpeers::run<ChatNotificationTest>(argc, argv, options);
}

#include "tst_chatnotification.moc"
