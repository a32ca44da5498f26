// The message list of a conversation of 10,000 messages of mixed kinds (short and long texts, emoji, pictures,
// documents, voice messages), seeded into the engine's store, drawn by the program under Xvfb with Mesa's software
// OpenGL, signed in on kamailio:
// - open: from giving the list the conversation to the first frame that shows its newest messages, with the first
//   page of 20 in and a bubble made for each of its rows in view; the first open, then the median of several;
// - scroll back 200 messages, 40 px a frame as a steady flick, pages fetched as the top is reached: the time of each
//   frame from the scroll step to its swap, counted over 16 ms and over 32 ms, and those of the frames that made a
//   bubble over the 16-ms frame budget, which no message may break;
// - where the time of the first open and of each frame over 32 ms went: the GUI thread's part until the render loop
//   takes the scene, the taking, the render thread's part, with the rows inserted and the bubbles made in the frame;
// - memory: the program's private memory (smaps_rollup) and heap in use, the list without a conversation against
//   the list with 200 rows loaded and a bubble made for every one of them, with the GUI thread's share of the heap
//   (the rest is the render thread's and the GL driver's); and the heap of the loaded rows alone,
//   the history model of as many rows without a view, per row.
// QUILBEX7_MESSAGELIST_KIND=emoji with QUILBEX7_MESSAGELIST_EMOJI=16384 fills every message to the largest size the
// engine takes with emoji, the costliest text to lay out: each bubble must still be made within the frame budget.
// QUILBEX7_MESSAGELIST_FRAMES=1 lists every frame of the scrolling, not only those over 32 ms.
// QUILBEX7_MESSAGELIST_DUMP=1 prints, with every row made, the objects of the newest bubble and how many of each
// class, and what the first 60 rows show, to compare two builds.
#include "App.hpp"
#include "ChatHistorySeed.hpp"
#include "ChatPeers.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/event/EventLogList.hpp"
#include "short_run.hh"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

