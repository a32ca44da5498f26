// A conversation of 100,000 messages in the engine's store, as the message view reads it through its proxy: open it
// to its first rows, page back, search a word that only an old, unloaded message holds; the memory that loaded rows
// take; and the conversation list of an account with 1,000 conversations. Each step is measured after the engine's
// first load, as the median of several rounds, and printed with its target.
// Then drawn, in the real main window on a virtual display with Mesa's software OpenGL, from the action to the swap
// of the first frame that shows its outcome: the conversations tab clicked, to its list of 1,000; a conversation of
// 100,000 messages never opened before clicked in that list, to its newest messages; and that conversation opened
// again from another one.
#include "App.hpp"
#include "ChatHistorySeed.hpp"
#include "InProcessApp.hpp"
#include "MainWindowItems.hpp"
#include "Paths.hpp"
#include "ProcessMemory.hpp"
#include "SdkThread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/ChatList.hpp"
#include "cores/chat/event/EventLogGui.hpp"
#include "cores/chat/event/EventLogProxy.hpp"
#include "models/core/CoreModel.hpp"
#include "drawn_frames.hh"
#include "short_run.hh"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/xvfb.hh>

namespace {

const int Messages = benchSize(100'000, 300);
const int Rooms = benchSize(1'000, 10);
constexpr int Page = 20;
const int ReadBack = benchSize(1'000, 100);
const int Rounds = benchSize(15, 1);
constexpr int WaitMs = 60'000;
// A hit beyond the two pages that the view holds after opening and paging back once.
constexpr int SearchedPosition = 55;
constexpr auto SearchedWord = "zephyr";
constexpr double FrameMs = 16.0;
constexpr double ListMs = 50.0;

const std::string Local = "sip:alice@bench.test";
const std::string Peer = "sip:bob@bench.test";
// The long conversation that only the drawn steps open, so that their first open is its first.
const std::string DrawnPeer = "sip:carol@bench.test";
// A single change of view the user asked for: it need not fit one frame, but must feel immediate.
constexpr double FirstOpenMs = 150.0;
constexpr int ConversationsTab = 2;
constexpr int CallsTab = 0;

// Runs the event loop until done() holds, woken by each emission of signal; false after WaitMs.
template <typename Sender, typename Signal>
bool waitUntil(Sender *sender, Signal signal, const std::function<bool()> &done) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto connection = QObject::connect(sender, signal, &loop, [&]() {
        if (done())
            loop.quit();
    });
    timeout.start(WaitMs);
    loop.exec();
    QObject::disconnect(connection);
    return done();
}

// Reads rows as QML reads them: one handle per row.
void readRows(const EventLogProxy &proxy, int from, int to) {
    for (int row = from; row < std::min(to, proxy.rowCount()); ++row)
        std::unique_ptr<QObject>(proxy.data(proxy.index(row, 0)).value<QObject *>());
}

// The first rows of the conversation list, as its view reads them.
void readRows(const ChatList &list, int rows) {
    for (int row = 0; row < std::min(rows, list.rowCount()); ++row)
        std::unique_ptr<QObject>(list.data(list.index(row, 0)).value<QObject *>());
}

// Deletes what was left for deletion in both threads. A list deletes its conversations later, and they later again
// what they hold: one pass left the next level to be deleted within the timed step.
void takeDownDeleted() {
    constexpr int Levels = 4;
    for (int level = 0; level < Levels; ++level) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        inSdkThread([]() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    }
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double ms(const QElapsedTimer &timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void report(const char *step, double value, double target) {
    std::printf("%-52s %8.2f ms / %3.0f%s\n", step, value, target, value < target ? "" : "  over");
}

QObject *objectProperty(const QObject *object, const char *name) {
    return object ? object->property(name).value<QObject *>() : nullptr;
}

// The identifier of the conversation a ChatGui handle holds.
QString identifierOf(const QObject *chatGui) {
    const auto core = objectProperty(chatGui, "core");
    return core ? core->property("identifier").toString() : QString();
}

// The conversations page of the main window, while its tab is shown.
QQuickItem *chatPage() {
    return qobject_cast<QQuickItem *>(objectProperty(
        mainwindowitems::mainWindow()->findChild<QObject *>(QStringLiteral("chatPage")), "item"));
}

QQuickItem *chatListView() {
    return qobject_cast<QQuickItem *>(objectProperty(chatPage(), "chatListView"));
}

// Whether the list shows its first row with its title, loaded.
bool listShown() {
    const auto list = chatListView();
    if (!list || list->property("loading").toBool())
        return false;
    const auto first = row(list, 0);
    const auto title = first ? first->findChild<QQuickItem *>(QStringLiteral("friendAddress")) : nullptr;
    return title && first->isVisible() && !title->property("text").toString().isEmpty();
}

// The identifier of the conversation on that row of the list's proxy.
QString identifierAt(QQuickItem *list, int index) {
    QVariant chat;
    QMetaObject::invokeMethod(objectProperty(list, "chatProxy"), "getAt", Q_RETURN_ARG(QVariant, chat),
                              Q_ARG(int, index));
    const std::unique_ptr<QObject> handle(chat.value<QObject *>());
    return identifierOf(handle.get());
}

// The row of the conversation of that identifier in the list's proxy, -1 when it holds none.
int rowOf(QQuickItem *list, const QString &identifier) {
    const int count = list->property("count").toInt();
    for (int index = 0; index < count; ++index)
        if (identifierAt(list, index) == identifier)
            return index;
    return -1;
}

// The page's view of the selected conversation, once made.
QQuickItem *selectedChatView() {
    const auto page = chatPage();
    if (const auto made = qobject_cast<QQuickItem *>(objectProperty(page, "selectedChatView")))
        return made;
    return page ? page->findChild<QQuickItem *>(QStringLiteral("selectedChatView")) : nullptr;
}

// The message list of the page while it shows that conversation, loaded.
QQuickItem *messagesOf(const QString &identifier) {
    const auto view = selectedChatView();
    if (!view || !view->isVisible() || identifierOf(objectProperty(view, "chat")) != identifier)
        return nullptr;
    const auto messages = view->findChild<QQuickItem *>(QStringLiteral("chatMessagesListView"));
    return messages && !messages->property("loading").toBool() ? messages : nullptr;
}

// Whether the page shows that conversation to its newest message, with a bubble for it.
bool conversationShown(const QString &identifier, const QString &newestText) {
    const auto newest = row(messagesOf(identifier), 0);
    const auto message = objectProperty(objectProperty(newest, "chatMessage"), "core");
    return message && newest->height() > 0 && message->property("text").toString() == newestText;
}

// Whether the main window is shown and the program's conversation list holds every conversation.
bool windowAndListUp() {
    return QTest::qWaitFor(
        []() {
            const auto window = App::getInstance()->getMainWindow();
            const auto chats = App::getInstance()->getChats();
            return window && window->isExposed() && chats && chats->rowCount() == Rooms;
        },
        WaitMs);
}

// Position 0 is the newest message; only the message at SearchedPosition holds the searched word.
std::vector<chathistoryseed::Item> longConversation() {
    std::vector<chathistoryseed::Item> items;
    items.reserve(Messages);
    for (int i = 0; i < Messages; ++i) {
        std::string text = "message " + std::to_string(i) + " of a long conversation about nothing much";
        if (Messages - 1 - i == SearchedPosition)
            text += std::string(" with a ") + SearchedWord;
        items.push_back({std::move(text), i % 3 == 0});
    }
    return items;
}

} // namespace

class ChatBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const auto rooms = inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            auto factory = parlovox::Factory::get();
            auto params = core->createAccountParams();
            params->setIdentityAddress(factory->createAddress(Local));
            params->enableRegister(false);
            auto account = core->createAccount(params);
            core->addAccount(account);
            core->setDefaultAccount(account);
            auto roomParams = core->createConferenceParams(nullptr);
            roomParams->enableChat(true);
            for (int i = 2; i < Rooms; ++i)
                core->createChatRoom(roomParams,
                                     {factory->createAddress("sip:peer" + std::to_string(i) + "@bench.test")});
            return std::vector{core->createChatRoom(roomParams, {factory->createAddress(Peer)}),
                               core->createChatRoom(roomParams, {factory->createAddress(DrawnPeer)})};
        });
        mRoom = rooms[0];
        QVERIFY(mRoom && rooms[1]);
        const auto database = Paths::getDatabaseFilePath().toStdString();
        const auto history = longConversation();
        mNewestText = QString::fromStdString(history.back().text);
        for (const auto &[room, peer] : {std::pair{mRoom, Peer}, std::pair{rooms[1], DrawnPeer}}) {
            const auto identifier = inSdkThread([room]() { return room->getIdentifier(); });
            QVERIFY(chathistoryseed::insert(database, identifier, Local, peer, history));
        }
        mDrawnIdentifier = QString::fromStdString(inSdkThread([&rooms]() { return rooms[1]->getIdentifier(); }));
    }

