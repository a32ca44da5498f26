// The message list of one conversation on a virtual display: bound to conversations whose history is seeded into
// the engine's store or written live by peer engines through kamailio and the conference server; scrolled with the
// wheel, searched from the keyboard and clicked as a user does.
#include "App.hpp"
#include "ChatHistorySeed.hpp"
#include "ChatPeers.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "cores/chat/event/EventLogProxy.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>

namespace {
using chathistoryseed::Item;
using chatpeers::ChatPeer;
using chatpeers::waitFor;

// The list where the conversation page puts it, at the top of its panel, with a search field below it.
const char *const ListWindow = R"(
import QtQuick
import Parlovox

AbstractWindow {
    id: mainWindow

    property alias list: list
    property alias search: search

    width: 820
    height: 720
    color: DefaultStyle.grey_0
    visible: true

    ChatMessagesListView {
        id: list

        objectName: "list"
        width: parent.width
        height: parent.height - 60
        clip: true
        backgroundColor: DefaultStyle.grey_0
        filterText: search.text
    }

    SearchBar {
        id: search

        objectName: "search"
        x: 10
        y: parent.height - 55
        width: 300
        height: 50
        color: DefaultStyle.grey_100
    }
}
)";

std::shared_ptr<parlovox::Address> address(const std::string &uri) {
    return parlovox::Factory::get()->createAddress(uri);
}

// A length of the style, scaled to the screen as the views scale theirs.
int scaled(int length) {
    return std::max(1, qRound(length * App::getInstance()->getScreenRatio()));
}

QPoint centreOf(QQuickItem *item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QQuickItem *child(QObject *item, const char *name) {
    return item ? item->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
}

// The shown item of that name at or under item, through the visual tree: repeaters make their items without a
// QObject parent.
QQuickItem *findNamed(QQuickItem *item, const QString &name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (auto inner : item->childItems())
        if (auto found = findNamed(inner, name))
            return found;
    return nullptr;
}

// The shown text view of a bubble.
QQuickItem *textView(QQuickItem *item) {
    for (auto inner : item ? item->childItems() : QList<QQuickItem *>()) {
        if (QString::fromLatin1(inner->metaObject()->className()).startsWith(QLatin1String("ChatTextContent")) &&
            inner->isVisible())
            return inner;
        if (auto found = textView(inner))
            return found;
    }
    return nullptr;
}

// The toasts on the main window, where the list's information popups go.
QList<QObject *> toasts() {
    QList<QObject *> result;
    if (auto layout = App::getInstance()->getMainWindow()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
        for (const auto &value : layout->property("popupList").toList())
            result << value.value<QObject *>();
    return result;
}

void closeToasts() {
    for (auto toast : toasts())
        QMetaObject::invokeMethod(toast, "close");
    waitFor([]() { return toasts().isEmpty(); });
}

// Pixels close to colour in a rectangle of the window's picture (in scene coordinates).
int pixelsNear(const QImage &image, const QRectF &area, const QColor &colour, int tolerance = 40) {
    int count = 0;
    const qreal ratio = image.devicePixelRatio();
    const QRect box = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect().intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += qAbs(pixel.red() - colour.red()) < tolerance && qAbs(pixel.green() - colour.green()) < tolerance &&
                     qAbs(pixel.blue() - colour.blue()) < tolerance;
        }
    return count;
}

std::vector<Item> texts(int count, const std::string &prefix = "history ") {
    std::vector<Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back({prefix + std::to_string(i), i % 3 == 0});
    return items;
}

} // namespace

class MessageListViewTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;
    std::unique_ptr<QQuickWindow> mWindow;
    std::unique_ptr<ChatGui> mChat;
    int mRooms = 0;
    QElapsedTimer mClock;
    QQuickWindow *mProgramWindow = nullptr;

    // Run by noteSignal, for a signal of the list a test watches.
    std::function<void()> mOnSignal;

    QQuickItem *list() const { return mWindow->property("list").value<QQuickItem *>(); }
    int count() const { return list()->property("count").toInt(); }
    bool loading() const { return list()->property("loading").toBool(); }

    QQuickItem *row(int index) const {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    }
    // The message text of a loaded row, whether it has an item or not; empty for a row without a message.
    QString rowText(int index) const {
        auto proxy = qobject_cast<EventLogProxy *>(list()->property("model").value<QObject *>());
        const auto event = proxy ? proxy->getEventCoreAtIndex(index) : nullptr;
        const auto message = event ? event->getChatMessageCore() : nullptr;
        return message ? message->getText() : QString();
    }
    int indexAtTop() const {
        int index = -1;
        QMetaObject::invokeMethod(list(), "indexAt", Q_RETURN_ARG(int, index),
                                  Q_ARG(qreal, list()->property("contentX").toReal()),
                                  Q_ARG(qreal, list()->property("contentY").toReal()));
        return index;
    }
    // The row about the middle of the view; the first below it when the middle falls between two rows.
    int indexAtMiddle() const {
        int index = -1;
        for (qreal y = list()->height() / 2; index < 0 && y < list()->height(); y += 2)
            QMetaObject::invokeMethod(list(), "indexAt", Q_RETURN_ARG(int, index),
                                      Q_ARG(qreal, list()->property("contentX").toReal()),
                                      Q_ARG(qreal, list()->property("contentY").toReal() + y));
        return index;
    }
    // Whether the row's item lies wholly inside the list's visible area.
    bool onScreen(int index) const {
        auto item = row(index);
        if (!item || !item->isVisible())
            return false;
        const QRectF box = item->mapRectToItem(list(), QRectF(0, 0, item->width(), item->height()));
        return box.top() >= 0 && box.bottom() <= list()->height();
    }

    QImage screenshot(const QString &name) {
        QQuickTest::qWaitForPolish(mWindow.get());
        const QImage image = mWindow->grabWindow();
        image.save(QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name + QStringLiteral(".png")));
        return image;
    }

    // Moves onto the item first, as a hand on the mouse does, so that hover follows.
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(item);
        QVERIFY(item->isVisible());
        QVERIFY(QQuickTest::qWaitForPolish(item->window()));
        QTest::mouseMove(item->window(), centreOf(item));
        QTest::mouseClick(item->window(), button, Qt::NoModifier, centreOf(item));
    }

    // One notch of the mouse wheel over the middle of the list: up (towards older messages) or down.
    void wheel(bool up) {
        const QPointF at = list()->mapToScene(QPointF(list()->width() / 2, list()->height() / 2));
        QWheelEvent event(at, mWindow->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The list takes its speed from the time between notches.
        event.setTimestamp(static_cast<ulong>(mClock.elapsed()));
        QGuiApplication::sendEvent(mWindow.get(), &event);
    }
    // Wheels until done holds, a bounded number of notches, letting each flick run.
    bool wheelUntil(bool up, const std::function<bool()> &done, int notches = 200) {
        for (int notch = 0; notch < notches && !done(); ++notch) {
            wheel(up);
            waitFor(done, 60);
        }
        return waitFor(done, 2000);
    }

    // A basic conversation of the program's account with the user at uri, its history seeded first.
    QSharedPointer<ChatCore> conversation(const std::vector<Item> &history, std::string uri = {}) {
        if (uri.empty())
            uri = chatpeers::uriOf("listview" + std::to_string(++mRooms));
        const auto room = inSdkThread([uri]() {
            if (auto found = ToolModel::lookupChatForAddress(address(uri)))
                return found;
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            return core->createChatRoom(params, {address(uri)});
        });
        if (!room)
            return nullptr;
        const auto [identifier, local, remote] = inSdkThread([room]() {
            return std::make_tuple(room->getIdentifier(), room->getLocalAddress()->asStringUriOnly(),
                                   room->getPeerAddress()->asStringUriOnly());
        });
        if (!history.empty() &&
            !chathistoryseed::insert(Paths::getDatabaseFilePath().toStdString(), identifier, local, remote, history))
            return nullptr;
        return inSdkThread([room]() { return ChatCore::create(room); });
    }

    // Shows the conversation in the list, once its first page is laid out.
    bool show(const QSharedPointer<ChatCore> &core, int rows) {
        list()->setProperty("chat", QVariant::fromValue<ChatGui *>(nullptr));
        mChat = std::make_unique<ChatGui>(core);
        // Held here: the engine's collector must not take it.
        QQmlEngine::setObjectOwnership(mChat.get(), QQmlEngine::CppOwnership);
        list()->setProperty("chat", QVariant::fromValue<QObject *>(mChat.get()));
        return waitFor([&]() { return !loading() && count() == rows; }) && QQuickTest::qWaitForPolish(mWindow.get());
    }

    // A group at the conference server made by the program with bob (and the others named), once bob is in. The
    // engine gives a group of the same members again: each such group is made with others.
    std::shared_ptr<parlovox::ChatRoom> programGroup(const std::string &subject,
                                                     const std::vector<std::string> &others = {}) {
        const auto room = inSdkThread([subject, others]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            params->getChatParams()->setBackend(static_cast<int>(parlovox::ChatRoom::Backend::Conference));
            params->enableGroup(true);
            params->setSubject(subject);
            std::list<std::shared_ptr<parlovox::Address>> members{address(chatpeers::uriOf("bob"))};
            for (const auto &other : others)
                members.push_back(address(chatpeers::uriOf(other)));
            return core->createChatRoom(params, members);
        });
        if (!room)
            return nullptr;
        const bool joined = waitFor([&]() {
            return inSdkThread([room]() { return room->getState() == parlovox::ChatRoom::State::Created; }) &&
                   mBob->conferenceRoomWithSubject(subject);
        });
        return joined ? room : nullptr;
    }

public slots:
    void noteSignal() {
        if (mOnSignal)
            mOnSignal();
    }

