// A conversation with a peer engine as a user holds it, on a virtual display: the conversations tab of the running
// program's main window, on its real conversation with bob through kamailio and the file-transfer server. Texts, an
// emoji of the picker, a reply, a reaction, dropped files and a recorded voice message go out with real keys, clicks,
// drops and the wheel; the peer's answers come in; the own bubbles follow the delivery states.
#include "App.hpp"
#include "ChatHistorySeed.hpp"
#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "NotificationPixels.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "cores/chat/event/EventLogProxy.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using mainwindowitems::findNamed;
using mainwindowitems::mainWindow;

namespace {

// The factory parses the address without a core; the calls of it below sit inside lambdas that
// inSdkThread runs.
std::shared_ptr<parlovox::Address> addressOf(const std::string &uri) {
    return parlovox::Factory::get()->createAddress(uri);
}

// The names come in the order of the message's contents, which the comparisons below rely on. Text
// parts are passed over, so a message with a caption and one file gives a list of one name.
QStringList fileNames(const std::shared_ptr<parlovox::ChatMessage> &message) {
    QStringList names;
    for (const auto &content : message->getContents())
        if (content->isFileTransfer() || content->isFile())
            names << QString::fromStdString(content->getName());
    return names;
}

// history(30) gives "earlier 0" to "earlier 29". The list shows the last of them as row 0 and the
// first as row 29. The flag after the text alternates, starting with false.
std::vector<chathistoryseed::Item> history(int count) {
    std::vector<chathistoryseed::Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back({"earlier " + std::to_string(i), i % 2 == 1});
    return items;
}

// The file URLs the program asked the desktop to open, from whichever thread asked.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // The handler is called through the meta-object by its name, so open must stay a slot that
    // takes a QUrl. While this object lives, file URLs given to QDesktopServices land here and not
    // in a desktop program.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // QDesktopServices keeps a pointer to the receiver. Without this, a file opened after the
    // test's local object is gone would be sent to a destroyed one.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Hands out a copy made under the lock, so the test can look through it while another thread
    // adds a URL.
    QList<QUrl> urls() const {
        QMutexLocker lock(&mMutex);
        return mUrls;
    }
public slots:
    void open(const QUrl &url) {
        QMutexLocker lock(&mMutex);
        mUrls << url;
    }

private:
    // Mutable, because the const reader has to lock it too.
    mutable QMutex mMutex;
    QList<QUrl> mUrls;
};

} // namespace

