#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "tools/Notifier.hpp"
#include "tools/Utils.hpp"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>
#include <string>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

// The conversations tab of the running program's main window on a virtual display, used with real clicks and keys
// against peer engines on kamailio: a conversation started by address, its messages both ways, the search in its
// history, a notification's click that lands on it, and the calls window's conversation during a call.
namespace {
using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using mainwindowitems::callsWindow;
using mainwindowitems::findNamed;
using mainwindowitems::findTextHolding;
using mainwindowitems::mainWindow;
using mainwindowitems::type;

// Whether item is drawn inside the visible area of frame.
bool within(QQuickItem *item, QQuickItem *frame) {
    if (!item || !frame)
        return false;
    const QRectF shown = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return at.height() > 0 && shown.contains(at.center());
}

QString identifierOf(QObject *chat) {
    auto gui = qobject_cast<ChatGui *>(chat);
    return gui && gui->getCore() ? gui->getCore()->getIdentifier() : QString();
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

int unreadWith(const std::string &uri) {
    return inSdkThread([uri]() {
        for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
            if (room->getPeerAddress() && room->getPeerAddress()->asStringUriOnly() == uri)
                return room->getUnreadMessagesCount();
        return 0;
    });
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

// The peer's incoming call, kept for the test to answer.
class IncomingCalls : public parlovox::CoreListener {
public:
    std::shared_ptr<parlovox::Call> call;
    void onCallStateChanged(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &changed,
                            parlovox::Call::State state, const std::string &) override {
        if (state == parlovox::Call::State::IncomingReceived)
            call = changed;
    }
};
} // namespace

class ChatPageTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;

    static QQuickItem *find(const char *name, QQuickItem *under = nullptr) {
        return findNamed(under ? under : mainWindow()->contentItem(), QLatin1String(name));
    }
    static QObject *chatPage() {
        auto loader = mainWindow()->findChild<QObject *>(QStringLiteral("chatPage"));
        return loader ? loader->property("item").value<QObject *>() : nullptr;
    }
    static QQuickItem *chatView() { return find("selectedChatView"); }
    static QQuickItem *messageList() { return find("chatMessagesListView", chatView()); }

    static bool clickOn(QQuickWindow *window, QQuickItem *item) {
        if (!item || !item->isVisible() || !item->isEnabled() || !window->isExposed())
            return false;
        if (!QQuickTest::qWaitForPolish(window))
            return false;
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseMove(window, centre);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
        return true;
    }
    static bool click(QQuickItem *item) { return clickOn(mainWindow(), item); }
    // A button of the main window's open confirmation dialog by its text; popups lie outside the content item.
    static QQuickItem *dialogButton(const QString &text) {
        for (const char *name : {"firstButton", "secondButton"})
            for (auto item : mainWindow()->findChildren<QQuickItem *>(QLatin1String(name)))
                if (item->isVisible() && item->property("text").toString() == text)
                    return item;
        return nullptr;
    }
    static bool shownText(const QString &text) {
        for (auto item : mainWindow()->findChildren<QQuickItem *>())
            if (item->isVisible() && item->property("text").toString() == text)
                return true;
        return false;
    }

    static void screenshot(QQuickWindow *window, const QString &name) {
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->update();
        waitFor([&]() { return swapped.count() > 0; });
        displayScreenshot(*chatpeers::environment().display, QStringLiteral("chatpage-") + name);
    }

    static void openConversationsTab() {
        auto tabbar = find("tabbar");
        QVERIFY(tabbar);
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(tabbar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, 2));
        QVERIFY(click(button));
        QVERIFY(waitFor([]() { return find("chatListItem") != nullptr; }));
    }