private slots:
    // A binding loop in a bubble leaves its place and size to the order in which bindings ran.
    void init() { QTest::failOnWarning(QRegularExpression("Binding loop detected")); }

    void initTestCase() {
        QVERIFY(waitFor([]() { return App::getInstance()->getMainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        App::getInstance()->getMainWindow()->showMinimized();
        mClock.start();
        QQmlComponent component(qmlEngine(App::getInstance()->getMainWindow()));
        component.setData(ListWindow, QUrl());
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), chatpeers::EventTimeoutMs));
        mWindow->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mWindow.get(), chatpeers::EventTimeoutMs));
        // The window the user reads in: messages are marked read only while it is active, and toasts show there.
        mProgramWindow = App::getInstance()->getMainWindow();
        App::getInstance()->setMainWindow(mWindow.get());
    }

    void cleanup() {
        mOnSignal = nullptr;
        list()->setProperty("cacheBuffer", 320);
        list()->setHeight(mWindow->height() - 60);
        list()->setWidth(mWindow->width());
        closeToasts();
        QMetaObject::invokeMethod(mWindow->property("search").value<QObject *>(), "clearText");
        QVERIFY(waitFor([this]() { return list()->property("filterText").toString().isEmpty(); }));
    }

    void cleanupTestCase() {
        if (mProgramWindow)
            App::getInstance()->setMainWindow(mProgramWindow);
        if (mWindow)
            list()->setProperty("chat", QVariant::fromValue<ChatGui *>(nullptr));
        mWindow.reset();
        mChat.reset();
        mBob.reset();
        mCarol.reset();
    }

    // Opening a long conversation shows its newest 20 messages, the newest at the bottom; the wheel brings the
    // older ones in, 20 at a time, while the rows on screen keep their place; at the top the banner tells that the
    // conversation is not encrypted.
    void showsTheNewestMessagesAtTheBottomAndOlderOnesOnScrollingUp() {
        const auto history = texts(50);
        QVERIFY(show(conversation(history), 20));
        QCOMPARE(rowText(0), QStringLiteral("history 49"));
        QCOMPARE(rowText(19), QStringLiteral("history 30"));
        QVERIFY(onScreen(0));
        // Row 0 lies at the bottom, above the room the typing line keeps, and every higher row above it.
        const QRectF newest = row(0)->mapRectToItem(list(), QRectF(0, 0, row(0)->width(), row(0)->height()));
        QVERIFY2(newest.bottom() > list()->height() - 80, qPrintable(QString::number(newest.bottom())));
        QVERIFY(row(1)->mapToItem(list(), QPointF(0, 0)).y() < newest.top());
        QVERIFY(list()->property("lastItemVisible").toBool());
        QVERIFY(!child(list(), "jumpToUnreadButton")->isVisible());
        // A sent message keeps to the right, a received one to the left.
        screenshot(QStringLiteral("message-list-opened"));
        auto sent = child(row(1), "chatBubble");
        auto received = child(row(0), "chatBubble");
        QCOMPARE(rowText(1), QStringLiteral("history 48"));
        QVERIFY(sent->mapToScene(QPointF(sent->width(), 0)).x() > mWindow->width() - 40);
        QVERIFY(received->mapToScene(QPointF(0, 0)).x() < 40);

        wheelUntil(true, [this]() { return count() == 40; });
        QCOMPARE(count(), 40);
        QCOMPARE(rowText(39), QStringLiteral("history 10"));
        QVERIFY(wheelUntil(true, [this]() {
            return count() == 50 && list()->property("atYBeginning").toBool() && !list()->property("moving").toBool();
        }));
        QCOMPARE(count(), 50);
        QVERIFY(onScreen(49));
        QCOMPARE(rowText(49), QStringLiteral("history 0"));
        QVERIFY(!list()->property("lastItemVisible").toBool());
        QVERIFY(child(list(), "jumpToUnreadButton")->isVisible());
        auto banner = child(list(), "headerMessage");
        QVERIFY(banner && banner->isVisible());
        QCOMPARE(child(list(), "encryptionTitle")->property("text").toString(),
                 QStringLiteral("This conversation is not encrypted !"));
        QCOMPARE(child(list(), "encryptionMessage")->property("text").toString(),
                 QStringLiteral("Messages are not end to end encrypted, \n may sure you don't share any sensitive "
                                "information !"));
        // Above the oldest row, with its margins.
        QVERIFY(banner->mapToItem(list(), QPointF(0, banner->height())).y() <
                row(49)->mapToItem(list(), QPointF(0, 0)).y());
        QCOMPARE(banner->property("topMargin").toInt(), scaled(30));
        const QImage image = screenshot(QStringLiteral("message-list-oldest"));
        const QRectF frame = banner->mapRectToScene(QRectF(0, 0, banner->width(), 3));
        QVERIFY(pixelsNear(image, frame, QColor(0xDF, 0xEC, 0xF2), 8) > frame.width() / 2);
    }

    // The banner stays wholly within the list, as narrow as the calls window's chat panel: its texts wrap instead.
    void theBannerStaysWithinTheList_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("the calls window's chat panel") << scaled(393);
        QTest::newRow("narrower still") << scaled(250);
        QTest::newRow("the chat page") << 820;
    }
    void theBannerStaysWithinTheList() {
        QFETCH(int, width);
        list()->setWidth(width);
        QVERIFY(show(conversation(texts(2)), 2));
        auto banner = child(list(), "headerMessage");
        QVERIFY(banner && banner->isVisible());
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        const QRectF box = banner->mapRectToItem(list(), QRectF(0, 0, banner->width(), banner->height()));
        QVERIFY2(box.left() >= 0 && box.right() <= width,
                 qPrintable(QStringLiteral("%1..%2 in %3").arg(box.left()).arg(box.right()).arg(width)));
        // Centred, and each text within the frame.
        QVERIFY(qAbs(box.center().x() - width / 2.0) <= 1);
        for (const char *name : {"encryptionTitle", "encryptionMessage"}) {
            auto text = child(list(), name);
            const QRectF at = text->mapRectToItem(list(), QRectF(0, 0, text->width(), text->height()));
            QVERIFY2(at.left() >= box.left() && at.right() <= box.right(), name);
            QVERIFY2(text->property("contentWidth").toReal() <= text->width() + 1, name);
        }
        screenshot(QStringLiteral("message-list-banner-%1").arg(width));
    }

    // While the rows fit, the footer pulls back and the banner stands further down; a longer history lets it
    // scroll with the rows.
    void theBannerFollowsWhetherTheRowsFit_data() {
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("footerPositioning");
        QTest::addColumn<int>("topMargin");
        QTest::newRow("fit") << 2 << 2 << 50;
        QTest::newRow("overflow") << 20 << 0 << 30;
    }
    void theBannerFollowsWhetherTheRowsFit() {
        QFETCH(int, messages);
        QFETCH(int, footerPositioning);
        QFETCH(int, topMargin);
        QVERIFY(show(conversation(texts(messages)), messages));
        // Worked out after the rows are in, not in the step that lays them out.
        QTRY_COMPARE(list()->property("footerPositioning").toInt(), footerPositioning);
        QTRY_COMPARE(child(list(), "headerMessage")->property("topMargin").toInt(), scaled(topMargin));
    }

    // Rows that fit the list only while the banner is away: the banner that comes with the loaded page makes them
    // overflow, and its margin follows once, without going round the footer's height again (init fails the test on
    // a binding loop).
    void theBannerThatMakesTheRowsOverflowTakesItsLowerMargin_data() {
        QTest::addColumn<int>("messages");
        QTest::newRow("empty") << 0;
        QTest::newRow("a few") << 3;
    }
    void theBannerThatMakesTheRowsOverflowTakesItsLowerMargin() {
        QFETCH(int, messages);
        const auto core = conversation(texts(messages));
        QVERIFY(show(core, messages));
        auto footer = child(list(), "encryptionFooter");
        auto banner = child(list(), "headerMessage");
        QVERIFY(footer && banner && banner->isVisible());
        const qreal rows = list()->property("contentHeight").toReal() - footer->height();
        // Above the rows and the hidden footer's room, below them with the banner at its lower margin.
        const qreal height = rows + banner->height() + 2 * scaled(30) - scaled(10);
        QVERIFY(rows + scaled(30) < height);
        list()->setHeight(height);
        QVERIFY(show(core, messages));
        QVERIFY(footer->isVisible());
        QTRY_COMPARE(list()->property("footerPositioning").toInt(), 0);
        QTRY_COMPARE(banner->property("topMargin").toInt(), scaled(30));
    }

    // Two messages of one sender run together: only the older one starts the run; a notice between them starts a
    // new run, and the oldest loaded message always starts one.
    void consecutiveMessagesOfOneSenderRunTogether() {
        const std::vector<Item> history{
            {"first of bob"}, {"second of bob"}, {"", false, true, 16}, {"after notice"}, {"mine", true}};
        QVERIFY(show(conversation(history), 5));
        const QList<bool> expected{true, true, false, false, true};
        for (int index = 0; index < 5; ++index) {
            if (index == 2) {
                QVERIFY(!row(index)->property("isFirstMessage").isValid());
                continue;
            }
            QCOMPARE(row(index)->property("isFirstMessage").toBool(), expected[index]);
        }
        // The notice is an ephemeral note.
        auto note = child(row(2), "message");
        QVERIFY(note);
        QCOMPARE(note->property("text").toString(), QStringLiteral("Ephemeral messages disabled"));
    }

    // The oldest loaded message starts a run only until the older page shows who wrote before it; an event of an
    // earlier day gives its date with the time.
    void theOldestLoadedMessageStartsARunUntilOlderOnesArrive() {
        std::vector<Item> history{{"", false, true, 12}};
        for (int i = 0; i < 30; ++i)
            history.push_back({"from bob " + std::to_string(i)});
        // Every row of the first page has its bubble from the start.
        list()->setProperty("cacheBuffer", 20000);
        QVERIFY(show(conversation(history), 20));
        // Made over the next frames, as the list fills its cache.
        QVERIFY(waitFor([this]() { return row(19) != nullptr; }));
        QVERIFY(row(19)->property("isFirstMessage").toBool());
        QVERIFY(!row(18)->property("isFirstMessage").toBool());
        QVERIFY(wheelUntil(true, [this]() { return count() == 31; }));
        QVERIFY(waitFor([this]() { return row(30) != nullptr; }));
        QVERIFY(!row(19)->property("isFirstMessage").toBool());
        // The oldest message now lies under the event, which starts a run again.
        QVERIFY(row(29)->property("isFirstMessage").toBool());
        const QString date = findNamed(row(30), QStringLiteral("date"))->property("text").toString();
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(date).hasMatch(),
            qPrintable(date));
    }

    // A page of older messages leaves the bubbles already made as they were: the formerly oldest one keeps its
    // message and its text instead of being built again in the frame the page lands.
    void aLandingPageKeepsTheBubblesAlreadyMade() {
        list()->setProperty("cacheBuffer", 20000);
        QVERIFY(show(conversation(texts(30)), 20));
        QVERIFY(waitFor([this]() { return row(19) != nullptr; }));
        const QPointer<QObject> message = row(19)->property("chatMessage").value<QObject *>();
        const QPointer<QQuickItem> text = textView(row(19));
        QVERIFY(message && text);
        QVERIFY(wheelUntil(true, [this]() { return count() == 30; }));
        QCOMPARE(row(19)->property("chatMessage").value<QObject *>(), message.data());
        QVERIFY(text);
        QCOMPARE(textView(row(19)), text.data());
    }

    // Scrolling up asks for the next older page about a screen before the top: its rows are in before the user
    // gets there, and the list does not stop at a top that is not the history's.
    void olderPagesComeBeforeTheTopIsReached() {
        std::vector<Item> history;
        for (int i = 0; i < 60; ++i)
            history.push_back({"message " + std::to_string(i) +
                                   ", a longer one that wraps over a few lines of its bubble, the way people write when "
                                   "they tell what happened on their way home and what they will do tomorrow",
                               i % 2 == 0});
        QVERIFY(show(conversation(history), 20));
        bool topWithoutPage = false;
        const auto watched = connect(list(), SIGNAL(atYBeginningChanged()), this, SLOT(noteSignal()));
        mOnSignal = [&]() { topWithoutPage |= list()->property("atYBeginning").toBool() && count() == 20; };
        // A notch at a time, each flick run to its end, so that the page has the time it needs to come.
        for (int notch = 0; notch < 100 && count() == 20; ++notch) {
            wheel(true);
            waitFor([this]() { return !list()->property("moving").toBool(); }, 2000);
        }
        disconnect(watched);
        QCOMPARE(count(), 40);
        QVERIFY(!topWithoutPage);
    }

    // Rows that pass under a resting pointer while the list scrolls take no hover and make no actions row; once the
    // list rests, the row under the pointer shows its actions.
    void rowsPassingUnderThePointerMakeNoActions() {
        QVERIFY(show(conversation(texts(60, "passing ")), 20));
        const auto madeActions = [this]() {
            int made = 0;
            for (int index = 0; index < count(); ++index)
                made += row(index) && row(index)->property("_actions").value<QObject *>() != nullptr;
            return made;
        };
        const auto shownActions = [this]() -> QQuickItem * {
            for (int index = 0; index < count(); ++index) {
                auto actions = row(index) ? row(index)->property("_actions").value<QQuickItem *>() : nullptr;
                if (actions && actions->isVisible())
                    return actions;
            }
            return nullptr;
        };
        const QPointF middle = list()->mapToScene(QPointF(list()->width() / 2, list()->height() / 2));
        QTest::mouseMove(mWindow.get(), middle.toPoint());
        QVERIFY(waitFor([&]() { return shownActions() != nullptr; }));
        const int start = indexAtMiddle();
        QVERIFY(wheelUntil(true, [&]() { return indexAtMiddle() >= start + 12; }));
        QVERIFY(waitFor([this]() { return !list()->property("moving").toBool(); }));
        // The rows may come to rest with the pointer in the gap between two, where no row is hovered: a notch more
        // then, until one rests under it.
        const auto rowUnderPointer = [&]() {
            for (int index = 0; index < count(); ++index)
                if (auto item = row(index); item && item->isVisible() && item->contains(item->mapFromScene(middle)))
                    return true;
            return false;
        };
        for (int notch = 0; notch < 5 && !rowUnderPointer(); ++notch) {
            wheel(true);
            QVERIFY(waitFor([this]() { return !list()->property("moving").toBool(); }));
        }
        QVERIFY(rowUnderPointer());
        QVERIFY(waitFor([&]() { return shownActions() != nullptr; }));
        QVERIFY2(madeActions() <= 2, qPrintable(QString::number(madeActions())));
    }

    // A reload hides the rows behind the busy spinner; an empty conversation has no newest row to show, so the jump
    // button stays, and a click on it moves and marks nothing.
    void aReloadShowsTheSpinnerAndAnEmptyConversationKeepsTheJumpButton() {
        auto spinner = child(list(), "loadingIndicator");
        QVERIFY(spinner);
        QList<bool> spinnerWhileLoading;
        const auto watched = connect(list(), SIGNAL(loadingChanged()), this, SLOT(noteSignal()));
        mOnSignal = [&]() {
            if (loading())
                spinnerWhileLoading << (spinner->isVisible() && spinner->height() > 0);
        };
        QVERIFY(show(conversation(texts(5)), 5));
        QVERIFY(!spinner->isVisible());
        // Once for leaving the former conversation, once for loading the new one.
        QVERIFY(!spinnerWhileLoading.isEmpty());
        QVERIFY(!spinnerWhileLoading.contains(false));
        disconnect(watched);
        mOnSignal = nullptr;

        // A list opened on an empty conversation.
        QQmlComponent component(qmlEngine(mWindow.get()));
        component.setData(ListWindow, QUrl());
        std::unique_ptr<QQuickWindow> fresh(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY(fresh);
        QVERIFY(QTest::qWaitForWindowExposed(fresh.get(), chatpeers::EventTimeoutMs));
        auto empty = fresh->property("list").value<QQuickItem *>();
        ChatGui nothing(conversation({}));
        QQmlEngine::setObjectOwnership(&nothing, QQmlEngine::CppOwnership);
        QSignalSpy updated(empty, SIGNAL(loadingChanged()));
        empty->setProperty("chat", QVariant::fromValue<QObject *>(&nothing));
        QVERIFY(waitFor([&]() { return updated.count() >= 2 && !empty->property("loading").toBool(); }));
        auto button = child(empty, "jumpToUnreadButton");
        QVERIFY(button->isVisible());
        QVERIFY(QQuickTest::qWaitForPolish(fresh.get()));
        QTest::mouseClick(fresh.get(), Qt::LeftButton, Qt::NoModifier, centreOf(button));
        QCOMPARE(empty->property("count").toInt(), 0);
        QVERIFY(button->isVisible());
        QVERIFY(!child(empty, "unreadBadge")->isVisible());
        empty->setProperty("chat", QVariant::fromValue<ChatGui *>(nullptr));
    }

    // A member whose side takes none of the group's requests (a plain-text client turns the invitation away) is
    // shown out of the group as soon as the server hears it, not as a member who joined.
    void aMemberWhoCannotTakeTheGroupIsShownOut() {
        const auto room = programGroup("Plain only");
        QVERIFY(room);
        const auto &env = chatpeers::environment();
        const auto port = testpeers::freePort();
        testpeers::Sipp::Options registration;
        registration.scenario = "register.xml";
        registration.target = env.kamailio->address(testpeers::Transport::Udp);
        registration.service = "dave";
        registration.authUser = "dave";
        registration.authPassword = chatpeers::passwordOf("dave");
        registration.keys = {{"domain", env.kamailio->domain()}, {"expires", "300"}};
        registration.localPort = port;
        const auto registered = testpeers::Sipp::run(registration);
        QVERIFY2(registered.success, registered.describe().c_str());
        testpeers::Sipp::Options refusing;
        refusing.scenario = "refuse_unsupported.xml";
        refusing.service = "dave";
        refusing.localPort = port;
        refusing.timeout = std::chrono::seconds(20);
        testpeers::Sipp dave(refusing);
        QVERIFY(dave.waitListening(std::chrono::seconds(20)));
        const std::string daveUri = chatpeers::uriOf("dave");
        QVERIFY(inSdkThread([room, daveUri]() { return room->addParticipants({address(daveUri)}); }));
        const auto notices = [room]() {
            return inSdkThread([room]() {
                return room->getHistory(0, static_cast<unsigned>(parlovox::ChatRoom::HistoryFilter::Notice)).size();
            });
        };
        QVERIFY(waitFor([&]() { return notices() == 3; }));
        QCOMPARE(inSdkThread([room]() { return room->getParticipants().size(); }), size_t(1));
        const auto core = inSdkThread([room]() { return ChatCore::create(room); });
        QVERIFY(core);
        QVERIFY(show(core, 3));
        QStringList lines;
        for (int index = count() - 1; index >= 0; --index)
            lines << child(row(index), "message")->property("text").toString();
        QCOMPARE(lines, (QStringList{"You have joined the group", "dave has joined",
                                     "dave is no longer in the conversation"}));
        screenshot(QStringLiteral("message-list-member-cannot-take-the-group"));
        QVERIFY(dave.wait().success);
        // A group of the same members would otherwise be this one again.
        list()->setProperty("chat", QVariant::fromValue<ChatGui *>(nullptr));
        inSdkThread([room]() { room->leave(); });
        QVERIFY(waitFor([room]() {
            return inSdkThread([room]() { return room->getState() == parlovox::ChatRoom::State::Terminated; });
        }));
    }

    // A group's joins, leaves and subject changes are centred lines with their date, the departure in the danger
    // colour; a change of the ephemeral setting is a framed note, 30 lower as the newest row. A subject written as
    // markup shows as the plain text it is.
    void aGroupsEventsShowAsLinesAndNotes() {
        const auto room = programGroup("Plans");
        QVERIFY(room);
        const std::string carolUri = chatpeers::uriOf("carol");
        QVERIFY(inSdkThread([room, carolUri]() { return room->addParticipants({address(carolUri)}); }));
        QVERIFY(waitFor([&]() { return inSdkThread([room]() { return room->getParticipants().size() == 2; }); }));
        inSdkThread([room]() { room->setSubject("<b>Trip</b> <script>alert(1)</script>"); });
        QVERIFY(waitFor([room]() {
            return inSdkThread([room]() { return room->getSubject() == "<b>Trip</b> <script>alert(1)</script>"; });
        }));
        inSdkThread([room, carolUri]() {
            for (const auto &participant : room->getParticipants())
                if (participant->getAddress()->asStringUriOnly() == carolUri)
                    room->removeParticipant(participant);
        });
        QVERIFY(waitFor([room]() { return inSdkThread([room]() { return room->getParticipants().size() == 1; }); }));
        QCOMPARE(inSdkThread([room]() { return room->activateEphemeral(86400); }), 0);
        QVERIFY(waitFor([room]() { return inSdkThread([room]() { return room->ephemeralEnabled(); }); }));
        const auto core = inSdkThread([room]() { return ChatCore::create(room); });
        QVERIFY(core);
        QVERIFY(show(core, 5));

        QStringList lines;
        QList<QQuickItem *> events;
        for (int index = count() - 1; index >= 1; --index) {
            auto message = child(row(index), "message");
            QVERIFY(message);
            lines << message->property("text").toString();
            events << row(index);
        }
        QCOMPARE(lines, (QStringList{"You have joined the group", "carol has joined",
                                     "New subject: <b>Trip</b> <script>alert(1)</script>",
                                     "carol is no longer in the conversation"}));
        for (auto event : events) {
            auto message = child(event, "message");
            QCOMPARE(message->property("textFormat").toInt(), int(Qt::PlainText));
            // Today's events show the time alone.
            QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                        .match(child(event, "date")->property("text").toString())
                        .hasMatch());
        }
        const QImage image = screenshot(QStringLiteral("message-list-group-events"));
        const QColor danger(0xDD, 0x5F, 0x5F);
        for (int i = 0; i < events.size(); ++i) {
            auto message = child(events[i], "message");
            const int red = pixelsNear(
                image, message->mapRectToScene(QRectF(0, 0, message->width(), message->height())), danger, 30);
            QVERIFY2(i == 3 ? red > 20 : red == 0, qPrintable(lines[i] + QStringLiteral(": ") + QString::number(red)));
        }
        // The newest row: the ephemeral note, centred in a row 30 taller.
        auto note = child(row(0), "message");
        QCOMPARE(note->property("text").toString(), QStringLiteral("Ephemeral messages enabled\nExpiration : 1 day"));
        auto frame = note->parentItem()->parentItem();
        QCOMPARE(row(0)->height(), frame->height() + scaled(30));
        QVERIFY(qAbs(frame->mapToItem(list(), QPointF(frame->width() / 2, 0)).x() - list()->width() / 2) <= 1);
        QVERIFY(pixelsNear(image, frame->mapRectToScene(QRectF(0, 0, frame->width(), 2)), QColor(0xDF, 0xEC, 0xF2), 8) >
                frame->width() / 2);
    }

    // An event text longer than the list wraps within it, its date still under it and its row as tall as both.
    void aLongEventTextWrapsWithinTheList() {
        const auto room = programGroup("Short", {"carol"});
        QVERIFY(room);
        const std::string subject = QStringLiteral("Planning of the week ").repeated(12).trimmed().toStdString();
        inSdkThread([room, subject]() { room->setSubject(subject); });
        QVERIFY(waitFor([room, subject]() { return inSdkThread([room]() { return room->getSubject(); }) == subject; }));
        const auto core = inSdkThread([room]() { return ChatCore::create(room); });
        QVERIFY(core);
        QVERIFY(show(core, 2));
        auto event = row(0);
        auto message = child(event, "message");
        auto date = child(event, "date");
        QCOMPARE(message->property("text").toString(), QString::fromStdString("New subject: " + subject));
        QVERIFY(message->property("lineCount").toInt() > 1);
        const QRectF inList = list()->mapRectFromItem(message, QRectF(0, 0, message->width(), message->height()));
        QVERIFY2(inList.left() >= 0 && inList.right() <= list()->width(),
                 qPrintable(QStringLiteral("%1 to %2").arg(inList.left()).arg(inList.right())));
        const QRectF dateInRow = event->mapRectFromItem(date, QRectF(0, 0, date->width(), date->height()));
        QVERIFY(date->isVisible());
        QVERIFY(dateInRow.top() >= event->mapRectFromItem(message, QRectF(0, 0, 1, message->height())).bottom());
        QVERIFY(dateInRow.bottom() <= event->height() + 1);
        screenshot(QStringLiteral("message-list-long-event"));
        list()->setProperty("chat", QVariant::fromValue<ChatGui *>(nullptr));
        inSdkThread([room]() { room->leave(); });
    }

    // Typing in the search field finds the nearest hit from the top of the view towards newer messages, centres it
    // and makes it flash; next and previous walk the hits, loading older history for one, and tell at either end.
    void searchWalksTheHitsAndTellsAtEitherEnd() {
        auto history = texts(70);
        for (const int fromNewest : {4, 30, 60})
            history[69 - fromNewest].text = "a needle in message " + std::to_string(fromNewest);
        QVERIFY(show(conversation(history), 20));
        QVERIFY(indexAtTop() > 4);
        QSignalSpy highlights(list(), SIGNAL(requestHighlight(int)));
        // Without a search text, next and previous do nothing and tell nothing.
        const int before = list()->property("currentIndex").toInt();
        for (const bool forward : {true, false})
            QMetaObject::invokeMethod(list(), "findIndexWithFilter", Q_ARG(bool, forward));
        waitFor([]() { return !toasts().isEmpty(); }, 500);
        QVERIFY(toasts().isEmpty());
        QCOMPARE(list()->property("currentIndex").toInt(), before);
        QCOMPARE(highlights.count(), 0);
        auto search = child(mWindow->property("search").value<QObject *>(), "searchField");
        click(search);
        for (const char key : std::string("needle"))
            QTest::keyClick(mWindow.get(), key);
        QVERIFY(waitFor([&]() { return list()->property("currentIndex").toInt() == 4; }));
        QCOMPARE(list()->property("lastIndexFoundWithFilter").toInt(), 4);
        QVERIFY(waitFor([&]() { return !highlights.isEmpty(); }));
        QCOMPARE(highlights.last().first().toInt(), 4);
        QVERIFY(onScreen(4));
        QQuickItem *highlight = nullptr;
        QVERIFY(waitFor(
            [&]() { return (highlight = child(row(4), "highlightRectangle")) && highlight->opacity() > 0.5; }, 2000));
        screenshot(QStringLiteral("message-list-search-hit"));
        // Every bubble marks the searched text.
        QCOMPARE(row(4)->property("searchedTextPart").toString(), QStringLiteral("needle"));

        const auto find = [&](bool forward, int expected) {
            highlights.clear();
            QMetaObject::invokeMethod(list(), "findIndexWithFilter", Q_ARG(bool, forward));
            return waitFor([&]() { return !highlights.isEmpty(); }) && highlights.last().first().toInt() == expected &&
                   list()->property("currentIndex").toInt() == expected;
        };
        QVERIFY(find(false, 30));
        QVERIFY(count() > 30);
        QVERIFY(find(false, 60));
        QVERIFY(onScreen(60));
        QVERIFY2(toasts().isEmpty(),
                 qPrintable(toasts().value(0) ? toasts().first()->property("description").toString() : QString()));
        // Past the oldest hit: told, and back to it.
        QVERIFY(find(false, 60));
        QVERIFY(waitFor([]() { return toasts().size() == 1; }));
        QCOMPARE(toasts().first()->property("title").toString(), QStringLiteral("Find message"));
        QCOMPARE(toasts().first()->property("description").toString(), QStringLiteral("First result reached"));
        QCOMPARE(toasts().first()->property("isSuccess").toBool(), false);
        closeToasts();
        QVERIFY(find(true, 30));
        QVERIFY(find(true, 4));
        QVERIFY(find(true, 4));
        QVERIFY(waitFor([]() { return toasts().size() == 1; }));
        QCOMPARE(toasts().first()->property("description").toString(), QStringLiteral("Last result reached"));
        closeToasts();

        // A text found nowhere: told, and the view stays.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(mWindow.get(), Qt::Key_Backspace);
        QVERIFY(waitFor([&]() { return list()->property("filterText").toString().isEmpty(); }));
        QCOMPARE(list()->property("lastIndexFoundWithFilter").toInt(), -1);
        const qreal contentY = list()->property("contentY").toReal();
        for (const char key : std::string("haystack"))
            QTest::keyClick(mWindow.get(), key);
        QVERIFY(waitFor([]() { return toasts().size() == 1; }));
        QCOMPARE(toasts().first()->property("description").toString(), QStringLiteral("No result found"));
        QCOMPARE(list()->property("contentY").toReal(), contentY);
        QCOMPARE(list()->property("lastIndexFoundWithFilter").toInt(), -1);
    }

    // Scrolled up, the round button shows with the conversation's unread count; a click brings the first unread
    // message into view and marks it read; back at the bottom the whole conversation is read and the badge goes.
    void theJumpButtonCountsUnreadAndGoesToTheFirstOfThem() {
        const auto core = conversation(texts(40), mBob->uri());
        QVERIFY(core);
        QVERIFY(show(core, 20));
        // Whatever the bob conversation held before is read now that its newest row is on screen.
        QVERIFY(waitFor([&]() { return core->getUnreadMessagesCount() == 0; }));
        QVERIFY(wheelUntil(true, [this]() { return !onScreen(0) && !onScreen(3) && !onScreen(6); }));
        auto button = child(list(), "jumpToUnreadButton");
        QVERIFY(waitFor([&]() { return button->isVisible(); }));
        auto badge = child(list(), "unreadBadge");
        QVERIFY(!badge->isVisible());
        for (const char *text : {"unread one", "unread two", "unread three"})
            mBob->sendText(chatpeers::programUri(), text);
        QVERIFY(waitFor([&]() { return core->getUnreadMessagesCount() == 3 && count() >= 23; }));
        QVERIFY(waitFor([&]() { return badge->isVisible(); }));
        QCOMPARE(badge->property("unread").toInt(), 3);
        // The badge stands out 5 beyond the button's top right corner.
        const QPointF corner = button->mapToScene(QPointF(button->width(), 0));
        const QPointF badgeCorner = badge->mapToScene(QPointF(badge->width(), 0));
        QVERIFY(qAbs(badgeCorner.x() - corner.x() - 5) <= 1 && qAbs(corner.y() - badgeCorner.y() - 5) <= 1);
        screenshot(QStringLiteral("message-list-unread"));

        click(button);
        QVERIFY(waitFor([&]() { return onScreen(2); }));
        QCOMPARE(rowText(2), QStringLiteral("unread one"));
        QVERIFY(waitFor([&]() { return core->getUnreadMessagesCount() == 2; }));
        wheelUntil(false, [&]() { return core->getUnreadMessagesCount() == 0; });
        QCOMPARE(core->getUnreadMessagesCount(), 0);
        QVERIFY(waitFor([&]() { return !badge->isVisible(); }));
        QVERIFY(waitFor([&]() { return list()->property("lastItemVisible").toBool() && !button->isVisible(); }));
    }

    // While the peer types, its name shows under the newest row; a sent message brings the view down to itself,
    // a received one leaves the view where the user put it.
    void typingShowsAndSendingComesDown() {
        const auto core = conversation(texts(40), mCarol->uri());
        QVERIFY(show(core, 20));
        auto indicator = child(list(), "composingIndicator");
        QVERIFY(indicator && !indicator->isVisible());
        const qreal room = indicator->height();
        QVERIFY(room > 0);
        const auto carolRoom = mCarol->roomWith(chatpeers::programUri());
        carolRoom->compose();
        QVERIFY(waitFor([&]() { return indicator->isVisible(); }));
        QCOMPARE(child(indicator, "composingText")->property("text").toString(), QStringLiteral("carol is writing…"));
        // A name from outside, shown as the text it is.
        QCOMPARE(child(indicator, "composingText")->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        const QRectF box = indicator->mapRectToItem(list(), QRectF(0, 0, indicator->width(), indicator->height()));
        QVERIFY(qAbs(box.bottom() - list()->height()) <= 1);
        screenshot(QStringLiteral("message-list-typing"));

        QVERIFY(wheelUntil(true, [this]() { return !onScreen(0) && !onScreen(5); }));
        waitFor([]() { return false; }, 300);
        const int top = indexAtMiddle();
        mCarol->sendText(carolRoom, "from carol while scrolled up");
        QVERIFY(waitFor([&]() { return rowText(0) == QStringLiteral("from carol while scrolled up"); }));
        QVERIFY(waitFor([&]() { return !indicator->isVisible(); }));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        // Not brought down: the message read is still in view, one row higher in the model.
        QVERIFY(!onScreen(0));
        QCOMPARE(rowText(top + 1), QStringLiteral("history ") + QString::number(39 - top));
        QVERIFY(onScreen(top + 1));

        emit core->lSendMessage(QStringLiteral("mine, sent from below"), {});
        QVERIFY(waitFor([&]() { return rowText(0) == QStringLiteral("mine, sent from below") && onScreen(0); }));
        QVERIFY(waitFor([&]() { return list()->property("lastItemVisible").toBool(); }));
    }

    // A voice message played to its end starts the one below it when that is a voice message too; the chain stops
    // at the first row that is not one.
    void voiceMessagesPlayOnToTheNextOne() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        std::vector<Item> history{{"before the voices"}};
        for (const char *name : {"first.wav", "second.wav"}) {
            const QString path = folder.filePath(QString::fromLatin1(name));
            QVERIFY(tonefiles::writeWav(path, 16000, tonefiles::tone(440, 16000, 1000)));
            Item voice{"", false};
            voice.filePath = path.toStdString();
            voice.voice = true;
            voice.durationMs = 1000;
            history.push_back(voice);
        }
        history.push_back({"after the voices"});
        QVERIFY(show(conversation(history), 4));
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        // The content that plays each row's voice recording.
        const auto audioOf = [this](int index) -> QQuickItem * {
            auto bar = findNamed(row(index), QStringLiteral("mediaProgressBar"));
            for (auto item = bar; item; item = item->parentItem())
                if (item->property("isPlaying").isValid())
                    return item;
            return nullptr;
        };
        QVERIFY(audioOf(1) && audioOf(2));
        QVERIFY(!audioOf(0) && !audioOf(3));
        QSignalSpy chained(list(), SIGNAL(requestAutoPlayVoiceRecording(int)));
        click(findNamed(audioOf(2), QStringLiteral("playStopButton")));
        QVERIFY(waitFor([&]() { return audioOf(2)->property("isPlaying").toBool(); }));
        QVERIFY(waitFor([&]() { return audioOf(1)->property("isPlaying").toBool(); }, 5000));
        QVERIFY(!audioOf(2)->property("isPlaying").toBool());
        screenshot(QStringLiteral("message-list-voice-chained"));
        QVERIFY(waitFor([&]() { return !audioOf(1)->property("isPlaying").toBool(); }, 5000));
        waitFor([]() { return false; }, 300);
        QCOMPARE(chained.count(), 1);
        QCOMPARE(chained.first().first().toInt(), 1);
    }

    // A file sent with a caption: the file's view above the caption, both inside the bubble, nothing drawn over
    // the other.
    void aFileWithACaptionShowsTheFileAboveItsText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("view");
        QTest::newRow("document") << "notes.txt"
                                  << "messageFilesList";
        QTest::newRow("picture") << "holiday.png"
                                 << "singleImageFile";
    }
    void aFileWithACaptionShowsTheFileAboveItsText() {
        QFETCH(QString, name);
        QFETCH(QString, view);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(name);
        if (name.endsWith(QLatin1String(".png"))) {
            QImage picture(640, 480, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            QVERIFY(picture.save(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'n')) == 4096);
        }
        Item captioned{"the caption", false};
        captioned.filePath = path.toStdString();
        QVERIFY(show(conversation({{"before"}, captioned, {"after"}}), 3));
        auto bubble = child(row(1), "chatBubble");
        QQuickItem *file = nullptr;
        QQuickItem *caption = nullptr;
        QVERIFY(waitFor([&]() {
            file = findNamed(row(1), view);
            caption = textView(row(1));
            return file && caption && file->height() > scaled(40) && QQuickTest::qWaitForPolish(mWindow.get());
        }));
        const auto box = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const QRectF bubbleBox = box(bubble);
        const QRectF fileBox = box(file);
        const QRectF captionBox = box(caption);
        screenshot(QStringLiteral("message-list-captioned-%1").arg(QTest::currentDataTag()));
        const auto describe = [&]() {
            QString text;
            QDebug(&text) << "bubble" << bubbleBox << "file" << fileBox << "caption" << captionBox;
            return text;
        };
        QVERIFY2(fileBox.bottom() <= captionBox.top(), qPrintable(describe()));
        QVERIFY2(bubbleBox.contains(fileBox) && bubbleBox.contains(captionBox), qPrintable(describe()));
        // The row holds its bubble: the next row starts below it.
        const QRectF newer = box(row(0));
        QVERIFY2(newer.top() >= bubbleBox.bottom(), qPrintable(describe()));
    }

    // The options menu of a bubble reaches the list's user with that message; deletion is the list's own.
    void aBubblesRequestsReachTheListsUser_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("signal");
        QTest::newRow("reply") << "replyButton" << SIGNAL(replyToMessageRequested(ChatMessageGui *));
        QTest::newRow("forward") << "forwardButton" << SIGNAL(forwardMessageRequested(ChatMessageGui *));
        QTest::newRow("reception info") << "receptionInfoButton"
                                        << SIGNAL(showImdnStatusForMessageRequested(ChatMessageGui *));
    }
    void aBubblesRequestsReachTheListsUser() {
        QFETCH(QString, button);
        QFETCH(QString, signal);
        QVERIFY(show(conversation(texts(3, "request ")), 3));
        QSignalSpy requests(list(), signal.toLatin1().constData());
        auto bubble = row(1);
        auto chatBubble = child(bubble, "chatBubble");
        const QPoint padding = chatBubble->mapToScene(QPointF(4, chatBubble->height() / 2)).toPoint();
        QTest::mouseMove(mWindow.get(), padding);
        QTest::mouseClick(mWindow.get(), Qt::RightButton, Qt::NoModifier, padding);
        auto menu = child(bubble, "optionsMenu");
        QVERIFY(waitFor([&]() { return menu->property("popup").value<QObject *>()->property("opened").toBool(); }));
        auto content = menu->property("popup").value<QObject *>()->property("contentItem").value<QQuickItem *>();
        click(child(content, button.toLatin1().constData()));
        QVERIFY(waitFor([&]() { return requests.count() == 1; }));
        auto gui = qobject_cast<ChatMessageGui *>(requests.first().first().value<QObject *>());
        QVERIFY(gui && gui->getCore());
        QCOMPARE(gui->getCore()->getText(), QStringLiteral("request 1"));
    }

    void deletingAMessageTakesItsRowAway() {
        QVERIFY(show(conversation(texts(3, "kept ")), 3));
        auto bubble = row(1);
        auto chatBubble = child(bubble, "chatBubble");
        const QPoint padding = chatBubble->mapToScene(QPointF(4, chatBubble->height() / 2)).toPoint();
        QTest::mouseMove(mWindow.get(), padding);
        QTest::mouseClick(mWindow.get(), Qt::RightButton, Qt::NoModifier, padding);
        auto menu = child(bubble, "optionsMenu");
        QVERIFY(waitFor([&]() { return menu->property("popup").value<QObject *>()->property("opened").toBool(); }));
        auto content = menu->property("popup").value<QObject *>()->property("contentItem").value<QQuickItem *>();
        click(child(content, "deleteButton"));
        QVERIFY(waitFor([&]() { return count() == 2; }));
        QCOMPARE(rowText(0), QStringLiteral("kept 2"));
        QCOMPARE(rowText(1), QStringLiteral("kept 0"));
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob", "carol", "dave"};
    options.conferenceServer = true;
    options.keyServer = true;
    options.display = true;
    return chatpeers::run<MessageListViewTest>(argc, argv, options);
}

#include "tst_messagelistview.moc"
