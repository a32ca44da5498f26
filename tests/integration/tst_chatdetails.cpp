#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QtQuickTest/quicktest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

// The details panel of the conversation view in the running program's main window on a virtual display, used with
// real clicks and keys against peer engines on kamailio and the conference server: a message's delivery status in a
// group, its reactions with the removal of one's own, and the forwarding of a message to another conversation.
namespace {
using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using mainwindowitems::collectNamed;
using mainwindowitems::findNamed;
using mainwindowitems::findTextHolding;
using mainwindowitems::mainWindow;
using mainwindowitems::toasts;
using mainwindowitems::type;

const QString Heart = QString::fromUcs4(U"\u2764\uFE0F");

QString identifierOf(QObject *chat) {
    auto gui = qobject_cast<ChatGui *>(chat);
    return gui && gui->getCore() ? gui->getCore()->getIdentifier() : QString();
}

// The identifier of the program's one-to-one conversation with a peer; empty while there is none.
QString conversationWith(const std::string &uri) {
    return inSdkThread([uri]() {
        for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
            if (!room->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::Conference)) &&
                room->getPeerAddress() && room->getPeerAddress()->asStringUriOnly() == uri)
                return QString::fromStdString(room->getIdentifier());
        return QString();
    });
}

// A group of the program with the users at uris, made at the conference server.
std::shared_ptr<parlovox::ChatRoom> groupFromProgram(const std::string &subject, const std::vector<std::string> &uris) {
    return inSdkThread([subject, uris]() {
        auto core = chatpeers::programCore();
        auto params = core->createConferenceParams(nullptr);
        params->enableChat(true);
        params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
        params->enableGroup(true);
        params->setSubject(subject);
        std::list<std::shared_ptr<parlovox::Address>> participants;
        for (const auto &uri : uris)
            participants.push_back(parlovox::Factory::get()->createAddress(uri));
        return core->createChatRoom(params, participants);
    });
}

} // namespace

// The files the program asked the desktop to open, from whichever thread asked.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList files() const {
        QMutexLocker lock(&mMutex);
        QStringList paths;
        for (const auto &url : mUrls)
            paths << QFileInfo(url.toLocalFile()).fileName();
        return paths;
    }
public slots:
    void open(const QUrl &url) {
        QMutexLocker lock(&mMutex);
        mUrls << url;
    }

private:
    mutable QMutex mMutex;
    QList<QUrl> mUrls;
};

class ChatDetailsTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;
    std::shared_ptr<ChatPeer> mDave;

    static QQuickItem *find(const char *name, QQuickItem *under = nullptr) {
        return findNamed(under ? under : mainWindow()->contentItem(), QLatin1String(name));
    }
    static QQuickItem *chatView() { return find("selectedChatView"); }
    static QQuickItem *messageList() { return find("chatMessagesListView", chatView()); }
    static QQuickItem *detailsPanel() { return find("detailsPanel", chatView()); }
    static QObject *shownMessage() { return chatView()->property("chatMessage").value<QObject *>(); }

    static bool click(QQuickItem *shown) {
        // Waiting for the polish runs events, and a list may let the item go meanwhile.
        const QPointer<QQuickItem> item(shown);
        if (!item || !item->isVisible() || !item->isEnabled() || !mainWindow()->isExposed())
            return false;
        if (!QQuickTest::qWaitForPolish(mainWindow()) || !item)
            return false;
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseMove(mainWindow(), centre);
        QTest::mouseClick(mainWindow(), Qt::LeftButton, Qt::NoModifier, centre);
        return true;
    }

    static void screenshot(const QString &name) {
        QSignalSpy swapped(mainWindow(), &QQuickWindow::frameSwapped);
        mainWindow()->update();
        waitFor([&]() { return swapped.count() > 0; });
        QVERIFY(!displayScreenshot(*chatpeers::environment().display, QStringLiteral("chatdetails-") + name).isEmpty());
    }

    // The conversation whose row in the page's list shows text, chosen by a click.
    static void select(const QString &text) {
        auto list = find("chatListView");
        // A row the list makes again while it is clicked is looked up and clicked once more.
        QVERIFY(waitFor([&]() { return click(findTextHolding(list, text)); }));
        QVERIFY(waitFor([&]() {
            auto chat = qobject_cast<ChatGui *>(chatView()->property("chat").value<QObject *>());
            return chat && chat->getCore()->getTitle().contains(text);
        }));
    }

    // The bubble of the shown message holding text, found once it is listed.
    static QQuickItem *bubbleOf(const QString &text) {
        QQuickItem *found = nullptr;
        waitFor([&]() { return (found = findTextHolding(messageList(), text)) != nullptr; });
        return found;
    }

    // Picks the entry of that name in the menu of the message holding text, opened with the right button.
    static void pickFromMenu(const QString &text, const QString &entryName) {
        QQuickItem *bubble = bubbleOf(text);
        QVERIFY2(bubble, qPrintable(text));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        const QPoint over = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint();
        QTest::mouseMove(mainWindow(), over);
        QTest::mouseClick(mainWindow(), Qt::RightButton, Qt::NoModifier, over);
        QQuickItem *entry = nullptr;
        QVERIFY(waitFor([&]() {
            QList<QQuickItem *> menus;
            collectNamed(messageList(), QStringLiteral("optionsMenu"), menus);
            for (auto menu : menus) {
                auto popup = menu->property("popup").value<QObject *>();
                auto content = popup && popup->property("opened").toBool()
                                   ? popup->property("contentItem").value<QQuickItem *>()
                                   : nullptr;
                if (content && (entry = findNamed(content, entryName)) != nullptr)
                    return true;
            }
            return false;
        }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QVERIFY(click(entry));
    }

    // The row of the message list that shows the message holding text.
    static QQuickItem *rowOf(const QString &text) {
        QQuickItem *item = bubbleOf(text);
        auto content = messageList()->property("contentItem").value<QQuickItem *>();
        while (item && item->parentItem() != content)
            item = item->parentItem();
        return item;
    }

    static QStringList tabLabels(QQuickItem *page) {
        auto tabbar = find("messageInfosTabBar", page);
        return tabbar ? tabbar->property("model").toStringList() : QStringList();
    }
    // The texts of the items of that name in the rows of the page's list.
    static QStringList rowTexts(QQuickItem *page, const char *name) {
        QList<QQuickItem *> items;
        collectNamed(find("messageInfosList", page), QLatin1String(name), items);
        QStringList texts;
        for (auto item : items)
            texts.append(item->property("text").toString());
        return texts;
    }
    // Whether every avatar of that name in the page's rows has loaded its picture or initials.
    static bool avatarsLoaded(QQuickItem *page, const char *name) {
        QList<QQuickItem *> avatars;
        collectNamed(find("messageInfosList", page), QLatin1String(name), avatars);
        for (auto avatar : avatars)
            if (avatar->property("status").toInt() != 1 || avatar->height() <= 0)
                return false;
        return !avatars.isEmpty();
    }
    static bool clickTab(QQuickItem *page, int index) {
        return click(find(qPrintable(QStringLiteral("tab%1").arg(index)), find("messageInfosTabBar", page)));
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        mDave = ChatPeer::make("dave");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        QVERIFY(mDave->waitRegistered());
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow(), EventTimeoutMs));
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));

        // The conversations the tests use, already in the page's list: one with bob and one with carol.
        mBob->sendText(chatpeers::programUri(), "Hello from bob");
        mCarol->sendText(chatpeers::programUri(), "Hello from carol");
        QVERIFY(waitFor([]() {
            return !conversationWith(chatpeers::uriOf("bob")).isEmpty() &&
                   !conversationWith(chatpeers::uriOf("carol")).isEmpty();
        }));
        auto tabbar = find("tabbar");
        QVERIFY(tabbar);
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(tabbar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, 2));
        QVERIFY(click(button));
        QVERIFY(waitFor([]() { return find("chatListView") != nullptr; }));
    }

    void cleanupTestCase() {
        mBob.reset();
        mCarol.reset();
        mDave.reset();
    }

    // In a group of three, a text of the program that bob read and carol only received: its reception info shows a
    // tab per delivery state with its count, bob under "read" and carol under "received" with the time they got
    // there; when carol reads it too, the open tab follows. Back closes the panel and forgets the message.
    void theDeliveryStatusOfAGroupMessageListsEachParticipant() {
        const std::string subject = "Status <b>group</b>";
        const auto room = groupFromProgram(subject, {mBob->uri(), mCarol->uri()});
        QVERIFY(room);
        QVERIFY(waitFor(
            [&]() { return mBob->conferenceRoomWithSubject(subject) && mCarol->conferenceRoomWithSubject(subject); }));
        select(QString::fromStdString(subject));
        QVERIFY(!detailsPanel());

        auto area = find("sendingTextArea", chatView());
        QVERIFY(click(area));
        QVERIFY(waitFor([&]() { return mainWindow()->activeFocusItem() == area; }));
        type(mainWindow(), QStringLiteral("Who read this?"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        const auto atBob = mBob->waitReceivedText("Who read this?");
        const auto atCarol = mCarol->waitReceivedText("Who read this?");
        QVERIFY(atBob && atCarol);
        mBob->markRead(atBob->getChatRoom());

        pickFromMenu(QStringLiteral("Who read this?"), QStringLiteral("receptionInfoButton"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitFor([]() { return find("messageImdnStatusInfos") != nullptr; }));
        auto page = find("messageImdnStatusInfos");
        QCOMPARE(find("messageInfosTitle", page)->property("text").toString(), QStringLiteral("Message status"));
        QVERIFY2(waitFor([&]() {
                     return tabLabels(page) == QStringList({"read 1", "received 1", "sent 0", "error 0"}) &&
                            rowTexts(page, "imdnStatusName") == QStringList{QStringLiteral("Bob")};
                 }),
                 qPrintable(tabLabels(page).join('|') + " / " + rowTexts(page, "imdnStatusName").join('|')));
        // Capitalised by the tab bar, as the user reads them.
        QCOMPARE(find("tabText", find("tab0", page))->property("font").value<QFont>().capitalization(),
                 QFont::Capitalize);
        const QStringList times = rowTexts(page, "imdnStatusTime");
        QCOMPARE(times.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(times.first()).hasMatch(),
                 qPrintable(times.first()));
        QVERIFY(waitFor([&]() { return avatarsLoaded(page, "imdnStatusAvatar"); }));
        screenshot(QStringLiteral("status-read"));

        QVERIFY(clickTab(page, 1));
        QVERIFY(waitFor([&]() { return rowTexts(page, "imdnStatusName") == QStringList{QStringLiteral("Carol")}; }));
        QVERIFY(waitFor([&]() { return avatarsLoaded(page, "imdnStatusAvatar"); }));
        screenshot(QStringLiteral("status-received"));

        // Carol reads it while her tab is open: the labels move and the open tab empties.
        mCarol->markRead(atCarol->getChatRoom());
        QVERIFY2(waitFor([&]() {
                     return tabLabels(page) == QStringList({"read 2", "received 0", "sent 0", "error 0"}) &&
                            rowTexts(page, "imdnStatusName").isEmpty();
                 }),
                 qPrintable(tabLabels(page).join('|') + " / " + rowTexts(page, "imdnStatusName").join('|')));
        QCOMPARE(find("messageInfosTabBar", page)->property("currentIndex").toInt(), 1);
        QVERIFY(clickTab(page, 0));
        QVERIFY(waitFor([&]() {
            auto names = rowTexts(page, "imdnStatusName");
            names.sort();
            return names == QStringList({"Bob", "Carol"});
        }));

        QVERIFY(click(find("goBackButton", page)));
        QVERIFY(waitFor([]() { return !detailsPanel(); }));
        QVERIFY(!shownMessage());
    }

    // Bob's reaction and the program's own to a text: the strip under the bubble opens the reactions, all of them
    // and then one tab per emoji. Only the own row says "Click to delete"; a click on it withdraws the reaction, bob
    // sees it withdrawn and the tabs follow, while a click on bob's row changes nothing.
    void theReactionsPanelListsReactionsAndRemovesOurOwn() {
        select(QStringLiteral("bob"));
        auto area = find("sendingTextArea", chatView());
        QVERIFY(click(area));
        QVERIFY(waitFor([&]() { return mainWindow()->activeFocusItem() == area; }));
        type(mainWindow(), QStringLiteral("React to this"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        const auto atBob = mBob->waitReceivedText("React to this");
        QVERIFY(atBob);
        atBob->createReaction(Heart.toStdString())->send();
        QVERIFY(waitFor([]() { return find("reactionsButton", messageList()) != nullptr; }));

        // The program's own reaction, from the bubble's quick reactions.
        QQuickItem *bubble = bubbleOf(QStringLiteral("React to this"));
        QVERIFY(bubble);
        QTest::mouseMove(mainWindow(),
                         bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint());
        QVERIFY(waitFor([]() { return find("emojiButton", messageList()) != nullptr; }));
        QVERIFY(click(find("emojiButton", messageList())));
        // One that bob did not choose, so that each has a tab.
        QQuickItem *quick = nullptr;
        QVERIFY(waitFor([&]() {
            QList<QQuickItem *> offered;
            collectNamed(mainWindow()->contentItem(), QStringLiteral("quickReaction"), offered);
            for (auto item : offered)
                if (item->property("text").toString() != Heart)
                    quick = item;
            return quick != nullptr;
        }));
        const QString ownEmoji = quick->property("text").toString();
        QVERIFY(click(quick));
        QVERIFY(waitFor(
            [&]() { return !mBob->reactions().empty() && mBob->reactions().back() == ownEmoji.toStdString(); }));
        const size_t bobHeard = mBob->reactions().size();

        QVERIFY(click(find("reactionsButton", messageList())));
        QVERIFY(waitFor([]() { return find("messageReactionsInfos") != nullptr; }));
        auto page = find("messageReactionsInfos");
        QCOMPARE(find("messageInfosTitle", page)->property("text").toString(), QStringLiteral("Reactions"));
        QVERIFY2(waitFor([&]() {
                     return tabLabels(page) == QStringList({QStringLiteral("Reactions 2"), Heart + QStringLiteral(" 1"),
                                                            ownEmoji + QStringLiteral(" 1")}) &&
                            rowTexts(page, "reactionAuthor").size() == 2 &&
                            !rowTexts(page, "reactionAuthor").contains("");
                 }),
                 qPrintable(tabLabels(page).join('|') + " / " + rowTexts(page, "reactionAuthor").join('|') + " own " +
                            ownEmoji));
        // Once the program knows which author it is itself.
        QVERIFY(waitFor(
            [&]() { return rowTexts(page, "clickToDeleteHint") == QStringList{QStringLiteral("Click to delete")}; }));
        QVERIFY(waitFor([&]() { return avatarsLoaded(page, "reactionAvatar"); }));
        screenshot(QStringLiteral("reactions"));

        // Bob's row takes no click.
        QList<QQuickItem *> rows;
        collectNamed(find("messageInfosList", page), QStringLiteral("reactionRow"), rows);
        QCOMPARE(rows.size(), 2);
        QQuickItem *bobsRow = nullptr;
        QQuickItem *ownRow = nullptr;
        for (auto row : rows)
            (findNamed(row, QStringLiteral("clickToDeleteHint")) ? ownRow : bobsRow) = row;
        QVERIFY(bobsRow && ownRow);
        QCOMPARE(findNamed(bobsRow, QStringLiteral("reactionAuthor"))->property("text").toString(),
                 QStringLiteral("Bob"));
        // A mouse area has an enabled of its own, beside the item's.
        QVERIFY(!findNamed(bobsRow, QStringLiteral("reactionRowMouseArea"))->property("enabled").toBool());
        QVERIFY(findNamed(ownRow, QStringLiteral("reactionRowMouseArea"))->property("enabled").toBool());
        QVERIFY(click(bobsRow));

        // The heart's tab shows bob alone.
        QVERIFY(clickTab(page, 1));
        QVERIFY(waitFor([&]() { return rowTexts(page, "reactionEmoji") == QStringList{Heart}; }));
        QVERIFY(clickTab(page, 0));
        // The rows are made again for the tab: the own one once the program knows it again.
        QVERIFY(waitFor([&]() {
            rows.clear();
            ownRow = nullptr;
            collectNamed(find("messageInfosList", page), QStringLiteral("reactionRow"), rows);
            for (auto row : rows)
                if (findNamed(row, QStringLiteral("clickToDeleteHint")))
                    ownRow = row;
            return rows.size() == 2 && ownRow;
        }));
        QVERIFY(click(ownRow));
        QVERIFY(waitFor([&]() { return mBob->reactions().size() > bobHeard && mBob->reactions().back().empty(); }));
        QVERIFY(waitFor([&]() {
            return tabLabels(page) == QStringList({QStringLiteral("Reactions 1"), Heart + QStringLiteral(" 1")}) &&
                   rowTexts(page, "reactionAuthor") == QStringList{QStringLiteral("Bob")};
        }));
        QVERIFY(rowTexts(page, "clickToDeleteHint").isEmpty());
        QCOMPARE(inSdkThread([atBob]() { return atBob->getReactions().size(); }), size_t(1));
        screenshot(QStringLiteral("reactions-removed"));

        QVERIFY(click(find("goBackButton", page)));
        QVERIFY(waitFor([]() { return !detailsPanel(); }));
        QVERIFY(!shownMessage());
    }

    // A peer's reaction made of markup reaches the tab and the row as the characters the peer typed.
    void aReactionMadeOfMarkupIsShownAsText() {
        select(QStringLiteral("bob"));
        const auto sent = mBob->sendText(chatpeers::programUri(), "React with markup");
        QVERIFY(bubbleOf(QStringLiteral("React with markup")));
        const QString markup = QStringLiteral("<b>bold</b>");
        sent->createReaction(markup.toStdString())->send();
        QQuickItem *strip = nullptr;
        QVERIFY(waitFor([&]() {
            return (strip = findNamed(rowOf(QStringLiteral("React with markup")), QStringLiteral("reactionsButton"))) !=
                   nullptr;
        }));
        QVERIFY(click(strip));
        QVERIFY(waitFor([]() { return find("messageReactionsInfos") != nullptr; }));
        auto page = find("messageReactionsInfos");
        QVERIFY(waitFor([&]() { return rowTexts(page, "reactionEmoji") == QStringList{markup}; }));
        QCOMPARE(find("reactionEmoji", page)->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(tabLabels(page), QStringList({QStringLiteral("Reactions 1"), markup + QStringLiteral(" 1")}));
        // The tab bar draws rich text: the label reaches it escaped (with invisible separators that keep entities
        // apart).
        QCOMPARE(find("tabText", find("tab1", page))->property("text").toString().remove(QChar(0x2063)),
                 QStringLiteral("&lt;b&gt;bold&lt;/b&gt; 1"));
        QVERIFY(waitFor([&]() { return avatarsLoaded(page, "reactionAvatar"); }));
        screenshot(QStringLiteral("reaction-markup"));
        QVERIFY(click(find("goBackButton", page)));
        QVERIFY(waitFor([]() { return !detailsPanel(); }));
    }

    // Carol's picture and document: the shared medias list the picture once it is on disk and open it, the shared
    // documents list the document; a document not downloaded yet cannot be fetched from there (its message is not
    // at hand) and says so, and once downloaded from its bubble it opens from the panel too. Back returns to the
    // conversation's information; another conversation closes the panel; one without files says so.
    void sharedMediasAndDocumentsListTheConversationsFiles() {
        OpenedUrls opened;
        QImage picture(96, 64, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 200));
        const QString picturePath = QDir(mCarol->folder()).filePath(QStringLiteral("holiday.png"));
        QVERIFY(picture.save(picturePath));
        const QString documentPath = QDir(mCarol->folder()).filePath(QStringLiteral("notes.txt"));
        QFile document(documentPath);
        QVERIFY(document.open(QIODevice::WriteOnly) && document.write("Agenda: budget, dates\n") > 0);
        document.close();
        auto room = mCarol->roomWith(chatpeers::programUri());
        QVERIFY(mCarol->sendFile(room, picturePath, "Our holiday picture"));
        QVERIFY(mCarol->sendFile(room, documentPath, "The meeting notes"));
        select(QStringLiteral("carol"));
        QVERIFY(bubbleOf(QStringLiteral("The meeting notes")));

        // The picture downloaded in its bubble.
        QQuickItem *tile = nullptr;
        QVERIFY(waitFor([&]() {
            return (tile = findNamed(rowOf(QStringLiteral("Our holiday picture")), QStringLiteral("fileMouseArea")));
        }));
        QVERIFY(click(tile));
        const QString downloads = chatpeers::programDownloadFolder();
        QVERIFY(waitFor([&]() {
            return findNamed(rowOf(QStringLiteral("Our holiday picture")), QStringLiteral("singleImageFile"));
        }));

        QVERIFY(click(find("detailsPanelButton", chatView())));
        QVERIFY(waitFor([]() { return find("conversationInfos") != nullptr; }));
        const auto openEntry = [](const QString &text) {
            QQuickItem *entry = nullptr;
            QVERIFY(waitFor([&]() { return (entry = findTextHolding(find("mediaDocsGroup"), text)) != nullptr; }));
            QVERIFY(click(entry));
            QVERIFY(waitFor([]() {
                auto page = find("messageSharedFilesInfos");
                return page && !find("sharedFilesBusy", page);
            }));
        };
        const auto tiles = []() {
            QList<QQuickItem *> found;
            collectNamed(find("sharedFilesGrid", find("messageSharedFilesInfos")), QStringLiteral("sharedFileTile"),
                         found);
            return found;
        };

        openEntry(QStringLiteral("Shared medias"));
        if (QTest::currentTestFailed())
            return;
        auto page = find("messageSharedFilesInfos");
        QCOMPARE(find("messageInfosTitle", page)->property("text").toString(), QStringLiteral("Shared medias"));
        QVERIFY(!find("messageInfosTabBar", page));
        QVERIFY(waitFor([&]() { return tiles().size() == 1; }));
        // A square of a quarter of the grid.
        const auto grid = find("sharedFilesGrid", page);
        QCOMPARE(qRound(tiles().first()->width()), qRound(std::round(grid->width() / 4)) - 2);
        QCOMPARE(tiles().first()->width(), tiles().first()->height());
        QVERIFY(waitFor([&]() {
            auto thumbnail = findNamed(tiles().first(), QStringLiteral("thumbnailPicture"));
            return thumbnail && thumbnail->property("status").toInt() == 1;
        }));
        // The tile shows carol's picture, cut to its square.
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        const QImage frame = mainWindow()->grabWindow();
        const QPointF centre =
            tiles().first()->mapToScene(QPointF(tiles().first()->width() / 2, tiles().first()->height() / 2));
        const QColor shown = frame.pixelColor((centre * frame.devicePixelRatio()).toPoint());
        QVERIFY2(qAbs(shown.red() - 40) < 16 && qAbs(shown.green() - 120) < 16 && qAbs(shown.blue() - 200) < 16,
                 qPrintable(shown.name()));
        screenshot(QStringLiteral("shared-medias"));
        QVERIFY(click(tiles().first()));
        QVERIFY(waitFor([&]() { return opened.files() == QStringList{QStringLiteral("holiday.png")}; }));

        QVERIFY(click(find("goBackButton", page)));
        QVERIFY(waitFor([]() { return find("conversationInfos") != nullptr; }));
        QVERIFY(detailsPanel());
        openEntry(QStringLiteral("Shared documents"));
        page = find("messageSharedFilesInfos");
        QCOMPARE(find("messageInfosTitle", page)->property("text").toString(), QStringLiteral("Shared documents"));
        QVERIFY(waitFor([&]() { return tiles().size() == 1; }));
        QCOMPARE(findNamed(tiles().first(), QStringLiteral("fileName"))->property("text").toString(),
                 QStringLiteral("notes.txt"));
        QCOMPARE(tiles().first()->width(), find("sharedFilesGrid", page)->width() - 2);
        screenshot(QStringLiteral("shared-documents"));
        QVERIFY(click(tiles().first()));
        QVERIFY(waitFor([]() { return !toasts().isEmpty(); }));
        QCOMPARE(toasts().first()->property("description").toString(),
                 QStringLiteral("Internal error : message object associated to this content does not exist anymore !"));
        QMetaObject::invokeMethod(toasts().first(), "close");
        QVERIFY(waitFor([]() { return toasts().isEmpty(); }));

        QVERIFY(click(findNamed(rowOf(QStringLiteral("The meeting notes")), QStringLiteral("fileMouseArea"))));
        QVERIFY(waitFor([&]() { return QFile::exists(QDir(downloads).filePath(QStringLiteral("notes.txt"))); }));
        QVERIFY(waitFor([&]() {
            auto area = findNamed(rowOf(QStringLiteral("The meeting notes")), QStringLiteral("fileMouseArea"));
            return area && !findNamed(area->parentItem(), QStringLiteral("progressBar"));
        }));
        // Files that arrived or came down meanwhile show when the page is made again.
        QVERIFY(click(find("goBackButton", page)));
        openEntry(QStringLiteral("Shared documents"));
        QVERIFY(waitFor([&]() { return tiles().size() == 1; }));
        QVERIFY(click(tiles().first()));
        QVERIFY(waitFor([&]() { return opened.files().contains(QStringLiteral("notes.txt")); }));
        QVERIFY(toasts().isEmpty());

        // Another conversation closes the panel; bob's has no file.
        select(QStringLiteral("bob"));
        QVERIFY(waitFor([]() { return !detailsPanel(); }));
        QVERIFY(!find("detailsPanelButton", chatView())->property("checked").toBool());
        QVERIFY(click(find("detailsPanelButton", chatView())));
        QVERIFY(waitFor([]() { return find("conversationInfos") != nullptr; }));
        for (const auto &[entry, empty] :
             {std::pair{"Shared medias", "No media"}, {"Shared documents", "No document"}}) {
            openEntry(QString::fromUtf8(entry));
            page = find("messageSharedFilesInfos");
            QVERIFY(waitFor([&]() { return find("sharedFilesEmptyText", page) != nullptr; }));
            QCOMPARE(find("sharedFilesEmptyText", page)->property("text").toString(), QString::fromUtf8(empty));
            QVERIFY(tiles().isEmpty());
            QVERIFY(click(find("goBackButton", page)));
            QVERIFY(waitFor([]() { return find("conversationInfos") != nullptr; }));
        }
        // The header's button closes it, and opens it again on the information.
        QVERIFY(click(find("detailsPanelButton", chatView())));
        QVERIFY(waitFor([]() { return !detailsPanel(); }));
    }

    // Bob's text forwarded from the menu: the forward panel lists the conversations and the contacts, a search
    // narrows both, and a conversation's row sends the text there and switches the view to it, where the peer gets
    // it as forwarded. A typed address without a conversation gets one made, then the forward.
    void aMessageIsForwardedToAnotherConversation() {
        select(QStringLiteral("bob"));
        mBob->sendText(chatpeers::programUri(), "Forward me please");
        pickFromMenu(QStringLiteral("Forward me please"), QStringLiteral("forwardButton"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitFor([]() { return find("forwardToList") != nullptr; }));
        auto page = find("forwardToList");
        QCOMPARE(find("messageInfosTitle", page)->property("text").toString(), QStringLiteral("Forward to…"));
        auto chats = find("forwardChatList", page);
        auto contacts = find("forwardContactList", page);
        QVERIFY(chats && contacts);
        QVERIFY(waitFor([&]() { return chats->property("count").toInt() >= 3; }));
        screenshot(QStringLiteral("forward"));

        // Collapsing the conversations keeps the contacts.
        QVERIFY(click(find("expandChatButton", page)));
        QVERIFY(waitFor([&]() { return !find("forwardChatList", page); }));
        QVERIFY(find("forwardContactList", page));
        QVERIFY(click(find("expandChatButton", page)));
        QVERIFY(waitFor([&]() { return find("forwardChatList", page) != nullptr; }));

        QVERIFY(click(find("searchField", find("forwardSearchBar", page))));
        type(mainWindow(), QStringLiteral("carol"));
        // The group with carol stays beside her own conversation; bob's goes.
        QVERIFY(waitFor([&]() {
            return chats->property("count").toInt() == 2 && findTextHolding(chats, QStringLiteral("carol")) &&
                   !findTextHolding(chats, QStringLiteral("bob"));
        }));
        auto forwarded = shownMessage();
        QVERIFY(forwarded);
        QVERIFY(click(findTextHolding(chats, QStringLiteral("carol"))));
        auto atCarol = mCarol->waitReceivedText("Forward me please");
        QVERIFY(atCarol);
        QVERIFY(atCarol->isForward());
        QVERIFY(waitFor([]() { return !detailsPanel(); }));
        QCOMPARE(identifierOf(chatView()->property("chat").value<QObject *>()),
                 conversationWith(chatpeers::uriOf("carol")));
        QCOMPARE(shownMessage(), forwarded);
        QVERIFY(waitFor([]() {
            return findTextHolding(messageList(), QStringLiteral("Hello from carol")) &&
                   findTextHolding(messageList(), QStringLiteral("Forward me please")) &&
                   !findTextHolding(messageList(), QStringLiteral("Hello from bob"));
        }));
        screenshot(QStringLiteral("forwarded"));
        // The list and the notifications follow the view to carol; a click on bob's row, highlighted before the
        // forward, brings bob's conversation back.
        QVERIFY(waitFor([]() {
            return identifierOf(App::getInstance()->getCurrentChat()) == conversationWith(chatpeers::uriOf("carol"));
        }));
        select(QStringLiteral("bob"));
        QCOMPARE(identifierOf(App::getInstance()->getCurrentChat()), conversationWith(chatpeers::uriOf("bob")));
        QVERIFY(waitFor([]() {
            return findTextHolding(messageList(), QStringLiteral("Hello from bob")) &&
                   !findTextHolding(messageList(), QStringLiteral("Hello from carol"));
        }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));

        // To dave, with whom there is no conversation yet: it is made first.
        QVERIFY(conversationWith(mDave->uri()).isEmpty());
        pickFromMenu(QStringLiteral("Forward me please"), QStringLiteral("forwardButton"));
        QVERIFY(waitFor([]() { return find("forwardToList") != nullptr; }));
        page = find("forwardToList");
        chats = find("forwardChatList", page);
        QVERIFY(chats);
        QVERIFY(waitFor([&]() { return chats->property("count").toInt() >= 3; }));
        QVERIFY(click(find("searchField", find("forwardSearchBar", page))));
        type(mainWindow(), QString::fromStdString(mDave->uri()));
        auto suggestions = find("suggestionsList", find("forwardContactList", page));
        QVERIFY(suggestions);
        QQuickItem *row = nullptr;
        // The conversations above the contacts are searched apart, on another thread: the row is clicked once they
        // are gone, as it no longer moves up then.
        QVERIFY(waitFor([&]() {
            QMetaObject::invokeMethod(suggestions, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
            return chats->property("count").toInt() == 0 && row &&
                   row->property("addressFromFilter").toString() == QString::fromStdString(mDave->uri());
        }));
        QVERIFY(click(row));
        auto atDave = mDave->waitReceivedText("Forward me please");
        QVERIFY(atDave);
        QVERIFY(atDave->isForward());
        QVERIFY(waitFor([this]() {
            return !detailsPanel() &&
                   identifierOf(chatView()->property("chat").value<QObject *>()) == conversationWith(mDave->uri());
        }));
        // Dave's history alone: the forward.
        QVERIFY(waitFor([]() {
            return bubbleOf(QStringLiteral("Forward me please")) &&
                   !findTextHolding(messageList(), QStringLiteral("Hello from carol"));
        }));
        screenshot(QStringLiteral("forwarded-new"));
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob", "carol", "dave"};
    options.conferenceServer = true;
    options.fileTransferServer = true;
    options.display = true;
    return chatpeers::run<ChatDetailsTest>(argc, argv, options);
}

#include "tst_chatdetails.moc"
