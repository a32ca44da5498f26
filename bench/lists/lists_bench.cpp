// A list of 100,000 objects behind a SortFilterProxy and a paged LimitProxy, as a long call history or contact
// book is shown: filtering by text, sorting, and paging in 20 more rows.
#include <benchmark/benchmark.h>

#include "LimitProxy.hpp"
#include "ListProxy.hpp"
#include "RankProxy.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <vector>

#include "short_run.hh"

namespace {

const int Items = benchSize(100'000, 500);
constexpr int Page = 20;
// A keystroke in the search bar, or a click on the sort order, must be answered within one frame.
constexpr double FrameMs = 16.0;

QString nameAt(const QModelIndex &index) {
    return index.data().value<QObject *>()->objectName();
}

// Rows whose name contains the filter text in any case, through Qt's own proxy.
class UnsortedNameFilter : public SortFilterProxy {
public:
    using SortFilterProxy::SortFilterProxy;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override {
        const auto text = getFilterText();
        if (text.isEmpty())
            return true;
        return nameAt(sourceModel()->index(sourceRow, 0, sourceParent)).contains(text, Qt::CaseInsensitive);
    }
};

// The same rows, searched and sorted by name ignoring case, as the program's lists are.
class NameFilter : public RankProxy {
public:
    NameFilter(QAbstractItemModel *list, Qt::SortOrder order) : RankProxy(list) {
        searchByText();
        setSortCaseSensitivity(Qt::CaseInsensitive);
        sort(0, order);
    }
    mutable int textReads = 0;

protected:
    bool filterAcceptsRow(int, const QModelIndex &) const override { return true; }
    QString searchText(int sourceRow) const override {
        ++textReads;
        return nameAt(sourceModel()->index(sourceRow, 0));
    }
    QString sortKey(int sourceRow) const override { return nameAt(sourceModel()->index(sourceRow, 0)); }
};

class PagedNames : public LimitProxy {
public:
    PagedNames() : filter(new NameFilter(&list, Qt::AscendingOrder)) { setFilterProxy(filter); }
    ListProxy list;
    NameFilter *filter; // owned by the list
};

// Built once: making 100,000 objects is not what is measured.
PagedNames &proxy() {
    static PagedNames *instance = []() {
        auto paged = new PagedNames();
        QRandomGenerator random(7);
        static const char *const first[] = {"Alice", "Bob", "Chloé", "Dmitri", "Eve", "Fatima", "Gus", "Hana"};
        static const char *const last[] = {"Martin", "Nguyen", "Okafor", "Petit", "Quinn", "Rossi", "Sato"};
        QList<QSharedPointer<QObject>> items;
        items.reserve(Items);
        for (int i = 0; i < Items; ++i) {
            auto item = QSharedPointer<QObject>::create();
            item->setObjectName(
                QStringLiteral("%1 %2 sip:%3@example.org")
                    .arg(QString::fromUtf8(first[random.bounded(8)]), QString::fromUtf8(last[random.bounded(7)]))
                    .arg(random.bounded(1'000'000)));
            items << item;
        }
        paged->list.add(items);
        paged->setInitialDisplayItems(Page);
        paged->setDisplayItemsStep(Page);
        return paged;
    }();
    return *instance;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Typing a filter text into the search bar of a full list; clearing it is measured apart, below.
void filterByText(benchmark::State &state, const QString &text) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    paged.setMaxDisplayItems(Page);
    int matching = 0;
    for (auto _ : state) {
        paged.setFilterText(text);
        state.PauseTiming();
        matching = paged.filter->getCount();
        paged.setFilterText(QString());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Items);
    state.counters["matching"] = matching;
    state.counters["target_ms"] = FrameMs;
}
BENCHMARK_CAPTURE(filterByText, narrow, QStringLiteral("sip:1234"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterByText, wide, QStringLiteral("ali"))->Unit(benchmark::kMillisecond);

// One more letter typed: the rows the last text dropped stay dropped and are not looked at again.
void typeOneMoreLetter(benchmark::State &state, const QString &text) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    paged.setMaxDisplayItems(Page);
    int matching = 0;
    for (auto _ : state) {
        state.PauseTiming();
        paged.setFilterText(text.chopped(1));
        state.ResumeTiming();
        paged.setFilterText(text);
        state.PauseTiming();
        matching = paged.filter->getCount();
        paged.setFilterText(QString());
        state.ResumeTiming();
    }
    state.counters["matching"] = matching;
    state.counters["target_ms"] = FrameMs;
}
BENCHMARK_CAPTURE(typeOneMoreLetter, narrow, QStringLiteral("sip:1234"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(typeOneMoreLetter, wide, QStringLiteral("ali"))->Unit(benchmark::kMillisecond);

// The names read and ranked anew, as when the list is first shown.
void rankAnew(benchmark::State &state) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    paged.setMaxDisplayItems(Page);
    for (auto _ : state)
        paged.filter->invalidate();
}
BENCHMARK(rankAnew)->Unit(benchmark::kMillisecond);

// The first search typed at once when the list is shown, before any idle pass: its names are read and folded before
// they are searched.
void firstSearch(benchmark::State &state) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    paged.setMaxDisplayItems(Page);
    for (auto _ : state) {
        state.PauseTiming();
        paged.setFilterText(QString());
        // Ranked anew, as when the list is first shown.
        paged.filter->invalidate();
        state.ResumeTiming();
        paged.setFilterText(QStringLiteral("sip:1234"));
    }
    paged.setFilterText(QString());
    state.counters["target_ms"] = FrameMs;
}
BENCHMARK(firstSearch)->Unit(benchmark::kMillisecond);

// The first search after the list was shown and the interface then sat idle, as it does before anyone types: the
// names are read a slice at each idle pass of the event loop. The longest pass is what a frame may lose meanwhile.
void firstSearchOnceIdle(benchmark::State &state) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    paged.setMaxDisplayItems(Page);
    std::vector<double> longestPassMs;
    std::vector<double> readingMs;
    for (auto _ : state) {
        state.PauseTiming();
        paged.setFilterText(QString());
        paged.filter->invalidate();
        const int readsBefore = paged.filter->textReads;
        QElapsedTimer reading;
        reading.start();
        double longest = 0;
        while (paged.filter->textReads - readsBefore < Items && !reading.hasExpired(10'000)) {
            QElapsedTimer pass;
            pass.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, pass.nsecsElapsed() / 1e6);
        }
        longestPassMs.push_back(longest);
        readingMs.push_back(reading.nsecsElapsed() / 1e6);
        state.ResumeTiming();
        paged.setFilterText(QStringLiteral("sip:1234"));
    }
    paged.setFilterText(QString());
    // Medians over the rounds: the longest pass of a round, and the time to read every name.
    state.counters["longest_idle_pass_ms"] = median(longestPassMs);
    state.counters["idle_reading_ms"] = median(readingMs);
    state.counters["target_ms"] = FrameMs;
}
BENCHMARK(firstSearchOnceIdle)->Unit(benchmark::kMillisecond);

// Emptying the search bar: every row of the list comes back into the sorted filter proxy.
void clearFilterText(benchmark::State &state, const QString &text) {
    auto &paged = proxy();
    paged.setMaxDisplayItems(Page);
    for (auto _ : state) {
        state.PauseTiming();
        paged.setFilterText(text);
        state.ResumeTiming();
        paged.setFilterText(QString());
    }
    state.SetItemsProcessed(state.iterations() * Items);
    state.counters["shown"] = paged.getCount();
    state.counters["target_ms"] = FrameMs;
}
BENCHMARK_CAPTURE(clearFilterText, fromNarrow, QStringLiteral("sip:1234"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clearFilterText, fromWide, QStringLiteral("ali"))->Unit(benchmark::kMillisecond);

// The anchor of the clearing: the same rows and filter over the same list through Qt's own proxy, left in the list's
// order, the least it takes to clear a filter without any sort.
void clearFilterTextUnsorted(benchmark::State &state) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    UnsortedNameFilter unsorted(&paged.list);
    unsorted.setParent(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        unsorted.setFilterText(QStringLiteral("sip:1234"));
        unsorted.rowCount();
        state.ResumeTiming();
        unsorted.setFilterText(QString());
        benchmark::DoNotOptimize(unsorted.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(clearFilterTextUnsorted)->Unit(benchmark::kMillisecond);

// The anchor of the filter: Qt's own unsorted proxy looking for the text in each name, ignoring case.
void filterByTextUnsorted(benchmark::State &state) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    UnsortedNameFilter unsorted(&paged.list);
    unsorted.setParent(nullptr);
    unsorted.rowCount();
    for (auto _ : state) {
        unsorted.setFilterText(QStringLiteral("sip:1234"));
        benchmark::DoNotOptimize(unsorted.rowCount());
        state.PauseTiming();
        unsorted.setFilterText(QString());
        unsorted.rowCount();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(filterByTextUnsorted)->Unit(benchmark::kMillisecond);

void sortAll(benchmark::State &state) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;
        paged.filter->setSortOrder(descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        benchmark::DoNotOptimize(paged.getAt(0));
    }
    paged.filter->setSortOrder(Qt::AscendingOrder);
    state.SetItemsProcessed(state.iterations() * Items);
    state.counters["target_ms"] = FrameMs;
}
BENCHMARK(sortAll)->Unit(benchmark::kMillisecond);

// The first search after the list changed: the names are read and ranked anew before the rows are filtered.
void filterAfterListChange(benchmark::State &state) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    paged.setMaxDisplayItems(Page);
    auto item = QSharedPointer<QObject>::create();
    item->setObjectName(QStringLiteral("Aaron Abbott sip:new@example.org"));
    for (auto _ : state) {
        state.PauseTiming();
        paged.list.add(item);
        paged.list.remove(Items);
        state.ResumeTiming();
        paged.setFilterText(QStringLiteral("sip:1234"));
        state.PauseTiming();
        paged.setFilterText(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(filterAfterListChange)->Unit(benchmark::kMillisecond);

// One displayMore: 20 more rows of the filtered, sorted list on the page.
void pageInMore(benchmark::State &state) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    paged.setMaxDisplayItems(Page);
    for (auto _ : state) {
        if (paged.getMaxDisplayItems() >= 50 * Page) {
            state.PauseTiming();
            paged.setMaxDisplayItems(Page);
            state.ResumeTiming();
        }
        paged.displayMore();
        benchmark::DoNotOptimize(paged.getCount());
    }
    paged.setMaxDisplayItems(Page);
}
BENCHMARK(pageInMore)->Unit(benchmark::kMicrosecond);

// A row arriving at the top of a long list while a page is shown (a new call in the history).
void addOneRow(benchmark::State &state) {
    auto &paged = proxy();
    paged.setFilterText(QString());
    paged.setMaxDisplayItems(Page);
    auto item = QSharedPointer<QObject>::create();
    item->setObjectName(QStringLiteral("Aaron Abbott sip:new@example.org"));
    for (auto _ : state) {
        paged.list.prepend(item);
        state.PauseTiming();
        paged.list.remove(0);
        paged.setMaxDisplayItems(Page);
        state.ResumeTiming();
    }
}
BENCHMARK(addOneRow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[]) {
    // The idle passes of an event loop read a list's texts once it is shown.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
