/*
 * Drives the message composer inside the program's own main window with synthesized keys, clicks
 * and drags, then checks both what the composer shows and what a peer named bob receives. One host
 * item, built from the QML text below, is placed over the window's content once and shared by the
 * tests, as are the conversation and the peer. Text typed there goes through the host's handlers
 * into the conversation's draft, and a send comes back as a signal that empties the field and the
 * held files. Between tests the files, the popups and the call flag are reset, but the text is
 * not, so a test that needs an empty field clears it itself. Effects that pass through the SDK
 * thread or the network are polled with waitFor rather than read at once.
 */
#include "ChatPeers.hpp"
#include "ItemSearch.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;

namespace {

// The composer at the foot of a conversation, joined to it as the conversation view joins it: the draft and the
// composing notice follow the text, a send builds the message from the text and the files held for it, and files
// picked or dropped are added to those files.
constexpr auto HostQml = R"(import QtQuick
import Parlovox
Rectangle {
    property ChatGui chat: null
    property alias composer: messageSender
    property alias contents: contents
    width: 900
    height: 400
    color: DefaultStyle.grey_0
    ChatMessageContentProxy {
        id: contents
        filterType: ChatMessageContentProxy.FilterContentType.File
    }
    Column {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 10
        Repeater {
            model: contents
            delegate: Text { required property var modelData; text: modelData.core.name }
        }
    }
    ChatDroppableTextArea {
        id: messageSender
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        chat: parent.chat
        selectedFilesCount: contents.count
        onChatChanged: if (chat) text = chat.core.sendingText
        onTextChanged: {
            if (text !== "")
                chat.core.lCompose();
            chat.core.sendingText = text;
        }
        onSendMessage: {
            const files = contents.getAll();
            if (files.length === 0 && text.trim() === "") {
                text = "";
                return;
            }
            if (files.length === 0)
                chat.core.lSendTextMessage(text);
            else
                chat.core.lSendMessage(text, files);
        }
        onDropped: files => contents.addFiles(files)
        Connections {
            target: messageSender.chat ? messageSender.chat.core : null
            function onMessageSent() {
                messageSender.text = "";
                contents.clear();
            }
        }
    }
}
)";

// Called from inside the inSdkThread lambdas below, so the address is made in the same thread as
// the lookup that uses it.
std::shared_ptr<parlovox::Address> addressOf(const std::string &uri) {
    return parlovox::Factory::get()->createAddress(uri);
}

// The program's conversation with uri, found again or made, as the interface opens it.
QSharedPointer<ChatCore> programChatWith(const std::string &uri) {
    // The lookup comes first so that an existing conversation is reused, and createChat runs when
    // the lookup finds none. If that gives no room either, the result is null, which initTestCase
    // turns into a failure.
    return inSdkThread([uri]() -> QSharedPointer<ChatCore> {
        auto room = ToolModel::lookupChatForAddress(addressOf(uri));
        if (!room)
            room = ToolModel::createChat(addressOf(uri));
        return room ? ChatCore::create(room) : nullptr;
    });
}

// A conversation that does not exist counts as 0, the same as an empty one. The number serves for
// comparing before and after, as cancelledVoiceMessagesAreNotKept does.
int programHistorySize(const std::string &uri) {
    return inSdkThread([uri]() {
        auto room = ToolModel::lookupChatForAddress(addressOf(uri));
        return room ? room->getHistoryEventsSize() : 0;
    });
}

// The shown item of that name at or under item, through the visual tree (stack views and popups make their items
// without QObject parents).
QQuickItem *findNamed(QQuickItem *item, const QString &name) {
    // Depth first, the item itself before its children, and the first match wins. In Qt Quick
    // isVisible() is false under a hidden parent too, so a null result means "absent or hidden";
    // the tests use that to check that a button or an overlay has gone.
    if (item->objectName() == name && item->isVisible())
        return item;
    for (auto child : item->childItems())
        if (auto found = findNamed(child, name))
            return found;
    return nullptr;
}

// What the peer's room hears of the program's typing: true for "composing", false for "stopped".
class ComposingHearing : public parlovox::ChatRoomListener {
public:
    // In order of arrival and never cleared: a test remembers the size before it types and then
    // looks at the entry at that index, so notices from earlier typing do not count.
    std::vector<bool> notices;
    void onIsComposingReceived(const std::shared_ptr<parlovox::ChatRoom> &,
                               const std::shared_ptr<const parlovox::Address> &, bool isComposing) override {
        notices.push_back(isComposing);
    }
};

// Contents that are neither a file nor a file transfer, such as the text of the message, are left
// out. The names keep the order of the message's contents, which the comparison with the dropped
// files relies on.
QStringList fileNames(const std::shared_ptr<parlovox::ChatMessage> &message) {
    QStringList names;
    for (const auto &content : message->getContents())
        if (content->isFileTransfer() || content->isFile())
            names << QString::fromStdString(content->getName());
    return names;
}

// A point outside the image, or a null image, gives an invalid colour. That equals none of the
// colours looked for, so a poll on it goes on instead of passing.
QColor pixelAt(const QImage &image, const QPointF &point) {
    return image.pixelColor(point.toPoint());
}

} // namespace