namespace {

const int Messages = benchSize(10'000, 300);
constexpr int Page = 20;
const int Opens = benchSize(5, 1);
const int ScrolledBack = benchSize(200, 20);
constexpr qreal StepPx = 40;
constexpr int WaitMs = 30'000;
constexpr double OpenTargetMs = 150;
constexpr double FrameBudgetMs = 16;
constexpr double FrameTargetMs = 32;
constexpr double MemoryTargetMiB = 30;
// Image.Loading, the status of a picture being read.
constexpr int ImageLoading = 2;

const char *const ListWindow = R"(
import QtQuick
import Parlovox

AbstractWindow {
    id: mainWindow

    property alias list: list

    width: 900
    height: 1000
    color: DefaultStyle.grey_0
    visible: true

    ChatMessagesListView {
        id: list

        anchors.fill: parent
        clip: true
        backgroundColor: DefaultStyle.grey_0
    }
}
)";

// Runs the event loop until condition holds or timeoutMs passed, asleep between events as the program's own loop is:
// a wait that polls would hold a core the render thread and Mesa's rasteriser need. The render thread wakes it at
// each frame (wakeGuiThread); a tick every 5 ms guards against a wake-up that nothing sends, such as a deferred delete.
bool waitFor(const std::function<bool()> &condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QTimer tick;
    tick.start(5);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void wakeGuiThread() {
    if (auto dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        dispatcher->wakeUp();
}

double ms(qint64 ns) {
    return static_cast<double>(ns) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Private memory of the process in KiB: what it does not share with others.
long privateKb() {
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    long total = 0;
    for (const auto &line : file.readAll().split('\n'))
        if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            total += line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLong();
    return total;
}

// Heap in use by the GUI thread, in bytes: the main thread keeps glibc's main arena, the others (the render thread
// with Mesa's textures and buffers, the engine's thread) have arenas of their own. It tells the items, bindings and
// cores of the view apart from what a GPU's driver would keep in the GPU's own memory.
size_t guiThreadHeap() {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    if (!stream)
        return 0;
    malloc_info(0, stream);
    std::fclose(stream);
    const QByteArray info(buffer, static_cast<qsizetype>(size));
    std::free(buffer);
    const qsizetype start = info.indexOf("<heap nr=\"0\">");
    const qsizetype end = info.indexOf("</heap>", start);
    if (start < 0 || end < 0)
        return 0;
    const QByteArray arena = info.mid(start, end - start);
    const auto sizeOf = [&arena](const QByteArray &tag) -> size_t {
        const qsizetype at = arena.indexOf(tag);
        if (at < 0)
            return 0;
        const qsizetype from = arena.indexOf("size=\"", at) + 6;
        return arena.mid(from, arena.indexOf('"', from) - from).toULongLong();
    };
    const size_t free = sizeOf("<total type=\"fast\"") + sizeOf("<total type=\"rest\"");
    return sizeOf("<system type=\"current\"") - free;
}

// QUILBEX7_MESSAGELIST_KIND=short, long, emoji, picture, document or voice makes every message of that one kind:
// runs of each tell what a bubble of each kind costs. Empty when unset, for the mixed conversation.
QString onlyKind() {
    return qEnvironmentVariable("QUILBEX7_MESSAGELIST_KIND");
}

// QUILBEX7_MESSAGELIST_EMOJI=n makes each emoji message n grinning faces (4 bytes each; the largest message the engine
// takes, 64 KiB, holds 16,384), rather than three emoji.
std::string emojiText() {
    const int count = qEnvironmentVariableIntValue("QUILBEX7_MESSAGELIST_EMOJI");
    if (count <= 0)
        return "\U0001F600\U0001F44D\U0001F389";
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "\U0001F600";
    return text;
}

// The place of each kind in a run of ten messages.
const std::map<QString, int> &kindPlaces() {
    static const std::map<QString, int> places = {{QStringLiteral("short"), 0},    {QStringLiteral("long"), 3},
                                                  {QStringLiteral("emoji"), 5},    {QStringLiteral("picture"), 6},
                                                  {QStringLiteral("document"), 7}, {QStringLiteral("voice"), 8}};
    return places;
}

// Oldest first. One message in ten of each kind beside the short texts, or all of one kind.
std::vector<chathistoryseed::Item> conversation(const QString &picture, const QString &document, const QString &voice) {
    const auto only = kindPlaces().find(onlyKind());
    std::vector<chathistoryseed::Item> items;
    items.reserve(Messages);
    const std::string longText =
        "A longer message that wraps over several lines of the bubble, the way people tell what happened on "
        "the way home, with a link to https://example.org/some/page and a few more words to fill the lines.";
    for (int i = 0; i < Messages; ++i) {
        chathistoryseed::Item item{"message " + std::to_string(i), i % 2 == 0};
        switch (only != kindPlaces().end() ? only->second : i % 10) {
        case 3:
            item.text = longText;
            break;
        case 5:
            item.text = emojiText();
            break;
        case 6:
            item.text.clear();
            item.filePath = picture.toStdString();
            break;
        case 7:
            item.text = "the notes";
            item.filePath = document.toStdString();
            break;
        case 8:
            item.text.clear();
            item.filePath = voice.toStdString();
            item.voice = true;
            item.durationMs = 3000;
            break;
        default:
            break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

class MessageListBench : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> mWindow;
    QQuickItem *mList = nullptr;
    QElapsedTimer mClock;
    // When the render loop began and ended taking the scene and when it put each frame on the screen, in mClock's
    // time.
    QMutex mFramesLock;
    std::vector<qint64> mSyncStarts;
    std::vector<qint64> mSyncs;
    std::vector<qint64> mSwaps;

    // Where a frame's time went: the GUI thread until the render loop takes the scene (events, polish, bubbles made),
    // the taking of the scene with the GUI thread blocked, then the render thread alone until the swap.
    struct FrameParts {
        double gui = 0;
        double sync = 0;
        double render = 0;
    };
    qint64 lastSwap() {
        QMutexLocker lock(&mFramesLock);
        return mSwaps.empty() ? -1 : mSwaps.back();
    }
    // The parts of the frame swapped at swap, its GUI part counted from start.
    FrameParts partsOf(qint64 start, qint64 swap) {
        QMutexLocker lock(&mFramesLock);
        const auto syncEnd = std::lower_bound(mSyncs.begin(), mSyncs.end(), swap);
        if (syncEnd == mSyncs.begin())
            return {};
        const auto syncStart = std::lower_bound(mSyncStarts.begin(), mSyncStarts.end(), *std::prev(syncEnd));
        if (syncStart == mSyncStarts.begin())
            return {};
        const qint64 began = *std::prev(syncStart);
        return {ms(began - start), ms(*std::prev(syncEnd) - began), ms(swap - *std::prev(syncEnd))};
    }
    // The frames put on the screen after start and before the one swapped at swap: drawn for another cause, such as an
    // animation or a picture just read, they hold the render thread when the scroll step's frame is asked for.
    int swapsBetween(qint64 start, qint64 swap) {
        QMutexLocker lock(&mFramesLock);
        return static_cast<int>(std::lower_bound(mSwaps.begin(), mSwaps.end(), swap) -
                                std::upper_bound(mSwaps.begin(), mSwaps.end(), start));
    }
    // The swap of the first frame synchronised with the scene after `after`; -1 while there is none.
    qint64 swapOfSyncAfter(qint64 after) {
        QMutexLocker lock(&mFramesLock);
        const auto sync = std::upper_bound(mSyncs.begin(), mSyncs.end(), after);
        if (sync == mSyncs.end())
            return -1;
        const auto swap = std::upper_bound(mSwaps.begin(), mSwaps.end(), *sync);
        return swap == mSwaps.end() ? -1 : *swap;
    }
    // Once done holds, the time at which the first frame that shows it is on the screen; -1 after WaitMs. done is
    // also asked just before each synchronisation with the scene: items are polished in the same pass, so a state
    // reached there is in that very frame, which a check after the pass would miss.
    qint64 frameAfter(qint64 after, const std::function<bool()> &done) {
        qint64 since = -1;
        qint64 swap = -1;
        const auto holds = [&]() {
            if (since < 0 && done())
                since = std::max(after, mClock.nsecsElapsed());
            return since >= 0;
        };
        const auto beforeSync = connect(mWindow.get(), &QQuickWindow::afterAnimating, this, holds);
        waitFor(
            [&]() {
                if (since < 0) {
                    if (!holds())
                        return false;
                    mWindow->update();
                }
                swap = swapOfSyncAfter(since);
                return swap >= 0;
            },
            WaitMs);
        disconnect(beforeSync);
        return swap;
    }

    int count() const { return mList->property("count").toInt(); }
    QQuickItem *row(int index) const {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(mList, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    }
    // Every row of the first page that lies in view has its bubble, laid out.
    bool firstPageDrawn() const {
        if (mList->property("loading").toBool() || count() < Page || !row(0))
            return false;
        int inView = 0;
        for (int index = 0; index < Page; ++index) {
            auto item = row(index);
            if (!item)
                return inView > 0 && index > 0;
            if (item->height() <= 0)
                return false;
            if (item->mapToItem(mList, QPointF(0, item->height())).y() >= 0)
                ++inView;
        }
        return true;
    }
    int indexAtTop() const {
        int index = -1;
        QMetaObject::invokeMethod(mList, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, 0),
                                  Q_ARG(qreal, mList->property("contentY").toReal()));
        return index;
    }
    std::set<QQuickItem *> rowItems() const {
        std::set<QQuickItem *> items;
        for (int index = 0; index < count(); ++index)
            if (auto item = row(index))
                items.insert(item);
        return items;
    }
    int madeSince(const std::set<QQuickItem *> &before) const {
        const auto now = rowItems();
        return static_cast<int>(
            std::count_if(now.begin(), now.end(), [&before](QQuickItem *item) { return before.count(item) == 0; }));
    }
    int madeRows() const {
        int made = 0;
        for (int index = 0; index < count(); ++index)
            made += row(index) != nullptr;
        return made;
    }
    // Whether a picture under item is still being read: its decoding holds memory for a while.
    static bool picturesLoading(QQuickItem *item) {
        if (item->inherits("QQuickImageBase") && item->property("status").toInt() == ImageLoading)
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), [](QQuickItem *child) { return picturesLoading(child); });
    }
    void settle() {
        if (mList)
            waitFor([this]() { return !picturesLoading(mList); }, WaitMs);
        QQmlEngine *engine = qmlEngine(mWindow.get());
        for (int round = 0; round < 3; ++round) {
            engine->collectGarbage();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            waitFor([]() { return false; }, 100);
        }
        malloc_trim(0);
    }

    // The objects of the newest row's bubble, one a line indented by depth, then how many of each class.
    static void dumpObjects(QObject *root) {
        std::map<std::string, int> classes;
        const std::function<void(QObject *, int, QSet<QObject *> &)> walk = [&](QObject *object, int depth,
                                                                                QSet<QObject *> &seen) {
            if (!object || seen.contains(object))
                return;
            seen.insert(object);
            const char *name = object->metaObject()->className();
            ++classes[name];
            std::printf("dump %*s%s %s\n", 2 * depth, "", name, qPrintable(object->objectName()));
            for (QObject *child : object->children())
                walk(child, depth + 1, seen);
            if (auto *item = qobject_cast<QQuickItem *>(object))
                for (QQuickItem *child : item->childItems())
                    walk(child, depth + 1, seen);
        };
        QSet<QObject *> seen;
        walk(root, 0, seen);
        for (const auto &[name, count] : classes)
            std::printf("dump count %4d %s\n", count, name.c_str());
        std::printf("dump total %lld objects\n", static_cast<long long>(seen.size()));
    }

    // What a row shows, to compare two builds: each visible item's built-in class, place, size, colour, text and
    // source.
    static void dumpVisible(QQuickItem *item, int index) {
        if (!item || !item->isVisible() || item->opacity() <= 0)
            return;
        const QMetaObject *meta = item->metaObject();
        while (meta->superClass() && QByteArray(meta->className()).contains("_QML"))
            meta = meta->superClass();
        const QPointF place = item->mapToScene(QPointF());
        QString extra;
        for (const char *name : {"color", "text", "source", "imageSource", "opacity"}) {
            const QVariant value = item->property(name);
            if (value.isValid())
                extra += QStringLiteral(" %1=%2").arg(QLatin1String(name), value.toString());
        }
        std::printf("visible %d %s %.1f,%.1f %.1fx%.1f z%.0f%s\n", index, meta->className(), place.x(), place.y(),
                    item->width(), item->height(), item->z(), qPrintable(extra));
        for (QQuickItem *child : item->childItems())
            dumpVisible(child, index);
    }

    // What a loaded row costs without its bubble: the cores of its message, their models and the engine's message,
    // drowned in the list's figures by the bubbles and the scene graph's caches, whose heap varies more from run to
    // run than the rows' whole.
    void rowsAlone(const QSharedPointer<ChatCore> &chat) {
        const int rows = ScrolledBack + Page;
        const auto heapBefore = mallinfo2().uordblks;
        auto list = EventLogList::create();
        auto handle = std::make_unique<ChatGui>(chat);
        list->setDisplayItemsStep(rows);
        list->setChatGui(handle.get());
        QVERIFY(waitFor([&list, rows]() { return list->rowCount() >= rows; }, WaitMs));
        settle();
        const double heapKiB = static_cast<double>(mallinfo2().uordblks - heapBefore) / 1024;
        std::printf("memory of %d rows loaded without a view: %.1f MiB heap, %.1f KiB a row\n", list->rowCount(),
                    heapKiB / 1024, heapKiB / list->rowCount());
        list->setChatGui(nullptr);
        QVERIFY(waitFor([&list]() { return list->rowCount() == 0; }, WaitMs));
        list.reset();
        settle();
    }

private slots:
    void measure() {
        QVERIFY(chatpeers::waitFor([]() { return App::getInstance()->getMainWindow() != nullptr; }, 60000));
        QVERIFY(chatpeers::waitFor([]() { return chatpeers::programRegistered(); }));
        // Out of the way, or Mesa draws it beside the list whenever an animation runs: a window the window manager
        // has not mapped yet ignores the request, so it is made once the window shows.
        QQuickWindow *programWindow = App::getInstance()->getMainWindow();
        QVERIFY(waitFor([programWindow]() { return programWindow->isExposed(); }, WaitMs));
        programWindow->showMinimized();
        QVERIFY2(waitFor([programWindow]() { return !programWindow->isExposed(); }, WaitMs),
                 "the program's main window stays on the screen");

        QVERIFY2(onlyKind().isEmpty() || kindPlaces().count(onlyKind()) == 1, "no such QUILBEX7_MESSAGELIST_KIND");
        QTemporaryDir files;
        const QString picture = files.filePath(QStringLiteral("holiday.png"));
        QImage image(1280, 960, QImage::Format_RGB32);
        image.fill(QColor(0x4A, 0xA8, 0xFF));
        QPainter(&image).fillRect(200, 150, 600, 400, QColor(0xFF, 0x5E, 0x00));
        QVERIFY(image.save(picture));
        const QString document = files.filePath(QStringLiteral("notes.txt"));
        QFile notes(document);
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write(QByteArray(4096, 'n')) == 4096);
        notes.close();
        const QString voice = files.filePath(QStringLiteral("voice.wav"));
        QVERIFY(tonefiles::writeWav(voice, 16000, tonefiles::tone(440, 16000, 3000)));

        const std::string peer = chatpeers::uriOf("bench-peer");
        const auto room = inSdkThread([peer]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            return core->createChatRoom(params, {parlovox::Factory::get()->createAddress(peer)});
        });
        QVERIFY(room);
        const auto [identifier, local] = inSdkThread(
            [room]() { return std::make_pair(room->getIdentifier(), room->getLocalAddress()->asStringUriOnly()); });
        QVERIFY(chathistoryseed::insert(Paths::getDatabaseFilePath().toStdString(), identifier, local, peer,
                                        conversation(picture, document, voice)));
        const auto chat = inSdkThread([room]() { return ChatCore::create(room); });
        QVERIFY(chat);

        QQmlComponent component(qmlEngine(App::getInstance()->getMainWindow()));
        component.setData(ListWindow, QUrl());
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), WaitMs));
        // The window the user reads in, as the program's main window is.
        App::getInstance()->setMainWindow(mWindow.get());
        mList = mWindow->property("list").value<QQuickItem *>();
        QVERIFY(mList);
        mClock.start();
        connect(
            mWindow.get(), &QQuickWindow::beforeSynchronizing, this,
            [this]() {
                QMutexLocker lock(&mFramesLock);
                mSyncStarts.push_back(mClock.nsecsElapsed());
            },
            Qt::DirectConnection);
        connect(
            mWindow.get(), &QQuickWindow::afterSynchronizing, this,
            [this]() {
                QMutexLocker lock(&mFramesLock);
                mSyncs.push_back(mClock.nsecsElapsed());
                wakeGuiThread();
            },
            Qt::DirectConnection);
        connect(
            mWindow.get(), &QQuickWindow::frameSwapped, this,
            [this]() {
                QMutexLocker lock(&mFramesLock);
                mSwaps.push_back(mClock.nsecsElapsed());
                wakeGuiThread();
            },
            Qt::DirectConnection);
        QVERIFY(frameAfter(-1, []() { return true; }) >= 0);

