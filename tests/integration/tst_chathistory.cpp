// The history of a conversation as the message view reads it: paged from the engine's store, following what the
// conversation sends, receives, deletes and clears, and searched through the part not loaded yet.
#include "App.hpp"
#include "ChatHistorySeed.hpp"
#include "ChatPeers.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "cores/chat/event/EventLogGui.hpp"
#include "cores/chat/event/EventLogList.hpp"
#include "cores/chat/event/EventLogProxy.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/core/CoreModel.hpp"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

using chathistoryseed::Item;

namespace {

constexpr int WaitMs = 10000;
// "You have joined the group" in a one-to-one room: read from the engine, never a row.
constexpr int JoinedNotice = 1;

std::vector<Item> messages(int count, const std::string &prefix = "message ") {
    std::vector<Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back({prefix + std::to_string(i), i % 2 == 0});
    return items;
}

// Waits turn the event loop, which iterates the peers, for a bounded time.
bool arrived(const QSignalSpy &spy) {
    return chatpeers::waitFor([&spy]() { return !spy.isEmpty(); }, WaitMs);
}

// Lets the steps already posted run: the SDK thread's, then the answers they posted back.
void settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        inSdkThread([]() {});
        QCoreApplication::sendPostedEvents();
    }
}

QString textAt(const EventLogList &list, int row) {
    const auto core = list.getEventCoreAt(row);
    const auto message = core ? core->getChatMessageCore() : nullptr;
    return message ? message->getText() : QString();
}

QStringList texts(const EventLogList &list) {
    QStringList result;
    for (int row = 0; row < list.rowCount(); ++row)
        result.append(textAt(list, row));
    return result;
}

// The texts rows 0.. should show when the newest message of items has row 0.
QStringList newestFirst(const std::vector<Item> &items, int rows) {
    QStringList result;
    for (auto item = items.rbegin(); item != items.rend() && result.size() < rows; ++item)
        if (item->notice == 0)
            result.append(QString::fromStdString(item->text));
    return result;
}

} // namespace

class ChatHistoryTest : public QObject {
    Q_OBJECT

    std::shared_ptr<chatpeers::ChatPeer> mBob;
    int mRooms = 0;

    struct Conversation {
        std::shared_ptr<parlovox::ChatRoom> room;
        QSharedPointer<ChatCore> chat;
    };

    // A new conversation of the program's account with a correspondent of its own, its history seeded.
    Conversation conversation(const std::vector<Item> &history, const std::string &user = {}) {
        const std::string peer = user.empty() ? chatpeers::uriOf("history" + std::to_string(++mRooms)) : user;
        Conversation result;
        result.room = inSdkThread([peer]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            return core->createChatRoom(params, {parlovox::Factory::get()->createAddress(peer)});
        });
        if (!result.room)
            return result;
        const auto [identifier, local, remote] = inSdkThread([room = result.room]() {
            return std::make_tuple(room->getIdentifier(), room->getLocalAddress()->asStringUriOnly(),
                                   room->getPeerAddress()->asStringUriOnly());
        });
        if (!history.empty() &&
            !chathistoryseed::insert(Paths::getDatabaseFilePath().toStdString(), identifier, local, remote, history))
            return result;
        result.chat = inSdkThread([room = result.room]() { return ChatCore::create(room); });
        return result;
    }

    // A proxy showing the conversation a page of `page` at a time, once its first page is in.
    std::unique_ptr<EventLogProxy> open(const Conversation &conversation, int page = 20) {
        auto proxy = std::make_unique<EventLogProxy>();
        QSignalSpy updated(proxy.get(), &EventLogProxy::modelUpdated);
        proxy->setChatGui(new ChatGui(conversation.chat));
        proxy->setDisplayItemsStep(page);
        if (!arrived(updated))
            return nullptr;
        return proxy;
    }

    static EventLogList *listOf(const EventLogProxy &proxy) {
        return qobject_cast<EventLogList *>(proxy.sourceModel());
    }

    // Asks for the next page and waits until it is in, or until it is clear that none came.
    static void nextPage(EventLogProxy &proxy) {
        proxy.displayMore();
        settle();
    }

