// The call history of an account with 100,000 calls in the engine's store, as the call page shows it: the first
// rows of a history page, a search typed and cleared, and more rows paged in. Each step is measured twice: on the
// proxy alone (the rows read as QML reads them) and drawn, with the program's history list and search bar in the
// real main window on a virtual display, from the action to the swap of the first frame that shows its outcome.
// Prints both figures of a step side by side with their targets. Then loads in a row: a second load of the 100,000
// calls right after a first, and 100 calls finishing one after another over a history of 10,000.
// QUILBEX7_HISTORY_SCREENSHOT=file.png saves the opened page.
#include "App.hpp"
#include "CallLogSeed.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "SpyWaits.hpp"
#include "cores/callhistory/CallHistoryGui.hpp"
#include "cores/callhistory/CallHistoryProxy.hpp"
#include "models/core/CoreModel.hpp"
#include "drawn_frames.hh"
#include "short_run.hh"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_log.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/xvfb.hh>

namespace {

const int Calls = benchSize(100'000, 300);
constexpr int Page = 20;
const int Rounds = benchSize(20, 1);
constexpr int WaitMs = 20000;
// The rows read by a proxy are part of a frame. Opening the page is a single change of view that the user asked
// for, not a motion to follow: it need not fit one frame, but it must stay under the 100 ms within which an answer
// still feels immediate.
constexpr double FrameMs = 16.0;
constexpr double OpenMs = 100.0;

// Reads the rows a view would draw, as QML does: one handle per row.
void readRows(const CallHistoryProxy &proxy, int rows) {
    for (int row = 0; row < std::min(rows, proxy.rowCount()); ++row)
        std::unique_ptr<CallHistoryGui>(qvariant_cast<CallHistoryGui *>(proxy.getAt(row)));
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <typename Step> double medianMs(Step step, const std::function<void()> &between = {}) {
    std::vector<double> times;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (between)
            between();
    }
    return median(times);
}

QString figure(double ms, double targetMs) {
    return QStringLiteral("%1 ms / %2%3")
        .arg(ms, 8, 'f', 2)
        .arg(targetMs, 3, 'f', 0)
        .arg(ms < targetMs ? QStringLiteral("     ") : QStringLiteral(" over"));
}

void report(const char *step, double proxyMs, double drawnMs, double drawnTargetMs) {
    std::printf("%-40s %s   %s\n", step, qPrintable(figure(proxyMs, FrameMs)),
                qPrintable(figure(drawnMs, drawnTargetMs)));
}

QString rowName(QQuickItem *list, int index) {
    auto item = row(list, index);
    auto name = item ? item->findChild<QQuickItem *>(QStringLiteral("historyName")) : nullptr;
    return name ? name->property("text").toString() : QString();
}

int topRow(QQuickItem *list) {
    int index = -1;
    QMetaObject::invokeMethod(list, "indexAt", Qt::DirectConnection, Q_RETURN_ARG(int, index), Q_ARG(qreal, 0.0),
                              Q_ARG(qreal, list->property("contentY").toReal() + 1.0));
    return index;
}

// The search bar and the history list of the call page, the list made anew each time its loader is switched on.
constexpr auto PageQml = R"(
import QtQuick
import QtQuick.Layouts
import Parlovox
Rectangle {
    color: "white"
    property alias search: search
    property alias loader: loader
    property alias dot: dot
    Rectangle { id: dot; z: 1; width: 1; height: 1; color: "white" }
    ColumnLayout {
        anchors.fill: parent
        SearchBar { id: search; Layout.fillWidth: true }
        Loader {
            id: loader
            active: false
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: CallHistoryListView { width: loader.width; height: loader.height; searchBar: search }
        }
    }
}
)";

constexpr auto Own = "alice";
// A second account with a shorter history, where a hundred full loads in a row still end in minutes.
constexpr auto Busy = "bob";
const int BusyCalls = benchSize(10'000, 100);
const int FinishedCalls = benchSize(100, 5);
const int LoadRounds = benchSize(3, 1);
constexpr int QuietMs = 2000;

std::shared_ptr<parlovox::Account> accountOf(const std::string &user) {
    const auto identity = parlovox::Factory::get()->createAddress("sip:" + user + "@bench.test");
    for (const auto &account : CoreModel::getInstance()->getCore()->getAccountList())
        if (account->getParams()->getIdentityAddress()->weakEqual(identity))
            return account;
    return nullptr;
}

void addAccount(const std::string &user) {
    inSdkThread([user]() {
        auto core = CoreModel::getInstance()->getCore();
        auto params = core->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:" + user + "@bench.test"));
        params->enableRegister(false);
        core->addAccount(core->createAccount(params));
    });
}

void setDefaultAccount(const std::string &user) {
    CoreModel::getInstance()->getCore()->setDefaultAccount(accountOf(user));
}

std::shared_ptr<parlovox::CallLog> defaultAccountLog() {
    const auto logs = CoreModel::getInstance()->getCore()->getDefaultAccount()->getCallLogs();
    return logs.empty() ? nullptr : logs.front();
}

bool seed(const std::string &user, int calls, std::int64_t firstStart) {
    static const char *const names[] = {"anna", "bruno", "chloe", "dmitri", "eve", "fatima", "gus", "hana"};
    std::vector<calllogseed::Log> logs;
    logs.reserve(calls);
    for (int i = 0; i < calls; ++i)
        logs.push_back({std::string(names[i % 8]) + std::to_string(i), "peers.test", user, "bench.test", i % 3 != 0,
                        i % 7, firstStart + i, i % 600});
    return calllogseed::insert(Paths::getDatabaseFilePath().toStdString(), logs);
}

// Waits until QuietMs pass without a reset of the proxy.
void waitForQuiet(const CallHistoryProxy &proxy) {
    int resets = 0;
    const auto count = QObject::connect(&proxy, &QAbstractItemModel::modelReset, &proxy, [&resets]() { ++resets; });
    for (int seen = -1; seen != resets;) {
        seen = resets;
        QTest::qWait(QuietMs);
    }
    QObject::disconnect(count);
}

struct Drawn {
    double floor = 0;
    double open = 0;
    double filter = 0;
    double clear = 0;
    double scroll = 0;
    int rowsPerPage = 0;
    QSize size;
};

} // namespace

class HistoryBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A history list made before the engine is on is loaded again once it is: that second load of 100,000 rows
        // would run on the engine's thread through the measured frames.
        QVERIFY(QTest::qWaitFor([]() { return App::getInstance()->isCoreStarted(); }, WaitMs));
        addAccount(Own);
        addAccount(Busy);
        QVERIFY(seed(Own, Calls, 1'700'000'000));
        QVERIFY(seed(Busy, BusyCalls, 1'700'000'000));
        inSdkThread([]() { setDefaultAccount(Own); });
    }

    void measure() {

        // The first proxy makes the history list, which loads the calls at once.
        QElapsedTimer load;
        load.start();
        CallHistoryProxy first;
        QSignalSpy reset(&first, &QAbstractItemModel::modelReset);
        QVERIFY(waitForCount(reset, 1, 600'000));
        QCOMPARE(first.rowCount(), Calls);
        std::printf("first load of %d calls (engine and entries)   %8.0f ms\n", Calls,
                    static_cast<double>(load.elapsed()));

        const double open = medianMs([]() {
            CallHistoryProxy page;
            page.setInitialDisplayItems(Page);
            page.setDisplayItemsStep(Page * 3 / 2);
            readRows(page, Page);
        });

        CallHistoryProxy proxy;
        proxy.setInitialDisplayItems(Page);
        proxy.setDisplayItemsStep(Page);
        readRows(proxy, Page);
        const double filter = medianMs(
            [&proxy]() {
                proxy.setFilterText(QStringLiteral("ANNA12"));
                proxy.setMaxDisplayItems(proxy.getInitialDisplayItems());
                readRows(proxy, Page);
            },
            [&proxy]() { proxy.setFilterText(QString()); });
        const double clear = medianMs(
            [&proxy]() {
                proxy.setFilterText(QString());
                proxy.setMaxDisplayItems(proxy.getInitialDisplayItems());
                readRows(proxy, Page);
            },
            [&proxy]() { proxy.setFilterText(QStringLiteral("anna12")); });
        proxy.setFilterText(QString());
        proxy.setMaxDisplayItems(Page);
        const double pageIn = medianMs(
            [&proxy]() {
                proxy.displayMore();
                readRows(proxy, proxy.rowCount());
            },
            [&proxy]() { proxy.setMaxDisplayItems(Page); });

        Drawn drawn;
        measureDrawn(drawn);
        if (QTest::currentTestFailed())
            return;
        std::printf("drawn: the history list in the main window, %dx%d px, %d rows a page\n", drawn.size.width(),
                    drawn.size.height(), drawn.rowsPerPage);
        std::printf("%-40s %-22s   %s\n", "step", "proxy / target", "drawn / target");
        std::printf("%-40s %-22s   %s\n", "a frame with one pixel changed", "",
                    qPrintable(figure(drawn.floor, FrameMs)));
        report("open a history page to its first rows", open, drawn.open, OpenMs);
        report("filter by text (Return in the search)", filter, drawn.filter, FrameMs);
        report("clear the filter", clear, drawn.clear, FrameMs);
        report("page in 20 rows / scroll by a page", pageIn, drawn.scroll, FrameMs);
    }

    // Loads that follow one another: each new load runs while the rows of the one before are let go.
    void loadsInARow() {
        CallHistoryProxy proxy;
        QVERIFY(QTest::qWaitFor([&proxy]() { return proxy.rowCount() == Calls; }, 600'000));
        waitForQuiet(proxy);
        std::vector<double> times;
        for (int round = 0; round < LoadRounds; ++round) {
            QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
            QElapsedTimer timer;
            timer.start();
            proxy.reload();
            proxy.reload();
            QVERIFY(waitForCount(reset, 2, 600'000));
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            waitForQuiet(proxy);
        }
        std::printf("%-56s %10.0f ms (median of %d)\n",
                    qPrintable(QStringLiteral("a second load after a first, %1 calls").arg(Calls)), median(times),
                    LoadRounds);

        inSdkThread([]() { setDefaultAccount(Busy); });
        QVERIFY(QTest::qWaitFor([&proxy]() { return proxy.rowCount() == BusyCalls; }, 600'000));
        waitForQuiet(proxy);
        const auto busyLog = inSdkThread([]() { return defaultAccountLog(); });
        QVERIFY(busyLog);
        QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
        QElapsedTimer timer;
        qint64 lastResetAt = 0;
        const auto stamp =
            QObject::connect(&proxy, &QAbstractItemModel::modelReset, &proxy, [&]() { lastResetAt = timer.elapsed(); });
        timer.start();
        // Each call's log is stored, then reported as the engine reports a call that ended.
        for (int call = 0; call < FinishedCalls; ++call) {
            QVERIFY(seed(Busy, 1, 1'800'000'000 + call));
            inSdkThread([&busyLog]() {
                auto coreModel = CoreModel::getInstance();
                emit coreModel->callLogUpdated(coreModel->getCore(), busyLog);
            });
        }
        QVERIFY(QTest::qWaitFor([&proxy]() { return proxy.rowCount() == BusyCalls + FinishedCalls; }, 600'000));
        // Every load already asked of the engine thread has run once this returns; a load asked for later shows in
        // the quiet time.
        inSdkThread([]() {});
        waitForQuiet(proxy);
        QObject::disconnect(stamp);
        std::printf(
            "%-56s %10lld ms, %lld loads\n",
            qPrintable(QStringLiteral("%1 calls finishing in a row, %2 calls").arg(FinishedCalls).arg(BusyCalls)),
            static_cast<long long>(lastResetAt), static_cast<long long>(reset.count()));
        inSdkThread([]() { setDefaultAccount(Own); });
    }

private:
    void measureDrawn(Drawn &drawn) {
        QQuickWindow *window = nullptr;
        QVERIFY(QTest::qWaitFor([&]() { return (window = App::getInstance()->getMainWindow()) && window->isExposed(); },
                                WaitMs));
        QQmlComponent component(qmlEngine(window));
        component.setData(PageQml, QUrl(QStringLiteral("qrc:/history_bench/Page.qml")));
        std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(page, qPrintable(component.errorString()));
        page->setParentItem(window->contentItem());
        page->setSize(window->contentItem()->size());
        page->setZ(1000);
        auto loader = page->property("loader").value<QObject *>();
        auto search = page->property("search").value<QQuickItem *>();
        const auto list = [loader]() { return loader->property("item").value<QQuickItem *>(); };

        auto dot = page->property("dot").value<QQuickItem *>();
        std::vector<double> floors;
        for (int round = 0; round < Rounds; ++round) {
            settle(window);
            const QColor colour = round % 2 ? Qt::white : Qt::black;
            floors.push_back(untilDrawn(
                window, [dot, colour]() { dot->setProperty("color", colour); }, []() { return true; }, WaitMs));
        }
        drawn.floor = median(floors);

        std::vector<double> opens;
        for (int round = 0; round < Rounds; ++round) {
            loader->setProperty("active", false);
            settle(window);
            opens.push_back(untilDrawn(
                window, [loader]() { loader->setProperty("active", true); },
                [&list]() { return list() && row(list(), 0); }, WaitMs));
        }
        drawn.open = median(opens);
        QVERIFY(qIsFinite(drawn.open));
        drawn.size = list()->size().toSize();
        const QString top = rowName(list(), 0);
        QVERIFY(!top.isEmpty());
        // The page as opened, to set one build's rows against another's pixel by pixel.
        if (const QString shot = qEnvironmentVariable("QUILBEX7_HISTORY_SCREENSHOT"); !shot.isEmpty()) {
            settle(window);
            QVERIFY(window->grabWindow().save(shot));
        }

        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        search->forceActiveFocus();
        auto field = search->findChild<QQuickItem *>(QStringLiteral("searchField"));
        QVERIFY(field);
        std::vector<double> filters, clears;
        for (int round = 0; round < Rounds; ++round) {
            settle(window);
            // The typed text, published at once by Return rather than after the search's pause.
            field->setProperty("text", QStringLiteral("anna12"));
            filters.push_back(untilDrawn(
                window, [window]() { QTest::keyClick(window, Qt::Key_Return); },
                [&list]() { return rowName(list(), 0).contains(QStringLiteral("anna12")); }, WaitMs));
            settle(window);
            field->setProperty("text", QString());
            clears.push_back(untilDrawn(
                window, [window]() { QTest::keyClick(window, Qt::Key_Return); },
                [&list, &top]() { return rowName(list(), 0) == top; }, WaitMs));
        }
        drawn.filter = median(filters);
        drawn.clear = median(clears);
        QVERIFY(qIsFinite(drawn.filter) && qIsFinite(drawn.clear));

        auto view = list();
        drawn.rowsPerPage =
            static_cast<int>(view->height() / (row(view, 0)->height() + view->property("spacing").toReal()));
        std::vector<double> scrolls;
        for (int round = 0; round < Rounds; ++round) {
            settle(window);
            const int target = topRow(view) + drawn.rowsPerPage;
            QVERIFY(target < view->property("count").toInt());
            scrolls.push_back(untilDrawn(
                window,
                [view, target]() {
                    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, target), Q_ARG(int, 0));
                },
                [view, target]() { return topRow(view) == target && row(view, target); }, WaitMs));
        }
        drawn.scroll = median(scrolls);
        QVERIFY(qIsFinite(drawn.scroll));
    }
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
    // A hundred full loads in a row take minutes where they are slow.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<HistoryBench>(argc, argv, options);
}

#include "history_bench.moc"
