#include "App.hpp"
#include "ChatPeers.hpp"
#include "ItemSearch.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/content/ChatMessageContentProxy.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/tool/ToolModel.hpp"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/recorder.hh>

// The message bubble of the running program on a virtual display, bound to the cores of messages that peer
// engines send through kamailio and the conference server, and of messages the program sends them: headers,
// delivery states, reactions and the actions beside the bubble, clicked as a user clicks them.
namespace {
using chatpeers::ChatPeer;
using chatpeers::waitFor;

const QString Heart = QString::fromUtf8("\u2764\uFE0F");
const QString ThumbsUp = QString::fromUtf8("\U0001F44D");

// A column of bubbles, oldest first, coloured by side as the message list colours them.
const char *const BubblesWindow = R"(
import QtQuick
import Parlovox

Window {
    id: window

    property var messages: []
    property alias bubbles: bubbles
    readonly property real dp: DefaultStyle.dp

    width: 900
    height: 760
    color: "white"
    visible: true

    Column {
        width: window.width - 20
        x: 10
        y: 10
        spacing: 14

        Repeater {
            id: bubbles

            model: window.messages

            ChatMessage {
                required property var modelData
                required property int index

                width: parent.width
                chatMessage: modelData
                isFirstMessage: index === 0 || window.messages[index - 1].core.fromAddress !== modelData.core.fromAddress
                backgroundColor: isRemoteMessage ? DefaultStyle.main2_100 : DefaultStyle.main1_100
            }
        }
    }
}
)";

QQuickWindow *mainWindow() {
    return App::getInstance()->getMainWindow();
}

std::shared_ptr<parlovox::Address> address(const std::string &uri) {
    return parlovox::Factory::get()->createAddress(uri);
}

QSharedPointer<ChatMessageCore> coreOf(const std::shared_ptr<parlovox::ChatMessage> &message) {
    return inSdkThread([message]() { return ChatMessageCore::create(message); });
}

// The program's message whose text is text, in whichever of its rooms it arrived; null once the time is up.
std::shared_ptr<parlovox::ChatMessage> waitProgramMessage(const std::string &text) {
    std::shared_ptr<parlovox::ChatMessage> found;
    waitFor([&]() {
        found = inSdkThread([text]() -> std::shared_ptr<parlovox::ChatMessage> {
            for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
                for (const auto &event : room->getHistory(0, 2))
                    if (auto message = event->getChatMessage(); message && message->getUtf8Text() == text)
                        return message;
            return nullptr;
        });
        return found != nullptr;
    });
    return found;
}

// The toasts shown on the main window.
QList<QObject *> toasts() {
    QList<QObject *> result;
    if (auto list = mainWindow()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
        for (const auto &value : list->property("popupList").toList())
            result << value.value<QObject *>();
    return result;
}

QObject *popupOf(QQuickItem *button) {
    return button ? button->property("popup").value<QObject *>() : nullptr;
}

bool opened(QQuickItem *button) {
    auto popup = popupOf(button);
    return popup && popup->property("opened").toBool();
}

// What the popup shows: the item its loader or component host made while it is open.
QQuickItem *popupContent(QQuickItem *button) {
    auto popup = popupOf(button);
    auto content = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    const QVariant made = content ? content->property("item") : QVariant();
    return made.isValid() ? made.value<QQuickItem *>() : content;
}

QPoint centreOf(QQuickItem *item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The text view of a bubble's content column.
QQuickItem *textView(QQuickItem *content) {
    for (auto item : content->childItems()) {
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("ChatTextContent")) &&
            item->isVisible())
            return item;
        if (auto found = textView(item))
            return found;
    }
    return nullptr;
}

// The shown reaction buttons of the quick bar, in their order.
QList<QQuickItem *> quickReactions(QQuickItem *emojiButton) {
    QList<QQuickItem *> buttons;
    if (auto content = popupContent(emojiButton))
        for (auto item : content->childItems())
            if (item->objectName() == QLatin1String("quickReaction"))
                buttons.append(item);
    return buttons;
}

// The components and loaders of a bubble's own items, those of its content column left out.
int componentsAndLoadersOf(QObject *object) {
    if (object->objectName() == QLatin1String("chatBubbleContent"))
        return 0;
    int count = qobject_cast<QQmlComponent *>(object) || object->inherits("QQuickLoader") ? 1 : 0;
    QSet<QObject *> children(object->children().begin(), object->children().end());
    if (auto item = qobject_cast<QQuickItem *>(object))
        for (auto childItem : item->childItems())
            children.insert(childItem);
    for (auto child : children)
        count += componentsAndLoadersOf(child);
    return count;
}

// The status of a bubble's actions row as the bubble reports the pointer over it, before anything else runs; -1
// while the row is not made.
class HoverProbe : public QObject {
    Q_OBJECT

public:
    explicit HoverProbe(QQuickItem *bubble) : mBubble(bubble) {
        connect(bubble, SIGNAL(hoveredChanged()), this, SLOT(record()));
    }
    int statusAtHover = -1;

public slots:
    void record() {
        if (statusAtHover < 0)
            if (auto actions = itemNamed(mBubble, "actionsLayout"))
                statusAtHover = actions->property("status").toInt();
    }

private:
    QQuickItem *mBubble;
};

} // namespace

class ChatMessageViewTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;
    std::unique_ptr<QQuickWindow> mWindow;
    QList<ChatMessageGui *> mShown;
    QSharedPointer<ChatMessageCore> mClickable;

    // Shows one bubble per message, oldest first, laid out and drawn.
    bool show(const QList<QSharedPointer<ChatMessageCore>> &cores) {
        return place(cores) && QQuickTest::qWaitForPolish(mWindow.get());
    }
    // Makes the bubbles at once, before anything the engine posted meanwhile has run.
    bool place(const QList<QSharedPointer<ChatMessageCore>> &cores) {
        QVariantList messages;
        QList<ChatMessageGui *> handles;
        for (const auto &core : cores) {
            auto gui = new ChatMessageGui(core);
            handles.append(gui);
            messages.append(QVariant::fromValue(static_cast<QObject *>(gui)));
        }
        mWindow->setProperty("messages", messages);
        qDeleteAll(mShown);
        mShown = handles;
        return bubbleCount() == cores.size();
    }

    int bubbleCount() const { return bubbles()->property("count").toInt(); }
    QQuickItem *bubbles() const { return mWindow->property("bubbles").value<QQuickItem *>(); }
    QQuickItem *bubbleAt(int index) const {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(bubbles(), "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    }

    // Away from every bubble, so that no actions row shows for the pointer.
    void moveAway() { QTest::mouseMove(mWindow.get(), QPoint(mWindow->width() - 5, mWindow->height() - 5)); }

    // A press on the empty bottom of the window, which closes an open popup.
    void pressOutside() {
        moveAway();
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(mWindow->width() - 5, mWindow->height() - 5));
    }

    // Moves onto the item first, as a hand on the mouse does, so that hover follows.
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(item);
        QVERIFY(item->isVisible());
        QVERIFY(QQuickTest::qWaitForPolish(item->window()));
        QTest::mouseMove(item->window(), centreOf(item));
        QTest::mouseClick(item->window(), button, Qt::NoModifier, centreOf(item));
    }

    // Hovers the bubble and opens its quick-reaction bar.
    void openQuickBar(QQuickItem *bubble) {
        auto chatBubble = itemNamed(bubble, "chatBubble");
        QVERIFY(chatBubble);
        QTest::mouseMove(mWindow.get(), centreOf(chatBubble));
        auto actions = itemNamed(bubble, "actionsLayout");
        QVERIFY(waitFor([&]() { return actions->isVisible(); }));
        auto emojiButton = itemNamed(bubble, "emojiButton");
        click(emojiButton);
        QVERIFY(waitFor([&]() { return opened(emojiButton) && quickReactions(emojiButton).size() == 6; }));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
    }

    // Right click on the bubble's padding, where no content lies.
    void openMenu(QQuickItem *bubble) {
        auto chatBubble = itemNamed(bubble, "chatBubble");
        QVERIFY(chatBubble);
        const QPoint padding = chatBubble->mapToScene(QPointF(4, chatBubble->height() / 2)).toPoint();
        QTest::mouseMove(mWindow.get(), padding);
        QTest::mouseClick(mWindow.get(), Qt::RightButton, Qt::NoModifier, padding);
        QVERIFY(waitFor([&]() { return opened(itemNamed(bubble, "optionsMenu")); }));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
    }

    void closeToasts() {
        for (auto toast : toasts())
            QMetaObject::invokeMethod(toast, "close");
        QVERIFY(waitFor([]() { return toasts().isEmpty(); }));
    }

    QImage screenshot(const QString &name) {
        const QImage image = mWindow->grabWindow();
        image.save(QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name + QStringLiteral(".png")));
        return image;
    }

    // The program's basic room with peer.
    std::shared_ptr<parlovox::ChatRoom> programRoomWith(const ChatPeer &peer) {
        return inSdkThread([uri = peer.uri()]() {
            if (auto room = ToolModel::lookupChatForAddress(address(uri)))
                return room;
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            return core->createChatRoom(params, {address(uri)});
        });
    }

    // A received text of the peer, as the program's core sees it.
    QSharedPointer<ChatMessageCore> receive(ChatPeer &peer, const std::string &text) {
        peer.sendText(chatpeers::programUri(), text);
        const auto message = waitProgramMessage(text);
        return message ? coreOf(message) : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        mainWindow()->showMinimized();
        QQmlComponent component(qmlEngine(mainWindow()));
        component.setData(BubblesWindow, QUrl());
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), chatpeers::EventTimeoutMs));
        mWindow->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mWindow.get(), chatpeers::EventTimeoutMs));
    }

    void init() {
        // A binding loop in a bubble leaves its place and size to the order in which bindings ran.
        QTest::failOnWarning(QRegularExpression("Binding loop detected"));
        moveAway();
    }

    void cleanupTestCase() {
        mWindow.reset();
        qDeleteAll(mShown);
        mShown.clear();
        mClickable.reset();
        mBob.reset();
        mCarol.reset();
    }

    // Before its message is set a bubble lays out as a sent one with no header, no avatar and the idle state; with
    // no parent item it may be 300 wide.
    void aBubbleWithoutMessageLaysOutAsSent() {
        QQmlComponent component(qmlEngine(mainWindow()));
        component.setData("import QtQuick\nimport Parlovox\nChatMessage {}\n", QUrl());
        std::unique_ptr<QQuickItem> bubble(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(bubble, qPrintable(component.errorString()));
        QCOMPARE(bubble->property("isRemoteMessage").toBool(), false);
        QCOMPARE(bubble->property("msgState").toInt(), int(ParlovoxEnums::ChatMessageState::StateIdle));
        QCOMPARE(bubble->property("replyText").toString(), QString());
        QCOMPARE(bubble->property("ownReaction").toString(), QString());
        QCOMPARE(bubble->property("leftPadding").toReal(), 0.0);
        QCOMPARE(bubble->property("maxWidth").toReal(), qreal(qRound(300 * mWindow->property("dp").toReal())));
        // At the right, the side of a sent message.
        bubble->setWidth(400);
        auto chatBubble = itemNamed(bubble.get(), "chatBubble");
        QCOMPARE(chatBubble->mapToItem(bubble.get(), QPointF(chatBubble->width(), 0)).x(), 400.0);
        // A part made only while it shows is absent.
        for (const char *name : {"fromNameText", "forwardLayout", "replyLayout", "avatarLoader", "reactionsButton"}) {
            auto part = itemNamed(bubble.get(), name);
            QVERIFY2(!part || !part->property("visible").toBool(), name);
        }
    }

    // The bubble's lengths follow a change of the screen ratio, as moving the window to another screen makes one.
    void aBubbleFollowsTheScreenRatio() {
        QQmlComponent component(qmlEngine(mainWindow()));
        component.setData("import QtQuick\nimport Parlovox\nChatMessage { width: 400 }\n", QUrl());
        std::unique_ptr<QQuickItem> bubble(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(bubble, qPrintable(component.errorString()));
        const auto setRatio = [&](qreal ratio) {
            QQmlExpression(qmlContext(bubble.get()), bubble.get(), QStringLiteral("DefaultStyle.dp = %1").arg(ratio))
                .evaluate();
        };
        const qreal ratio = mWindow->property("dp").toReal();
        auto chatBubble = itemNamed(bubble.get(), "chatBubble");
        auto content = itemNamed(bubble.get(), "chatBubbleContent");
        auto footer = itemNamed(bubble.get(), "footer");
        for (const qreal scale : {0.5, 1.0}) {
            setRatio(scale);
            const auto scaled = [scale](int length) { return qreal(qRound(length * scale)); };
            QCOMPARE(chatBubble->property("radius").toReal(), scaled(16));
            QCOMPARE(content->position(), QPointF(scaled(18), scaled(12)));
            QCOMPARE(footer->x(), chatBubble->width() - scaled(18) - footer->width());
            QCOMPARE(chatBubble->height(), footer->y() + footer->height() + scaled(6));
            QCOMPARE(bubble->property("maxWidth").toReal(), scaled(300));
        }
        setRatio(ratio);
    }

    // The square corner is made when the message becomes the first of its run, not before, at the sent side's lower
    // right, and hides again when it no longer is; a highlight made before it stays over it.
    void theSquareCornerIsMadeWhenTheRunBeginsThere() {
        QQmlComponent component(qmlEngine(mainWindow()));
        component.setData("import QtQuick\nimport Parlovox\nChatMessage { width: 400 }\n", QUrl());
        std::unique_ptr<QQuickItem> bubble(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(bubble, qPrintable(component.errorString()));
        QVERIFY(!itemNamed(bubble.get(), "squareCorner"));
        QMetaObject::invokeMethod(bubble.get(), "requestHighlight");
        bubble->setProperty("isFirstMessage", true);
        auto corner = itemNamed(bubble.get(), "squareCorner");
        QVERIFY(corner && corner->isVisible());
        auto chatBubble = itemNamed(bubble.get(), "chatBubble");
        QCOMPARE(corner->mapToItem(chatBubble, QPointF(corner->width(), corner->height())),
                 QPointF(chatBubble->width(), chatBubble->height()));
        auto highlight = itemNamed(bubble.get(), "highlightRectangle");
        QCOMPARE(highlight->parentItem(), corner->parentItem());
        QVERIFY(highlight->z() > corner->z());
        bubble->setProperty("isFirstMessage", false);
        QVERIFY(!corner->isVisible());
    }

    // An own message shows the busy indicator until it is sent, then the envelope, the check once the peer has
    // it and the double check once the peer has read it, in the theme's colour at the bubble's right.
    void ownBubbleFollowsTheDeliveryStates() {
        const auto room = programRoomWith(*mBob);
        QVERIFY(room);
        // Made as the message leaves, as the message list makes it for a message the user sends.
        auto core = inSdkThread([room]() {
            auto message = room->createMessageFromUtf8("Did it arrive?");
            message->send();
            return ChatMessageCore::create(message);
        });
        QVERIFY(core);
        QVERIFY(place({core}));
        auto bubble = bubbleAt(0);
        auto icon = itemNamed(bubble, "stateIcon");
        auto busy = itemNamed(bubble, "stateBusyIndicator");
        QVERIFY(icon && busy);
        QVERIFY(icon->isVisible());
        QStringList seen;
        const auto record = [&]() {
            const QString source = icon->property("imageSource").toUrl().toString();
            if (!source.isEmpty() && (seen.isEmpty() || seen.last() != source))
                seen.append(source);
        };
        record();
        connect(core.get(), &ChatMessageCore::messageStateChanged, this, record);
        if (core->getMessageState() == ParlovoxEnums::ChatMessageState::StateInProgress) {
            QVERIFY(busy->isVisible());
            QCOMPARE(icon->property("imageSource").toUrl(), QUrl());
        }
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        const auto atBob = mBob->waitReceivedText("Did it arrive?");
        QVERIFY(atBob);
        QVERIFY(waitFor([&]() { return seen.contains(QStringLiteral("image://internal/check.svg")); }));
        QVERIFY(!busy->isVisible());
        screenshot(QStringLiteral("bubble-delivered-to-user"));
        mBob->markRead(atBob->getChatRoom());
        QVERIFY(waitFor([&]() { return seen.contains(QStringLiteral("image://internal/checks.svg")); }));
        QCOMPARE(seen, (QStringList{"image://internal/envelope-simple.svg", "image://internal/check.svg",
                                    "image://internal/checks.svg"}));
        // The picture in the box is the new one, not the one it keeps while the new one loads.
        QVERIFY(waitFor([&]() { return icon->property("isImageReady").toBool(); }));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));

        // Drawn: the icon's box holds the theme colour, and it stands at the bubble's right, after the time.
        const QImage image = screenshot(QStringLiteral("bubble-displayed"));
        const QRectF box = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
        int themed = 0;
        for (int y = int(box.top()); y < int(box.bottom()); ++y)
            for (int x = int(box.left()); x < int(box.right()); ++x) {
                const QColor pixel = image.pixelColor(x * image.devicePixelRatio(), y * image.devicePixelRatio());
                // Far from the bubble's own light orange: the icon's strokes, anti-aliased.
                themed += pixel.red() > 200 && pixel.green() < 190 && pixel.blue() < 120;
            }
        QVERIFY2(themed > 10, qPrintable(QString::number(themed)));
        auto time = itemNamed(bubble, "timeText");
        auto chatBubble = itemNamed(bubble, "chatBubble");
        QVERIFY(time->mapToScene(QPointF(time->width(), 0)).x() <= icon->mapToScene(QPointF(0, 0)).x());
        QVERIFY(chatBubble->mapToScene(QPointF(0, 0)).x() > mWindow->width() / 2);

        // The peer's reaction hangs from the sent bubble's lower left corner.
        atBob->createReaction(ThumbsUp.toStdString())->send();
        QQuickItem *strip = nullptr;
        QVERIFY(waitFor([&]() { return (strip = itemNamed(bubble, "reactionsButton")) && strip->isVisible(); }));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        QCOMPARE(strip->mapToScene(QPointF(0, 0)).x(), chatBubble->mapToScene(QPointF(0, 0)).x());
        QCOMPARE(strip->mapToScene(QPointF(0, 0)).y() + qRound(6 * mWindow->property("dp").toReal()),
                 chatBubble->mapToScene(QPointF(0, chatBubble->height())).y());
    }

    // A bubble that shows none of its rare parts and was never pointed at holds no component and no loader of its
    // own: hundreds of bubbles would each carry them. The actions row comes with the first hover.
    void aRestingBubbleHoldsNoComponentOrLoader() {
        auto core = receive(*mBob, "Resting");
        QVERIFY(core);
        moveAway();
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        QCOMPARE(componentsAndLoadersOf(bubble), 0);
        QTest::mouseMove(mWindow.get(), centreOf(itemNamed(bubble, "chatBubble")));
        QVERIFY(waitFor(
            [&]() { return itemNamed(bubble, "optionsMenu") && itemNamed(bubble, "actionsLayout")->isVisible(); }));
        moveAway();
    }

    // A reaction from the quick bar reaches the peer and marks its button; another emoji replaces it without a
    // withdrawal first, and the marked one withdraws it. The strip under the bubble follows.
    void aQuickReactionReachesThePeer() {
        auto core = receive(*mBob, "React to me");
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        QVERIFY2(!itemNamed(bubble, "reactionsButton"), "the strip is made with the first reaction");
        const auto restingActions = itemNamed(bubble, "actionsLayout");
        QVERIFY(!restingActions || !restingActions->isVisible());

        openQuickBar(bubble);
        auto emojiButton = itemNamed(bubble, "emojiButton");
        auto buttons = quickReactions(emojiButton);
        QCOMPARE(buttons.first()->property("text").toString(), Heart);
        const auto reactionsBefore = mBob->reactions().size();
        click(buttons.first());
        QVERIFY(waitFor([&]() { return !opened(emojiButton); }));
        QVERIFY(waitFor([&]() { return mBob->reactions().size() == reactionsBefore + 1; }));
        QCOMPARE(QString::fromStdString(mBob->reactions().back()), Heart);
        QVERIFY(waitFor([&]() { return bubble->property("ownReaction").toString() == Heart; }));
        QQuickItem *strip = nullptr;
        QVERIFY(waitFor([&]() { return (strip = itemNamed(bubble, "reactionsButton")) && strip->isVisible(); }));
        QCOMPARE(itemNamed(strip, "reactionBody")->property("text").toString(), Heart);
        QVERIFY(!itemNamed(strip, "reactionCount")->isVisible());
        // The strip hangs from the received bubble's lower right corner.
        auto chatBubble = itemNamed(bubble, "chatBubble");
        QCOMPARE(strip->mapToScene(QPointF(strip->width(), 0)).x(),
                 chatBubble->mapToScene(QPointF(chatBubble->width(), 0)).x());
        QVERIFY(strip->mapToScene(QPointF(0, 0)).y() < chatBubble->mapToScene(QPointF(0, chatBubble->height())).y());

        openQuickBar(bubble);
        buttons = quickReactions(emojiButton);
        QVERIFY(itemNamed(buttons[0], "ownReactionBackground")->isVisible());
        QVERIFY(!itemNamed(buttons[1], "ownReactionBackground")->isVisible());
        // Every emoji of the bar is drawn on the bar's white, not in white.
        const QImage bar = screenshot(QStringLiteral("bubble-quick-bar-heart"));
        for (auto button : buttons) {
            const QRect box = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).toRect();
            int drawn = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    drawn += bar.pixelColor(QPoint(x, y) * bar.devicePixelRatio()).lightness() < 160;
            QVERIFY2(drawn > 10, qPrintable(button->property("text").toString()));
        }
        QCOMPARE(buttons[1]->property("text").toString(), ThumbsUp);
        click(buttons[1]);
        QVERIFY(waitFor([&]() { return bubble->property("ownReaction").toString() == ThumbsUp; }));
        QVERIFY(waitFor([&]() { return mBob->reactions().size() >= reactionsBefore + 2; }));
        QCOMPARE(QString::fromStdString(mBob->reactions()[reactionsBefore + 1]), ThumbsUp);

        // The strip asks for the details and changes nothing.
        QSignalSpy details(bubble, SIGNAL(showReactionsForMessageRequested()));
        QVERIFY(waitFor([&]() { return itemNamed(strip, "reactionBody")->property("text").toString() == ThumbsUp; }));
        click(strip);
        QCOMPARE(details.count(), 1);
        QCOMPARE(bubble->property("ownReaction").toString(), ThumbsUp);
        screenshot(QStringLiteral("bubble-reaction-strip"));

        openQuickBar(bubble);
        click(quickReactions(emojiButton)[1]);
        QVERIFY(waitFor([&]() { return mBob->reactions().size() >= reactionsBefore + 3; }));
        QCOMPARE(mBob->reactions()[reactionsBefore + 2], std::string());
        QVERIFY(waitFor([&]() { return bubble->property("ownReaction").toString().isEmpty(); }));
        QVERIFY(waitFor([&]() { return !strip->isVisible(); }));
    }

    // An emoji picked in the full picker reacts with it, marks no button of the bar, and closes the picker with
    // the bar; picking it again withdraws it.
    void aPickInThePickerReachesThePeer() {
        auto core = receive(*mBob, "Pick for me");
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        const auto reactionsBefore = mBob->reactions().size();
        QString picked;
        for (int round = 0; round < 2; ++round) {
            openQuickBar(bubble);
            auto emojiButton = itemNamed(bubble, "emojiButton");
            auto pickerButton = itemNamed(popupContent(emojiButton), "emojiPickerButton");
            click(pickerButton);
            QVERIFY(waitFor([&]() { return opened(pickerButton); }));
            auto picker = popupContent(pickerButton);
            QVERIFY(picker && picker->objectName() == QLatin1String("emojiPicker"));
            QQuickItem *cell = nullptr;
            QVERIFY(waitFor([&]() {
                auto section = itemNamed(picker, "section0");
                cell = section ? itemNamed(section, "emojiCell") : nullptr;
                return cell && cell->isVisible() &&
                       itemNamed(cell, "emojiSvg")->property("status").toInt() == 1; // Image.Ready
            }));
            QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
            if (round == 0)
                screenshot(QStringLiteral("bubble-emoji-picker"));
            // The picture's file name is the emoji's code points.
            const QString file = itemNamed(cell, "emojiSvg")->property("source").toUrl().fileName();
            QString emoji;
            for (const auto &code : file.section(QLatin1Char('.'), 0, 0).split(QLatin1Char('-'))) {
                const char32_t point = code.toUInt(nullptr, 16);
                emoji += QString::fromUcs4(&point, 1);
            }
            if (round == 0)
                picked = emoji;
            QCOMPARE(emoji, picked);
            click(cell);
            QVERIFY(waitFor([&]() { return !opened(pickerButton) && !opened(emojiButton); }));
            QVERIFY(waitFor([&]() { return mBob->reactions().size() == reactionsBefore + round + 1; }));
            if (round == 0) {
                QCOMPARE(QString::fromStdString(mBob->reactions().back()), picked);
                QVERIFY(waitFor([&]() { return bubble->property("ownReaction").toString() == picked; }));
                openQuickBar(bubble);
                for (auto button : quickReactions(emojiButton))
                    QVERIFY(!itemNamed(button, "ownReactionBackground")->isVisible());
                pressOutside();
                QVERIFY(waitFor([&]() { return !opened(emojiButton); }));
            } else {
                QCOMPARE(mBob->reactions().back(), std::string());
                QVERIFY(waitFor([&]() { return bubble->property("ownReaction").toString().isEmpty(); }));
            }
        }
    }

    // The bar marks a reaction only when it is the very same text: a heart without the emoji selector is another
    // reaction, which the bar's heart replaces rather than withdraws.
    void theBarMarksOnlyTheExactEmoji() {
        auto core = receive(*mBob, "A plain heart");
        QVERIFY(core);
        const QString plainHeart = QString::fromUtf8("\u2764");
        const auto reactionsBefore = mBob->reactions().size();
        core->lSendReaction(plainHeart);
        QVERIFY(waitFor([&]() { return core->getOwnReaction() == plainHeart; }));
        QVERIFY(waitFor([&]() { return mBob->reactions().size() == reactionsBefore + 1; }));
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        openQuickBar(bubble);
        auto emojiButton = itemNamed(bubble, "emojiButton");
        for (auto button : quickReactions(emojiButton))
            QVERIFY(!itemNamed(button, "ownReactionBackground")->isVisible());
        click(quickReactions(emojiButton).first());
        QVERIFY(waitFor([&]() { return mBob->reactions().size() == reactionsBefore + 2; }));
        QCOMPARE(QString::fromStdString(mBob->reactions().back()), Heart);
        QVERIFY(waitFor([&]() { return bubble->property("ownReaction").toString() == Heart; }));
    }

    // Bob records a second of tone and sends it as a voice message: the program's message, with its voice content
    // still on the peers' plain-http server, which nothing fetches by itself; uploaded to upload, a path of the
    // server that may choose how the file is served.
    QSharedPointer<ChatMessageCore> receiveVoiceMessage(std::unique_ptr<ChatMessageContentGui> &content,
                                                        const std::string &upload = "/upload") {
        const QString tone = QDir(mBob->folder()).filePath(QStringLiteral("voice.wav"));
        if (!tonefiles::writeWav(tone, 16000, tonefiles::tone(440, 16000, 3000)))
            return nullptr;
        auto config = mBob->core->getConfig();
        config->setString("sound", "file_card_capture", tone.toStdString());
        config->setString("sound", "capture_dev_id", "File: file");
        auto params = mBob->core->createRecorderParams();
        params->setFileFormat(2);
        const auto recording = mBob->core->createRecorder(params);
        if (!recording ||
            recording->open(QDir(mBob->folder()).filePath(QStringLiteral("voice.mka")).toStdString()) != 0 ||
            recording->start() != 0 || !waitFor([&]() { return recording->getDuration() >= 1000; }))
            return nullptr;
        recording->close();
        config->setString("sound", "capture_dev_id", "Null: null");
        const auto room = mBob->roomWith(chatpeers::programUri());
        const int before = inSdkThread([uri = mBob->uri()]() {
            auto programRoom = ToolModel::lookupChatForAddress(address(uri));
            return programRoom ? programRoom->getHistoryEventsSize() : 0;
        });
        const auto &files = *chatpeers::environment().files;
        config->setString("misc", "file_transfer_server_url", files.url(upload));
        room->createVoiceRecordingMessage(recording)->send();
        std::shared_ptr<parlovox::ChatMessage> voice;
        if (!waitFor([&]() {
                voice = inSdkThread([uri = mBob->uri(), before]() -> std::shared_ptr<parlovox::ChatMessage> {
                    auto programRoom = ToolModel::lookupChatForAddress(address(uri));
                    return programRoom && programRoom->getHistoryEventsSize() > before
                               ? programRoom->getLastMessageInHistory()
                               : nullptr;
                });
                return voice != nullptr;
            }))
            return nullptr;
        config->setString("misc", "file_transfer_server_url", files.url("/upload"));
        auto core = coreOf(voice);
        if (!core || !core->isVoiceRecording())
            return nullptr;
        ChatMessageGui handle(core);
        ChatMessageContentProxy voices;
        voices.setFilterType(static_cast<int>(ChatMessageContentProxy::FilterContentType::Voice));
        voices.setChatMessageGui(&handle);
        if (voices.getCount() != 1)
            return nullptr;
        content.reset(voices.getChatMessageContentAtIndex(0));
        return content && content->getCore() && !content->getCore()->wasDownloaded() ? core : nullptr;
    }

    bool voicePlaying(QQuickItem *bubble) {
        auto player = itemNamed(bubble, "soudPlayerLoader");
        return player && player->parentItem() && player->parentItem()->property("isPlaying").toBool();
    }

    // Asked to play, the bubble fetches its voice message from the server, plays it, and tells when it has played to
    // its end.
    void aVoiceMessagePlaysOnRequestAndTellsItsEnd() {
        std::unique_ptr<ChatMessageContentGui> content;
        auto core = receiveVoiceMessage(content);
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        auto bar = itemNamed(bubble, "mediaProgressBar");
        QVERIFY(bar && bar->isVisible());
        QSignalSpy ended(bubble, SIGNAL(endOfVoiceRecordingReached()));
        click(itemNamed(bar, "playStopButton"));
        QVERIFY(waitFor([&]() { return content->getCore()->wasDownloaded(); }));
        QVERIFY(waitFor([&]() { return voicePlaying(bubble); }));
        QVERIFY(waitFor([&]() { return ended.count() == 1; }));
        QVERIFY(waitFor([&]() { return !voicePlaying(bubble); }));
    }

    // While the file comes, the bar shows the share fetched; a fetch called off leaves the bar as it was, and the
    // button asks again.
    void theVoiceBarShowsTheShareFetched() {
        std::unique_ptr<ChatMessageContentGui> content;
        // The server sends half of the file, then nothing.
        auto core = receiveVoiceMessage(content, "/upload/stall");
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        auto bar = itemNamed(bubble, "mediaProgressBar");
        click(itemNamed(bar, "playStopButton"));
        QVERIFY(waitFor([&]() { return bar->property("value").toReal() >= 40; }));
        QVERIFY(bar->property("value").toReal() <= 60);
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        screenshot(QStringLiteral("bubble-voice-fetching"));
        emit content->getCore()->lCancelDownloadFile();
        QVERIFY(waitFor([&]() { return bar->property("value").toReal() == 0; }));
        QVERIFY(!content->getCore()->wasDownloaded());
        QVERIFY(!voicePlaying(bubble));
        click(itemNamed(bar, "playStopButton"));
        QVERIFY(waitFor([&]() { return bar->property("value").toReal() >= 40; }));
        emit content->getCore()->lCancelDownloadFile();
        QVERIFY(waitFor([&]() { return bar->property("value").toReal() == 0; }));
    }

    // A voice message the server no longer holds is not fetched: the user is told, and once the server has it again
    // the same button fetches and plays it.
    void aVoiceMessageThatCannotBeFetchedSaysSoAndCanBeAskedAgain() {
        std::unique_ptr<ChatMessageContentGui> content;
        auto core = receiveVoiceMessage(content);
        QVERIFY(core);
        const auto stored = chatpeers::environment().files->storedFiles();
        QVERIFY(!stored.empty());
        const QString held = QString::fromStdString(stored.back().string());
        const QString aside = held + QStringLiteral(".aside");
        QVERIFY(QFile::rename(held, aside));
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        auto bar = itemNamed(bubble, "mediaProgressBar");
        const int toastsBefore = toasts().size();
        click(itemNamed(bar, "playStopButton"));
        QVERIFY(waitFor([&]() {
            const auto shown = toasts();
            return shown.size() > toastsBefore &&
                   shown.last()->property("description").toString().startsWith(QStringLiteral("Error downloading"));
        }));
        QVERIFY(!content->getCore()->wasDownloaded());
        QVERIFY(!voicePlaying(bubble));
        QCOMPARE(bar->property("value").toReal(), 0.0);
        mainWindow()->grabWindow().save(QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR))
                                            .filePath(QStringLiteral("mainwindow-voice-fetch-failed.png")));
        QVERIFY(QFile::rename(aside, held));
        click(itemNamed(bar, "playStopButton"));
        QVERIFY(waitFor([&]() { return content->getCore()->wasDownloaded(); }));
        QVERIFY(waitFor([&]() { return voicePlaying(bubble); }));
    }

    // Each entry of the options menu asks for its request once and closes the menu; reception info leads the
    // menu of a message that was delivered.
    void menuEntriesAskForTheirRequests_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("reception info") << "Reception info" << QByteArray(SIGNAL(showImdnStatusForMessageRequested()));
        QTest::newRow("reply") << "Reply" << QByteArray(SIGNAL(replyToMessageRequested()));
        QTest::newRow("forward") << "Forward" << QByteArray(SIGNAL(forwardMessageRequested()));
        QTest::newRow("delete") << "Delete" << QByteArray(SIGNAL(messageDeletionRequested()));
    }
    void menuEntriesAskForTheirRequests() {
        QFETCH(QString, entry);
        QFETCH(QByteArray, request);
        auto core = receive(*mBob, ("Menu for " + entry).toStdString());
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        openMenu(bubble);
        auto menu = itemNamed(bubble, "optionsMenu");
        QVERIFY(itemNamed(bubble, "actionsLayout")->isVisible());
        QVERIFY(!itemNamed(popupContent(menu), "resendButton")->isVisible());
        QSignalSpy spy(bubble, request.constData());
        QSignalSpy others(bubble, SIGNAL(messageDeletionRequested()));
        click(findText(popupContent(menu), entry));
        QCOMPARE(spy.count(), 1);
        QVERIFY(waitFor([&]() { return !opened(menu); }));
        if (entry != QLatin1String("Delete"))
            QCOMPARE(others.count(), 0);
        // The bubble only asks: the message stays until its user deletes it.
        QCOMPARE(bubbleCount(), 1);
    }

    // Only the right button opens the menu, on the bubble's padding as on its text; not beside the bubble on its line.
    void onlyTheRightButtonOpensTheMenu_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right on the text") << int(Qt::RightButton) << "text" << true;
        QTest::newRow("right on the time") << int(Qt::RightButton) << "timeText" << true;
        QTest::newRow("right beside the bubble") << int(Qt::RightButton) << "beside" << false;
        QTest::newRow("left on the text") << int(Qt::LeftButton) << "text" << false;
        QTest::newRow("middle on the text") << int(Qt::MiddleButton) << "text" << false;
    }
    void onlyTheRightButtonOpensTheMenu() {
        QFETCH(int, button);
        QFETCH(QString, where);
        QFETCH(bool, opens);
        if (!mClickable)
            mClickable = receive(*mBob, "Click me anywhere");
        QVERIFY(mClickable);
        QVERIFY(show({mClickable}));
        auto bubble = bubbleAt(0);
        auto content = itemNamed(bubble, "chatBubbleContent");
        if (where == QLatin1String("beside")) {
            // On the message's line, at its far end from the received bubble.
            auto chatBubble = itemNamed(bubble, "chatBubble");
            const QPointF mid = chatBubble->mapToItem(bubble, QPointF(0, chatBubble->height() / 2));
            QVERIFY(bubble->width() - 10 > chatBubble->mapToItem(bubble, QPointF(chatBubble->width(), 0)).x() + 150);
            const QPoint at = bubble->mapToScene(QPointF(bubble->width() - 10, mid.y())).toPoint();
            QTest::mouseMove(mWindow.get(), at);
            QTest::mouseClick(mWindow.get(), Qt::MouseButton(button), Qt::NoModifier, at);
        } else {
            auto target = where == QLatin1String("text") ? textView(content) : itemNamed(bubble, qPrintable(where));
            QVERIFY(target);
            click(target, Qt::MouseButton(button));
        }
        auto menu = itemNamed(bubble, "optionsMenu");
        if (opens) {
            QVERIFY(waitFor([&]() { return opened(menu); }));
            pressOutside();
            QVERIFY(waitFor([&]() { return !opened(menu); }));
        } else {
            // Whatever the click started has run.
            QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
            QCoreApplication::processEvents();
            QVERIFY(!opened(menu));
        }
    }

    // The actions row stands beside the bubble towards the middle, the options button nearest to it; it shows while
    // the pointer is on the message's line or one of its popups is open, and takes no room while hidden.
    void actionsStandBesideTheBubble_data() {
        QTest::addColumn<bool>("received");
        QTest::newRow("received") << true;
        QTest::newRow("sent") << false;
    }
    void actionsStandBesideTheBubble() {
        QFETCH(bool, received);
        QSharedPointer<ChatMessageCore> core;
        if (received) {
            core = receive(*mBob, "Beside a received one");
        } else {
            const auto room = programRoomWith(*mBob);
            core = inSdkThread([room]() {
                auto message = room->createMessageFromUtf8("Beside a sent one");
                message->send();
                return ChatMessageCore::create(message);
            });
        }
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        auto chatBubble = itemNamed(bubble, "chatBubble");
        const auto restingActions = itemNamed(bubble, "actionsLayout");
        QVERIFY(!restingActions || !restingActions->isVisible());
        const qreal bubbleX = chatBubble->mapToScene(QPointF(0, 0)).x();
        // Anywhere on the message's line, far from the bubble.
        QTest::mouseMove(mWindow.get(),
                         bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint());
        auto actions = itemNamed(bubble, "actionsLayout");
        QVERIFY(actions);
        QVERIFY(waitFor([&]() { return actions->isVisible(); }));
        auto options = itemNamed(bubble, "optionsMenu");
        auto emoji = itemNamed(bubble, "emojiButton");
        QVERIFY(options && emoji);
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        QCOMPARE(chatBubble->mapToScene(QPointF(0, 0)).x(), bubbleX);
        const qreal left = chatBubble->mapToScene(QPointF(0, 0)).x();
        const qreal right = chatBubble->mapToScene(QPointF(chatBubble->width(), 0)).x();
        const qreal optionsX = options->mapToScene(QPointF(0, 0)).x();
        const qreal emojiX = emoji->mapToScene(QPointF(0, 0)).x();
        if (received) {
            QVERIFY(right < optionsX && optionsX < emojiX);
            QVERIFY(right < mWindow->width() / 2);
        } else {
            QVERIFY(emojiX < optionsX && optionsX + options->width() < left);
            QVERIFY(left > mWindow->width() / 2);
        }
        QVERIFY(qAbs(options->mapToScene(QPointF(0, options->height() / 2)).y() -
                     chatBubble->mapToScene(QPointF(0, chatBubble->height() / 2)).y()) < 2);

        // An open bar keeps the row while the pointer is elsewhere; once it closes there, the row goes.
        openQuickBar(bubble);
        moveAway();
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        QCoreApplication::processEvents();
        QVERIFY(actions->isVisible());
        pressOutside();
        QVERIFY(waitFor([&]() { return !opened(emoji); }));
        QVERIFY(waitFor([&]() { return !actions->isVisible(); }));
    }

    // Bubbles pass under a resting pointer while the list scrolls: the actions row is made between frames, not in
    // the hover's own event, yet a right click opens the menu at once.
    void actionsAreMadeBetweenFramesYetARightClickOpensTheMenuAtOnce() {
        auto core = receive(*mBob, "Passing under the pointer");
        QVERIFY(core);
        QVERIFY(show({core, core}));
        auto hovered = bubbleAt(0);
        QVERIFY(!itemNamed(hovered, "actionsLayout"));
        HoverProbe probe(hovered);
        QTest::mouseMove(mWindow.get(), centreOf(itemNamed(hovered, "chatBubble")));
        // Loader.Loading: begun, not yet made.
        QCOMPARE(probe.statusAtHover, 2);
        auto actions = itemNamed(hovered, "actionsLayout");
        QVERIFY(waitFor([&]() { return actions->isVisible() && itemNamed(hovered, "optionsMenu"); }));

        auto clicked = bubbleAt(1);
        auto chatBubble = itemNamed(clicked, "chatBubble");
        const QPoint padding = chatBubble->mapToScene(QPointF(4, chatBubble->height() / 2)).toPoint();
        QTest::mouseMove(mWindow.get(), padding);
        QTest::mouseClick(mWindow.get(), Qt::RightButton, Qt::NoModifier, padding);
        // Shown at once; fully opened once its transition has run.
        QVERIFY(popupOf(itemNamed(clicked, "optionsMenu"))->property("visible").toBool());
        pressOutside();
        QVERIFY(waitFor([&]() { return !opened(itemNamed(clicked, "optionsMenu")); }));
    }

    // A message the engine could not deliver, or whose file it could not upload, shows the warning and offers to
    // send it again; the menu stays open while the engine tries once more.
    void anUndeliveredMessageCanBeSentAgain_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("failed");
        QTest::newRow("text not delivered") << false << int(ParlovoxEnums::ChatMessageState::StateNotDelivered);
        QTest::newRow("file not uploaded") << true << int(ParlovoxEnums::ChatMessageState::StateFileTransferError);
    }
    void anUndeliveredMessageCanBeSentAgain() {
        QFETCH(bool, withFile);
        QFETCH(int, failed);
        const auto failedState = ParlovoxEnums::ChatMessageState(failed);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plan.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("ground floor\n") > 0);
        file.close();
        const auto room = inSdkThread([]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            return core->createChatRoom(params, {address(chatpeers::uriOf("nobody"))});
        });
        QVERIFY(room);
        // Without a file-transfer server the file cannot be uploaded.
        const std::string server = inSdkThread([withFile]() {
            auto config = chatpeers::programCore()->getConfig();
            const std::string url = config->getString("misc", "file_transfer_server_url", "");
            if (withFile)
                config->setString("misc", "file_transfer_server_url", "");
            return url;
        });
        auto core = inSdkThread([room, withFile, path]() {
            auto message = room->createMessageFromUtf8("Anyone there?");
            if (withFile)
                message->addFileContent(parlovox::Factory::get()->createContentFromFile(path.toStdString()));
            message->send();
            return ChatMessageCore::create(message);
        });
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        QVERIFY(waitFor([&]() { return core->getMessageState() == failedState; }));
        auto icon = itemNamed(bubble, "stateIcon");
        QCOMPARE(icon->property("imageSource").toUrl(), QUrl(QStringLiteral("image://internal/warning-circle.svg")));
        // Made only once the message was in progress.
        const auto busy = itemNamed(bubble, "stateBusyIndicator");
        QVERIFY(!busy || !busy->isVisible());
        openMenu(bubble);
        auto menu = itemNamed(bubble, "optionsMenu");
        auto resend = itemNamed(popupContent(menu), "resendButton");
        QVERIFY(resend->isVisible());
        QCOMPARE(resend->property("text").toString(), QStringLiteral("Re-send"));
        QVERIFY(resend->mapToScene(QPointF(0, 0)).y() <
                findText(popupContent(menu), QStringLiteral("Reception info"))->mapToScene(QPointF(0, 0)).y());
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        screenshot(QStringLiteral("bubble-failed-menu-") +
                   QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        QList<ParlovoxEnums::ChatMessageState> states;
        connect(core.get(), &ChatMessageCore::messageStateChanged, this,
                [&]() { states.append(core->getMessageState()); });
        inSdkThread([server]() {
            chatpeers::programCore()->getConfig()->setString("misc", "file_transfer_server_url", server);
            return true;
        });
        click(resend);
        QVERIFY(waitFor(
            [&]() {
                return states.contains(ParlovoxEnums::ChatMessageState::StateInProgress) &&
                       states.last() == ParlovoxEnums::ChatMessageState::StateNotDelivered;
            },
            60000));
        QVERIFY(opened(menu));
        pressOutside();
        QVERIFY(waitFor([&]() { return !opened(menu); }));
        inSdkThread([room]() { chatpeers::programCore()->deleteChatRoom(room); });
    }

    // A highlight lights the bubble up at once and fades 1000 ms after the first request; a second request
    // meanwhile does not lengthen it.
    void aHighlightEndsASecondAfterTheFirstRequest() {
        auto core = receive(*mBob, "Found by the search");
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        // Nothing of it is made before the search lands on the message.
        QVERIFY(!itemNamed(bubble, "highlightRectangle"));
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(bubble, "requestHighlight");
        auto highlight = itemNamed(bubble, "highlightRectangle");
        QVERIFY(highlight);
        QVERIFY(waitFor([&]() { return highlight->opacity() == 0.8; }, 2000));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        // Lighter than the bubble's own colour, inside its padding.
        auto chatBubble = itemNamed(bubble, "chatBubble");
        const QImage image = screenshot(QStringLiteral("bubble-highlighted"));
        const QColor lit = image.pixelColor(chatBubble->mapToScene(QPointF(6, chatBubble->height() / 2)).toPoint() *
                                            image.devicePixelRatio());
        QVERIFY2(lit.lightness() > QColor(0xEE, 0xF6, 0xF8).lightness(), qPrintable(lit.name()));
        // The contents stay over the light: the time's glyphs are drawn darker than it.
        auto time = itemNamed(bubble, "timeText");
        const QRect timeBox =
            QRectF(time->mapToScene(QPointF(0, 0)) * image.devicePixelRatio(), time->size() * image.devicePixelRatio())
                .toAlignedRect();
        int darkest = 255;
        for (int y = timeBox.top(); y <= timeBox.bottom(); ++y)
            for (int x = timeBox.left(); x <= timeBox.right(); ++x)
                darkest = std::min(darkest, image.pixelColor(x, y).lightness());
        QVERIFY2(darkest < lit.lightness() - 60, qPrintable(QString::number(darkest)));
        QVERIFY(waitFor([&]() { return clock.elapsed() >= 600; }, 2000));
        const qint64 second = clock.elapsed();
        QMetaObject::invokeMethod(bubble, "requestHighlight");
        QVERIFY(waitFor([&]() { return highlight->opacity() < 0.8; }, 3000));
        // Started again by the second request, the fade could not begin before a full second after it; a busy
        // machine only delays the first request's end.
        QVERIFY2(clock.elapsed() < second + 1000,
                 qPrintable(QStringLiteral("fading at %1 ms, asked again at %2 ms").arg(clock.elapsed()).arg(second)));
        QVERIFY(waitFor([&]() { return highlight->opacity() == 0.0; }, 2000));
    }

    // With a part of the text selected, copy takes exactly that part.
    void copyTakesTheSelection() {
        auto core = receive(*mBob, "Only a part of this is wanted");
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        auto text = textView(itemNamed(bubble, "chatBubbleContent"));
        QVERIFY(text);
        // A double click selects the word under the pointer.
        const QPoint word = text->mapToScene(QPointF(text->width() / 2, text->height() / 2)).toPoint();
        QTest::mouseMove(mWindow.get(), word);
        // The pointer rests until the hover has made the selectable view, which takes both clicks: one made by the
        // first press takes only the second.
        QVERIFY(waitFor([&]() { return text->property("editor").value<QQuickItem *>() != nullptr; }));
        QTest::mouseDClick(mWindow.get(), Qt::LeftButton, Qt::NoModifier, word);
        const QString selected = text->property("selectedText").toString();
        QVERIFY(!selected.isEmpty());
        QVERIFY(selected.size() < QStringLiteral("Only a part of this is wanted").size());
        openMenu(bubble);
        auto menu = itemNamed(bubble, "optionsMenu");
        auto copy = findText(popupContent(menu), QStringLiteral("Copy selection"));
        QVERIFY(copy);
        QGuiApplication::clipboard()->clear();
        click(copy);
        QVERIFY(waitFor([&]() { return !opened(menu); }));
        QCOMPARE(QGuiApplication::clipboard()->text(), selected);
        closeToasts();
    }

    // A double click made as the pointer arrives, before the selectable view is made, selects the word all the same:
    // the view is made by the first press and takes both clicks.
    void aDoubleClickAsThePointerArrivesSelectsAWord() {
        auto core = receive(*mBob, "Only a part of this is wanted");
        QVERIFY(core);
        QVERIFY(show({core}));
        auto text = textView(itemNamed(bubbleAt(0), "chatBubbleContent"));
        QVERIFY(text);
        QVERIFY(!text->property("editor").value<QQuickItem *>());
        const QPoint word = text->mapToScene(QPointF(text->width() / 2, text->height() / 2)).toPoint();
        QTest::mouseMove(mWindow.get(), word);
        QTest::mouseDClick(mWindow.get(), Qt::LeftButton, Qt::NoModifier, word);
        const QString selected = text->property("selectedText").toString();
        QVERIFY(!selected.isEmpty());
        QVERIFY(selected.size() < QStringLiteral("Only a part of this is wanted").size());
    }

    // An ephemeral message tells in its footer how long it has left, with the clock, 7 from its time on the side away
    // from the sender: after the time of a received message, before the time of a sent one, whose state icon stays
    // last.
    void anEphemeralMessageCountsDown_data() {
        QTest::addColumn<bool>("received");
        QTest::newRow("received") << true;
        QTest::newRow("sent") << false;
    }
    void anEphemeralMessageCountsDown() {
        QFETCH(bool, received);
        QSharedPointer<ChatMessageCore> core;
        if (received) {
            const auto room = mBob->roomWith(chatpeers::programUri());
            QCOMPARE(room->activateEphemeral(299), 0);
            mBob->sendText(room, "Gone soon");
            const auto message = waitProgramMessage("Gone soon");
            room->deactivateEphemeral();
            QVERIFY(message);
            core = coreOf(message);
        } else {
            const auto room = programRoomWith(*mBob);
            QVERIFY(room);
            core = inSdkThread([room]() {
                room->activateEphemeral(299);
                auto message = room->createMessageFromUtf8("Gone soon too");
                message->send();
                room->deactivateEphemeral();
                return ChatMessageCore::create(message);
            });
        }
        QVERIFY(core && core->isEphemeral());
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        auto countdown = itemNamed(bubble, "ephemeralTime");
        auto clockIcon = itemNamed(bubble, "clockIcon");
        auto time = itemNamed(bubble, "timeText");
        QVERIFY(countdown->isVisible() && clockIcon->isVisible());
        QCOMPARE(countdown->property("text").toString(), QStringLiteral("04:59"));
        const auto stateIcon = itemNamed(bubble, "stateIcon");
        const auto leftOf = [](QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).x(); };
        const auto rightOf = [](QQuickItem *item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
        const qreal gap = qRound(7 * mWindow->property("dp").toReal());
        QVERIFY(rightOf(countdown) <= leftOf(clockIcon));
        // The footer's pieces stand on one line, centred on each other to the pixel.
        const auto middleOf = [](QQuickItem *item) { return item->mapToScene(QPointF(0, item->height() / 2)).y(); };
        for (auto piece : {countdown, clockIcon, stateIcon}) {
            if (piece && piece->isVisible())
                QVERIFY2(qAbs(middleOf(piece) - middleOf(time)) <= 1, qPrintable(piece->objectName()));
        }
        if (received) {
            // A received message has no delivery state to show: no icon is made for it.
            QVERIFY(!stateIcon || !stateIcon->isVisible());
            QCOMPARE(leftOf(countdown), rightOf(time) + gap);
            QCOMPARE(leftOf(time), leftOf(itemNamed(bubble, "chatBubbleContent")));
        } else {
            QVERIFY(stateIcon && stateIcon->isVisible());
            QCOMPARE(leftOf(time), rightOf(clockIcon) + gap);
            QVERIFY(rightOf(time) <= leftOf(stateIcon));
            QCOMPARE(rightOf(stateIcon), rightOf(itemNamed(bubble, "chatBubbleContent")));
        }
        QVERIFY(waitFor([&]() { return clockIcon->property("isImageReady").toBool(); }));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        screenshot(received ? QStringLiteral("bubble-ephemeral") : QStringLiteral("bubble-ephemeral-sent"));
    }

    // Copy puts the whole text on the clipboard and tells so on the main window.
    void copyPutsTheTextOnTheClipboard() {
        auto core = receive(*mBob, "Copy <b>this</b> text");
        QVERIFY(core);
        QVERIFY(show({core}));
        QGuiApplication::clipboard()->clear();
        auto bubble = bubbleAt(0);
        openMenu(bubble);
        auto menu = itemNamed(bubble, "optionsMenu");
        screenshot(QStringLiteral("bubble-options-menu"));
        click(findText(popupContent(menu), QStringLiteral("Copy")));
        QVERIFY(waitFor([&]() { return !opened(menu); }));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Copy <b>this</b> text"));
        QVERIFY(waitFor([&]() { return toasts().size() == 1; }));
        QCOMPARE(toasts().first()->property("title").toString(), QStringLiteral("Copied"));
        QCOMPARE(toasts().first()->property("description").toString(), QStringLiteral("in clipboard"));
        QCOMPARE(toasts().first()->property("isSuccess").toBool(), true);
        closeToasts();
    }

    // A text is laid out at the widest the bubble may grow to, before the bubble settles on it: a short text's bubble
    // still hugs it, and a long one, of words or of emoji, wraps at the widest bubble, every line of it inside.
    void aBubbleHugsAShortTextAndWrapsALongOne_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QString emoji;
        for (int index = 0; index < 40; ++index)
            emoji += QString::fromUtf8("\xF0\x9F\x98\x80");
        // Emoji among words keep the normal font, so that the row is wider than the widest bubble.
        QString mixed;
        for (int index = 0; index < 18; ++index)
            mixed += QString::fromUtf8("\xF0\x9F\x98\x80 and ");
        QTest::newRow("short") << QStringLiteral("See you soon") << false;
        QTest::newRow("a few emoji") << emoji.left(6) << false;
        QTest::newRow("long") << QStringLiteral("A longer message that wraps over several lines of the bubble, the way "
                                                "people tell what happened on the way home, with a few more words.")
                              << true;
        QTest::newRow("emoji alone, up to the bound") << emoji << false;
        QTest::newRow("emoji among words") << mixed << true;
    }

    void aBubbleHugsAShortTextAndWrapsALongOne() {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        auto core = receive(*mBob, text.toStdString());
        QVERIFY(core);
        QVERIFY(show({core}));
        auto bubble = bubbleAt(0);
        auto chatBubble = itemNamed(bubble, "chatBubble");
        auto content = itemNamed(bubble, "chatBubbleContent");
        auto view = textView(content);
        QVERIFY(view);
        auto resting = view->findChild<QQuickItem *>(QStringLiteral("restingText"));
        QVERIFY(resting);
        const qreal widest = chatBubble->property("maxWidth").toReal() - (chatBubble->width() - content->width());
        QCOMPARE(resting->property("lineCount").toInt() > 1, wraps);
        QVERIFY(resting->property("contentWidth").toReal() <= content->width());
        if (wraps)
            QCOMPARE(content->width(), widest);
        else
            QCOMPARE(content->width(), std::max<qreal>(std::ceil(resting->implicitWidth()),
                                                       itemNamed(bubble, "footer")->implicitWidth()));
        QCOMPARE(view->height(), resting->height());
        screenshot(QStringLiteral("bubble-text-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    }

    // In a group of three, the first message of each run names its sender above the bubble, at the bubble's
    // indentation after the avatar; a reply names both ends instead and quotes what it answers.
    void aGroupOfThreeNamesTheSenders() {
        mBob->conferenceRoom("Trio", {chatpeers::programUri(), mCarol->uri()});
        std::shared_ptr<parlovox::ChatRoom> bobRoom;
        std::shared_ptr<parlovox::ChatRoom> carolRoom;
        QVERIFY(waitFor([&]() {
            bobRoom = mBob->conferenceRoomWithSubject("Trio");
            carolRoom = mCarol->conferenceRoomWithSubject("Trio");
            return bobRoom && carolRoom;
        }));
        mBob->sendText(bobRoom, "Hello from Bob");
        const auto atCarol = mCarol->waitReceivedText("Hello from Bob");
        QVERIFY(atCarol);
        auto reply = carolRoom->createReplyMessage(atCarol);
        QVERIFY(reply);
        reply->addUtf8TextContent("Reply from Carol");
        reply->send();
        const auto first = waitProgramMessage("Hello from Bob");
        const auto second = waitProgramMessage("Reply from Carol");
        QVERIFY(first && second);
        mCarol->sendText(carolRoom, "Carol again");
        const auto third = waitProgramMessage("Carol again");
        mBob->sendText(bobRoom, "Bob again");
        const auto fourth = waitProgramMessage("Bob again");
        QVERIFY(third && fourth);
        QVERIFY(show({coreOf(first), coreOf(second), coreOf(third), coreOf(fourth)}));

        struct Expected {
            bool name;
            QString nameText;
            bool reply;
        };
        const std::vector<Expected> expected{
            {true, "bob", false}, {false, {}, true}, {false, {}, false}, {true, "bob", false}};
        for (int index = 0; index < 4; ++index) {
            auto bubble = bubbleAt(index);
            auto name = itemNamed(bubble, "fromNameText");
            auto avatar = itemNamed(bubble, "avatar");
            auto chatBubble = itemNamed(bubble, "chatBubble");
            QVERIFY(bubble->property("isFromChatGroup").toBool());
            QVERIFY(avatar->isVisible());
            // Made only where it shows.
            QCOMPARE(name != nullptr && name->isVisible(), expected[index].name);
            const auto reply = itemNamed(bubble, "replyLayout");
            QCOMPARE(reply != nullptr && reply->isVisible(), expected[index].reply);
            if (expected[index].name) {
                QCOMPARE(name->property("text").toString(), expected[index].nameText);
                QCOMPARE(name->property("lineCount").toInt(), 1);
                // The name starts where the bubble does, past the avatar; the avatar is level with the bubble.
                QCOMPARE(name->mapToScene(QPointF(0, 0)).x(), chatBubble->mapToScene(QPointF(0, 0)).x());
                QVERIFY(avatar->mapToScene(QPointF(avatar->width(), 0)).x() < chatBubble->mapToScene({0, 0}).x());
                QCOMPARE(avatar->mapToScene(QPointF(0, 0)).y(), chatBubble->mapToScene(QPointF(0, 0)).y());
            }
        }
        auto replyBubble = bubbleAt(1);
        QCOMPARE(itemNamed(replyBubble, "replyLabelText")->property("text").toString(),
                 QStringLiteral("carol replied to bob"));
        auto quote = itemNamed(replyBubble, "replyMessage");
        QVERIFY(quote->isVisible());
        QVERIFY(findText(quote, QStringLiteral("Hello from Bob")));
        // The bubble is drawn over the lower edge of the quote.
        auto chatBubble = itemNamed(replyBubble, "chatBubble");
        QVERIFY(chatBubble->mapToScene(QPointF(0, 0)).y() < quote->mapToScene(QPointF(0, quote->height())).y());
        for (int index = 0; index < 4; ++index)
            QVERIFY(waitFor([&]() { return itemNamed(bubbleAt(index), "avatar")->property("status").toInt() == 1; }));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        const QImage image = screenshot(QStringLiteral("bubble-group-of-three"));
        // The first bubble of a run has a square top-left corner, the others a round one.
        for (int index : {0, 2}) {
            auto bubble = itemNamed(bubbleAt(index), "chatBubble");
            const QPoint corner = bubble->mapToScene(QPointF(1, 1)).toPoint() * image.devicePixelRatio();
            QCOMPARE(image.pixelColor(corner), index == 0 ? QColor(0xEE, 0xF6, 0xF8) : QColor(Qt::white));
        }

        // Two reactions of one emoji show it once with their count, another emoji shows alone.
        auto firstCore = bubbleAt(0)->property("chatMessage").value<ChatMessageGui *>()->getSharedCore();
        const auto sentByBob = inSdkThread([bobRoom]() {
            for (const auto &event : bobRoom->getHistory(0, 2))
                if (auto message = event->getChatMessage(); message && message->getUtf8Text() == "Hello from Bob")
                    return message;
            return std::shared_ptr<parlovox::ChatMessage>();
        });
        QVERIFY(sentByBob);
        sentByBob->createReaction(Heart.toStdString())->send();
        atCarol->createReaction(Heart.toStdString())->send();
        firstCore->lSendReaction(ThumbsUp);
        QQuickItem *strip = nullptr;
        const auto entries = [&]() {
            QStringList found;
            for (auto row : itemNamed(strip, "reactionBody")->parentItem()->parentItem()->childItems())
                if (auto body = itemNamed(row, "reactionBody"))
                    found << body->property("text").toString() +
                                 (itemNamed(row, "reactionCount")->isVisible()
                                      ? QLatin1Char(' ') + itemNamed(row, "reactionCount")->property("text").toString()
                                      : QString());
            found.sort();
            return found;
        };
        QVERIFY(waitFor([&]() {
            strip = itemNamed(bubbleAt(0), "reactionsButton");
            return strip && strip->isVisible() && entries().size() == 2 && entries().join(' ').contains(" 2");
        }));
        QCOMPARE(entries(), (QStringList{Heart + QStringLiteral(" 2"), ThumbsUp}));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        screenshot(QStringLiteral("bubble-group-reactions"));
        inSdkThread([first]() { first->getChatRoom()->leave(); });
    }

    // In a one-to-one conversation the headers stand without name line, avatar or indentation: a forward says
    // so, the peer's reply names the peer, the user's own reply says "You replied", each on its sender's side.
    void oneToOneHeaders() {
        const auto bobRoom = mBob->roomWith(chatpeers::programUri());
        const auto original = mBob->sendText(bobRoom, "Worth passing on");
        const auto atProgram = waitProgramMessage("Worth passing on");
        QVERIFY(original && atProgram);
        bobRoom->createForwardMessage(original)->send();
        auto reply = bobRoom->createReplyMessage(original);
        reply->addUtf8TextContent("Said it twice");
        reply->send();
        const auto replied = waitProgramMessage("Said it twice");
        QVERIFY(replied);
        std::shared_ptr<parlovox::ChatMessage> forwarded;
        QVERIFY(waitFor([&]() {
            forwarded = inSdkThread([room = atProgram->getChatRoom()]() -> std::shared_ptr<parlovox::ChatMessage> {
                for (const auto &event : room->getHistory(0, 2))
                    if (auto message = event->getChatMessage(); message && message->isForward())
                        return message;
                return nullptr;
            });
            return forwarded != nullptr;
        }));
        auto own = inSdkThread([atProgram]() {
            auto message = atProgram->getChatRoom()->createReplyMessage(atProgram);
            message->addUtf8TextContent("Noted");
            message->send();
            return ChatMessageCore::create(message);
        });
        QVERIFY(own);
        QVERIFY(show({coreOf(forwarded), coreOf(replied), own}));

        auto forwardBubble = bubbleAt(0);
        QVERIFY(itemNamed(forwardBubble, "forwardLayout")->isVisible());
        QVERIFY(findText(itemNamed(forwardBubble, "forwardLayout"), QStringLiteral("Forwarded")));
        QVERIFY(!itemNamed(forwardBubble, "replyLayout")->isVisible());
        for (int index = 0; index < 3; ++index) {
            QVERIFY2(!itemNamed(bubbleAt(index), "fromNameText"), "the name is made only in a group conversation");
            QVERIFY2(!itemNamed(bubbleAt(index), "avatar"), "no avatar is made in a one-to-one conversation");
        }
        const auto leftOf = [](QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).x(); };
        const auto rightOf = [](QQuickItem *item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
        QCOMPARE(leftOf(itemNamed(forwardBubble, "forwardLayout")), leftOf(itemNamed(forwardBubble, "chatBubble")));

        auto peerReply = bubbleAt(1);
        QCOMPARE(itemNamed(peerReply, "replyLabelText")->property("text").toString(), QStringLiteral("bob replied to"));
        QVERIFY(findText(itemNamed(peerReply, "replyMessage"), QStringLiteral("Worth passing on")));
        QCOMPARE(leftOf(itemNamed(peerReply, "replyLabel")), leftOf(itemNamed(peerReply, "chatBubble")));

        auto ownReply = bubbleAt(2);
        QCOMPARE(itemNamed(ownReply, "replyLabelText")->property("text").toString(), QStringLiteral("You replied"));
        auto quote = itemNamed(ownReply, "replyMessage");
        QVERIFY(findText(quote, QStringLiteral("Worth passing on")));
        QCOMPARE(rightOf(itemNamed(ownReply, "replyLabel")), rightOf(itemNamed(ownReply, "chatBubble")));
        // Within the layout's rounding of a fractional width.
        QVERIFY(qAbs(rightOf(quote) - rightOf(itemNamed(ownReply, "chatBubble"))) < 1);
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        const QImage image = screenshot(QStringLiteral("bubble-one-to-one-headers"));
        // The bubble is drawn over the lower part of the quote it is pulled up on: there, the bubble's colour.
        auto replyBubble = itemNamed(peerReply, "chatBubble");
        auto quoted = itemNamed(peerReply, "replyMessage");
        const QPointF overlap = replyBubble->mapToScene(QPointF(20, 3));
        QVERIFY(quoted->mapRectToScene(QRectF(0, 0, quoted->width(), quoted->height())).contains(overlap));
        QCOMPARE(image.pixelColor((overlap * image.devicePixelRatio()).toPoint()).name(),
                 peerReply->property("backgroundColor").value<QColor>().name());
    }

    // Names come from directories and reactions from peers: markup in them is shown as it was written, on one line
    // for the sender's name.
    void hostileNamesAndReactionsStayPlainText() {
        // The name of the contact that holds dave's address, as a directory gave it.
        const QString contactName = QStringLiteral("<u>Dave</u><br><a href=\"sip:x@y\">call</a>");
        inSdkThread([contactName]() {
            auto contact = chatpeers::programCore()->createFriend();
            contact->createVcard(contactName.toStdString());
            contact->addAddress(address(chatpeers::uriOf("dave")));
            FriendLists::appList()->addFriend(contact);
        });
        auto dave = ChatPeer::make("dave");
        QVERIFY(dave->waitRegistered());
        dave->conferenceRoom("Hostile", {chatpeers::programUri(), mBob->uri()});
        std::shared_ptr<parlovox::ChatRoom> daveRoom;
        QVERIFY(waitFor([&]() { return (daveRoom = dave->conferenceRoomWithSubject("Hostile")) != nullptr; }));
        QVERIFY(waitFor([&]() { return mBob->conferenceRoomWithSubject("Hostile") != nullptr; }));
        dave->sendText(daveRoom, "Hi there");
        const auto message = waitProgramMessage("Hi there");
        QVERIFY(message);
        const auto atBob = mBob->waitReceivedText("Hi there");
        QVERIFY(atBob);
        atBob->createReaction("<i>big</i>")->send();

        QVERIFY(show({coreOf(message)}));
        auto bubble = bubbleAt(0);
        auto name = itemNamed(bubble, "fromNameText");
        QVERIFY(name->isVisible());
        QCOMPARE(name->property("text").toString(), contactName);
        QCOMPARE(name->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(name->property("lineCount").toInt(), 1);
        QQuickItem *strip = nullptr;
        QVERIFY(waitFor([&]() { return (strip = itemNamed(bubble, "reactionsButton")) && strip->isVisible(); }));
        auto body = itemNamed(strip, "reactionBody");
        QCOMPARE(body->property("text").toString(), QStringLiteral("<i>big</i>"));
        QCOMPARE(body->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        screenshot(QStringLiteral("bubble-hostile-names"));
        inSdkThread([message]() { message->getChatRoom()->leave(); });
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob", "carol", "dave"};
    options.conferenceServer = true;
    options.fileTransferServer = true;
    options.display = true;
    return chatpeers::run<ChatMessageViewTest>(argc, argv, options);
}

#include "tst_chatmessageview.moc"