// The tests run in the order they are declared, on one program, one window and one peer, and each
// finds the conversation as the test before left it. Row 0 is the newest message throughout. Most
// begin with open(), which clicks nothing when the conversation is already shown;
// aPeersFileDownloadsOnAClickAndThenOpens does not, and needs it on screen from the story before.
class ConversationFlowTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    // Bob's own side of the conversation: his texts, files and read marks go through it. The
    // program's side is known here by mBobConversation.
    std::shared_ptr<parlovox::ChatRoom> mBobRoom;
    // The identifier as the program's room gives it, compared with that of the chat on screen to
    // know which conversation is shown.
    QString mBobConversation;
    // Holds the files dropped, recorded from and compared. The directory is removed with the test
    // object, so the files stay in place while uploads still read them.
    QTemporaryDir mFolder;
    QElapsedTimer mClock;
    // Runs on through the tests and is not set back between them, so the pictures sort in the
    // order they were taken.
    int mStep = 0;
    // What noteNewest() runs when the list's count changes; empty outside the step that watches
    // for its own new row.
    std::function<void()> mNewest;
    // The server address the program started with, put back after a test has emptied the setting.
    std::string mFileTransferServer;

    // Looked up anew at each call, and null while there is no such item. A waitFor can therefore
    // poll it for an item that a step makes, and equally for one that a step takes away.
    static QQuickItem *named(const char *name) { return findNamed(mainWindow()->contentItem(), QLatin1String(name)); }
    static QQuickItem *chatView() { return named("selectedChatView"); }
    static QQuickItem *list() { return findNamed(chatView(), QStringLiteral("chatMessagesListView")); }
    static QQuickItem *composer() { return findNamed(chatView(), QStringLiteral("messageSender")); }
    // The rows loaded so far, not the length of the history: 20 after opening a conversation of
    // 30, and 30 once the older page has come.
    int count() const { return list()->property("count").toInt(); }

    // A ListView gives null for an index whose delegate is not built at the moment, for example
    // one far outside the view. Callers check for that before they look inside the row.
    QQuickItem *row(int index) const {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    }
    // Read from the model and not from the delegate, so it also answers for rows that are not
    // built, where row() gives null. It gives null itself when the model is of another type or the
    // index has no event.
    QSharedPointer<ChatMessageCore> messageAt(int index) const {
        auto proxy = qobject_cast<EventLogProxy *>(list()->property("model").value<QObject *>());
        const auto event = proxy ? proxy->getEventCoreAtIndex(index) : nullptr;
        return event ? event->getChatMessageCore() : nullptr;
    }
    // Empty for a row without a message, so a comparison with a real text also checks that the
    // message is there.
    QString textAt(int index) const {
        const auto message = messageAt(index);
        return message ? message->getText() : QString();
    }
    // The row must lie wholly between the top and bottom edges of the list. In a list 600 high, a
    // row from 560 to 610 does not count, since its bottom is past 600; after the list has moved
    // it up by 10 it does.
    bool onScreen(int index) const {
        auto item = row(index);
        if (!item || !item->isVisible())
            return false;
        const QRectF box = item->mapRectToItem(list(), QRectF(0, 0, item->width(), item->height()));
        return box.top() >= 0 && box.bottom() <= list()->height();
    }
    static QPoint centreOf(QQuickItem *item) { return mainwindowitems::centreOf(item); }

    // Empty while no conversation is selected or its core is not set, so it then differs from any
    // real identifier and open() goes on trying.
    static QString shownConversation() {
        auto gui = chatView() ? qobject_cast<ChatGui *>(chatView()->property("chat").value<QObject *>()) : nullptr;
        return gui && gui->getCore() ? gui->getCore()->getIdentifier() : QString();
    }
    // The conversation whose row in the list shows title, opened by a click on that row. The list may make its rows
    // again as messages arrive: the row is looked up afresh for each click, never kept across events.
    static void open(const QString &title, const QString &identifier) {
        // Each pass looks at the shown conversation before and after its click, so an open
        // conversation gets no click and a change that takes effect at once ends the wait. As in
        // the other void helpers, a failed QVERIFY returns from the helper only: the failure is
        // recorded and the calling test goes on.
        QVERIFY(waitFor([&]() {
            if (shownConversation() == identifier)
                return true;
            if (auto row = mainwindowitems::findTextHolding(named("chatListView"), title))
                mainwindowitems::clickOn(mainWindow(), row);
            return shownConversation() == identifier;
        }));
    }

    // The display once the window has drawn what it holds now; numbered in the order of the story.
    void screenshot(const QString &name) {
        // The spy stands before update() so that a frame swapped right away is still counted. If
        // no frame comes within 2 s the picture is taken all the same, as it is a record and not a
        // check.
        QSignalSpy swapped(mainWindow(), &QQuickWindow::frameSwapped);
        mainWindow()->update();
        waitFor([&]() { return swapped.count() > 0; }, 2000);
        // The number is padded to two digits: the first picture, named "opened", becomes
        // conversation-01-opened.
        displayScreenshot(*chatpeers::environment().display,
                          QStringLiteral("conversation-%1-%2").arg(++mStep, 2, 10, QLatin1Char('0')).arg(name));
    }

    static void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(mainwindowitems::clickOn(mainWindow(), item, button));
    }
    static void type(const QString &text) { mainwindowitems::type(mainWindow(), text); }
    // Keys go to the window's active focus item, so typing must wait until the text area has the
    // focus; keys sent earlier would land elsewhere. It needs an open conversation. The click also
    // serves as a press outside an open menu.
    void focusComposer() {
        QVERIFY(waitFor([this]() { return named("sendingTextArea") != nullptr; }));
        click(named("sendingTextArea"));
        QVERIFY(waitFor([]() { return mainWindow()->activeFocusItem() == named("sendingTextArea"); }));
    }
    // One notch of a mouse wheel: 120 eighths of a degree, or 15 degrees, positive for up. The
    // pixel delta is left empty, as with an ordinary wheel. The event goes to the window, so its
    // position has to lie over the list for the list to receive it.
    void wheel(bool up) {
        const QPointF at = list()->mapToScene(QPointF(list()->width() / 2, list()->height() / 2));
        QWheelEvent event(at, mainWindow()->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A made-up event has timestamp 0 unless one is set. The clock gives successive notches
        // rising times, as those of a real wheel have.
        event.setTimestamp(static_cast<ulong>(mClock.elapsed()));
        QGuiApplication::sendEvent(mainWindow(), &event);
    }
    // The condition is tested before each notch, so nothing is scrolled when it already holds.
    // After a notch the event loop runs for up to 60 ms, in which the list can move and load older
    // rows. 200 notches bound the loop to about 12 s.
    bool wheelUntil(bool up, const std::function<bool()> &done) {
        for (int notch = 0; notch < 200 && !done(); ++notch) {
            wheel(up);
            waitFor(done, 60);
        }
        // The last notch may still be moving the list or loading rows, so the condition gets 2 s
        // more. This also gives the result when the loop ended early.
        return waitFor(done, 2000);
    }

    // The newest row holds the program's own message with that text, drawn at the bottom of the list.
    bool ownNewest(const QString &text) {
        // The text alone would also match a message of the peer, and the model holds the row
        // before it is drawn: hence the check of the sender and of the row's place on screen.
        return waitFor([&]() {
            const auto message = messageAt(0);
            return message && !message->isRemoteMessage() && message->getText() == text && onScreen(0);
        });
    }
    // A missing popup layout gives the same empty list as a layout without popups, so callers can
    // take empty to mean that nothing is shown.
    static QStringList popupTexts() {
        QStringList texts;
        if (auto layout = mainWindow()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
            for (const auto &value : layout->property("popupList").toList())
                if (auto popup = value.value<QObject *>())
                    texts << popup->property("description").toString();
        return texts;
    }
    // toList() gives a copy, so a popup that leaves the list on closing does not disturb the loop.
    // The wait matters to the tests that count popups afterwards: one left from an earlier step
    // would be counted with theirs.
    static void closePopups() {
        if (auto layout = mainWindow()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
            for (const auto &value : layout->property("popupList").toList())
                if (auto popup = value.value<QObject *>())
                    QMetaObject::invokeMethod(popup, "close");
        QVERIFY(waitFor([]() { return popupTexts().isEmpty(); }));
    }
    static int heldFiles() { return composer()->property("selectedFilesCount").toInt(); }
    static QString composerText() { return composer()->property("text").toString(); }
    // Dropped onto the composer as from a file manager; held in the strip once the view has built its content.
    static void dropOnComposer(const QStringList &paths) {
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        // The three drag events hold only a pointer to this object, so it has to live until the
        // last of them has been delivered.
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint at = centreOf(composer());
        // Read before the drop, so files already held are allowed for: with one in the strip and
        // two dropped, the wait is for three.
        const int before = heldFiles();
        // Enter, move and drop must come in this order. Qt Quick hands a drop to the areas that
        // took the drag when it entered, so a drop event alone would reach none.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(mainWindow(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(mainWindow(), &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(mainWindow(), &drop);
        QVERIFY(waitFor([&]() { return heldFiles() == before + int(paths.size()); }));
    }
    // Gives the full path, or an empty string if the file cannot be opened or is written in part.
    // The bytes may sit in QFile's buffer until the file is closed, which its destructor does on
    // return, so the caller finds the complete file.
    QString writeFile(const QString &name, const QByteArray &bytes) {
        QFile file(mFolder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }
    // The menu of the bubble in row index, opened with the right button on its padding.
    void openMenuOf(int index) {
        // Layouts take their final places when the window is polished. A position worked out
        // before that could point beside the bubble.
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        auto bubble = row(index) ? findNamed(row(index), QStringLiteral("chatBubble")) : nullptr;
        QVERIFY(bubble);
        // Four pixels in from the left edge, at half height. Mouse events sent to a window take
        // scene coordinates, hence the mapping from the bubble's own.
        const QPoint padding = bubble->mapToScene(QPointF(4, bubble->height() / 2)).toPoint();
        // The pointer is moved there first, so that items which react to hovering see it arrive as
        // they would before a real click.
        QTest::mouseMove(mainWindow(), padding);
        QTest::mouseClick(mainWindow(), Qt::RightButton, Qt::NoModifier, padding);
    }
    // The peer's text, shown as the newest row.
    void peerSays(const std::string &text) {
        // The text should differ from the peer's message that is newest already: with the same
        // text the wait below could be met by the old row before the new one has come.
        mBob->sendText(mBobRoom, text);
        QVERIFY(waitFor([&]() {
            const auto message = messageAt(0);
            return message && message->isRemoteMessage() && message->getText() == QString::fromStdString(text) &&
                   onScreen(0);
        }));
    }
    // The core's settings are touched on the SDK thread. The url is captured by copy, and since
    // inSdkThread hands back the lambda's result, the new value is in force when this returns; an
    // empty string means no server.
    static void setFileTransferServer(const std::string &url) {
        inSdkThread([url]() {
            chatpeers::programCore()->getConfig()->setString("misc", "file_transfer_server_url", url);
            return true;
        });
    }
    // An unset entry reads as an empty string, which initTestCase does not accept.
    static std::string fileTransferServer() {
        return inSdkThread(
            []() { return chatpeers::programCore()->getConfig()->getString("misc", "file_transfer_server_url", ""); });
    }

    QString stateIconOf(int index) const {
        auto icon = row(index) ? findNamed(row(index), QStringLiteral("stateIcon")) : nullptr;
        return icon ? icon->property("imageSource").toUrl().toString() : QString();
    }

public slots:
    // Rows came or went: the story's step looking for its new row, if any.
    void noteNewest() {
        // A public slot on purpose: QtTest takes the private slots of the class for tests and
        // would run this one as such.
        if (mNewest)
            mNewest();
    }

private slots:
    // The order matters. The program's window and its registration come first, then bob's, then
    // the history, which has to be in the database before the conversation is first shown. The
    // window is made active last, as typed keys and the marking of messages as read depend on it.
    void initTestCase() {
        QVERIFY(mFolder.isValid());
        QVERIFY(waitFor([]() { return App::getInstance()->getMainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
        mBobRoom = mBob->roomWith(chatpeers::programUri());
        // Read before any test changes the setting, since cleanup() writes it back after each of
        // them.
        mFileTransferServer = fileTransferServer();
        QVERIFY(!mFileTransferServer.empty());
        mClock.start();

        // The conversation with bob already has a history, older than this run.
        const auto room = inSdkThread([uri = mBob->uri()]() {
            // A conversation that already exists is taken; one is made only when the lookup finds
            // none. The uri is evaluated on the test's thread and moved into the lambda as a copy.
            auto found = ToolModel::lookupChatForAddress(addressOf(uri));
            return found ? found : ToolModel::createChat(addressOf(uri));
        });
        QVERIFY(room);
        // Both strings are read on the SDK thread in one go, so that insert() below needs no
        // access to the room.
        const auto [identifier, local] = inSdkThread(
            [room]() { return std::make_pair(room->getIdentifier(), room->getLocalAddress()->asStringUriOnly()); });
        // The rows go straight into the database file. No view shows the conversation yet, so its
        // first page is read with them in it.
        QVERIFY(chathistoryseed::insert(Paths::getDatabaseFilePath().toStdString(), identifier, local, mBob->uri(),
                                        history(30)));
        mBobConversation = inSdkThread([room]() { return QString::fromStdString(room->getIdentifier()); });

        QVERIFY(QTest::qWaitForWindowExposed(mainWindow(), EventTimeoutMs));
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));
        // The tab that holds the list of conversations in which open() looks for its rows.
        QVERIFY(mainwindowitems::openTab(2));
    }

    // A test that set no file-transfer server and failed leaves none for the next.
    void cleanup() { setFileTransferServer(mFileTransferServer); }

    // The room comes from bob's engine and is let go before the peer that owns it.
    void cleanupTestCase() {
        mBobRoom.reset();
        mBob.reset();
    }

    // One story whose steps build on each other: a step finds its message as row 0, or as row 1
    // when a later one has pushed it up, so a message added between two steps shifts what the
    // following ones look at.
    void aConversationAsAUserHoldsIt() {
        // Opened: the last 20 messages, the newest at the bottom; the wheel brings the older ten.
        open(QStringLiteral("bob"), mBobConversation);
        // Waits for loading to end as well as for the count, so that the wheel does not start
        // while the first page is still coming in.
        QVERIFY(waitFor([this]() { return count() == 20 && !list()->property("loading").toBool() && onScreen(0); }));
        QCOMPARE(textAt(0), QStringLiteral("earlier 29"));
        screenshot(QStringLiteral("opened"));
        // Both conditions are needed: the older ten rows can be loaded while the view still stands
        // below the top. With 30 rows, the oldest is row 29.
        QVERIFY(wheelUntil(true, [this]() { return count() == 30 && list()->property("atYBeginning").toBool(); }));
        QCOMPARE(textAt(29), QStringLiteral("earlier 0"));
        screenshot(QStringLiteral("older-loaded"));
        QVERIFY(wheelUntil(false, [this]() { return onScreen(0); }));

        // A typed text goes out with Return, comes to the bottom, and shows envelope, check, double check.
        focusComposer();
        QStringList states;
        // Every icon the new bubble shows, at each change of its state from the moment its row comes in.
        QSharedPointer<ChatMessageCore> sent;
        // An icon is added only when it differs from the last one noted, so several signals for
        // one state leave a single entry. An empty icon, from a row not yet built, is left out.
        const auto record = [&]() {
            const QString icon = stateIconOf(0);
            if (!icon.isEmpty() && (states.isEmpty() || states.last() != icon))
                states << icon;
        };
        // countChanged is found by name, as the list is known here only as a QQuickItem. A
        // connection by name needs a slot and cannot take a lambda, so it goes through
        // noteNewest() to mNewest.
        const auto inserted = connect(list(), SIGNAL(countChanged()), this, SLOT(noteNewest()));
        mNewest = [&]() {
            const auto message = messageAt(0);
            // The count can change more than once. Only the first row with this text is taken,
            // otherwise the state signal would be connected twice.
            if (sent || !message || message->getText() != QStringLiteral("Hello Bob"))
                return;
            // Set before the wait below, which can run the event loop: a further count change in
            // that time finds it set and returns.
            sent = message;
            // Gives the new row the chance to be built and laid out before its icon is read.
            QQuickTest::qWaitForPolish(mainWindow());
            // The state the row comes in with gives no signal of its own, so it is noted directly;
            // later states come through the connection.
            record();
            connect(sent.get(), &ChatMessageCore::messageStateChanged, this, record);
        };
        type(QStringLiteral("Hello Bob"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(ownNewest(QStringLiteral("Hello Bob")));
        // Rows that come in from here on belong to other steps.
        disconnect(inserted);
        mNewest = nullptr;
        const auto atBob = mBob->waitReceivedText("Hello Bob");
        QVERIFY(atBob);
        QVERIFY(waitFor([&]() { return states.contains(QStringLiteral("image://internal/check.svg")); }));
        screenshot(QStringLiteral("text-delivered"));
        // Bob reads only after the single check has been noted. Had he read earlier, the double
        // check could have taken its place before it was seen.
        mBob->markRead(mBobRoom);
        QVERIFY(waitFor([&]() { return states.contains(QStringLiteral("image://internal/checks.svg")); }));
        QVERIFY2(sent, "the row of the sent message was never seen coming in");
        // In this order; on loopback the server's acceptance can come before the new row is first drawn, and the
        // envelope then never shows.
        const QStringList expected{"image://internal/envelope-simple.svg", "image://internal/check.svg",
                                   "image://internal/checks.svg"};
        // mid(1) is the list without the envelope: check, then double check. Any other order, a
        // missing check or an extra icon fails, and the message then shows the icons that were
        // seen.
        QVERIFY2(states == expected || states == expected.mid(1), qPrintable(states.join(QLatin1Char(' '))));
        screenshot(QStringLiteral("text-read"));

        // An emoji chosen in the picker of the composer.
        focusComposer();
        click(named("emojiPickerButton"));
        QVERIFY(waitFor([this]() { return named("emojiPicker") && named("emojiSvg"); }));
        auto picker = named("emojiPicker");
        // The signal is named as a string because the picker is reached here as a plain item,
        // without a C++ class to take a signal pointer from.
        QSignalSpy chosen(picker, SIGNAL(emojiClicked(QString)));
        click(named("emojiSvg"));
        QVERIFY(waitFor([&]() { return chosen.count() == 1; }));
        // The emoji is taken from the signal, so the step does not depend on which one the picker
        // offers first.
        const QString emoji = chosen.first().first().toString();
        screenshot(QStringLiteral("emoji-picked"));
        // The same button closes the picker. The wait for it to be gone comes before the click
        // into the text area, so that click cannot fall on the picker.
        click(named("emojiPickerButton"));
        QVERIFY(waitFor([this]() { return !named("emojiPicker"); }));
        focusComposer();
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(ownNewest(emoji));
        QVERIFY(mBob->waitReceivedText(emoji.toStdString()));

        // The peer answers; its bubble comes in on the left.
        mBob->sendText(mBobRoom, "Are you coming tonight?");
        QVERIFY(waitFor([this]() {
            const auto message = messageAt(0);
            return message && message->isRemoteMessage() && message->getText() == "Are you coming tonight?" &&
                   onScreen(0);
        }));
        screenshot(QStringLiteral("peer-answered"));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        auto answer = findNamed(row(0), QStringLiteral("chatBubble"));
        QVERIFY(answer);
        // The bubble's left edge in the list's coordinates. In a list 900 wide it must begin
        // before 300.
        const qreal left = answer->mapToItem(list(), QPointF(0, 0)).x();
        QVERIFY2(left < list()->width() / 3, qPrintable(QString::number(left)));

        // A reply to it, from its menu.
        const QPoint padding = answer->mapToScene(QPointF(4, answer->height() / 2)).toPoint();
        QTest::mouseMove(mainWindow(), padding);
        QTest::mouseClick(mainWindow(), Qt::RightButton, Qt::NoModifier, padding);
        QVERIFY(waitFor([this]() { return named("replyButton") != nullptr; }));
        click(named("replyButton"));
        // The view has to know the message answered before Return is pressed; otherwise the text
        // would go out as an ordinary message.
        QVERIFY(waitFor([]() { return chatView()->property("replyingToMessage").toBool(); }));
        focusComposer();
        type(QStringLiteral("Yes, at eight"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(ownNewest(QStringLiteral("Yes, at eight")));
        QVERIFY(messageAt(0)->isReply());
        QVERIFY(waitFor([this]() { return row(0) && findNamed(row(0), QStringLiteral("replyLayout")); }));
        const auto reply = mBob->waitReceivedText("Yes, at eight");
        QVERIFY(reply && reply->isReply());
        // Bob's engine may not find the message answered. An empty string then makes the
        // comparison fail with both texts shown, where a null pointer would end the run.
        QCOMPARE(reply->getReplyMessage() ? reply->getReplyMessage()->getUtf8Text() : std::string(),
                 std::string("Are you coming tonight?"));
        screenshot(QStringLiteral("reply-sent"));

        // A reaction to the peer's message, from the quick bar beside it.
        auto answerRow = row(1);
        QCOMPARE(textAt(1), QStringLiteral("Are you coming tonight?"));
        // The emoji button is looked for only once the pointer is over the bubble.
        QTest::mouseMove(mainWindow(), centreOf(findNamed(answerRow, QStringLiteral("chatBubble"))));
        QVERIFY(waitFor([&]() { return findNamed(answerRow, QStringLiteral("emojiButton")) != nullptr; }));
        click(findNamed(answerRow, QStringLiteral("emojiButton")));
        QVERIFY(waitFor([this]() { return named("quickReaction") != nullptr; }));
        // Counted before the click, so that a reaction received earlier cannot satisfy the wait.
        const size_t reactionsBefore = mBob->reactions().size();
        click(named("quickReaction"));
        QVERIFY(waitFor([&]() { return mBob->reactions().size() > reactionsBefore; }));
        // The heart U+2764 followed by the variation selector U+FE0F. The comparison is exact: the
        // heart without the selector would not be equal.
        QCOMPARE(QString::fromStdString(mBob->reactions().back()), QString::fromUtf8("\u2764\uFE0F"));
        QVERIFY(waitFor([&]() { return findNamed(answerRow, QStringLiteral("reactionsButton")) != nullptr; }));
        screenshot(QStringLiteral("reacted"));

        // Two files and a picture dropped onto the composer, sent with Return.
        QFile notes(mFolder.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("meeting notes\n") > 0);
        notes.close();
        QFile sheet(mFolder.filePath(QStringLiteral("budget.csv")));
        QVERIFY(sheet.open(QIODevice::WriteOnly) && sheet.write("a,b\n1,2\n") > 0);
        sheet.close();
        QImage picture(320, 200, QImage::Format_RGB32);
        // A QImage made from a size starts with undefined pixels, so it is filled before it is
        // saved.
        picture.fill(QColor(0x4A, 0xA8, 0xFF));
        const QString png = mFolder.filePath(QStringLiteral("harbour.png"));
        QVERIFY(picture.save(png));
        QMimeData mime;
        mime.setUrls(
            {QUrl::fromLocalFile(notes.fileName()), QUrl::fromLocalFile(sheet.fileName()), QUrl::fromLocalFile(png)});
        const QPoint at = centreOf(composer());
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(mainWindow(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(mainWindow(), &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(mainWindow(), &drop);
        // The strip fills after the drop event has returned. Return pressed sooner could send
        // fewer than the three files.
        QVERIFY(waitFor([]() { return composer()->property("selectedFilesCount").toInt() == 3; }));
        focusComposer();
        // The three files travel as one message, so the peer's count has to grow by one and not by
        // three.
        const size_t before = mBob->received().size();
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(mBob->waitReceived(before + 1, 60000));
        // The names must arrive in the order in which they were dropped.
        QCOMPARE(fileNames(mBob->received().back()), (QStringList{"notes.txt", "budget.csv", "harbour.png"}));
        QVERIFY(waitFor([this]() {
            const auto message = messageAt(0);
            return message && !message->isRemoteMessage() && message->hasFileContent() && onScreen(0);
        }));
        screenshot(QStringLiteral("files-sent"));

        // A voice message of 3 s, recorded from the composer.
        const QString tone = mFolder.filePath(QStringLiteral("voice.wav"));
        // Six seconds of tone at 16000 samples a second, twice what is recorded below, so the
        // sound does not run out during the recording.
        QVERIFY(tonefiles::writeWav(tone, 16000, tonefiles::tone(440, 16000, 6000)));
        // The file takes the place of the microphone. Both settings have to be in force before the
        // record button is clicked.
        inSdkThread([tone]() {
            auto config = chatpeers::programCore()->getConfig();
            config->setString("sound", "file_card_capture", tone.toStdString());
            config->setString("sound", "capture_dev_id", "File: file");
            return true;
        });
        click(named("recordButton"));
        QQuickItem *voice = nullptr;
        QVERIFY(waitFor([&]() { return (voice = named("voiceMessage")) != nullptr; }));
        // The voice item can be there before its recorder is, so the recorder is waited for on its
        // own.
        QVERIFY(waitFor([&]() { return voice->property("recorderGui").value<QObject *>() != nullptr; }));
        auto recorder = voice->property("recorderGui").value<QObject *>()->property("core").value<QObject *>();
        QVERIFY(recorder);
        // The duration counts in milliseconds, so this waits for the 3 s.
        QVERIFY(waitFor([&]() { return recorder->property("duration").toInt() >= 3000; }));
        screenshot(QStringLiteral("recording"));
        const size_t beforeVoice = mBob->received().size();
        // Sent out of the running recording, without stopping it first.
        click(named("sendVoiceButton"));
        QVERIFY(mBob->waitReceived(beforeVoice + 1, 60000));
        const auto file = mBob->received().back()->getFileTransferInformation();
        QVERIFY(file && file->isVoiceRecording());
        QVERIFY(waitFor([this]() {
            const auto message = messageAt(0);
            return message && !message->isRemoteMessage() && message->isVoiceRecording() && onScreen(0);
        }));
        screenshot(QStringLiteral("voice-sent"));

        // Bob reads it all: the newest own bubble ends with the double check.
        mBob->markRead(mBobRoom);
        QVERIFY(waitFor([this]() { return stateIconOf(0) == QStringLiteral("image://internal/checks.svg"); }));
        screenshot(QStringLiteral("all-read"));
    }

    // The peer's file comes as a tile: a click downloads it, showing its progress, and a click on the downloaded
    // tile opens it with the desktop's handler, as a local file.
    void aPeersFileDownloadsOnAClickAndThenOpens() {
        // 3 MiB, or 3145728 bytes: the size that the downloaded file must have on disk further
        // down.
        const QString report = mBob->writeFile(QStringLiteral("report.bin"), 3 * 1024 * 1024);
        QVERIFY(mBob->sendFile(mBobRoom, report, "the report"));
        QVERIFY(waitFor([this]() { return textAt(0) == QStringLiteral("the report") && onScreen(0); }, 60000));
        QQuickItem *area = nullptr;
        QVERIFY(waitFor([&]() { return row(0) && (area = findNamed(row(0), QStringLiteral("fileMouseArea"))); }));
        QQuickItem *tile = area->parentItem();
        // Climbs from the mouse area to the nearest ancestor that has a contentGui property; an
        // item without it gives an invalid value. If none has it, the climb ends with null and the
        // check below fails.
        while (tile && !tile->property("contentGui").isValid())
            tile = tile->parentItem();
        QVERIFY(tile);
        auto content = qobject_cast<ChatMessageContentGui *>(tile->property("contentGui").value<QObject *>());
        QVERIFY(content && content->getCore());
        // The tile must start out as not downloaded, since a click on a downloaded one opens it.
        QVERIFY(!content->getCore()->wasDownloaded());
        screenshot(QStringLiteral("file-received"));

        // In place before the first click, so that an opening caused by the download itself would
        // be noticed too.
        OpenedUrls opened;
        QSignalSpy progress(content->getCore(), &ChatMessageContentCore::fileOffsetChanged);
        // Looked at as each part comes in: on loopback the whole download may take a few event loop turns only.
        bool progressShown = false;
        connect(content->getCore(), &ChatMessageContentCore::fileOffsetChanged, this, [&]() {
            auto bar = row(0) ? findNamed(row(0), QStringLiteral("progressBar")) : nullptr;
            // Once the bar has been seen it stays noted, even if it is hidden again at a later
            // part.
            progressShown = progressShown || (bar && bar->isVisible());
        });
        click(area);
        // Done once the content knows where the file now lies.
        QVERIFY(waitFor(
            [&]() { return content->getCore()->wasDownloaded() && !content->getCore()->getFilePath().isEmpty(); },
            60000));
        QVERIFY(!progress.isEmpty());
        QVERIFY(progressShown);
        const QString path = content->getCore()->getFilePath();
        // A QFileInfo keeps the size it has once read, so each look makes a new one.
        QVERIFY2(waitFor([&]() { return QFileInfo(path).size() == qint64(3 * 1024 * 1024); }),
                 qPrintable(QStringLiteral("%1: %2 bytes").arg(path).arg(QFileInfo(path).size())));
        // The first click downloads and must not open the file as well.
        QVERIFY(opened.urls().isEmpty());
        screenshot(QStringLiteral("file-downloaded"));

        // The mouse area is looked up again rather than kept from before the download, as the row
        // may have been made anew since.
        click(findNamed(row(0), QStringLiteral("fileMouseArea")));
        QVERIFY(waitFor([&]() { return !opened.urls().isEmpty(); }));
        QCOMPARE(opened.urls().first(), QUrl::fromLocalFile(path));
    }

    // A message that comes into the conversation on screen, its newest row in view, is read at once: no badge stays
    // and the sender learns it was read. While the window is not active it stays unread until the window is.
    void aMessageArrivingInTheShownConversationIsRead() {
        open(QStringLiteral("bob"), mBobConversation);
        QVERIFY(waitFor([this]() { return !list()->property("loading").toBool() && count() > 0; }));
        QVERIFY(wheelUntil(false, [this]() { return onScreen(0); }));
        auto chat = qobject_cast<ChatGui *>(chatView()->property("chat").value<QObject *>());
        QVERIFY(chat && chat->getCore());
        // Starts from zero, so that the counts below belong to the two messages sent here.
        QVERIFY(waitFor([&]() { return chat->getCore()->getUnreadMessagesCount() == 0; }));

        const auto seen = mBob->sendText(mBobRoom, "Still there?");
        QVERIFY(waitFor([this]() { return textAt(0) == QStringLiteral("Still there?") && onScreen(0); }));
        // Looked at from the sender's side: bob's engine has to be told that the message was
        // displayed, beyond the program clearing its own count.
        QVERIFY(mBob->waitState(seen, parlovox::ChatMessage::State::Displayed));
        QVERIFY(waitFor([&]() { return chat->getCore()->getUnreadMessagesCount() == 0; }));
        screenshot(QStringLiteral("arrived-read"));

        mainWindow()->showMinimized();
        QVERIFY(waitFor([]() { return !mainWindow()->isActive(); }));
        const auto unseen = mBob->sendText(mBobRoom, "Hello?");
        // Also shows that the message has arrived, so the look at its states just below does not
        // pass merely because it is still on its way.
        QVERIFY(waitFor([&]() { return chat->getCore()->getUnreadMessagesCount() == 1; }));
        const auto states = mBob->statesOf(unseen);
        QVERIFY(std::find(states.begin(), states.end(), parlovox::ChatMessage::State::Displayed) == states.end());
        mainWindow()->showNormal();
        // Restoring a window does not by itself promise that it becomes active, and it is the
        // active window that counts for reading.
        mainWindow()->requestActivate();
        QVERIFY(waitFor([]() { return mainWindow()->isActive(); }));
        QVERIFY(mBob->waitState(unseen, parlovox::ChatMessage::State::Displayed));
        QVERIFY(waitFor([&]() { return chat->getCore()->getUnreadMessagesCount() == 0; }));
    }

    // The message answered stays the one answered while another message's panel is opened and closed: the reply
    // goes to it, with the text and the file, and only then leave the composer and the strip.
    void aReplyGoesOutAfterAnotherMessagesPanelWasClosed() {
        open(QStringLiteral("bob"), mBobConversation);
        closePopups();
        peerSays("Which train?");
        openMenuOf(0);
        QVERIFY(waitFor([this]() { return named("replyButton") != nullptr; }));
        click(named("replyButton"));
        QVERIFY(waitFor([]() { return chatView()->property("replyingToMessage").toBool(); }));

        openMenuOf(0);
        QVERIFY(waitFor([this]() { return named("receptionInfoButton") != nullptr; }));
        click(named("receptionInfoButton"));
        QVERIFY(waitFor([this]() { return named("messageImdnStatusInfos") != nullptr; }));
        // Looked for inside the panel, so that a button of the same name elsewhere in the window
        // is not the one clicked.
        click(findNamed(named("messageImdnStatusInfos"), QStringLiteral("goBackButton")));
        QVERIFY(waitFor([this]() { return named("messageImdnStatusInfos") == nullptr; }));
        // Closing the panel must leave the reply pending; the wait after this is for its header to
        // be back above the composer.
        QVERIFY(chatView()->property("replyingToMessage").toBool());
        QVERIFY(waitFor([this]() { return named("replyHeaderLayout") != nullptr; }));

        const QString ticket = writeFile(QStringLiteral("ticket.txt"), "seat 42\n");
        QVERIFY(!ticket.isEmpty());
        dropOnComposer({ticket});
        focusComposer();
        type(QStringLiteral("The 8:10"));
        screenshot(QStringLiteral("reply-after-panel"));
        // The text and the file are expected in a single message, so the count grows by one.
        const size_t before = mBob->received().size();
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(mBob->waitReceived(before + 1, 60000));
        const auto reply = mBob->received().back();
        QVERIFY(reply->isReply());
        QCOMPARE(reply->getReplyMessage() ? reply->getReplyMessage()->getUtf8Text() : std::string(),
                 std::string("Which train?"));
        QCOMPARE(reply->getUtf8Text(), std::string("The 8:10"));
        QCOMPARE(fileNames(reply), QStringList{QStringLiteral("ticket.txt")});
        // The composer is emptied once the message has been sent, which can be after bob has
        // received it; hence a wait and not a plain check.
        QVERIFY(waitFor([]() { return composerText().isEmpty() && heldFiles() == 0; }));
        QVERIFY(!chatView()->property("replyingToMessage").toBool());
        QVERIFY(popupTexts().isEmpty());
    }

    // With no file-transfer server set, a message of files cannot go: the user is told why, the text and the files
    // stay in the composer, nothing enters the history, and the same Return sends them once a server is set.
    void aSendThatCannotGoKeepsTheTextAndTheFiles_data() {
        // Both rows run the same steps. The flag decides whether the message is a reply, and the
        // row's name also goes into bob's question and the picture's name.
        QTest::addColumn<bool>("reply");
        QTest::newRow("message") << false;
        QTest::newRow("reply") << true;
    }
    void aSendThatCannotGoKeepsTheTextAndTheFiles() {
        QFETCH(bool, reply);
        open(QStringLiteral("bob"), mBobConversation);
        closePopups();
        // With the row's name in it the question is new in both runs, so peerSays() cannot take
        // the one from the first run for the second.
        const std::string question = std::string("Send me the plan? ") + QTest::currentDataTag();
        peerSays(question);
        if (reply) {
            openMenuOf(0);
            QVERIFY(waitFor([this]() { return named("replyButton") != nullptr; }));
            click(named("replyButton"));
            QVERIFY(waitFor([]() { return chatView()->property("replyingToMessage").toBool(); }));
        }
        const QString plan = writeFile(QStringLiteral("plan.txt"), "ground floor\n");
        dropOnComposer({plan});
        focusComposer();
        const QString text = QStringLiteral("Here it is");
        type(text);
        // Emptied only now, with the file held and the text typed, so that the attempt to send is
        // what meets the missing server.
        setFileTransferServer("");
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([]() {
            const QStringList texts = popupTexts();
            return texts.size() == 1 && texts.first().contains(QStringLiteral("No file-transfer server is set"));
        }));
        screenshot(QStringLiteral("not-sent-") + QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(composerText(), text);
        QCOMPARE(heldFiles(), 1);
        // A pending reply must outlast the failed attempt, and an ordinary message must not have
        // turned into one.
        QCOMPARE(chatView()->property("replyingToMessage").toBool(), reply);
        // Bob's question is still the newest row, so the failed message has not entered the
        // history.
        QCOMPARE(textAt(0), QString::fromStdString(question));

        // The server is put back before the second Return. The text is not typed again and the
        // file not dropped again: what arrives is what the composer kept.
        setFileTransferServer(mFileTransferServer);
        closePopups();
        focusComposer();
        const size_t before = mBob->received().size();
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(mBob->waitReceived(before + 1, 60000));
        const auto arrived = mBob->received().back();
        QCOMPARE(arrived->isReply(), reply);
        QCOMPARE(fileNames(arrived), QStringList{QStringLiteral("plan.txt")});
        QVERIFY(waitFor([]() { return composerText().isEmpty() && heldFiles() == 0; }));
        QVERIFY(!chatView()->property("replyingToMessage").toBool());
    }

    // The menu of the newest messages, at the foot of the window, opens wholly within it: Delete stays in reach.
    void theMenuOfTheNewestMessageStaysInTheWindow_data() {
        QTest::addColumn<bool>("own");
        QTest::newRow("received") << false;
        QTest::newRow("sent") << true;
    }
    void theMenuOfTheNewestMessageStaysInTheWindow() {
        QFETCH(bool, own);
        open(QStringLiteral("bob"), mBobConversation);
        closePopups();
        if (own) {
            focusComposer();
            type(QStringLiteral("Menu of mine"));
            QTest::keyClick(mainWindow(), Qt::Key_Return);
            QVERIFY(ownNewest(QStringLiteral("Menu of mine")));
        } else {
            // peerSays() is not used here, as it waits for the row to be on screen by itself; this
            // step brings it into view with the wheel.
            mBob->sendText(mBobRoom, "Menu of bob's");
            QVERIFY(waitFor([this]() { return textAt(0) == QStringLiteral("Menu of bob's"); }));
            QVERIFY(wheelUntil(false, [this]() { return onScreen(0); }));
        }
        // The list at rest, so that the panel is placed where its row stays.
        qreal last = -1;
        // exchange() stores the new position and gives back the one from the poll before, so the
        // list counts as at rest when two polls in a row agree. With 1200, 1260, 1260 the third
        // ends the wait.
        QVERIFY(waitFor([&]() {
            const qreal now = list()->property("contentY").toReal();
            return !list()->property("moving").toBool() && std::exchange(last, now) == now;
        }));
        openMenuOf(0);
        QQuickItem *remove = nullptr;
        // The button can exist before the layout has given it a size. With a height of 0 the test
        // of its edges below would say little.
        QVERIFY(waitFor([&]() { return (remove = named("deleteButton")) != nullptr && remove->height() > 0; }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        // Once the panel has its place for its full height.
        QVERIFY(waitFor([&]() {
            // In scene coordinates, where the window runs from 0 to its height. In a window 800
            // high, a button from 780 to 812 would be cut off and the wait would go on.
            const QRectF box = remove->mapRectToScene(QRectF(0, 0, remove->width(), remove->height()));
            return box.top() >= 0 && box.bottom() <= mainWindow()->height();
        }));
        screenshot(QStringLiteral("newest-menu-") + QString::fromLatin1(QTest::currentDataTag()));
        // A press outside closes it.
        focusComposer();
        QVERIFY(waitFor([this]() { return named("deleteButton") == nullptr; }));
    }

    // In a group, the peer's message carries the sender's name above its bubble.
    void aGroupAnswerCarriesTheSendersName() {
        // The group is made by the program with bob as the one invited participant. Its subject
        // serves twice below: to find the room on bob's side and to find its row in the list.
        const auto room = inSdkThread([]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
            params->enableGroup(true);
            params->setSubject("Evening");
            return core->createChatRoom(params, {addressOf(chatpeers::uriOf("bob"))});
        });
        QVERIFY(room);
        std::shared_ptr<parlovox::ChatRoom> bobGroup;
        QVERIFY(waitFor([&]() {
            // createChatRoom() can return a room that is not yet created. Bob's side is looked up
            // only once the program's room has reached Created, and the wait ends when both have
            // it.
            return inSdkThread([room]() { return room->getState() == parlovox::ChatRoom::State::Created; }) &&
                   (bobGroup = mBob->conferenceRoomWithSubject("Evening"));
        }));
        // The identifier is read after the room has reached Created, on the SDK thread, and is
        // what tells open() that the right conversation is shown.
        open(QStringLiteral("Evening"),
             inSdkThread([room]() { return QString::fromStdString(room->getIdentifier()); }));
        QVERIFY(waitFor([this]() { return !list()->property("loading").toBool() && count() >= 1; }));
        mBob->sendText(bobGroup, "See you at eight");
        QVERIFY(waitFor([this]() { return textAt(0) == QStringLiteral("See you at eight") && onScreen(0); }));
        QQuickItem *name = nullptr;
        // The name is waited for on its own, as the row can be on screen before the item is found
        // in it.
        QVERIFY(waitFor([&]() { return row(0) && (name = findNamed(row(0), QStringLiteral("fromNameText"))); }));
        QCOMPARE(name->property("text").toString(), QStringLiteral("bob"));
        QVERIFY(findNamed(row(0), QStringLiteral("avatar")));
        screenshot(QStringLiteral("group-answer"));
    }
};

int main(int argc, char *argv[]) {
    // Set before the program starts, so that its texts are in English: the check for the missing
    // server compares with the English wording.
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    // Bob is the one peer account. The conference server is there for the group test, the
    // file-transfer server for files and voice messages, and the display for the window, its input
    // and the pictures.
    options.users = {"bob"};
    options.conferenceServer = true;
    options.fileTransferServer = true;
    options.display = true;
    return chatpeers::run<ConversationFlowTest>(argc, argv, options);
}

#include "tst_conversationflow.moc"