    // Starts the conversation with uri from the new-conversation form, by typing the address and choosing the
    // suggestion the contact search makes of it.
    static void startConversationWith(const std::string &uri) {
        QVERIFY(click(find("newChatButton")));
        QVERIFY(waitFor([]() { return find("newChatForm") && !find("listStackView")->property("busy").toBool(); }));
        auto form = find("newChatForm");
        QVERIFY(click(find("searchField", form)));
        QVERIFY(waitFor([&]() { return find("searchField", form)->hasActiveFocus(); }));
        type(mainWindow(), QString::fromStdString(uri));
        auto suggestions = find("suggestionsList", find("contactList", form));
        QVERIFY(suggestions);
        QQuickItem *row = nullptr;
        QVERIFY(waitFor([&]() {
            QMetaObject::invokeMethod(suggestions, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
            return row && row->property("addressFromFilter").toString().contains(QStringLiteral("bob"));
        }));
        QVERIFY(click(row));
    }

    static QString shownConversation() {
        auto view = chatView();
        return view ? identifierOf(view->property("chat").value<QObject *>()) : QString();
    }
    bool showsConversationWith(const std::shared_ptr<ChatPeer> &peer) const {
        const QString conversation = conversationWith(peer->uri());
        return !conversation.isEmpty() && shownConversation() == conversation;
    }

    // Typed into the conversation's composer and sent with Return.
    static void focusComposer(QQuickItem *view, QQuickWindow *window) {
        auto area = find("sendingTextArea", view);
        QVERIFY(clickOn(window, area));
        QVERIFY(waitFor([&]() { return window->activeFocusItem() == area; }));
    }
    static void send(QQuickItem *view, QQuickWindow *window, const QString &text) {
        focusComposer(view, window);
        type(window, text);
        QTest::keyClick(window, Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow(), EventTimeoutMs));
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));
    }

    void cleanupTestCase() {
        mBob.reset();
        mCarol.reset();
    }

    // With no conversation yet the tab offers to start one; a typed address opens the conversation with it, a text
    // typed and sent there reaches the peer, and the peer's answer shows in it.
    void aConversationStartedByAddressCarriesMessagesBothWays() {
        openConversationsTab();
        QVERIFY(waitFor([]() { return find("noItemButton") != nullptr; }));
        QCOMPARE(find("emptyListText")->property("text").toString(), QStringLiteral("No conversation"));
        QCOMPARE(find("chatListEmptyText")->property("text").toString(), QStringLiteral("No conversation in history"));
        QVERIFY(!find("chatSearchBar"));
        screenshot(mainWindow(), QStringLiteral("empty"));

        startConversationWith(mBob->uri());
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitFor([this]() { return showsConversationWith(mBob); }));
        // Back on the list, with the new conversation in it and selected.
        QVERIFY(waitFor([]() { return find("chatListItem") && !find("newChatForm"); }));
        QVERIFY(find("chatRow", find("chatListView")));
        QCOMPARE(find("chatTitle", chatView())->property("text").toString(), QStringLiteral("bob"));
        QCOMPARE(identifierOf(App::getInstance()->getCurrentChat()), conversationWith(mBob->uri()));

        send(chatView(), mainWindow(), QStringLiteral("Hello <b>from</b> the page"));
        QVERIFY(mBob->waitReceivedText("Hello <b>from</b> the page"));
        QVERIFY(waitFor([]() { return findTextHolding(messageList(), QStringLiteral("the page")) != nullptr; }));

        mBob->sendText(chatpeers::programUri(), "Answer from bob");
        QVERIFY(waitFor([]() { return findTextHolding(messageList(), QStringLiteral("Answer from bob")) != nullptr; }));
        screenshot(mainWindow(), QStringLiteral("conversation"));
    }

    // An old word found through the search row: Ctrl+F opens it with the focus in its field, Return jumps to the
    // message far up the history, Escape closes the row and keeps the search, the close button ends it.
    void searchingTheHistoryJumpsToAnOldMessage() {
        QVERIFY(waitFor([this]() { return showsConversationWith(mBob); }));
        auto room = mBob->roomWith(chatpeers::programUri());
        mBob->sendText(room, "the old pineapple note");
        for (int i = 0; i < 30; ++i)
            mBob->sendText(room, "filler message " + std::to_string(i));
        QVERIFY(
            waitFor([]() { return findTextHolding(messageList(), QStringLiteral("filler message 29")) != nullptr; }));
        QVERIFY(!within(findTextHolding(messageList(), QStringLiteral("pineapple")), messageList()));

        QVERIFY(click(messageList()));
        QTest::keyClick(mainWindow(), Qt::Key_F, Qt::ControlModifier);
        auto row = find("searchBarLayout", chatView());
        QVERIFY(row);
        QVERIFY(find("searchInHistoryButton")->property("checked").toBool());
        QVERIFY(waitFor([]() {
            return mainWindow()->activeFocusItem() && chatView()->isAncestorOf(mainWindow()->activeFocusItem()) &&
                   find("chatMessagesSearchBar")->isAncestorOf(mainWindow()->activeFocusItem());
        }));
        type(mainWindow(), QStringLiteral("pineapple"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QCOMPARE(messageList()->property("filterText").toString(), QStringLiteral("pineapple"));
        QVERIFY(waitFor([]() {
            return messageList()->property("lastIndexFoundWithFilter").toInt() >= 0 &&
                   within(findTextHolding(messageList(), QStringLiteral("pineapple")), messageList());
        }));
        screenshot(mainWindow(), QStringLiteral("search-found"));

        QTest::keyClick(mainWindow(), Qt::Key_Escape);
        QVERIFY(waitFor([]() { return !find("searchBarLayout", chatView()); }));
        QVERIFY(!find("searchInHistoryButton")->property("checked").toBool());
        QCOMPARE(messageList()->property("filterText").toString(), QStringLiteral("pineapple"));

        QVERIFY(click(find("searchInHistoryButton")));
        QVERIFY(waitFor([]() { return find("searchBarLayout", chatView()) != nullptr; }));
        QCOMPARE(find("chatMessagesSearchBar")->property("text").toString(), QString());
        QVERIFY(click(find("searchCloseButton")));
        QVERIFY(waitFor([]() { return !find("searchBarLayout", chatView()); }));
        QCOMPARE(messageList()->property("filterText").toString(), QString());
    }

    // Ctrl+F typed in the composer, which takes no such key, reaches the view with any further modifier and opens the
    // search row; F alone is the composer's own.
    void ctrlFOpensTheSearchRow_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Ctrl+F") << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Shift+F") << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
        QTest::newRow("F") << int(Qt::NoModifier) << false;
    }
    void ctrlFOpensTheSearchRow() {
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        QVERIFY(waitFor([this]() { return showsConversationWith(mBob); }));
        QVERIFY(!find("searchBarLayout", chatView()));
        focusComposer(chatView(), mainWindow());
        QTest::keyClick(mainWindow(), Qt::Key_F, Qt::KeyboardModifiers(modifiers));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QCOMPARE(find("searchBarLayout", chatView()) != nullptr, opens);
        QCOMPARE(find("searchInHistoryButton")->property("checked").toBool(), opens);
        auto composer = find("messageSender", chatView());
        if (opens) {
            QCOMPARE(composer->property("text").toString(), QString());
            QVERIFY(waitFor([]() { return find("chatMessagesSearchBar")->property("hasActiveFocus").toBool(); }));
            QTest::keyClick(mainWindow(), Qt::Key_Escape);
            QVERIFY(waitFor([]() { return !find("searchBarLayout", chatView()); }));
        } else {
            QCOMPARE(composer->property("text").toString(), QStringLiteral("f"));
            composer->setProperty("text", QString());
        }
    }

    // A message notification's click, while another tab is shown and the window is minimised, brings the window
    // back on the conversations tab with that conversation selected and on screen.
    void aNotificationClickLandsOnThePageWithItsConversation() {
        auto tabbar = find("tabbar");
        tabbar->setProperty("currentIndex", 0);
        QVERIFY(waitFor([]() { return chatPage() == nullptr; }));
        QVERIFY(App::getInstance()->getCurrentChat() == nullptr);
        mainWindow()->showMinimized();

        mCarol->sendText(chatpeers::programUri(), "Are you there?");
        QVERIFY(waitFor([]() { return cards().size() == 1; }));
        QQuickWindow *card = cards().first();
        auto area = card->findChild<QQuickItem *>(QStringLiteral("mousearea"));
        QVERIFY(waitFor([&]() { return card->isExposed() && area && area->isVisible(); }));
        QTest::mouseClick(card, Qt::LeftButton, {},
                          area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint());

        const QString conversation = conversationWith(mCarol->uri());
        QVERIFY(!conversation.isEmpty());
        QVERIFY(
            waitFor([]() { return mainWindow()->isVisible() && mainWindow()->visibility() != QWindow::Minimized; }));
        QVERIFY(waitFor([&]() {
            return chatPage() &&
                   identifierOf(chatPage()->property("selectedChatGui").value<QObject *>()) == conversation &&
                   shownConversation() == conversation;
        }));
        QCOMPARE(identifierOf(App::getInstance()->getCurrentChat()), conversation);
        QVERIFY(waitFor([]() { return findTextHolding(messageList(), QStringLiteral("Are you there?")) != nullptr; }));
        QCOMPARE(find("chatTitle", chatView())->property("text").toString(), QStringLiteral("carol"));
        screenshot(mainWindow(), QStringLiteral("notification-landed"));
    }

    // The list's menu marks every conversation read, and its search keeps the page on the list: a match narrows it,
    // no match says so without the empty-state panel, and clearing the search brings every conversation back.
    void theListMenuMarksAllReadAndTheSearchNarrowsTheList() {
        QVERIFY(waitFor([this]() { return showsConversationWith(mCarol); }));
        mBob->sendText(chatpeers::programUri(), "Unread for the menu");
        QVERIFY(waitFor([this]() { return unreadWith(mBob->uri()) > 0; }));
        QVERIFY(click(find("chatListMenu")));
        QVERIFY(waitFor([]() { return find("markAllAsReadEntry") != nullptr; }));
        QCOMPARE(find("markAllAsReadEntry")->property("text").toString(), QStringLiteral("Mark all as read"));
        QVERIFY(click(find("markAllAsReadEntry")));
        QVERIFY(waitFor([this]() { return unreadWith(mBob->uri()) == 0; }));
        QVERIFY(waitFor([]() { return !find("markAllAsReadEntry"); }));

        auto list = find("chatListView");
        QCOMPARE(list->property("count").toInt(), 2);
        auto search = find("chatSearchBar");
        auto field = find("searchField", search);
        QVERIFY(click(field));
        QVERIFY(waitFor([&]() { return field->hasActiveFocus(); }));
        type(mainWindow(), QStringLiteral("car"));
        const auto narrowed = [&]() {
            return list->property("count").toInt() == 1 && findTextHolding(list, QStringLiteral("carol"));
        };
        QVERIFY2(waitFor(narrowed),
                 qPrintable(QStringLiteral("search text \"%1\", %2 rows, focus on %3")
                                .arg(field->property("text").toString())
                                .arg(list->property("count").toInt())
                                .arg(mainWindow()->activeFocusItem() ? mainWindow()->activeFocusItem()->objectName()
                                                                     : QStringLiteral("nothing"))));
        QVERIFY(!findTextHolding(list, QStringLiteral("bob")));
        type(mainWindow(), QStringLiteral("-nobody"));
        QVERIFY(waitFor([&]() { return list->property("count").toInt() == 0 && find("chatListEmptyText"); }));
        QCOMPARE(find("chatListEmptyText")->property("text").toString(), QStringLiteral("No result…"));
        QVERIFY(find("chatSearchBar"));
        QVERIFY(!chatPage()->property("showDefaultItem").toBool());
        QVERIFY(!find("noItemButton"));
        screenshot(mainWindow(), QStringLiteral("search-no-result"));
        QVERIFY(click(find("clearTextButton", search)));
        QVERIFY(waitFor([&]() { return list->property("count").toInt() == 2; }));
    }

    // The conversation chosen in the list by a click.
    void select(const std::shared_ptr<ChatPeer> &peer) {
        auto list = find("chatListView");
        QVERIFY(click(findTextHolding(list, QString::fromStdString(peer->user()))));
        QVERIFY(waitFor([&]() { return showsConversationWith(peer); }));
    }

    // What was typed and not sent stays with its conversation: another conversation starts empty, and coming back
    // brings the text back into the composer.
    void aDraftStaysWithItsConversation() {
        select(mBob);
        focusComposer(chatView(), mainWindow());
        type(mainWindow(), QStringLiteral("half written"));
        auto composer = find("messageSender", chatView());
        QCOMPARE(composer->property("text").toString(), QStringLiteral("half written"));
        select(mCarol);
        QCOMPARE(composer->property("text").toString(), QString());
        select(mBob);
        QCOMPARE(composer->property("text").toString(), QStringLiteral("half written"));
        QVERIFY(waitFor([&]() { return mainWindow()->activeFocusItem() == find("sendingTextArea", chatView()); }));
        composer->setProperty("text", QString());
        QVERIFY(!mBob->receivedWithText("half written"));
    }

    // Starts answering the shown message holding text through its bubble's menu, opened with the right button.
    static void replyTo(const QString &text) {
        QQuickItem *bubble = nullptr;
        QVERIFY(waitFor([&]() { return (bubble = findTextHolding(messageList(), text)) != nullptr; }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        const QPoint over = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint();
        QTest::mouseMove(mainWindow(), over);
        QTest::mouseClick(mainWindow(), Qt::RightButton, Qt::NoModifier, over);
        QQuickItem *entry = nullptr;
        QElapsedTimer sincePress;
        sincePress.start();
        QVERIFY(waitFor([&]() {
            auto menu = find("optionsMenu", messageList());
            auto popup = menu ? menu->property("popup").value<QObject *>() : nullptr;
            auto content = popup && popup->property("opened").toBool()
                               ? popup->property("contentItem").value<QQuickItem *>()
                               : nullptr;
            if (content && (entry = findNamed(content, QStringLiteral("replyButton"))) != nullptr)
                return true;
            // The list may still have moved the bubble under the press (a row coming in): pressed again where it
            // is now, once a menu had time to open.
            if (sincePress.elapsed() > 3000 && !(popup && popup->property("visible").toBool())) {
                if (auto again = findTextHolding(messageList(), text)) {
                    const QPoint now = again->mapToScene(QPointF(again->width() / 2, again->height() / 2)).toPoint();
                    QTest::mouseMove(mainWindow(), now);
                    QTest::mouseClick(mainWindow(), Qt::RightButton, Qt::NoModifier, now);
                }
                sincePress.restart();
            }
            return false;
        }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QVERIFY(click(entry));
    }

    // An answer through the bubble's menu: the strip names the author, the composer takes the keys, and the peer
    // receives a reply; the strip's close button ends an answer without sending anything.
    void aReplyIsWrittenInTheStripAndReachesThePeer() {
        select(mBob);
        mBob->sendText(chatpeers::programUri(), "Shall we meet?");
        replyTo(QStringLiteral("Shall we meet?"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitFor([]() { return find("replyHeaderLayout", chatView()) != nullptr; }));
        QCOMPARE(find("replyHeader", chatView())->property("text").toString(), QStringLiteral("Reply to <b>bob</b>"));
        QCOMPARE(find("replyText", chatView())->property("text").toString(), QStringLiteral("Shall we meet?"));
        QVERIFY(waitFor([]() { return mainWindow()->activeFocusItem() == find("sendingTextArea", chatView()); }));
        screenshot(mainWindow(), QStringLiteral("reply"));
        type(mainWindow(), QStringLiteral("Agreed"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([]() { return !find("selectedFilesArea", chatView()); }));
        auto reply = mBob->waitReceivedText("Agreed");
        QVERIFY(reply);
        QVERIFY(reply->isReply());

        const size_t received = mBob->received().size();
        replyTo(QStringLiteral("Shall we meet?"));
        QVERIFY(waitFor([]() { return find("selectedFilesArea", chatView()) != nullptr; }));
        QVERIFY(click(find("selectedFilesCloseButton", chatView())));
        QVERIFY(waitFor([]() { return !find("selectedFilesArea", chatView()); }));
        QCOMPARE(mBob->received().size(), received);
    }

    // The header's phone and camera buttons call the conversation's peer, with the local video off and on.
    void theHeaderCallButtonsCallThePeer_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("video");
        QTest::newRow("audio") << QStringLiteral("audioCallButton") << false;
        QTest::newRow("video") << QStringLiteral("videoCallButton") << true;
    }
    void theHeaderCallButtonsCallThePeer() {
        QFETCH(QString, button);
        QFETCH(bool, video);
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));
        select(mBob);
        auto incoming = std::make_shared<IncomingCalls>();
        mBob->core->addListener(incoming);
        QVERIFY(click(findNamed(chatView(), button)));
        QVERIFY(waitFor([&]() { return incoming->call != nullptr; }));
        const bool asked = inSdkThread([]() {
            auto call = chatpeers::programCore()->getCurrentCall();
            return call && call->getParams()->videoEnabled();
        });
        QCOMPARE(asked, video);
        QCOMPARE(incoming->call->getRemoteParams()->videoEnabled(), video);
        inSdkThread([]() { return chatpeers::programCore()->terminateAllCalls(); });
        QVERIFY(waitFor([&]() { return incoming->call->getState() == parlovox::Call::State::Released; }));
        mBob->core->removeListener(incoming);
        QVERIFY(waitFor([]() { return !callsWindow(); }));
    }

    // Types the peer's address into the group form's search and picks the suggestion made of it.
    static void pickParticipant(QQuickItem *form, const std::shared_ptr<ChatPeer> &peer) {
        auto search = find("participantSearchBar", form);
        if (auto clear = find("clearTextButton", search))
            QVERIFY(click(clear));
        QVERIFY(click(find("searchField", search)));
        type(mainWindow(), QString::fromStdString(peer->uri()));
        auto suggestions = find("suggestionsList", find("contactList", form));
        QVERIFY(suggestions);
        QQuickItem *row = nullptr;
        QVERIFY(waitFor([&]() {
            QMetaObject::invokeMethod(suggestions, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
            return row && row->property("addressFromFilter").toString() == QString::fromStdString(peer->uri());
        }));
        QVERIFY(click(row));
    }

    // A group made in the group form: without a name it is refused under the name field; named, with two peers, it
    // is made at the conference server with its subject shown as plain text, both peers are invited, and it is
    // opened on the page, ready to write in.
    void aGroupIsMadeWithTwoPeersAndASubject() {
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));
        QVERIFY(click(find("newChatButton")));
        QVERIFY(waitFor([]() { return find("newChatForm") && !find("listStackView")->property("busy").toBool(); }));
        QVERIFY(click(find("groupCreationButton", find("newChatForm"))));
        QVERIFY(waitFor([]() { return find("groupChatItem") && !find("listStackView")->property("busy").toBool(); }));
        // Held across events, in which the form could be made again: a form that went fails here, not later.
        QPointer<QQuickItem> form = find("groupChatItem");
        QPointer<QQuickItem> create = find("groupCallButton", form);
        QVERIFY(create);
        QCOMPARE(create->property("text").toString(), QStringLiteral("Create"));
        QVERIFY(!create->isEnabled());
        pickParticipant(form, mBob);
        pickParticipant(form, mCarol);
        QVERIFY(form && create);
        QVERIFY(waitFor([&]() { return create && create->isEnabled(); }));

        QVERIFY(create && click(create));
        QVERIFY(form && find("groupNameItem", form));
        QCOMPARE(find("groupNameItem", form)->property("errorMessage").toString(),
                 QStringLiteral("A name must be set for the group"));
        QVERIFY(find("groupChatItem"));
        screenshot(mainWindow(), QStringLiteral("group-no-name"));

        const QString subject = QStringLiteral("Weekend <b>plans</b>");
        QVERIFY(form && click(find("groupName", form)));
        type(mainWindow(), subject);
        QVERIFY(create && click(create));
        QVERIFY(waitFor([&]() {
            auto page = chatPage();
            auto chat = page ? qobject_cast<ChatGui *>(page->property("selectedChatGui").value<QObject *>()) : nullptr;
            return chat && chat->getCore()->getIsGroupChat() && chat->getCore()->getTitle() == subject &&
                   find("chatListItem") && !find("groupChatItem");
        }));
        QVERIFY(waitFor([&]() { return find("chatTitle", chatView())->property("text").toString() == subject; }));
        QVERIFY(waitFor([this]() {
            return mBob->conferenceRoomWithSubject("Weekend <b>plans</b>") &&
                   mCarol->conferenceRoomWithSubject("Weekend <b>plans</b>");
        }));
        send(chatView(), mainWindow(), QStringLiteral("Hello group"));
        screenshot(mainWindow(), QStringLiteral("group"));
        QVERIFY(waitFor([]() { return findTextHolding(messageList(), QStringLiteral("Hello group")) != nullptr; }));
        for (const auto &peer : {mBob, mCarol}) {
            const auto received = peer->waitReceivedText("Hello group");
            QVERIFY2(received, peer->user().c_str());
            QCOMPARE(received->getChatRoom(), peer->conferenceRoomWithSubject("Weekend <b>plans</b>"));
        }

        // A group has no video button; its phone asks first, and only a confirmation calls everybody, through the
        // conference server.
        QVERIFY(!find("videoCallButton", chatView()));
        auto bobs = std::make_shared<IncomingCalls>();
        auto carols = std::make_shared<IncomingCalls>();
        mBob->core->addListener(bobs);
        mCarol->core->addListener(carols);
        QVERIFY(click(find("audioCallButton", chatView())));
        QVERIFY(waitFor([]() { return dialogButton(QStringLiteral("Cancel")) != nullptr; }));
        QVERIFY(shownText(QStringLiteral("Start a group call ?")));
        QVERIFY(click(dialogButton(QStringLiteral("Cancel"))));
        QVERIFY(waitFor([]() { return !dialogButton(QStringLiteral("Cancel")); }));
        QCOMPARE(inSdkThread([]() { return chatpeers::programCore()->getCallsNb(); }), 0);
        QVERIFY(click(find("audioCallButton", chatView())));
        QVERIFY(waitFor([]() { return dialogButton(QStringLiteral("Confirm")) != nullptr; }));
        QVERIFY(click(dialogButton(QStringLiteral("Confirm"))));
        QVERIFY(waitFor([&]() { return bobs->call && carols->call; }));
        bobs->call->terminate();
        carols->call->terminate();
        inSdkThread([]() { return chatpeers::programCore()->terminateAllCalls(); });
        QVERIFY(waitFor([]() { return inSdkThread([]() { return chatpeers::programCore()->getCallsNb(); }) == 0; }));
        mBob->core->removeListener(bobs);
        mCarol->core->removeListener(carols);
        QVERIFY(waitFor([]() { return !callsWindow(); }));
    }

    // During a one-to-one call the calls window's chat button opens that call's conversation once the media run:
    // its badge counts what the peer writes while the panel is closed, a text sent in the panel reaches the peer,
    // and the conversation's header sits in the side panel's header with only its search button.
    void theCallsWindowOpensTheCallsConversation() {
        auto incoming = std::make_shared<IncomingCalls>();
        mBob->core->addListener(incoming);
        Utils::createCall(QString::fromStdString(mBob->uri()), {{"localVideoEnabled", false}});
        QVERIFY(waitFor([]() { return callsWindow() && callsWindow()->isVisible(); }));
        QVERIFY(waitFor([&]() { return incoming->call != nullptr; }));
        QPointer<QQuickWindow> window = callsWindow();
        auto button = window->findChild<QQuickItem *>(QStringLiteral("chatPanelButton"));
        auto badge = window->findChild<QQuickItem *>(QStringLiteral("chatUnreadBadge"));
        QVERIFY(button && badge);
        // Ringing: no conversation behind the button yet.
        QVERIFY(!window->property("chat").value<QObject *>());
        QVERIFY(!button->isEnabled());
        QCOMPARE(incoming->call->accept(), 0);

        QVERIFY(waitFor([&]() {
            return identifierOf(window->property("chat").value<QObject *>()) == conversationWith(mBob->uri());
        }));
        QVERIFY(waitFor([&]() { return button->isVisible() && button->isEnabled(); }));
        auto chat = qobject_cast<ChatGui *>(window->property("chat").value<QObject *>());
        const int unreadBefore = chat->getCore()->getUnreadMessagesCount();
        mBob->sendText(chatpeers::programUri(), "Written during the call");
        QVERIFY(waitFor([&]() { return badge->property("unread").toInt() == unreadBefore + 1 && badge->isVisible(); }));
        screenshot(window, QStringLiteral("call-badge"));

        QVERIFY(clickOn(window, button));
        auto panel = window->contentItem();
        QVERIFY(waitFor([&]() { return findNamed(panel, QStringLiteral("chatView")) != nullptr; }));
        auto view = findNamed(panel, QStringLiteral("chatView"));
        QCOMPARE(identifierOf(view->property("chat").value<QObject *>()), conversationWith(mBob->uri()));
        QVERIFY(waitFor([&]() {
            return findTextHolding(findNamed(view, QStringLiteral("chatMessagesListView")),
                                   QStringLiteral("Written during the call")) != nullptr;
        }));
        // The header went to the side panel's header row; of the header buttons only the search stays.
        auto header = findNamed(panel, QStringLiteral("customButtonLayout"));
        QVERIFY(header && findNamed(header, QStringLiteral("chatTitle")));
        QCOMPARE(findNamed(header, QStringLiteral("chatTitle"))->property("text").toString(), QStringLiteral("bob"));
        QVERIFY(findNamed(header, QStringLiteral("searchInHistoryButton")));
        QVERIFY(!findNamed(header, QStringLiteral("audioCallButton")) &&
                !findNamed(header, QStringLiteral("videoCallButton")));
        // No voice message while the call holds the sound devices.
        QVERIFY(!findNamed(view, QStringLiteral("recordButton"))->isEnabled());

        send(view, window, QStringLiteral("Sent from the call"));
        QVERIFY(mBob->waitReceivedText("Sent from the call"));
        // Read in the open panel: the badge goes.
        QVERIFY(waitFor([&]() { return badge->property("unread").toInt() == 0 && !badge->isVisible(); }));
        screenshot(window, QStringLiteral("call-conversation"));

        // Escape in the conversation closes the side panel.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(waitFor([&]() { return !findNamed(panel, QStringLiteral("chatView")); }));

        inSdkThread([]() { return chatpeers::programCore()->terminateAllCalls(); });
        QVERIFY(waitFor([&]() { return incoming->call->getState() == parlovox::Call::State::Released; }));
        mBob->core->removeListener(incoming);
        QVERIFY(waitFor([&]() { return !window; }));
    }

    // During a group call a member called the user into, answered from its card so that the calls window is there
    // before the server has told who is in the call, the chat button opens the conversation the conference server
    // made for the call, with every member in it: its badge counts what a member writes there while the panel is
    // closed, and a text sent in the panel reaches the members.
    void theCallsWindowOpensAGroupCallsConversation() {
        const std::string subject = "Stand-up";
        auto carols = std::make_shared<IncomingCalls>();
        mCarol->core->addListener(carols);
        auto params = mBob->core->createConferenceParams(nullptr);
        params->setSubject(subject);
        params->enableChat(true);
        const auto bobsConference = mBob->core->createConferenceWithParams(params);
        QVERIFY(bobsConference);
        QCOMPARE(bobsConference->inviteParticipants({parlovox::Factory::get()->createAddress(chatpeers::programUri()),
                                                     parlovox::Factory::get()->createAddress(mCarol->uri())},
                                                    nullptr),
                 0);
        QVERIFY(waitFor([&]() { return carols->call != nullptr; }));
        QCOMPARE(carols->call->accept(), 0);
        QQuickWindow *card = nullptr;
        QVERIFY(waitFor([&]() {
            for (auto each : QGuiApplication::topLevelWindows())
                if (auto quick = qobject_cast<QQuickWindow *>(each);
                    quick && quick->isVisible() && findNamed(quick->contentItem(), QStringLiteral("acceptButton")))
                    card = quick;
            return card != nullptr;
        }));
        QVERIFY(QTest::qWaitForWindowExposed(card, EventTimeoutMs));
        QVERIFY(clickOn(card, findNamed(card->contentItem(), QStringLiteral("acceptButton"))));
        QVERIFY(waitFor([]() { return callsWindow() && callsWindow()->isVisible(); }));

        // The members' rooms of the call's conversation, at the conference server.
        const auto roomOf = [](const std::shared_ptr<parlovox::Conference> &conference) {
            const auto room = conference ? conference->getChatRoom() : nullptr;
            return room && room->getState() == parlovox::ChatRoom::State::Created ? room : nullptr;
        };
        const auto bobsRoomNow = [&]() { return roomOf(bobsConference); };
        const auto carolsRoomNow = [&]() { return roomOf(carols->call ? carols->call->getConference() : nullptr); };
        QVERIFY(waitFor([&]() { return bobsRoomNow() && carolsRoomNow(); }));
        // Members join the call's conversation at the server's next round of its rooms, ten seconds apart.
        // The calls window of the call the server put the user in, which may not be the first one shown.
        const auto callsChat = []() {
            auto shown = callsWindow();
            return shown ? qobject_cast<ChatGui *>(shown->property("chat").value<QObject *>()) : nullptr;
        };
        QVERIFY2(waitFor(
                     [&]() {
                         auto chat = callsChat();
                         return chat && chat->getCore()->getIsGroupChat() &&
                                chat->getCore()->getParticipants().size() == 3;
                     },
                     EventTimeoutMs + 15000),
                 qPrintable(callsChat() ? QStringLiteral("%1 participants, group %2")
                                              .arg(callsChat()->getCore()->getParticipants().size())
                                              .arg(callsChat()->getCore()->getIsGroupChat())
                                        : QString::fromLatin1(callsWindow() ? "no conversation" : "no calls window")));
        QPointer<QQuickWindow> window = callsWindow();
        QVERIFY(window);
        auto button = window->findChild<QQuickItem *>(QStringLiteral("chatPanelButton"));
        auto badge = window->findChild<QQuickItem *>(QStringLiteral("chatUnreadBadge"));
        QVERIFY(button && badge);
        auto chat = callsChat();
        QCOMPARE(chat->getCore()->getTitle(), QString::fromStdString(subject));
        QCOMPARE(chat->getCore()->getIsEncrypted(), false);
        // The same room as the members', at the server.
        const auto bobsRoom = bobsRoomNow()->getPeerAddress()->clone();
        QVERIFY(inSdkThread([&]() {
            const auto call = chatpeers::programCore()->getCurrentCall();
            const auto conference = call ? call->getConference() : nullptr;
            const auto room = conference ? conference->getChatRoom() : nullptr;
            return room && room->getPeerAddress()->weakEqual(bobsRoom);
        }));

        QVERIFY(waitFor([&]() { return button->isVisible() && button->isEnabled(); }));

        const int unreadBefore = chat->getCore()->getUnreadMessagesCount();
        const std::string bobsText = "Bob during " + subject;
        mBob->sendText(bobsRoomNow(), bobsText);
        QVERIFY(waitFor([&]() { return badge->property("unread").toInt() == unreadBefore + 1 && badge->isVisible(); }));
        screenshot(window, QStringLiteral("group-call-badge"));

        QVERIFY(clickOn(window, button));
        auto panel = window->contentItem();
        QVERIFY(waitFor([&]() { return findNamed(panel, QStringLiteral("chatView")) != nullptr; }));
        auto view = findNamed(panel, QStringLiteral("chatView"));
        QVERIFY(waitFor([&]() {
            return findTextHolding(findNamed(view, QStringLiteral("chatMessagesListView")),
                                   QString::fromStdString(bobsText)) != nullptr;
        }));
        const std::string sentText = "Sent to " + subject;
        send(view, window, QString::fromStdString(sentText));
        for (const auto &peer : {mBob, mCarol}) {
            const auto received = peer->waitReceivedText(sentText);
            QVERIFY2(received, peer->user().c_str());
            QCOMPARE(received->getChatRoom(), peer == mBob ? bobsRoomNow() : carolsRoomNow());
        }
        QVERIFY(waitFor([&]() { return badge->property("unread").toInt() == 0 && !badge->isVisible(); }));
        screenshot(window, QStringLiteral("group-call-conversation"));

        inSdkThread([]() { return chatpeers::programCore()->terminateAllCalls(); });
        QVERIFY(waitFor([]() { return inSdkThread([]() { return chatpeers::programCore()->getCallsNb(); }) == 0; }));
        bobsConference->terminate();
        carols->call->terminate();
        mCarol->core->removeListener(carols);
        QVERIFY(waitFor([&]() { return !window; }));
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob", "carol"};
    options.conferenceServer = true;
    options.display = true;
    // The history search has bob write a long history at once: more than the 30 messages a sender may burst in.
    options.extraProfile = QStringLiteral("[chat]\nincoming_messages_burst_per_sender=100\n");
    return chatpeers::run<ChatPageTest>(argc, argv, options);
}

#include "tst_chatpage.moc"