        // Opening.
        std::vector<double> opens;
        ChatGui *shown = nullptr;
        // When the rows of the last open were in, and where its first frame's time went.
        double resetMs = -1;
        double rowsInMs = -1;
        FrameParts openParts;
        auto *model = qobject_cast<QAbstractItemModel *>(mList->property("model").value<QObject *>());
        QVERIFY(model);
        qint64 openStart = 0;
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [&]() {
            if (resetMs < 0)
                resetMs = ms(mClock.nsecsElapsed() - openStart);
        });
        const auto open = [&]() -> double {
            mList->setProperty("chat", QVariant::fromValue<ChatGui *>(nullptr));
            delete shown;
            shown = nullptr;
            if (!waitFor([this]() { return count() == 0; }, WaitMs))
                return -1;
            settle();
            frameAfter(lastSwap(), []() { return true; });
            shown = new ChatGui(chat);
            QQmlEngine::setObjectOwnership(shown, QQmlEngine::CppOwnership);
            QQmlEngine::setObjectOwnership(shown, QQmlEngine::CppOwnership);
            const qint64 start = mClock.nsecsElapsed();
            openStart = start;
            resetMs = -1;
            rowsInMs = -1;
            mList->setProperty("chat", QVariant::fromValue<QObject *>(shown));
            const qint64 frame = frameAfter(start, [&]() {
                if (rowsInMs < 0 && count() > 0)
                    rowsInMs = ms(mClock.nsecsElapsed() - start);
                return firstPageDrawn();
            });
            if (frame < 0)
                return -1;
            openParts = partsOf(start, frame);
            return ms(frame - start);
        };
        const double cold = open();
        QVERIFY(cold >= 0);
        const double coldReset = resetMs;
        const double coldRowsIn = rowsInMs;
        const FrameParts coldParts = openParts;
        for (int round = 0; round < Opens; ++round) {
            const double time = open();
            QVERIFY(time >= 0);
            opens.push_back(time);
        }
        std::printf("conversation of %d messages of %s, list of %dx%d\n", Messages,
                    onlyKind().isEmpty() ? "mixed kinds" : qPrintable(onlyKind() + QStringLiteral(" kind only")),
                    mWindow->width(), mWindow->height());
        std::printf("open to the first frame with the newest page drawn (%d bubbles made): first %.1f ms, median of "
                    "%d %.1f ms (target %.0f ms)%s\n",
                    madeRows(), cold, Opens, median(opens), OpenTargetMs,
                    median(opens) < OpenTargetMs && cold < OpenTargetMs ? "" : "  over");
        const auto openLine = [](const char *which, double reset, double rowsIn, const FrameParts &parts) {
            std::printf("  %s open: page from the engine at %.1f ms, its rows and bubbles in at %.1f ms; until its "
                        "frame is taken %.1f ms, taking it %.1f, render %.1f\n",
                        which, reset, rowsIn, parts.gui, parts.sync, parts.render);
        };
        openLine("first", coldReset, coldRowsIn, coldParts);
        openLine("last", resetMs, rowsInMs, openParts);

        // Memory of the bare list, then scrolling back.
        mList->setProperty("chat", QVariant::fromValue<ChatGui *>(nullptr));
        delete shown;
        settle();
        const long privateBefore = privateKb();
        const auto heapBefore = mallinfo2().uordblks;
        const auto guiHeapBefore = guiThreadHeap();
        shown = new ChatGui(chat);
        QQmlEngine::setObjectOwnership(shown, QQmlEngine::CppOwnership);
        mList->setProperty("chat", QVariant::fromValue<QObject *>(shown));
        QVERIFY(frameAfter(lastSwap(), [this]() { return firstPageDrawn(); }) >= 0);

        std::vector<double> frames;
        // The frames that made a bubble, each of which must fit the frame budget whatever the message holds.
        std::vector<double> bubbleFrames;
        std::vector<std::string> slowFrames;
        // Every frame's parts rather than the slow ones', with its start in the bench's clock, to line them up with
        // perf's samples (perf record -k mono).
        const bool everyFrame = qEnvironmentVariableIsSet("QUILBEX7_MESSAGELIST_FRAMES");
        if (everyFrame) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("frames clock: 0 ms at %.3f s of the monotonic clock\n",
                        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
                            static_cast<double>(mClock.nsecsElapsed()) / 1e9);
        }
        while (indexAtTop() < ScrolledBack) {
            if (mList->property("atYBeginning").toBool()) {
                // At the top: the next page is on its way; the frame that brings it in is the next measured.
                QVERIFY(waitFor([this]() { return !mList->property("atYBeginning").toBool(); }, WaitMs));
            }
            const int rowsBefore = count();
            const auto itemsBefore = rowItems();
            const qint64 start = mClock.nsecsElapsed();
            const qreal y = mList->property("contentY").toReal();
            const qreal origin = mList->property("originY").toReal();
            mList->setProperty("contentY", std::max(origin, y - StepPx));
            const qint64 frame = frameAfter(start, []() { return true; });
            QVERIFY(frame >= 0);
            frames.push_back(ms(frame - start));
            const int made = madeSince(itemsBefore);
            if (made > 0)
                bubbleFrames.push_back(frames.back());
            if (frames.back() > FrameTargetMs || everyFrame) {
                const auto parts = partsOf(start, frame);
                char line[200];
                std::snprintf(line, sizeof line,
                              "  frame %zu at row %d, from %.1f ms: %.1f ms, GUI %.1f, sync %.1f, render %.1f; %d rows "
                              "in, %d bubbles made, %d other frames drawn meanwhile\n",
                              frames.size(), indexAtTop(), ms(start), frames.back(), parts.gui, parts.sync,
                              parts.render, count() - rowsBefore, made, swapsBetween(start, frame));
                if (everyFrame) {
                    std::fputs(line, stdout);
                    std::fflush(stdout);
                } else {
                    slowFrames.emplace_back(line);
                }
            }
        }
        const auto over = [](const std::vector<double> &times, double limit) {
            return std::count_if(times.begin(), times.end(), [limit](double time) { return time > limit; });
        };
        const auto longest = [](const std::vector<double> &times) {
            return times.empty() ? 0.0 : *std::max_element(times.begin(), times.end());
        };
        std::printf("scroll back %d messages, %.0f px a frame: %zu frames, median %.1f ms, longest %.1f ms, %ld over "
                    "%.0f ms, %ld over %.0f ms (target none)%s\n",
                    indexAtTop(), StepPx, frames.size(), median(frames), longest(frames), over(frames, FrameBudgetMs),
                    FrameBudgetMs, over(frames, FrameTargetMs), FrameTargetMs,
                    over(frames, FrameTargetMs) == 0 ? "" : "  over");
        std::printf(
            "  of them %zu frames that made a bubble: median %.1f ms, longest %.1f ms, %ld over the %.0f-ms frame "
            "budget (target none)%s\n",
            bubbleFrames.size(), median(bubbleFrames), longest(bubbleFrames), over(bubbleFrames, FrameBudgetMs),
            FrameBudgetMs, over(bubbleFrames, FrameBudgetMs) == 0 ? "" : "  over");
        for (const auto &line : slowFrames)
            std::fputs(line.c_str(), stdout);
        if (everyFrame) {
            const qint64 restStart = mClock.nsecsElapsed();
            waitFor([]() { return false; }, 1000);
            std::printf("frames drawn in the second after the scrolling, the list at rest: %d\n",
                        swapsBetween(restStart, mClock.nsecsElapsed()));
        }

        // As the user left it, then with a bubble made for every one of the first 200 rows at once.
        const auto memory = [&](const char *state) {
            settle();
            const double privateMiB = static_cast<double>(privateKb() - privateBefore) / 1024;
            const double heapMiB = static_cast<double>(mallinfo2().uordblks - heapBefore) / (1024 * 1024);
            const double guiHeapMiB =
                (static_cast<double>(guiThreadHeap()) - static_cast<double>(guiHeapBefore)) / (1024 * 1024);
            std::printf("memory of the list, %s (%d rows loaded, %d bubbles made): %.1f MiB private, %.1f MiB heap "
                        "(target %.0f MiB for 200 bubbles), %.1f MiB of it on the GUI thread\n",
                        state, count(), madeRows(), privateMiB, heapMiB, MemoryTargetMiB, guiHeapMiB);
        };
        memory("scrolled back");
        mList->setProperty("cacheBuffer", mList->property("contentHeight").toInt() + 2 * mWindow->height());
        waitFor([this]() { return madeRows() >= ScrolledBack; }, WaitMs);
        frameAfter(lastSwap(), []() { return true; });
        memory("every loaded row made");
        if (qEnvironmentVariableIsSet("QUILBEX7_MESSAGELIST_DUMP")) {
            dumpObjects(row(0));
            for (int index = 0; index < std::min(60, count()); ++index)
                dumpVisible(row(index), index);
        }
        mList->setProperty("cacheBuffer", 0);

        // The bubbles go with the rows, before their window. So does the list itself: as it goes its header, footer
        // and loaders hand their items to deleteLater, which must run while the window those items were in exists.
        mList->setProperty("chat", QVariant::fromValue<ChatGui *>(nullptr));
        waitFor([this]() { return count() == 0; }, WaitMs);
        QPointer<QQuickItem> list = mList;
        mList = nullptr;
        list->deleteLater();
        QVERIFY(waitFor([&list]() { return list.isNull(); }, WaitMs));
        settle();
        rowsAlone(chat);
        delete shown;
        App::getInstance()->setMainWindow(programWindow);
        mWindow.reset();
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {};
    options.display = true;
    return chatpeers::run<MessageListBench>(argc, argv, options);
}

#include "messagelist_bench.moc"