    void measure() {
        const auto room = mRoom;
        const auto chat = inSdkThread([room]() { return ChatCore::create(room); });
        QVERIFY(chat);

        const auto open = [&chat](EventLogProxy &proxy) {
            proxy.setDisplayItemsStep(Page);
            proxy.setInitialDisplayItems(Page);
            proxy.setChatGui(new ChatGui(chat));
            return waitUntil(&proxy, &EventLogProxy::modelUpdated, [&proxy]() { return proxy.rowCount() >= Page; });
        };

        // The engine's first read of the conversation, as a user meets it: once the window is up and the
        // conversation list loaded, not while the window's own pages compile and the list loads beside it.
        QVERIFY(windowAndListUp());
        inSdkThread([]() {});

        QElapsedTimer first;
        first.start();
        {
            EventLogProxy proxy;
            QVERIFY(open(proxy));
        }
        std::printf("first open of a conversation of %d messages   %8.2f ms\n", Messages, ms(first));

        std::vector<double> opens, pages, searches;
        for (int round = 0; round < Rounds; ++round) {
            EventLogProxy proxy;
            QElapsedTimer timer;
            timer.start();
            QVERIFY(open(proxy));
            readRows(proxy, 0, Page);
            opens.push_back(ms(timer));

            timer.restart();
            proxy.displayMore();
            QVERIFY(waitUntil(&proxy, &QAbstractItemModel::rowsInserted,
                              [&proxy]() { return proxy.rowCount() >= 2 * Page; }));
            readRows(proxy, Page, 2 * Page);
            pages.push_back(ms(timer));
            QCOMPARE(proxy.rowCount(), 2 * Page);

            int found = -2;
            const auto hit =
                QObject::connect(&proxy, &EventLogProxy::indexWithFilterFound, [&found](int index) { found = index; });
            proxy.setFilterText(QString::fromLatin1(SearchedWord));
            timer.restart();
            proxy.findIndexCorrespondingToFilter(0);
            QVERIFY(waitUntil(&proxy, &EventLogProxy::indexWithFilterFound, [&found]() { return found != -2; }));
            readRows(proxy, std::max(0, found - Page / 2), found + Page / 2);
            searches.push_back(ms(timer));
            QObject::disconnect(hit);
            QCOMPARE(found, SearchedPosition);
        }
        report("open the conversation to its first 20 rows", median(opens), FrameMs);
        report("page back 20 rows", median(pages), FrameMs);
        report("search a word 55 messages back (loads down to it)", median(searches), FrameMs);

        // The engine's share of those steps: the reads the history list makes of it, in the SDK thread.
        const auto engine = inSdkThread([room]() {
            const auto newest = room->getHistoryRangeEvents(0, 1).front();
            std::vector<double> forward, backward, size;
            for (int round = 0; round < Rounds; ++round) {
                QElapsedTimer timer;
                timer.start();
                room->searchChatMessageByText(SearchedWord, newest, parlovox::SearchDirection::Forward);
                forward.push_back(ms(timer));
                timer.restart();
                room->searchChatMessageByText(SearchedWord, newest, parlovox::SearchDirection::Backward);
                backward.push_back(ms(timer));
                timer.restart();
                room->getHistoryEventsSize();
                size.push_back(ms(timer));
            }
            return std::vector<double>{median(forward), median(backward), median(size)};
        });
        std::printf("  of which the engine: search forward from the newest %.2f ms, backward %.2f ms, history size "
                    "%.2f ms\n",
                    engine[0], engine[1], engine[2]);

        // What a long read back costs: 1,000 rows paged in, 20 at a time.
        {
            EventLogProxy proxy;
            QVERIFY(open(proxy));
            const long before = ownMemoryKiB("VmRSS");
            const auto heapBefore = mallinfo2().uordblks;
            while (proxy.rowCount() < ReadBack) {
                const int rows = proxy.rowCount();
                proxy.displayMore();
                QVERIFY(waitUntil(&proxy, &QAbstractItemModel::rowsInserted,
                                  [&proxy, rows]() { return proxy.rowCount() > rows; }));
            }
            readRows(proxy, 0, proxy.rowCount());
            const long after = ownMemoryKiB("VmRSS");
            const auto heapAfter = mallinfo2().uordblks;
            const int added = std::max(1, proxy.rowCount() - Page);
            std::printf("memory per 1,000 loaded rows: %ld KB resident, %ld KB allocated\n",
                        (after - before) * 1000 / added,
                        static_cast<long>((heapAfter - heapBefore) / 1024) * 1000 / added);
        }

        // The conversation list of the account: a new list to its rows, then a reload of that list.
        std::vector<double> lists, reloads;
        for (int round = 0; round < Rounds; ++round) {
            // The last round's list goes first: taking down its conversations is not what is measured.
            takeDownDeleted();
            QElapsedTimer timer;
            timer.start();
            const auto list = ChatList::create();
            QVERIFY(waitUntil(list.get(), &QAbstractItemModel::modelReset,
                              [&list]() { return list->rowCount() == Rooms; }));
            readRows(*list, Page);
            lists.push_back(ms(timer));

            bool reset = false;
            const auto resets =
                QObject::connect(list.get(), &QAbstractItemModel::modelReset, [&reset]() { reset = true; });
            timer.restart();
            emit list->lUpdate();
            QVERIFY(waitUntil(list.get(), &QAbstractItemModel::modelReset, [&reset]() { return reset; }));
            readRows(*list, Page);
            reloads.push_back(ms(timer));
            QObject::disconnect(resets);
            QCOMPARE(list->rowCount(), Rooms);
        }
        report("a new conversation list to its 1,000 conversations", median(lists), ListMs);
        report("reload the conversation list", median(reloads), ListMs);
    }