// The fixture is made once in initTestCase and taken down in cleanupTestCase. Qt Test runs the
// private slots in the order of their declaration, so what one test leaves in the conversation,
// the composer's height or the sound settings is there for the next.
class ComposerViewTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    // Bob's side of the conversation, kept so that the typing listener can be removed from it at
    // the end.
    std::shared_ptr<parlovox::ChatRoom> mBobRoom;
    std::shared_ptr<ComposingHearing> mComposing = std::make_shared<ComposingHearing>();
    QSharedPointer<ChatCore> mChat;
    // Owned here although QML uses it; see the ownership call in initTestCase.
    std::unique_ptr<ChatGui> mChatGui;
    // The window's content item is its visual parent, which does not own it: this pointer deletes
    // it.
    std::unique_ptr<QQuickItem> mHost;
    QTemporaryDir mFolder;

    static QQuickWindow *window() { return App::getInstance()->getMainWindow(); }
    QQuickItem *composer() const { return mHost->property("composer").value<QQuickItem *>(); }
    QObject *contents() const { return mHost->property("contents").value<QObject *>(); }
    int fileCount() const { return contents()->property("count").toInt(); }
    // Searches the whole window, not the composer alone, so popups and pickers that are shown
    // elsewhere in the visual tree are found as well.
    QQuickItem *named(const char *name) const { return findNamed(window()->contentItem(), QLatin1String(name)); }
    QString composerText() const { return composer()->property("text").toString(); }

    // In scene coordinates, which are those of the window, because the mouse and drag events are
    // sent to the window and not to the item.
    QPointF centreOf(QQuickItem *item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }

    // Once the mode change is over: the stack view takes no input while it moves.
    void click(QQuickItem *item) {
        // A null item fails here, which lets callers pass the result of named() straight in. A
        // failed QVERIFY marks the test as failed but returns from this helper alone; the calling
        // test goes on to its next line.
        QVERIFY(item);
        QVERIFY(waitFor([this]() { return !named("sendingAreaStackView")->property("busy").toBool(); }));
        // Pending layout is applied before the centre is worked out; a position taken earlier
        // could belong to the old layout. The pointer is then moved ahead of the click and stays
        // there, so hover effects are in place afterwards, as the emoji test needs for its cursor
        // shape.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        const QPoint centre = centreOf(item).toPoint();
        QTest::mouseMove(window(), centre);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    // The display once the window has drawn what it holds now, after any change of mode.
    QImage screenshot(const QString &name) {
        waitFor([this]() { return !named("sendingAreaStackView")->property("busy").toBool(); });
        // The spy is set up before the redraw is asked for, so the frame cannot slip by unseen.
        // Without update() a window in which nothing changes may draw no frame, and the wait would
        // run to its timeout.
        QSignalSpy swapped(window(), &QQuickWindow::frameSwapped);
        window()->update();
        waitFor([&]() { return swapped.count() > 0; });
        return QImage(displayScreenshot(*chatpeers::environment().display, QStringLiteral("composer-") + name));
    }
    // Where a point of the window lies on the screenshot of the display.
    QPointF onScreen(const QPointF &scenePoint) const { return window()->mapToGlobal(scenePoint); }

    // Without a popup layout the list is empty, the same as with no popup showing.
    QStringList popupTexts() const {
        QStringList texts;
        if (auto layout = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
            for (const auto &value : layout->property("popupList").toList())
                if (auto popup = value.value<QObject *>())
                    texts << popup->property("description").toString();
        return texts;
    }
    // The popups leave the list some time after close() is invoked, so the wait is needed: a popup
    // left over could otherwise satisfy, or spoil, the next test's look at the texts.
    void closePopups() {
        if (auto layout = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
            for (const auto &value : layout->property("popupList").toList())
                if (auto popup = value.value<QObject *>())
                    QMetaObject::invokeMethod(popup, "close");
        QVERIFY(waitFor([this]() { return popupTexts().isEmpty(); }));
    }

    // A drag carrying mime enters the composer and moves over it; whether the overlay showed then. When drop is
    // true it is dropped there, otherwise it leaves.
    bool drag(const QMimeData &mime, bool drop = true) {
        // The events go straight to the window with sendEvent, which returns once they are
        // handled. No system drag takes part, and the overlay can be looked up right after the
        // move without waiting.
        const QPoint at = centreOf(composer()).toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &move);
        // Read before the drag ends, since both a drop and a leave take the overlay away.
        const bool hovered = named("hoverContent") != nullptr;
        if (drop) {
            QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window(), &dropped);
        } else {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(window(), &leave);
        }
        return hovered;
    }
    // The same with urls as "text/uri-list".
    bool drag(const QList<QUrl> &urls, bool drop = true) {
        // The drag events hold a pointer to this object and do not copy it. It may be local
        // because the other overload has delivered its events by the time it returns.
        QMimeData mime;
        mime.setUrls(urls);
        return drag(mime, drop);
    }

    // Gives the full path, or an empty string when the file cannot be opened or written whole. The
    // QFile closes on return and so flushes its buffer, which puts the bytes on disk before a
    // caller uses the path. A second call with the same name replaces the content.
    QString writeFile(const QString &name, const QByteArray &bytes) {
        QFile file(mFolder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

    // Typed key by key into the window, as from the keyboard.
    static void type(const QString &text) {
        // Text must be Latin-1: toLatin1() gives 0 for other characters, an emoji for example.
        // Line breaks are sent separately with Shift+Return, because Return alone sends the
        // message.
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

    // The composer's text area holds the keyboard.
    void focusTextArea() {
        // The click may take effect later than it is sent, so the keyboard focus is awaited; keys
        // typed before that would go to whatever held it.
        click(named("sendingTextArea"));
        QVERIFY(waitFor([this]() { return window()->activeFocusItem() == named("sendingTextArea"); }));
    }

    // Setting a text that differs also runs the host's onTextChanged, which empties the
    // conversation's stored draft but sends no composing notice for an empty text. The comparison
    // shows that the value reached the inner text area and not just the composer's property.
    void clearText() {
        composer()->setProperty("text", QString());
        QCOMPARE(named("sendingTextArea")->property("text").toString(), QString());
    }

private slots:
    // The order matters. The window comes from the program's start, which gets up to 60 seconds,
    // and the program must be registered before bob sets up a room with it. The listener is added
    // before anything is typed, so the first composing notice is not missed.
    void initTestCase() {
        QVERIFY(mFolder.isValid());
        QVERIFY(waitFor([]() { return window() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
        mBobRoom = mBob->roomWith(chatpeers::programUri());
        mBobRoom->addListener(mComposing);

        mChat = programChatWith(mBob->uri());
        QVERIFY(mChat);
        // Constructed in the SDK thread, but the pointer comes back here and is held by mChatGui
        // from then on.
        mChatGui.reset(inSdkThread([chat = mChat]() { return new ChatGui(chat); }));
        // The object has no parent and is handed to QML, so the engine is told not to collect it;
        // otherwise both the engine and the unique_ptr could delete it.
        QQmlEngine::setObjectOwnership(mChatGui.get(), QQmlEngine::CppOwnership);

        QVERIFY(QTest::qWaitForWindowExposed(window(), EventTimeoutMs));
        // The engine of the main window is used, so the host's imports and styles resolve as they
        // do for the program's own interface.
        QQmlComponent component(qmlEngine(window()));
        component.setData(HostQml, QUrl(QStringLiteral("qrc:/tst_composerview/Host.qml")));
        mHost.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(mHost, qPrintable(component.errorString()));
        mHost->setParentItem(window()->contentItem());
        // Above the program's own pages, so that clicks and drags at the composer's place reach
        // the host.
        mHost->setZ(1000);
        // Set once the host is built: until then chat is null, and the host's onTextChanged reads
        // chat.core. The change runs onChatChanged, which fills the field with the conversation's
        // stored draft.
        mHost->setProperty("chat", QVariant::fromValue(mChatGui.get()));
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window(), EventTimeoutMs));
        QVERIFY(named("sendingTextArea"));
        // Shows that a search by name finds this host's text area and not one belonging to the
        // program's pages underneath; the other tests rely on that.
        QCOMPARE(composer()->property("textArea").value<QQuickItem *>(), named("sendingTextArea"));
    }

    // Runs before each test. The call flag is reset here as well, so a test that stopped halfway
    // through a simulated call does not leave recording disabled for those after it.
    void init() {
        closePopups();
        QMetaObject::invokeMethod(contents(), "clear");
        composer()->setProperty("callOngoing", false);
    }

    // Users go before what they use: the QML host refers to mChatGui, which wraps mChat. The
    // listener is taken off while the room still exists, and the peer goes last.
    void cleanupTestCase() {
        mHost.reset();
        mChatGui.reset();
        mChat.reset();
        mBobRoom->removeListener(mComposing);
        mBobRoom.reset();
        mBob.reset();
    }

    // Typed with real keys: Shift+Return breaks the line, Return sends, the peer is told of the typing and receives
    // the text, and the field is empty again once the message has gone.
    void typedTextIsSentWithReturnAndReachesThePeer() {
        focusTextArea();
        QVERIFY(named("recordButton"));
        QVERIFY(!named("sendMessageButton"));
        // Taken before the first key, so that the entry at this index is the first notice this
        // test causes.
        const size_t noticesBefore = mComposing->notices.size();
        QSignalSpy sent(composer(), SIGNAL(sendMessage()));
        // The markup is there to show that the text travels as typed: neither the field, the draft
        // nor the peer may turn it into formatting.
        type(QStringLiteral("Hello <b>Bob</b>"));
        QTest::keyClick(window(), Qt::Key_Return, Qt::ShiftModifier);
        type(QStringLiteral("second line"));
        const QString typed = QStringLiteral("Hello <b>Bob</b>\nsecond line");
        QCOMPARE(composerText(), typed);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(mChat->getSendingText(), typed);
        QVERIFY(!named("recordButton"));
        QVERIFY(named("sendMessageButton"));
        QVERIFY(waitFor([&]() { return mComposing->notices.size() > noticesBefore; }));
        QCOMPARE(mComposing->notices.at(noticesBefore), true);
        screenshot(QStringLiteral("typed"));

        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(sent.count(), 1);
        // The signal count is right at once, but the field is emptied by the host when the
        // conversation reports the message as sent, which comes later.
        QVERIFY(waitFor([this]() { return composerText().isEmpty(); }));
        QCOMPARE(mChat->getSendingText(), QString());
        QVERIFY(mBob->waitReceivedText(typed.toStdString()));
        QVERIFY(named("recordButton"));
    }

    // Return and Enter send with any modifier but Shift; Shift inserts a line break.
    void sendKeys_data() {
        // Keys and modifiers are stored as int and cast back in the test. Enter carries
        // KeypadModifier because it is the key of the numeric pad; the row "Shift+Enter" therefore
        // combines two modifiers and must still break the line.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sends");
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << int(Qt::AltModifier) << true;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier) << false;
    }
    void sendKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, sends);
        focusTextArea();
        clearText();
        QSignalSpy sent(composer(), SIGNAL(sendMessage()));
        // The row's name makes each message different, "key Ctrl+Return" for example, so the wait
        // for the peer cannot be met by a message from an earlier row.
        const QString text = QStringLiteral("key %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        type(text);
        QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(sent.count(), sends ? 1 : 0);
        // A sending key ends with an empty field, a Shift key with the text plus a line break:
        // "key Shift+Enter" followed by a newline.
        QVERIFY(waitFor([&]() { return composerText() == (sends ? QString() : text + QLatin1Char('\n')); }));
        if (sends)
            QVERIFY(mBob->waitReceivedText(text.toStdString()));
        clearText();
    }

    // An empty field still sends on Return (the view decides that nothing goes); spaces count as text.
    void buttonsFollowTheTextAndTheFiles() {
        focusTextArea();
        clearText();
        QSignalSpy sent(composer(), SIGNAL(sendMessage()));
        QTest::keyClick(window(), Qt::Key_Return);
        // The composer signals the send even with no text. The host then finds no files and
        // nothing left after trimming, and returns without calling the conversation, so bob gets
        // no message.
        QCOMPARE(sent.count(), 1);
        QCOMPARE(composerText(), QString());
        type(QStringLiteral("   "));
        QVERIFY(named("sendMessageButton") && !named("recordButton"));
        clearText();
        QVERIFY(named("recordButton") && !named("sendMessageButton"));
        // Tab leaves the field for the button that shows.
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(window()->activeFocusItem(), named("recordButton"));
        QMetaObject::invokeMethod(composer(), "focusTextArea");
        QCOMPARE(window()->activeFocusItem(), named("sendingTextArea"));
        // The count is set by hand, with no file held, to show that the number alone brings up the
        // send button while the field is empty.
        composer()->setProperty("selectedFilesCount", 1);
        QVERIFY(named("sendMessageButton") && !named("recordButton"));
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(window()->activeFocusItem(), named("sendMessageButton"));
        QMetaObject::invokeMethod(composer(), "focusTextArea");
        // Back to the number of files really held, so that the button follows the text again for
        // the rest of the test.
        composer()->setProperty("selectedFilesCount", QVariant::fromValue(fileCount()));
        // A draft written from outside shows; typing after it goes on from where the view put the cursor.
        composer()->setProperty("text", QStringLiteral("draft"));
        QCOMPARE(named("sendingTextArea")->property("text").toString(), QStringLiteral("draft"));
        // 5 is the length of "draft", so the cursor stands at its end and the typed " more" gives
        // "draft more".
        named("sendingTextArea")->setProperty("cursorPosition", 5);
        type(QStringLiteral(" more"));
        QCOMPARE(composerText(), QStringLiteral("draft more"));
        click(named("sendMessageButton"));
        // Two in total: the Return on the empty field at the start and this click.
        QCOMPARE(sent.count(), 2);
        QVERIFY(mBob->waitReceivedText("draft more"));
        QVERIFY(waitFor([this]() { return composerText().isEmpty(); }));
    }

    // A conversation's composer makes its emoji picker, a whole category of pictures, only when the picker first
    // opens, and keeps it for the openings after.
    void theEmojiPickerIsMadeAtItsFirstOpening() {
        QQmlComponent component(qmlEngine(window()));
        component.setData(HostQml, QUrl(QStringLiteral("qrc:/tst_composerview/Fresh.qml")));
        std::unique_ptr<QQuickItem> host(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(host, qPrintable(component.errorString()));
        host->setParentItem(window()->contentItem());
        // One above the shared host, which lies in the same place with z 1000, so the clicks land
        // on this new composer.
        host->setZ(1001);
        host->setProperty("chat", QVariant::fromValue(mChatGui.get()));
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        // Searched under the new host and not with named(), which looks through the whole window
        // and could find the picker of the shared composer, possibly made already by another test.
        // findChildren also returns hidden items, so a picker that has been made and closed is
        // still counted.
        const auto pickers = [&host]() { return host->findChildren<QQuickItem *>(QStringLiteral("emojiPicker")); };
        QVERIFY(pickers().isEmpty());
        auto button = host->findChild<QQuickItem *>(QStringLiteral("emojiPickerButton"));
        QVERIFY(button);
        click(button);
        QVERIFY(waitFor([&]() { return pickers().size() == 1 && pickers().first()->isVisible(); }));
        const QPointer<QQuickItem> picker = pickers().first();
        QVERIFY(waitFor([&]() { return picker->hasActiveFocus(); }));
        click(button);
        QVERIFY(waitFor([&]() { return !picker->isVisible(); }));
        click(button);
        QVERIFY(waitFor([&]() { return picker->isVisible(); }));
        // Still one picker, and the same object as at the first opening: closing hid it and did
        // not delete it.
        QCOMPARE(pickers(), QList<QQuickItem *>{picker.data()});
        click(button);
        QVERIFY(waitFor([&]() { return !picker->isVisible(); }));
    }

    // An emoji chosen in the picker goes in at the cursor, the picker stays open, and the text with it is sent.
    void emojiChosenInThePickerGoesInAtTheCursor() {
        focusTextArea();
        clearText();
        type(QStringLiteral("ab"));
        // Between "a" and "b", so that an emoji appended at the end, or put at the start, would
        // show up in the comparison.
        named("sendingTextArea")->setProperty("cursorPosition", 1);
        click(named("emojiPickerButton"));
        QVERIFY(waitFor([this]() { return named("emojiPicker") && named("emojiSvg"); }));
        auto picker = named("emojiPicker");
        QVERIFY(waitFor([&]() { return picker->hasActiveFocus(); }));
        QVERIFY(named("emojiPickerButton")->property("checked").toBool());
        // Whichever cell comes first. The emoji itself is not fixed here but taken from the
        // picker's signal below.
        auto cell = named("emojiSvg");
        const QString source = cell->property("source").toUrl().toString();
        QVERIFY2(source.endsWith(QStringLiteral(".svg")), qPrintable(source));
        QSignalSpy chosen(picker, SIGNAL(emojiClicked(QString)));
        click(cell);
        QCOMPARE(chosen.count(), 1);
        const QString emoji = chosen.first().first().toString();
        QVERIFY(!emoji.isEmpty());
        QCOMPARE(composerText(), QStringLiteral("a") + emoji + QStringLiteral("b"));
        QVERIFY(named("emojiPicker"));
        // The program's cursor is the pointing hand over a cell, and it goes as the pointer leaves the cell.
        const auto shape = []() {
            // overrideCursor() is null when no override is set, which counts as the plain arrow.
            return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        };
        QVERIFY(waitFor([&]() { return shape() == Qt::PointingHandCursor; }));
        // Two pixels above the picker's top edge, so just outside every cell.
        QTest::mouseMove(window(), picker->mapToScene(QPointF(picker->width() / 2, -2)).toPoint());
        QVERIFY(waitFor([&]() { return shape() != Qt::PointingHandCursor; }));
        screenshot(QStringLiteral("emoji-picker"));

        // Typing on the picker searches; closing the popup leaves the search.
        type(QStringLiteral("smile"));
        QVERIFY(waitFor([&]() { return picker->property("searchMode").toBool(); }));
        click(named("emojiPickerButton"));
        QVERIFY(waitFor([this]() { return !named("emojiPicker"); }));
        // The pointer is still valid although named() no longer finds the picker, since closing
        // only hides it.
        QVERIFY(!picker->property("searchMode").toBool());
        // The keyboard was with the picker; without this the Return would not reach the text
        // field.
        focusTextArea();
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(mBob->waitReceivedText((QStringLiteral("a") + emoji + QStringLiteral("b")).toStdString()));
    }

    // Two files and a picture dropped as "text/uri-list" are held for the next message, the overlay showing while
    // the drag is over the composer; Return sends them and the peer gets all three, the picture intact.
    void droppedFilesAndAPictureAreSent() {
        const QString notes = writeFile(QStringLiteral("notes.txt"), "meeting notes\n");
        // Markup, spaces, a percent sign and angle brackets in one name: it has to survive the
        // encoding as a URL, the display in the interface and the transfer unchanged.
        const QString odd = writeFile(QStringLiteral("<b>odd <i> 100% name.csv"), "a,b\n1,2\n");
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        const QString png = mFolder.filePath(QStringLiteral("sunset.png"));
        QVERIFY(picture.save(png));
        QVERIFY(!notes.isEmpty() && !odd.isEmpty());
        QSignalSpy dropped(composer(), SIGNAL(dropped(QVariant)));

        // The overlay covers the composer while the drag is over it, and goes when the drag leaves.
        const QList<QUrl> urls{QUrl::fromLocalFile(notes), QUrl::fromLocalFile(odd), QUrl::fromLocalFile(png)};
        // Window coordinates turned into display coordinates, because the pixels are read from a
        // screenshot of the whole display.
        const QPointF field = onScreen(centreOf(named("sendingControl")));
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint at = centreOf(composer()).toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &enter);
        QVERIFY(named("hoverContent"));
        // Left of the field's centre, clear of the overlay's icon: the overlay's pale blue, else the field's white.
        const QPointF probe = field - QPointF(100, 0);
        // Each try takes a new screenshot, so the colour may take several frames to settle before
        // the wait gives up.
        QVERIFY(waitFor(
            [&]() { return pixelAt(screenshot(QStringLiteral("drop-hover")), probe) == QColor(0xFA, 0xFE, 0xFF); }));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window(), &leave);
        QVERIFY(!named("hoverContent"));
        QCOMPARE(dropped.count(), 0);
        QVERIFY(
            waitFor([&]() { return pixelAt(screenshot(QStringLiteral("drop-idle")), probe) == QColor(Qt::white); }));

        QVERIFY(drag(urls));
        QVERIFY(!named("hoverContent"));
        QCOMPARE(dropped.count(), 1);
        // The signal carries local paths and not URLs, in the order of the drop.
        QCOMPARE(dropped.first().first().toStringList(), (QStringList{notes, odd, png}));
        QVERIFY(waitFor([this]() { return fileCount() == 3; }));
        QVERIFY(popupTexts().isEmpty());
        QVERIFY(named("sendMessageButton"));
        screenshot(QStringLiteral("dropped"));

        focusTextArea();
        clearText();
        const size_t before = mBob->received().size();
        // The field is empty but three files are held, so the host passes them on with an empty
        // text instead of dropping the send.
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(mBob->waitReceived(before + 1));
        const auto arrived = mBob->received().back();
        QCOMPARE(fileNames(arrived),
                 (QStringList{QStringLiteral("notes.txt"), QStringLiteral("<b>odd <i> 100% name.csv"),
                              QStringLiteral("sunset.png")}));
        QVERIFY(waitFor([this]() { return fileCount() == 0; }));
        std::shared_ptr<parlovox::Content> received;
        for (const auto &content : arrived->getContents())
            if (content->getName() == "sunset.png")
                received = content;
        QVERIFY(received);
        QCOMPARE(received->getType() + "/" + received->getSubtype(), std::string("image/png"));
        QVERIFY(mBob->download(arrived, received, QStringLiteral("sunset-received.png")));
        const QString downloaded = QDir(mBob->folder()).filePath(QStringLiteral("sunset-received.png"));
        // Polled because the file may still be incomplete when the download call returns; until
        // then it does not load as the same image. PNG is lossless, so the pixels must match
        // exactly.
        QVERIFY(waitFor([&]() { return QImage(downloaded) == picture; }));
    }

    // What a drop leaves out, and what the view's check of the files reports.
    void refusedDropsAreReported_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("remote");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("report");
        // Remote URLs are left out by the composer before anything is handed over, so neither a
        // file nor a report is expected.
        QTest::newRow("remote only") << QStringList{} << QStringList{"https://example.org/a.pdf", "ftp://example.org/b"}
                                     << 0 << QString();
        QTest::newRow("remote beside a local file")
            << QStringList{"kept.txt"} << QStringList{"https://example.org/a.pdf"} << 1 << QString();
        // The folder is made anew for each row while the test runs, so its path is filled in for
        // %1 there.
        QTest::newRow("missing file") << QStringList{"missing.txt"} << QStringList{} << 0
                                      << QStringLiteral("File was not found: %1/missing.txt");
        QStringList thirteen;
        for (int i = 1; i <= 13; ++i)
            thirteen << QStringLiteral("part%1.txt").arg(i);
        // part1.txt to part13.txt: 12 are held, and the one over the maximum is counted in the
        // report.
        QTest::newRow("13 files") << thirteen << QStringList{} << 12
                                  << QStringLiteral("You can send 12 files maximum at a time. 1 file was ignored");
        // The limit of 524288000 bytes is 500 x 1024 x 1024; the test makes the file one byte
        // larger.
        QTest::newRow("too big") << QStringList{"huge.bin"} << QStringList{} << 0
                                 << QStringLiteral("1 files were ignored cause they exceed the maximum size. (Size "
                                                   "limit=524288000)");
    }
    void refusedDropsAreReported() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, remote);
        QFETCH(int, held);
        QFETCH(QString, report);
        QTemporaryDir folder;
        QList<QUrl> urls;
        QStringList paths;
        for (const auto &name : names) {
            const QString path = folder.filePath(name);
            if (name == QLatin1String("huge.bin")) {
                // One byte over the limit, without writing it: a sparse file.
                QFile huge(path);
                QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(524288001));
            } else if (name != QLatin1String("missing.txt")) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
            }
            // Added for missing.txt too, although no such file is created: a URL to a file that is
            // not there is what that row needs.
            urls << QUrl::fromLocalFile(path);
            paths << path;
        }
        for (const auto &url : remote)
            urls << QUrl(url);
        QSignalSpy dropped(composer(), SIGNAL(dropped(QVariant)));
        drag(urls);
        QVERIFY(!named("hoverContent"));
        // One signal when there is at least one local path, whether or not the file is acceptable.
        // Missing and oversized files are still in the signal's list; they are refused later, when
        // the host adds them to the held files.
        QCOMPARE(dropped.count(), paths.isEmpty() ? 0 : 1);
        if (!paths.isEmpty())
            QCOMPARE(dropped.first().first().toStringList(), paths);
        if (!report.isEmpty()) {
            // arg() is skipped for reports without a %1, as Qt prints a warning when there is no
            // place to fill.
            const QString expected = report.contains(QLatin1String("%1")) ? report.arg(folder.path()) : report;
            QVERIFY2(waitFor([&]() { return popupTexts().contains(expected); }), qPrintable(popupTexts().join('|')));
            screenshot(QStringLiteral("refused-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        }
        // Comes after the wait for the report: in rows that hold 0 files the count is right from
        // the start and would prove nothing by itself.
        QVERIFY(waitFor([&]() { return fileCount() == held; }));
        if (report.isEmpty())
            QCOMPARE(popupTexts(), QStringList());
    }

    // Nothing is taken while dropping is off, nor from a drag without "text/uri-list".
    void noDropWhileOffOrWithoutUris_data() {
        QTest::addColumn<bool>("dropEnabled");
        QTest::addColumn<bool>("asUris");
        QTest::newRow("dropping off") << false << true;
        QTest::newRow("plain text") << true << false;
    }
    void noDropWhileOffOrWithoutUris() {
        QFETCH(bool, dropEnabled);
        QFETCH(bool, asUris);
        const QUrl url = QUrl::fromLocalFile(writeFile(QStringLiteral("off.txt"), "off"));
        composer()->setProperty("dropEnabled", dropEnabled);
        QSignalSpy dropped(composer(), SIGNAL(dropped(QVariant)));
        QMimeData mime;
        if (asUris)
            mime.setUrls({url});
        else
            mime.setText(url.toString());
        // With no drop accepted the overlay must not show either, which is what the false result
        // means.
        QVERIFY(!drag(mime));
        composer()->setProperty("dropEnabled", true);
        QCOMPARE(dropped.count(), 0);
        // The same drag as "text/uri-list" with dropping on is taken.
        QVERIFY(drag({url}));
        QCOMPARE(dropped.count(), 1);
        QVERIFY(waitFor([this]() { return fileCount() == 1; }));
    }

    // The file dialog hands its choice over as a drop does; cancelling it hands nothing.
    void fileDialogHandsOverTheChosenFile() {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("picked.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("picked") == 6);
        // Closed so that the content is written out before the dialog lists and hands over the
        // file.
        file.close();
        QSignalSpy dropped(composer(), SIGNAL(dropped(QVariant)));
        QObject *dialog = nullptr;

        click(named("attachButton"));
        // Looked up again at each try, as the dialog may not exist until the button has been
        // clicked.
        QVERIFY(waitFor([&]() {
            dialog = composer()->findChild<QObject *>(QStringLiteral("fileDialog"));
            return dialog && dialog->property("visible").toBool();
        }));
        QVERIFY(dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path())));
        QQuickItem *entry = nullptr;
        // Waiting for the entry shows that the dialog has listed the folder, so the Cancel that
        // follows refuses a real choice.
        QVERIFY(waitFor([&]() { return (entry = findText(window()->contentItem(), QStringLiteral("picked.txt"))); }));
        click(findText(window()->contentItem(), QStringLiteral("Cancel")));
        QVERIFY(waitFor([&]() { return !dialog->property("visible").toBool(); }));
        QCOMPARE(dropped.count(), 0);

        click(named("attachButton"));
        QVERIFY(waitFor([&]() { return dialog->property("visible").toBool(); }));
        QVERIFY(dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path())));
        // The entry is looked up afresh after reopening, because the item found the first time may
        // no longer be the one shown.
        QVERIFY(waitFor([&]() { return (entry = findText(window()->contentItem(), QStringLiteral("picked.txt"))); }));
        click(entry);
        screenshot(QStringLiteral("file-dialog"));
        click(findText(window()->contentItem(), QStringLiteral("Open")));
        QVERIFY(waitFor([&]() { return dropped.count() == 1; }));
        QCOMPARE(dropped.first().first().toStringList(), QStringList{file.fileName()});
        QVERIFY(waitFor([this]() { return fileCount() == 1; }));
    }

    // While a call goes on the record button stays, disabled, and tells why when the pointer rests on it.
    void noRecordingDuringACall() {
        clearText();
        composer()->setProperty("callOngoing", true);
        auto record = named("recordButton");
        QVERIFY(record && !record->isEnabled());
        QTest::mouseMove(window(), centreOf(record).toPoint());
        QVERIFY(waitFor([]() {
            return findText(window()->contentItem(), QStringLiteral("Cannot record a message while a call is ongoing"));
        }));
        screenshot(QStringLiteral("record-in-call"));
        // Clicked all the same: a disabled button must not start a recording, so the stack view
        // keeps its single page, the text mode.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(record).toPoint());
        QVERIFY(!named("voiceMessage"));
        QCOMPARE(named("sendingAreaStackView")->property("depth").toInt(), 1);
        composer()->setProperty("callOngoing", false);
        // Moves the pointer off the button, so that its hint is not left showing over the next
        // test.
        QTest::mouseMove(window(), QPoint(5, 5));
    }

    // About three seconds recorded from the microphone, sent while still recording: the recording stops, the
    // message is made and sent, and the text mode comes back by itself, as tall as the voice mode made it.
    void voiceMessageIsRecordedAndSent() {
        const QString tone = mFolder.filePath(QStringLiteral("voice.wav"));
        QVERIFY(tonefiles::writeWav(tone, 16000, tonefiles::tone(440, 16000, 6000)));
        // Recording takes its sound from the tone file instead of a real microphone. The setting
        // is not put back, so the cancelled recordings of the next test use it as well.
        inSdkThread([tone]() {
            auto config = chatpeers::programCore()->getConfig();
            config->setString("sound", "file_card_capture", tone.toStdString());
            config->setString("sound", "capture_dev_id", "File: file");
            return true;
        });
        clearText();
        const size_t before = mBob->received().size();
        click(named("recordButton"));
        QQuickItem *voice = nullptr;
        QVERIFY(waitFor([&]() { return (voice = named("voiceMessage")) != nullptr; }));
        QVERIFY(waitFor([&]() { return voice->property("recorderGui").value<QObject *>() != nullptr; }));
        auto recorder = voice->property("recorderGui").value<QObject *>()->property("core").value<QObject *>();
        QVERIFY(recorder);
        QVERIFY(waitFor([&]() { return recorder->property("duration").toInt() >= 3000; }));
        const qreal paddings =
            composer()->property("topPadding").toReal() + composer()->property("bottomPadding").toReal();
        // Measured while the voice mode shows, to be compared again once the text mode is back:
        // the composer must keep this height.
        const qreal voiceModeHeight = voice->height() + paddings;
        QCOMPARE(composer()->height(), voiceModeHeight);
        screenshot(QStringLiteral("recording"));

        click(named("sendVoiceButton"));
        QVERIFY(waitFor([this]() { return named("sendingTextArea") && !named("voiceMessage"); }));
        QVERIFY(mBob->waitReceived(before + 1));
        const auto file = mBob->received().back()->getFileTransferInformation();
        QVERIFY(file && file->isVoiceRecording());
        // The recording had reached 3000 ms before the screenshot and the click that ends it, so
        // it may run longer; up to 1500 ms is allowed for that.
        QVERIFY2(file->getFileDuration() >= 3000 && file->getFileDuration() < 4500,
                 qPrintable(QString::number(file->getFileDuration())));
        QCOMPARE(composer()->height(), voiceModeHeight);
        screenshot(QStringLiteral("voice-sent"));
    }

    // Cancelled while recording, no message is made; cancelled once the message exists, that message is deleted.
    // Neither reaches the peer.
    void cancelledVoiceMessagesAreNotKept() {
        const int history = programHistorySize(mBob->uri());
        const size_t received = mBob->received().size();
        QSignalSpy deleted(mChat.get(), &ChatCore::lDeleteMessage);
        // Returns null on failure because QVERIFY returns without a value and cannot be used in a
        // lambda that gives one; the caller checks the result.
        const auto recordFor200Ms = [this]() -> QQuickItem * {
            click(named("recordButton"));
            QQuickItem *voice = nullptr;
            if (!waitFor([&]() { return (voice = named("voiceMessage")) != nullptr; }))
                return nullptr;
            const bool recorded = waitFor([&]() {
                auto recorder = voice->property("recorderGui").value<QObject *>();
                return recorder && recorder->property("core").value<QObject *>()->property("duration").toInt() > 200;
            });
            return recorded ? voice : nullptr;
        };
        QQuickItem *voice = recordFor200Ms();
        QVERIFY(voice);
        // Files dropped while recording go to the view as in text mode.
        QSignalSpy dropped(composer(), SIGNAL(dropped(QVariant)));
        QVERIFY(drag({QUrl::fromLocalFile(writeFile(QStringLiteral("meanwhile.txt"), "meanwhile"))}));
        QCOMPARE(dropped.count(), 1);
        QVERIFY(waitFor([this]() { return fileCount() == 1; }));
        // The dropped file is only there to test the drop during recording; it must not stay held
        // for a later message.
        QMetaObject::invokeMethod(contents(), "clear");
        click(named("cancelVoiceButton"));
        QVERIFY(waitFor([this]() { return named("sendingTextArea") && !named("voiceMessage"); }));
        QCOMPARE(deleted.count(), 0);

        voice = recordFor200Ms();
        QVERIFY(voice);
        // Stopping without sending is what makes the message, which puts the test in the second
        // case: there is now something to delete.
        QMetaObject::invokeMethod(voice, "stopRecording");
        QVERIFY(waitFor([&]() { return voice->property("chatMessage").value<QObject *>() != nullptr; }));
        // Kept to be compared with the signal's argument, which shows that this message and no
        // other was deleted.
        const auto made = voice->property("chatMessage").value<QObject *>();
        screenshot(QStringLiteral("recorded"));
        click(named("cancelVoiceButton"));
        QVERIFY(waitFor([this]() { return named("sendingTextArea") && !named("voiceMessage"); }));
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.first().first().value<QObject *>(), made);
        // The deletion ran in the SDK thread before this look.
        QCOMPARE(programHistorySize(mBob->uri()), history);
        // Same number as at the start: neither recording reached bob.
        QCOMPARE(mBob->received().size(), received);
    }

    // The field grows line by line up to a text 100 high, then scrolls with the cursor in sight; removing lines
    // keeps the height reached.
    void fieldGrowsWithTheTextThenScrolls() {
        focusTextArea();
        clearText();
        auto area = named("sendingTextArea");
        auto flickable = named("sendingAreaFlickable");
        const qreal start = composer()->height();
        type(QStringLiteral("one"));
        qreal last = composer()->height();
        for (int line = 0; line < 8; ++line) {
            QTest::keyClick(window(), Qt::Key_Return, Qt::ShiftModifier);
            type(QStringLiteral("line %1").arg(line));
            QVERIFY(composer()->height() >= last);
            last = composer()->height();
        }
        const qreal grown = composer()->height();
        QVERIFY2(grown > start, qPrintable(QStringLiteral("%1 %2").arg(grown).arg(start)));
        // 56 in all is taken off the composer's height, and what remains must be under 100 while
        // the text itself is higher than that. A composer 150 high, for example, would leave 94
        // and pass.
        QVERIFY2(grown - (16 + 16 + 12 + 12) < 100, qPrintable(QString::number(grown)));
        QVERIFY(area->property("contentHeight").toReal() > 100);
        // The cursor, at the end, is inside the scrolled view.
        const QRectF cursor = area->property("cursorRectangle").toRectF();
        const qreal top = flickable->property("contentY").toReal();
        QVERIFY(top > 0);
        // The extra 1 allows for rounding between the cursor's position and the scroll position.
        QVERIFY(cursor.bottom() <= top + flickable->height() + 1);
        screenshot(QStringLiteral("grown"));
        clearText();
        QCOMPARE(composer()->height(), grown);

        // A draft of 64 KB, markup included, goes in as it is and only scrolls.
        QString draft;
        // A line has 59 characters, so the loop stops after 1111 of them, at 65549 characters, the
        // first length not below 65536.
        while (draft.size() < 64 * 1024)
            draft += QStringLiteral("<script>alert(1)</script> <b>bold</b> words on a long line\n");
        composer()->setProperty("text", draft);
        QCOMPARE(area->property("text").toString(), draft);
        QCOMPARE(composer()->height(), grown);
        area->setProperty("cursorPosition", draft.size());
        // Moving the cursor to the end must scroll along with it: more than half of the content
        // then lies above the visible part.
        QVERIFY(flickable->property("contentY").toReal() > area->property("contentHeight").toReal() / 2);
        screenshot(QStringLiteral("long-draft"));
        clearText();
    }
};

int main(int argc, char *argv[]) {
    // Set before the program starts, because the tests look for English texts such as "Cancel",
    // "Open" and the popup reports.
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob"};
    // Needed for the tests that send files or a voice message, which the peer then receives and
    // downloads.
    options.fileTransferServer = true;
    // screenshot() dereferences the environment's display, so the tests that take pictures need
    // it.
    options.display = true;
    return chatpeers::run<ComposerViewTest>(argc, argv, options);
}

#include "tst_composerview.moc"