private slots:
    void initTestCase() {
        QVERIFY(chatpeers::waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = chatpeers::ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
    }

    void cleanupTestCase() { mBob.reset(); }

    void pagesFortyFiveEventsTwentyTwentyFive() {
        const auto history = messages(45);
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QCOMPARE(list->rowCount(), 20);
        QCOMPARE(texts(*list), newestFirst(history, 20));
        for (const int expected : {40, 45, 45}) {
            nextPage(*proxy);
            QCOMPARE(list->rowCount(), expected);
        }
        QCOMPARE(texts(*list), newestFirst(history, 45));
        QCOMPARE(proxy->rowCount(), 45);
    }

    // Events that never become rows are read all the same: the next page starts after them, neither repeating
    // what the last page read nor stopping where a page held no row.
    void nextPageStartsAfterEventsRead_data() {
        QTest::addColumn<QList<int>>("notices");
        QTest::addColumn<QList<int>>("rowsAfterEachPage");
        // Positions counted from the newest event of a history of 45.
        QTest::newRow("notices in the first page") << QList<int>{3, 4, 5, 6, 7} << QList<int>{15, 35, 40, 40};
        QTest::newRow("a page of notices only")
            << QList<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}
            << QList<int>{20, 20, 25, 25};
    }

    void nextPageStartsAfterEventsRead() {
        QFETCH(QList<int>, notices);
        QFETCH(QList<int>, rowsAfterEachPage);
        auto history = messages(45);
        for (const int position : notices)
            history[44 - position] = {{}, false, true, JoinedNotice};
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QCOMPARE(list->rowCount(), rowsAfterEachPage.first());
        for (qsizetype page = 1; page < rowsAfterEachPage.size(); ++page) {
            nextPage(*proxy);
            QCOMPARE(list->rowCount(), rowsAfterEachPage.at(page));
        }
        QCOMPARE(texts(*list), newestFirst(history, 45));
    }

    // Messages sent while a page is read: the engine holds them before the page is read, the rows get them after;
    // every page still goes on where the last one ended, the whole history comes in, once each.
    void liveMessagesDuringPageLoadsSkipNothing_data() {
        QTest::addColumn<int>("live");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }
    void liveMessagesDuringPageLoadsSkipNothing() {
        QFETCH(int, live);
        const auto history = messages(45);
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QCOMPARE(list->rowCount(), 20);
        QStringList sent;
        // Both go to the SDK thread in this order, before the rows hear of the new messages.
        for (int i = 0; i < live; ++i) {
            sent.prepend(QStringLiteral("live %1").arg(i));
            emit chat.chat->lSendTextMessage(sent.first());
        }
        proxy->displayMore();
        settle();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 40 + live, WaitMs);
        nextPage(*proxy);
        nextPage(*proxy);
        QCOMPARE(texts(*list), sent + newestFirst(history, 45));
    }

    // Requests made while a reload runs: the earliest of them runs once it is done, the others never.
    void heldRequestsRunOnceAfterTheReload_data() {
        QTest::addColumn<bool>("pageFirst");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<int>("rows");
        QTest::newRow("reloads, then a page") << false << 2 << 20;
        QTest::newRow("a page, then reloads") << true << 1 << 40;
    }

    void heldRequestsRunOnceAfterTheReload() {
        QFETCH(bool, pageFirst);
        QFETCH(int, reloads);
        QFETCH(int, rows);
        const auto chat = conversation(messages(45));
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QSignalSpy updated(list, &EventLogList::modelUpdated);
        emit list->lUpdate();
        if (pageFirst)
            list->displayMore();
        for (int request = 0; request < 3; ++request)
            emit list->lUpdate();
        if (!pageFirst)
            list->displayMore();
        QVERIFY(chatpeers::waitFor([&]() { return updated.size() >= reloads && list->rowCount() == rows; }, WaitMs));
        settle();
        QCOMPARE(updated.size(), reloads);
        QCOMPARE(list->rowCount(), rows);
        QCOMPARE(texts(*list), newestFirst(messages(45), rows));
    }

    void followsSentReceivedDeletedAndClearedEvents() {
        const auto history = messages(45);
        const auto chat = conversation(history, mBob->uri());
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QSignalSpy byUser(proxy.get(), &EventLogProxy::eventInsertedByUser);
        QSignalSpy updated(list, &EventLogList::modelUpdated);

        // Received: row 0, and no jump of the view.
        QVERIFY(mBob->sendText(chatpeers::programUri(), "hello from the peer"));
        QTRY_COMPARE_WITH_TIMEOUT(textAt(*list, 0), QStringLiteral("hello from the peer"), WaitMs);
        QCOMPARE(list->rowCount(), 21);
        QCOMPARE(byUser.count(), 0);

        // Sent by the user: row 0, and the view is told.
        emit chat.chat->lSendTextMessage(QStringLiteral("hello from the program"));
        QVERIFY(arrived(byUser));
        QCOMPARE(byUser.takeFirst().at(0).toInt(), 0);
        QCOMPARE(textAt(*list, 0), QStringLiteral("hello from the program"));
        QVERIFY(mBob->waitReceivedText("hello from the program"));

        // The same event delivered again is no second row.
        emit chat.chat->eventsInserted({list->getEventCoreAt(0)});
        QCOMPARE(list->rowCount(), 22);

        // Two live events moved the history two positions: the next page goes on where the first one ended.
        nextPage(*proxy);
        QCOMPARE(list->rowCount(), 42);
        QCOMPARE(texts(*list).mid(2), newestFirst(history, 40));

        // Deleted: its row goes, and the older history moved one position up: the next page misses nothing.
        const auto deleted = list->getEventCoreAt(5);
        const QString deletedText = textAt(*list, 5);
        deleted->getChatMessageCore()->lDelete();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 41, WaitMs);
        QVERIFY(!texts(*list).contains(deletedText));
        nextPage(*proxy);
        auto expected = newestFirst(history, 45);
        expected.removeOne(deletedText);
        QCOMPARE(texts(*list).mid(2), expected);

        // Cleared: every row goes, without a reload.
        emit chat.chat->lDeleteHistory();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 0, WaitMs);
        QCOMPARE(updated.count(), 0);
    }

    // A message starts a run of one sender's unless the row older than it is a message of that sender; a row whose
    // older neighbour changes is told for that role alone, so its bubble keeps its message.
    void aRowTellsWhetherItStartsARun() {
        // Oldest first: the newest row, 0, is the last.
        std::vector<Item> history{{"bob 1"}, {"bob 2"}, {"", false, true, 16}, {"bob 3"}, {"mine", true}, {"bob 4"}};
        for (int i = 0; i < 20; ++i)
            history.push_back({"run " + std::to_string(i)});
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        const auto startsRun = [&list](int row) {
            return list->data(list->index(row, 0), EventLogList::StartsRunRole).toBool();
        };
        QCOMPARE(list->rowCount(), 20);
        QVERIFY(!startsRun(0));
        // The oldest loaded row starts a run until the next page shows who wrote before it.
        QVERIFY(startsRun(19));
        QSignalSpy changed(list, &QAbstractItemModel::dataChanged);
        nextPage(*proxy);
        QCOMPARE(list->rowCount(), 26);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 19);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 19);
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{EventLogList::StartsRunRole});
        // Rows 19 to 25: the run after bob 4, bob 4 after mine, mine after bob 3, bob 3 after the notice, the notice,
        // bob 2 after bob 1, and bob 1, the oldest.
        const QList<bool> expected{false, true, true, true, true, false, true};
        for (int row = 19; row < 26; ++row)
            QCOMPARE(startsRun(row), expected[row - 19]);

        // Once "mine" goes, bob 4 follows bob 3.
        changed.clear();
        list->getEventCoreAt(21)->getChatMessageCore()->lDelete();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 25, WaitMs);
        QCOMPARE(textAt(*list, 20), QStringLiteral("bob 4"));
        QVERIFY(!startsRun(20));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 20);
    }

    // The row's message, for its bubble: a handle over the row's own message, none for a notice.
    void aRowGivesItsMessage() {
        const auto chat = conversation({{"", false, true, 16}, {"the message"}});
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QCOMPARE(list->rowCount(), 2);
        const std::unique_ptr<QObject> handle(
            list->data(list->index(0, 0), EventLogList::ChatMessageRole).value<QObject *>());
        auto message = qobject_cast<ChatMessageGui *>(handle.get());
        QVERIFY(message);
        QCOMPARE(message->getCore(), list->getEventCoreAt(0)->getChatMessageCore().get());
        QVERIFY(!list->data(list->index(1, 0), EventLogList::ChatMessageRole).value<QObject *>());
        QCOMPARE(list->roleNames().value(EventLogList::ChatMessageRole), QByteArray("chatMessage"));
        QCOMPARE(list->roleNames().value(EventLogList::StartsRunRole), QByteArray("isFirstMessage"));
    }

    void searchLoadsDownToAnUnloadedMessage() {
        auto history = messages(45);
        history[44 - 40].text = "the word zephyr is here";
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QSignalSpy found(proxy.get(), &EventLogProxy::indexWithFilterFound);
        proxy->setFilterText(QStringLiteral("ZEPHYR"));
        proxy->findIndexCorrespondingToFilter(-1);
        QVERIFY(arrived(found));
        settle();
        QCOMPARE(found.count(), 1);
        const int row = found.takeFirst().at(0).toInt();
        QCOMPARE(row, 40);
        QCOMPARE(textAt(*list, row), QStringLiteral("the word zephyr is here"));
        // Down to the hit and three more, each once.
        QCOMPARE(list->rowCount(), 44);
        const auto shown = texts(*list);
        QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size());
        QCOMPARE(shown, newestFirst(history, 44));
        nextPage(*proxy);
        QCOMPARE(texts(*list), newestFirst(history, 45));
    }

    // A page read while the search looks for its hit: the rows it brings are the start of what the jump loads.
    void jumpSkipsEventsAlreadyShown() {
        auto history = messages(45);
        history[44 - 40].text = "the word zephyr is here";
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QSignalSpy found(proxy.get(), &EventLogProxy::indexWithFilterFound);
        proxy->setFilterText(QStringLiteral("zephyr"));
        proxy->findIndexCorrespondingToFilter(-1);
        proxy->displayMore();
        QVERIFY(arrived(found));
        QCOMPARE(found.takeFirst().at(0).toInt(), 40);
        QCOMPARE(texts(*list), newestFirst(history, 44));
        nextPage(*proxy);
        QCOMPARE(texts(*list), newestFirst(history, 45));
    }

    void twoSearchesThatLoadReportTheirOwnHits() {
        auto history = messages(60);
        history[59 - 30].text = "first zephyr";
        history[59 - 50].text = "second quokka";
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QSignalSpy found(list, &EventLogList::messageWithFilterFound);
        list->findChatMessageWithFilter(QStringLiteral("zephyr"), -1);
        list->findChatMessageWithFilter(QStringLiteral("quokka"), -1);
        QVERIFY(chatpeers::waitFor([&found]() { return found.size() >= 2; }, WaitMs));
        settle();
        QCOMPARE(found.size(), 2);
        QCOMPARE(textAt(*list, found.at(0).at(0).toInt()), QStringLiteral("first zephyr"));
        QCOMPARE(textAt(*list, found.at(1).at(0).toInt()), QStringLiteral("second quokka"));
        const auto shown = texts(*list);
        QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size());
    }

    void searchStepsForwardAndBackward() {
        auto history = messages(30);
        for (const int position : {25, 12, 3})
            history[29 - position].text = "an apple at " + std::to_string(position);
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        QSignalSpy found(proxy.get(), &EventLogProxy::indexWithFilterFound);
        proxy->setFilterText(QStringLiteral("apple"));
        const auto step = [&](int start, bool forward, bool first) {
            found.clear();
            proxy->findIndexCorrespondingToFilter(start, forward, first);
            return arrived(found) ? found.takeFirst().at(0).toInt() : -100;
        };
        // A new search from no row finds the oldest; forward is towards the newest.
        QCOMPARE(step(-1, true, true), 25);
        QCOMPARE(step(25, true, false), 12);
        QCOMPARE(step(12, true, false), 3);
        QCOMPARE(step(3, true, false), -1);
        QCOMPARE(step(3, false, false), 12);
        QCOMPARE(step(12, false, false), 25);
        QCOMPARE(step(25, false, false), -1);
        // A new search that lands on the last hit reports it again.
        QCOMPARE(step(-1, true, true), 25);
        // With nothing after the start, a new search turns round.
        QCOMPARE(step(3, true, true), 12);
    }

    void searchIsLiteral_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("decoy");
        QTest::addColumn<QString>("match");
        QTest::newRow("percent") << "50%"
                                 << "50 percent off"
                                 << "save 50% now";
        QTest::newRow("underscore") << "a_b"
                                    << "axb here"
                                    << "the a_b case";
        QTest::newRow("bracket") << "["
                                 << "no bracket"
                                 << "a [tag]";
        QTest::newRow("backslash") << "\\"
                                   << "no slash"
                                   << "C:\\path";
    }

    void searchIsLiteral() {
        QFETCH(QString, filter);
        QFETCH(QString, decoy);
        QFETCH(QString, match);
        // The decoy is older, so a search that took the text for a pattern would land on it first.
        std::vector<Item> history = {{decoy.toStdString()}, {match.toStdString()}, {"last"}};
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        QSignalSpy found(proxy.get(), &EventLogProxy::indexWithFilterFound);
        proxy->setFilterText(filter);
        proxy->findIndexCorrespondingToFilter(-1);
        QVERIFY(arrived(found));
        QCOMPARE(found.takeFirst().at(0).toInt(), 1);
        proxy->findIndexCorrespondingToFilter(1, false, false);
        QVERIFY(arrived(found));
        QCOMPARE(found.takeFirst().at(0).toInt(), -1);
    }

    void findsFirstUnreadAndMarksRowsRead() {
        std::vector<Item> history = messages(10);
        for (const int position : {2, 5})
            history[9 - position] = {"unread " + std::to_string(position), false, false};
        const auto chat = conversation(history);
        QVERIFY(chat.chat);
        auto proxy = open(chat);
        QVERIFY(proxy);
        auto list = listOf(*proxy);
        QQuickWindow *window = nullptr;
        QVERIFY(chatpeers::waitFor([&window]() { return (window = App::getInstance()->getMainWindow()); }));
        window->requestActivate();
        QVERIFY(chatpeers::waitFor([window]() { return window->isActive(); }));
        QCOMPARE(proxy->findFirstUnreadIndex(), 5);
        const auto message = list->getEventCoreAt(5)->getChatMessageCore();
        QSignalSpy read(message.get(), &ChatMessageCore::isReadChanged);
        proxy->markIndexAsRead(5);
        QVERIFY(arrived(read));
        QVERIFY(message->isRead());
        QCOMPARE(proxy->findFirstUnreadIndex(), 2);
        proxy->markIndexAsRead(2);
        QTRY_VERIFY_WITH_TIMEOUT(list->getEventCoreAt(2)->getChatMessageCore()->isRead(), WaitMs);
        // Nothing unread: the newest row.
        QCOMPARE(proxy->findFirstUnreadIndex(), 0);
        // Rows outside the list are no event.
        proxy->markIndexAsRead(99);
        QVERIFY(!proxy->getEventAtIndex(99));
    }

    // The message view makes the proxy itself, with its conversation and page step.
    void qmlCreatesTheProxyButNotAnUnwiredList() {
        const auto chat = conversation(messages(3));
        QVERIFY(chat.chat);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("chat"), new ChatGui(chat.chat));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Parlovox\nItem {\n"
                          "    property EventLogProxy proxy: EventLogProxy { chatGui: chat; displayItemsStep: 20 }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        auto proxy = item->property("proxy").value<EventLogProxy *>();
        QVERIFY(proxy);
        QVERIFY(chatpeers::waitFor([proxy]() { return proxy->rowCount() == 3; }, WaitMs));
        QCOMPARE(proxy->data(proxy->index(0, 0), Qt::DecorationRole).toString(), QStringLiteral("chatMessage"));
        std::unique_ptr<EventLogGui> row(proxy->getEventAtIndex(0));
        QVERIFY(row && row->getCore());

        // A list made by QML alone would have no conversation and no engine link, and would never load.
        QQmlComponent standalone(&engine);
        standalone.setData("import QtQuick\nimport Parlovox\nItem { property EventLogList list: EventLogList {} }\n",
                           QUrl());
        // The refused component says so as it is asked to make its object.
        qmlwarnings::allowInThisTest(QStringLiteral("^QQmlComponent: Component is not ready"));
        std::unique_ptr<QObject> refused(standalone.create());
        QVERIFY(!refused);
        QVERIFY2(standalone.errorString().contains(QStringLiteral("Uncreatable")),
                 qPrintable(standalone.errorString()));
    }

    void proxyPagingProperties() {
        EventLogProxy proxy;
        QSignalSpy step(listOf(proxy), &EventLogList::displayItemsStepChanged);
        proxy.setInitialDisplayItems(20);
        QCOMPARE(proxy.getMaxDisplayItems(), 20);
        proxy.setMaxDisplayItems(5);
        QCOMPARE(proxy.getInitialDisplayItems(), 5);
        proxy.setMaxDisplayItems(-1);
        proxy.loadUntil(7);
        QCOMPARE(proxy.getMaxDisplayItems(), 7 + 5);
        proxy.setMaxDisplayItems(30);
        proxy.loadUntil(7);
        QCOMPARE(proxy.getMaxDisplayItems(), 30);
        for (const int ignored : {0, -3, 5})
            proxy.setDisplayItemsStep(ignored);
        QCOMPARE(step.count(), 0);
        proxy.setDisplayItemsStep(20);
        QCOMPARE(step.count(), 1);
        // No search without a text.
        QSignalSpy found(&proxy, &EventLogProxy::indexWithFilterFound);
        proxy.findIndexCorrespondingToFilter(0);
        settle();
        QCOMPARE(found.count(), 0);
    }
};

int main(int argc, char *argv[]) {
    return chatpeers::run<ChatHistoryTest>(argc, argv);
}

#include "tst_chathistory.moc"