    void drawn() {
        using namespace mainwindowitems;
        QVERIFY(windowAndListUp());
        const auto window = mainWindow();
        QVERIFY(activate(window));
        const auto tab = [](int index) {
            QQuickItem *button = nullptr;
            QMetaObject::invokeMethod(findNamed(mainWindow()->contentItem(), QStringLiteral("tabbar")), "itemAt",
                                      Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, index));
            return button ? centreOf(button) : QPoint(-1, -1);
        };
        const auto click = [window](QPoint at) { QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at); };
        QVERIFY(openTab(CallsTab));

        // The conversations tab clicked, its page made anew each time, on the list of the App.
        std::vector<double> lists;
        for (int round = 0; round < Rounds; ++round) {
            QVERIFY(QTest::qWaitFor([]() { return !chatPage(); }, WaitMs));
            settle(window);
            const QPoint at = tab(ConversationsTab);
            lists.push_back(untilDrawn(window, [&]() { click(at); }, listShown, WaitMs));
            QVERIFY(qIsFinite(lists.back()));
            if (round + 1 < Rounds)
                click(tab(CallsTab));
        }
        const auto list = chatListView();
        QVERIFY(list);
        std::printf("drawn in the main window, %dx%d px\n", window->width(), window->height());
        report("drawn: the conversations tab to its list of 1,000", median(lists), ListMs);

        // The long conversation, never opened in this run, clicked in the list.
        const auto clickRow = [window, list](int index) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 0));
            settle(window);
            const auto item = row(list, index);
            return item ? centreOf(item) : QPoint(-1, -1);
        };
        const int drawnRow = rowOf(list, mDrawnIdentifier);
        QVERIFY(drawnRow >= 0);
        const QPoint drawnAt = clickRow(drawnRow);
        const QString identifier = mDrawnIdentifier;
        const QString newest = mNewestText;
        const auto shown = [&identifier, &newest]() { return conversationShown(identifier, newest); };
        const double first = untilDrawn(window, [&]() { click(drawnAt); }, shown, WaitMs);
        QVERIFY(qIsFinite(first));
        report("drawn: first open of a conversation of 100,000", first, FirstOpenMs);

        // Opened again, each time from another conversation.
        const int otherRow = drawnRow == 0 ? 1 : 0;
        const QString other = identifierAt(list, otherRow);
        std::vector<double> opens;
        for (int round = 0; round < Rounds; ++round) {
            click(clickRow(otherRow));
            QVERIFY(QTest::qWaitFor([&other]() { return messagesOf(other) != nullptr; }, WaitMs));
            settle(window);
            const QPoint at = clickRow(drawnRow);
            opens.push_back(untilDrawn(window, [&]() { click(at); }, shown, WaitMs));
            QVERIFY(qIsFinite(opens.back()));
        }
        report("drawn: open it again from another conversation", median(opens), FirstOpenMs);
    }

private:
    std::shared_ptr<parlovox::ChatRoom> mRoom;
    QString mDrawnIdentifier;
    QString mNewestText;
};

int main(int argc, char *argv[]) {
    testpeers::Xvfb::Options display;
    display.width = 1600;
    display.height = 1050;
    std::unique_ptr<testpeers::Xvfb> xvfb;
    try {
        xvfb = std::make_unique<testpeers::Xvfb>(display);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    xvfb->exportEnvironment();
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<ChatBench>(argc, argv, options);
}

#include "chat_bench.moc"
