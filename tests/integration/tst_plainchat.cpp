/*
 * Exchanges plain text messages between the program, run in this process, and a peer engine for
 * Bob, then checks both what the chat bubbles offer and what either engine has stored.
 * initTestCase waits for both registrations, creates the room and wraps it for QML. The first case
 * sends and receives one message, shows the two in a small window and reads their menus. The
 * second reacts to those same messages, so it depends on the first having run. The program's room
 * and messages are read inside inSdkThread, and results that arrive later are polled with waitFor.
 */
#include "ChatPeers.hpp"
#include "ItemSearch.hpp"
#include "SdkThread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>
#include <string>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

// A one-to-one conversation whose accounts send plain messages, without CPIM, between the running program and a
// peer engine through kamailio: nothing that such messages cannot carry is offered or shown on one side only.
namespace {
using chatpeers::ChatPeer;
using chatpeers::waitFor;

// Two bubbles of one conversation, as the message list shows them.
const char *const BubblesWindow = R"(
import QtQuick
import Parlovox

Window {
    id: window

    property var chat: null
    property var messages: []
    property alias bubbles: bubbles

    width: 700
    height: 500
    color: "white"
    visible: true

    Column {
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 14

        Repeater {
            id: bubbles

            model: window.messages

            ChatMessage {
                required property var modelData

                width: parent.width
                chat: window.chat
                chatMessage: modelData
                isFirstMessage: true
                backgroundColor: isRemoteMessage ? DefaultStyle.main2_100 : DefaultStyle.main1_100
            }
        }
    }
}
)";

QQuickWindow *mainWindow() {
    return App::getInstance()->getMainWindow();
}

// The item a popup's loader or component host made, or the popup's own content.
QQuickItem *popupContent(QQuickItem *button) {
    auto popup = button ? button->property("popup").value<QObject *>() : nullptr;
    auto content = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    // A loader or component host exposes what it made as "item". Without that property the variant
    // is invalid and the content itself is returned; a host that has made nothing yet has the
    // property but gives null.
    const QVariant made = content ? content->property("item") : QVariant();
    return made.isValid() ? made.value<QQuickItem *>() : content;
}

// Gives null until the message has arrived, so callers poll it. The last lookup of "lunch?" comes
// when three texts have been exchanged, so the range asked for has to reach over all three; a case
// that sends more before looking up an old text needs a wider one.
std::shared_ptr<parlovox::ChatMessage> programMessage(const std::shared_ptr<parlovox::ChatRoom> &room,
                                                      const std::string &text) {
    return inSdkThread([room, text]() -> std::shared_ptr<parlovox::ChatMessage> {
        for (const auto &event : room->getHistory(0, 2))
            if (auto message = event->getChatMessage(); message && message->getUtf8Text() == text)
                return message;
        return nullptr;
    });
}

} // namespace

class PlainChatTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<parlovox::ChatRoom> mRoom;
    // Made from mRoom on the SDK thread; mChatGui wraps it for QML. cleanupTestCase releases them
    // in the opposite order.
    QSharedPointer<ChatCore> mChat;
    std::unique_ptr<ChatGui> mChatGui;
    std::unique_ptr<QQuickWindow> mWindow;
    // Owned here as bare pointers: the QML model only refers to them, so they have to outlive
    // mWindow.
    QList<ChatMessageGui *> mShown;

    QQuickItem *bubbleAt(int index) const {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(mWindow->property("bubbles").value<QQuickItem *>(), "itemAt",
                                  Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    }

    // The entries the bubble's menu shows, after a right click on its padding.
    QStringList menuEntries(QQuickItem *bubble) {
        auto chatBubble = itemNamed(bubble, "chatBubble");
        if (!chatBubble)
            return {};
        // Four pixels in from the left edge at half height: in a bubble 40 high that is (4, 20),
        // mapped to window coordinates for the mouse events.
        const QPoint padding = chatBubble->mapToScene(QPointF(4, chatBubble->height() / 2)).toPoint();
        QTest::mouseMove(mWindow.get(), padding);
        QTest::mouseClick(mWindow.get(), Qt::RightButton, Qt::NoModifier, padding);
        auto menu = itemNamed(bubble, "optionsMenu");
        // A menu that does not open in time gives an empty list, which the caller's comparison
        // reports as missing entries.
        if (!waitFor([&]() { return menu->property("popup").value<QObject *>()->property("opened").toBool(); }))
            return {};
        QQuickTest::qWaitForPolish(mWindow.get());
        QStringList entries;
        // Hidden entries stay in the item tree, so visibility decides what counts as offered. The
        // names are kept in child order, and the caller compares that order too.
        for (auto item : popupContent(menu)->childItems())
            if (item->isVisible() && item->objectName().endsWith(QLatin1String("Button")))
                entries << item->objectName();
        return entries;
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
        mainWindow()->showMinimized();
        mRoom = inSdkThread([uri = mBob->uri()]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            return core->createChatRoom(params, {parlovox::Factory::get()->createAddress(uri)});
        });
        QVERIFY(mRoom);
        mChat = inSdkThread([this]() { return ChatCore::create(mRoom); });
        mChatGui = std::make_unique<ChatGui>(mChat);
    }

    void cleanupTestCase() {
        // The window goes first because its bubbles refer to the wrappers deleted next; then come
        // the chat wrapper, its core, the room and finally the peer.
        mWindow.reset();
        qDeleteAll(mShown);
        mChatGui.reset();
        mChat.reset();
        mRoom.reset();
        mBob.reset();
    }

    // Reception info, Reply and the reactions are not offered on a message sent or received; what stays is what a
    // plain message keeps on both sides.
    void aPlainConversationOffersNoReceiptsRepliesOrReactions() {
        QVERIFY(mChat->getIsBasic());
        QVERIFY(mChat->getPlainMessages());
        emit mChat->lSendTextMessage(QStringLiteral("lunch?"));
        std::shared_ptr<parlovox::ChatMessage> sent;
        QVERIFY(waitFor([&]() { return (sent = programMessage(mRoom, "lunch?")) != nullptr; }));
        // Bob answers only after this has arrived, which fixes the order of the two messages.
        QVERIFY(mBob->waitReceivedText("lunch?"));
        mBob->sendText(chatpeers::programUri(), "at noon");
        std::shared_ptr<parlovox::ChatMessage> received;
        QVERIFY(waitFor([&]() { return (received = programMessage(mRoom, "at noon")) != nullptr; }));

        // Using the program's engine lets the bubbles resolve the Parlovox types and the style
        // singleton as the main window does.
        QQmlComponent component(qmlEngine(mainWindow()));
        component.setData(BubblesWindow, QUrl());
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        mWindow->setProperty("chat", QVariant::fromValue(static_cast<QObject *>(mChatGui.get())));
        QVariantList messages;
        for (const auto &message : {sent, received}) {
            auto gui = new ChatMessageGui(inSdkThread([message]() { return ChatMessageCore::create(message); }));
            mShown << gui;
            messages << QVariant::fromValue(static_cast<QObject *>(gui));
        }
        // Set after chat: assigning the model creates the bubbles, and each of them reads
        // window.chat.
        mWindow->setProperty("messages", messages);
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), chatpeers::EventTimeoutMs));
        mWindow->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mWindow.get(), chatpeers::EventTimeoutMs));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));

        // Index 0 is the sent message and 1 the received one, in the order the list above was
        // filled.
        for (int index : {0, 1}) {
            auto bubble = bubbleAt(index);
            QVERIFY(bubble);
            QCOMPARE(menuEntries(bubble), (QStringList{"copyButton", "forwardButton", "deleteButton"}));
            QVERIFY(!itemNamed(bubble, "emojiButton")->isVisible());
            mWindow->grabWindow().save(QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR))
                                           .filePath(QStringLiteral("plain-chat-menu-%1.png").arg(index)));
            // A click in the far corner, (695, 495) for a 700 by 500 window, dismisses the open
            // menu so that the next bubble's right click reaches the bubble.
            const QPoint corner(mWindow->width() - 5, mWindow->height() - 5);
            QTest::mouseMove(mWindow.get(), corner);
            QTest::mouseClick(mWindow.get(), Qt::LeftButton, Qt::NoModifier, corner);
        }
    }

    // A reaction asked for all the same is kept by neither side, nor is the peer's: a mark on one side only would
    // tell each something else.
    void aReactionIsShownOnNeitherSide() {
        const auto received = programMessage(mRoom, "at noon");
        QVERIFY(received);
        auto core = inSdkThread([received]() { return ChatMessageCore::create(received); });
        core->lSendReaction(QStringLiteral("👍"));
        // Each side reacts to the message it received: the program to "at noon", Bob to "lunch?".
        const auto bobsCopy = mBob->waitReceivedText("lunch?");
        QVERIFY(bobsCopy);
        bobsCopy->createReaction("❤️")->send();
        // Bob's next message comes after what he and the program sent before it.
        mBob->sendText(chatpeers::programUri(), "still there?");
        QVERIFY(waitFor([&]() { return programMessage(mRoom, "still there?") != nullptr; }));
        // The program's messages are read on the SDK thread, Bob's copy directly. Finding no
        // reaction means something only now that the later message has arrived.
        QVERIFY(inSdkThread([received]() { return received->getReactions().empty(); }));
        const auto sent = programMessage(mRoom, "lunch?");
        QVERIFY(inSdkThread([sent]() { return sent->getReactions().empty(); }));
        QVERIFY(bobsCopy->getReactions().empty());
        QVERIFY(mBob->reactions().empty());
        QVERIFY(core->getReactions().isEmpty());
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob"};
    options.plainBasicRooms = true;
    options.display = true;
    return chatpeers::run<PlainChatTest>(argc, argv, options);
}

#include "tst_plainchat.moc"
