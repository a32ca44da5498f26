// The call history of an account with 100,000 calls in the engine's store, as the call page shows it: the first
// rows of a history page, a search typed and cleared, and 20 more rows paged in. Prints one figure per step.
#include "App.hpp"
#include "CallLogSeed.hpp"
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "SpyWaits.hpp"
#include "cores/callhistory/CallHistoryGui.hpp"
#include "cores/callhistory/CallHistoryProxy.hpp"
#include "models/core/CoreModel.hpp"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

namespace {

constexpr int Calls = 100'000;
constexpr int Page = 20;
constexpr int Rounds = 20;

// Reads the rows a view would draw, as QML does: one handle per row.
void readRows(const CallHistoryProxy &proxy, int rows) {
    for (int row = 0; row < std::min(rows, proxy.rowCount()); ++row)
        std::unique_ptr<CallHistoryGui>(qvariant_cast<CallHistoryGui *>(proxy.getAt(row)));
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
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char *step, double ms) {
    std::printf("%-44s %8.2f ms %s\n", step, ms, ms < 16.0 ? "" : "(over 16 ms)");
}

} // namespace

class HistoryBench : public QObject {
    Q_OBJECT

private slots:
    void measure() {
        inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@bench.test"));
            params->enableRegister(false);
            auto account = core->createAccount(params);
            core->addAccount(account);
            core->setDefaultAccount(account);
        });
        static const char *const names[] = {"anna", "bruno", "chloe", "dmitri", "eve", "fatima", "gus", "hana"};
        std::vector<calllogseed::Log> logs;
        logs.reserve(Calls);
        for (int i = 0; i < Calls; ++i)
            logs.push_back({std::string(names[i % 8]) + std::to_string(i), "peers.test", "alice", "bench.test",
                            i % 3 != 0, i % 7, 1'700'000'000 + i, i % 600});
        QVERIFY(calllogseed::insert(Paths::getDatabaseFilePath().toStdString(), logs));

        CallHistoryProxy first;
        QSignalSpy reset(&first, &QAbstractItemModel::modelReset);
        QElapsedTimer load;
        load.start();
        first.reload();
        QVERIFY(waitForCount(reset, 1, 600'000));
        QCOMPARE(first.rowCount(), Calls);
        std::printf("first load of %d calls (engine and entries)   %8.0f ms\n", Calls,
                    static_cast<double>(load.elapsed()));

        report("open a history page to its first rows", medianMs([]() {
                   CallHistoryProxy page;
                   page.setInitialDisplayItems(Page);
                   page.setDisplayItemsStep(Page * 3 / 2);
                   readRows(page, Page);
               }));

        CallHistoryProxy proxy;
        proxy.setInitialDisplayItems(Page);
        proxy.setDisplayItemsStep(Page);
        readRows(proxy, Page);
        report("filter by text", medianMs(
                                     [&proxy]() {
                                         proxy.setFilterText(QStringLiteral("ANNA12"));
                                         proxy.setMaxDisplayItems(proxy.getInitialDisplayItems());
                                         readRows(proxy, Page);
                                     },
                                     [&proxy]() { proxy.setFilterText(QString()); }));
        report("clear the filter", medianMs(
                                       [&proxy]() {
                                           proxy.setFilterText(QString());
                                           proxy.setMaxDisplayItems(proxy.getInitialDisplayItems());
                                           readRows(proxy, Page);
                                       },
                                       [&proxy]() { proxy.setFilterText(QStringLiteral("anna12")); }));
        proxy.setFilterText(QString());
        proxy.setMaxDisplayItems(Page);
        report("page in 20 rows", medianMs(
                                      [&proxy]() {
                                          proxy.displayMore();
                                          readRows(proxy, proxy.rowCount());
                                      },
                                      [&proxy]() { proxy.setMaxDisplayItems(Page); }));
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<HistoryBench>(argc, argv);
}

#include "history_bench.moc"
