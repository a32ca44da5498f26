/*
 * Exercises a proxy that shows the first rows of a sorted and filtered list, up to a limit that
 * can grow. Most tests build a small stack: a list of numbered names, a name filter over it, and
 * the paging proxy on top. They then change a limit, a filter value or the list itself and compare
 * the visible names, the count, the "have more" flag and the signals sent. Many keep a model
 * tester attached, which checks the model's signals and indexes while the change happens.
 */
#include "LimitProxy.hpp"
#include "NameFilter.hpp"
#include "VariantList.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// "item 00", "item 01", ... listed from the last to the first, so that sorting shows.
QVariantList itemNames(int count, int from = 0) {
    // The number is padded to two digits so that text order equals numeric order, which holds up
    // to 99. For example, itemNames(3) gives item 02, item 01, item 00, and itemNames(30, 10) runs
    // from item 39 down to item 10.
    QVariantList names;
    for (int i = from + count - 1; i >= from; --i)
        names << QStringLiteral("item %1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// A paged proxy built the way the domain proxies are: its list, and a filter proxy installed at once.
class PagedNames : public LimitProxy {
public:
    // Either filter is one object seen through two types: as the proxy to install and as the
    // counter of its calls. The concrete pointer is kept in a local variable because neither of
    // the two members can be converted to the other. The list is created first, as it is both the
    // source and the owner of the filter.
    explicit PagedNames(const QVariantList &names, bool keyed = false) : list(std::make_unique<VariantList>(names)) {
        if (keyed) {
            auto keyedFilter = new KeyedNameFilter(list.get(), Qt::AscendingOrder);
            filter = keyedFilter;
            filterCalls = keyedFilter;
        } else {
            auto namedFilter = new NameFilter(list.get(), Qt::AscendingOrder);
            filter = namedFilter;
            filterCalls = namedFilter;
        }
        setFilterProxy(filter);
    }
    // Goes through getAll, so the text holds the rows of the current page in display order, joined
    // by commas.
    QString shown() const {
        QStringList names;
        for (const auto &name : getAll())
            names << name.toString();
        return names.join(',');
    }

    // Destroyed before the LimitProxy base, and the filter goes with it.
    std::unique_ptr<VariantList> list;
    SortFilterProxy *filter; // owned by the list
    // The pointer is const, yet a test sets the counter to zero through it, so the counter has to
    // be a mutable member.
    const FilterCalls *filterCalls;
};

// The first rows of the sorted names, as PagedNames::shown gives them.
QString firstNames(int count, int total) {
    // Stops at whichever is smaller, the page or the rows that exist. A count of zero or less
    // gives an empty text.
    QStringList names;
    for (int i = 0; i < count && i < total; ++i)
        names << QStringLiteral("item %1").arg(i, 2, 10, QLatin1Char('0'));
    return names.join(',');
}

// Marks a property that a row leaves untouched. It must differ from -1 and -2, which appear in the
// rows as real limits.
constexpr int Unset = -100;
} // namespace

class LimitProxyTest : public QObject {
    Q_OBJECT

private slots:
    void pagesTheFilteredRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("moreCalls");
        QTest::addColumn<int>("expectedMax");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<bool>("haveMore");

        QTest::newRow("empty source") << 0 << Unset << Unset << Unset << 1 << -1 << 0 << false;
        // A page size survives an empty source: displayMore leaves it at 20 and does not pull it
        // down to 0.
        QTest::newRow("empty source with a page") << 0 << 20 << Unset << Unset << 1 << 20 << 0 << false;
        QTest::newRow("no limit shows all") << 30 << Unset << Unset << Unset << 0 << -1 << 30 << false;
        QTest::newRow("initial items set the page") << 30 << 20 << Unset << Unset << 0 << 20 << 20 << true;
        // 20 + 30 would be 50, but the limit stops at the 30 rows there are.
        QTest::newRow("displayMore reaches the end") << 30 << 20 << Unset << 30 << 1 << 30 << 30 << false;
        QTest::newRow("a second displayMore does nothing") << 30 << 20 << Unset << 30 << 2 << 30 << 30 << false;
        // 10 + 5 would be 15, but with 12 rows the limit becomes 12 and a second call leaves it
        // there.
        QTest::newRow("page stops at the rows that exist") << 12 << 10 << Unset << 5 << 1 << 12 << 12 << false;
        QTest::newRow("and grows no further") << 12 << 10 << Unset << 5 << 2 << 12 << 12 << false;
        QTest::newRow("default step of five") << 30 << 10 << Unset << Unset << 1 << 15 << 15 << true;
        // Zero is a real limit that hides all 30 rows and still reports more. A negative value
        // means no limit and reads back as it was written, here -2 and not -1.
        QTest::newRow("max 0 shows nothing") << 30 << Unset << 0 << Unset << 0 << 0 << 0 << true;
        QTest::newRow("any negative max is no limit") << 30 << Unset << -2 << Unset << 0 << -2 << 30 << false;
    }

    void pagesTheFilteredRows() {
        QFETCH(int, rows);
        QFETCH(int, initial);
        QFETCH(int, max);
        QFETCH(int, step);
        QFETCH(int, moreCalls);
        QFETCH(int, expectedMax);
        QFETCH(int, expectedCount);
        QFETCH(bool, haveMore);

        PagedNames proxy(itemNames(rows));
        // Created before the properties are written, so that it watches the row changes they
        // cause, and destroyed before the proxy.
        QAbstractItemModelTester tester(&proxy);
        // Written by property name and called through the meta object, the way QML does it, so a
        // missing property or a method that cannot be invoked fails as well. The initial size
        // comes first because it may change the limit that the next step sets.
        if (initial != Unset)
            QVERIFY(proxy.setProperty("initialDisplayItems", initial));
        if (max != Unset)
            QVERIFY(proxy.setProperty("maxDisplayItems", max));
        if (step != Unset)
            QVERIFY(proxy.setProperty("displayItemsStep", step));
        for (int call = 0; call < moreCalls; ++call)
            QVERIFY(QMetaObject::invokeMethod(&proxy, "displayMore"));

        QCOMPARE(proxy.property("maxDisplayItems").toInt(), expectedMax);
        QCOMPARE(proxy.property("count").toInt(), expectedCount);
        QCOMPARE(proxy.property("haveMore").toBool(), haveMore);
        QCOMPARE(proxy.shown(), firstNames(expectedCount, rows));
        // With an empty page, row 0 does not exist and must give an invalid value.
        QCOMPARE(proxy.getAt(0), expectedCount ? QVariant("item 00") : QVariant());
    }

    // An unlimited proxy already shows every row: displayMore must not turn the step into a limit.
    void displayMoreLeavesAnUnlimitedProxyUnchanged_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("step");
        QTest::newRow("no rows") << 0 << 5;
        QTest::newRow("fewer rows than a step") << 3 << 5;
        QTest::newRow("more rows than a step") << 30 << 5;
        // No limit is stored as -1, so simply adding this step would give 0 and hide everything. A
        // step of 5 would likewise leave a limit of 4.
        QTest::newRow("step of one") << 30 << 1;
    }

    void displayMoreLeavesAnUnlimitedProxyUnchanged() {
        QFETCH(int, rows);
        QFETCH(int, step);
        PagedNames proxy(itemNames(rows));
        proxy.setDisplayItemsStep(step);
        // Connected after the step is set, so that anything recorded comes from displayMore.
        QSignalSpy maxChanged(&proxy, &LimitProxy::maxDisplayItemsChanged);
        QSignalSpy countChanged(&proxy, &LimitProxy::countChanged);

        proxy.displayMore();

        QCOMPARE(proxy.getMaxDisplayItems(), -1);
        QCOMPARE(proxy.getCount(), rows);
        QCOMPARE(maxChanged.size(), 0);
        QCOMPARE(countChanged.size(), 0);
    }

    void limitsFollowEachOther_data() {
        QTest::addColumn<int>("startInitial");
        QTest::addColumn<int>("startMax");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("announced");

        // The value that is adjusted as a consequence is announced before the one that was
        // written: a raised initial size reports max first, and a lowered max reports initial
        // first.
        const QStringList maxThenInitial{"max", "initial"};
        QTest::newRow("initial on an unlimited proxy sets the page")
            << Unset << Unset << QByteArray("initialDisplayItems") << 20 << 20 << 20 << maxThenInitial;
        QTest::newRow("max below initial lowers initial")
            << 20 << Unset << QByteArray("maxDisplayItems") << 10 << 10 << 10 << QStringList{"initial", "max"};
        // Initial may drop below max without pulling it along. Only a max smaller than initial, or
        // an initial larger than max, moves the other value.
        QTest::newRow("lowering initial keeps max")
            << 20 << Unset << QByteArray("initialDisplayItems") << 0 << 0 << 20 << QStringList{"initial"};
        QTest::newRow("raising max keeps initial")
            << 20 << Unset << QByteArray("maxDisplayItems") << 40 << 20 << 40 << QStringList{"max"};
        // The limit may exceed the rows available: 50 is stored although 30 names exist, and the
        // count stays at 30.
        QTest::newRow("initial above max raises max")
            << 20 << 40 << QByteArray("initialDisplayItems") << 50 << 50 << 50 << maxThenInitial;
        QTest::newRow("same initial") << 20 << Unset << QByteArray("initialDisplayItems") << 20 << 20 << 20
                                      << QStringList();
        QTest::newRow("same max") << 20 << Unset << QByteArray("maxDisplayItems") << 20 << 20 << 20 << QStringList();
    }

    void limitsFollowEachOther() {
        QFETCH(int, startInitial);
        QFETCH(int, startMax);
        QFETCH(QByteArray, property);
        QFETCH(int, value);
        QFETCH(int, initial);
        QFETCH(int, max);
        QFETCH(QStringList, announced);

        PagedNames proxy(itemNames(30));
        QAbstractItemModelTester tester(&proxy);
        if (startInitial != Unset)
            proxy.setInitialDisplayItems(startInitial);
        if (startMax != Unset)
            proxy.setMaxDisplayItems(startMax);
        // Recording starts after the start values are in place, so their own signals are not part
        // of the expected list.
        QStringList seen;
        QObject watcher; // goes before seen
        connect(&proxy, &LimitProxy::initialDisplayItemsChanged, &watcher, [&]() { seen << "initial"; });
        connect(&proxy, &LimitProxy::maxDisplayItemsChanged, &watcher, [&]() { seen << "max"; });

        QVERIFY(proxy.setProperty(property, value));

        QCOMPARE(proxy.getInitialDisplayItems(), initial);
        QCOMPARE(proxy.getMaxDisplayItems(), max);
        QCOMPARE(seen, announced);
        // Works because no row here ends with a negative limit. An unlimited proxy would need the
        // row count instead.
        QCOMPARE(proxy.getCount(), std::min(max, 30));
    }

    void stepIgnoresValuesOfZeroAndBelow_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("step");
        QTest::newRow("zero") << 0 << 5;
        QTest::newRow("negative") << -3 << 5;
        QTest::newRow("same") << 5 << 5;
        QTest::newRow("new") << 7 << 7;
    }

    void stepIgnoresValuesOfZeroAndBelow() {
        QFETCH(int, value);
        QFETCH(int, step);
        PagedNames proxy(itemNames(3));
        QSignalSpy stepChanged(&proxy, &LimitProxy::displayItemsStepChanged);
        proxy.setDisplayItemsStep(value);
        QCOMPARE(proxy.getDisplayItemsStep(), step);
        // 5 is the default, so a row that ends at 5 has changed nothing and must stay silent.
        QCOMPARE(stepChanged.size(), step == 5 ? 0 : 1);
    }

    void insertedRowGrowsAFullPage_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("count");
        // With a page of 20, an insertion into 25 rows raises limit and count to 21. From 19 rows
        // the new one brings the count to the limit of 20, and the limit moves on to 21. From 15
        // rows the page is still short at 16, so the limit stays at 20.
        QTest::newRow("full page") << 25 << 21 << 21;
        QTest::newRow("row that fills the page") << 19 << 21 << 20;
        QTest::newRow("short page") << 15 << 20 << 16;
    }

    void insertedRowGrowsAFullPage() {
        QFETCH(int, rows);
        QFETCH(int, max);
        QFETCH(int, count);
        // Numbering starts at 1, which leaves item 00 free to be added later in front of the page.
        PagedNames proxy(itemNames(rows, 1));
        QAbstractItemModelTester tester(&proxy);
        proxy.setInitialDisplayItems(20);
        const QString shownBefore = proxy.shown();

        // Created after the page size is set, since cutting the list down to the page may remove
        // rows itself.
        QSignalSpy rowsRemoved(&proxy, &QAbstractItemModel::rowsRemoved);

        // Sorts first: every row shown before stays on the page, none leaves it even for a moment.
        proxy.list->add(QVariant("item 00"));

        QCOMPARE(proxy.getMaxDisplayItems(), max);
        QCOMPARE(proxy.getCount(), count);
        QCOMPARE(proxy.shown(), "item 00," + shownBefore);
        QCOMPARE(rowsRemoved.size(), 0);
    }

    void removedRowIsReplacedFromBehind_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("listRow");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("haveMore");
        // List rows count from the other end: in 30 names, row 29 is item 00, the first one shown,
        // and row 0 is item 29, behind the page. In 20 names, item 00 is row 19.
        QTest::newRow("shown row, more behind") << 30 << 29 << 20 << true; // the list holds item 00 last
        QTest::newRow("row behind the page") << 30 << 0 << 20 << true;
        QTest::newRow("shown row, none behind") << 20 << 19 << 19 << false;
    }

    void removedRowIsReplacedFromBehind() {
        QFETCH(int, rows);
        QFETCH(int, listRow);
        QFETCH(int, count);
        QFETCH(bool, haveMore);
        PagedNames proxy(itemNames(rows));
        QAbstractItemModelTester tester(&proxy);
        proxy.setInitialDisplayItems(20);
        // The name has to be read before the removal, because afterwards the row holds another
        // name or none.
        const auto removed = proxy.list->getAt(listRow).toString();

        QVERIFY(proxy.list->remove(listRow));

        // A removal does not shrink the limit, even when just 19 rows are left to show.
        QCOMPARE(proxy.getMaxDisplayItems(), 20);
        QCOMPARE(proxy.getCount(), count);
        QCOMPARE(proxy.getHaveMore(), haveMore);
        // Rebuilds the answer without the proxy: drop the removed name, turn the list into
        // ascending order and cut it at the count. With item 00 removed from 30 names this gives
        // item 01 to item 20.
        auto expected = itemNames(rows);
        expected.removeAll(removed);
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(proxy.getAll(), expected.mid(0, count));
    }

    void filterValuesReachBothProxies_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("count");
        // An untouched filter shows the page of 20. The text "item 1" matches item 10 to item 19,
        // so 10 rows, and type 1 keeps the even numbers, so 15 of 30.
        QTest::newRow("same text") << QByteArray("filterText") << QVariant("") << false << 20;
        QTest::newRow("new text") << QByteArray("filterText") << QVariant("item 1") << true << 10;
        QTest::newRow("same type") << QByteArray("filterType") << QVariant(0) << false << 20;
        QTest::newRow("new type") << QByteArray("filterType") << QVariant(1) << true << 15;
    }

    void filterValuesReachBothProxies() {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(bool, changed);
        QFETCH(int, count);
        PagedNames proxy(itemNames(30));
        QAbstractItemModelTester tester(&proxy);
        proxy.setInitialDisplayItems(20);
        const bool text = property == "filterText";
        // The signal is chosen at run time and the two differ in their parameters, so the string
        // form is used, which gives both branches the same type.
        QSignalSpy outer(&proxy, text ? SIGNAL(filterTextChanged()) : SIGNAL(filterTypeChanged(int)));
        QSignalSpy inner(proxy.filter, text ? SIGNAL(filterTextChanged()) : SIGNAL(filterTypeChanged(int)));
        // Building the page has already run the filter, so the counter is cleared to see the
        // effect of this one write.
        proxy.filterCalls->calls = 0;

        QVERIFY(proxy.setProperty(property, value));

        QCOMPARE(proxy.property(property), value);
        QCOMPARE(proxy.filter->property(property), value);
        QCOMPARE(outer.size(), changed ? 1 : 0);
        QCOMPARE(inner.size(), changed ? 1 : 0);
        // An equal value must not even make the filter look at the rows again.
        QCOMPARE(proxy.filterCalls->calls > 0, changed);
        // Only the type signal carries the new value as an argument.
        if (changed && !text)
            QCOMPARE(outer.first().first(), value);
        QCOMPARE(proxy.getCount(), count);
    }

    // A new filter moves rows into and out of the page: it must again be the first rows of the filtered list.
    void newFilterKeepsThePageTheFirstRows_data() {
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("haveMore");

        QStringList evens;
        for (int i = 0; i < 30; i += 2)
            evens << QStringLiteral("item %1").arg(i, 2, 10, QLatin1Char('0'));
        // Runs the same three changes over both filter classes, as a page could be right with one
        // way of sorting and wrong with the other.
        for (const bool keyed : {false, true}) {
            const char *sort = keyed ? "ranked keys" : "compared rows";
            QTest::addRow("fewer rows, some behind the page, %s", sort)
                << keyed << "" << QByteArray("filterType") << QVariant(1) << evens.join(',') << false;
            // None of the ten matches, item 20 to item 29, was on the page of 20 before, so its
            // whole content is replaced.
            QTest::addRow("rows all behind the page, %s", sort)
                << keyed << "" << QByteArray("filterText") << QVariant("item 2")
                << "item 20,item 21,item 22,item 23,item 24,item 25,item 26,item 27,item 28,item 29" << false;
            // Starts with the ten rows of "item 1". Clearing the text brings back 30 rows, and
            // item 00 to item 09 must come in ahead of those already shown.
            QTest::addRow("more rows than the page, %s", sort)
                << keyed << "item 1" << QByteArray("filterText") << QVariant("") << firstNames(20, 30) << true;
        }
    }

    void newFilterKeepsThePageTheFirstRows() {
        QFETCH(bool, keyed);
        QFETCH(QString, startText);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(bool, haveMore);
        PagedNames proxy(itemNames(30), keyed);
        QAbstractItemModelTester tester(&proxy);
        // The start text is in place before the page is limited, so the page is first built from
        // filtered rows.
        proxy.setFilterText(startText);
        proxy.setInitialDisplayItems(20);

        QVERIFY(proxy.setProperty(property, value));

        QCOMPARE(proxy.shown(), shown);
        QCOMPARE(proxy.getHaveMore(), haveMore);
        QCOMPARE(proxy.getMaxDisplayItems(), 20);
    }

    void newFilterProxyTakesOverTypeAndText() {
        PagedNames proxy(itemNames(30));
        proxy.setFilterText("item 1");
        proxy.setFilterType(1);
        // Holds item 10 to item 39. The text keeps item 10 to item 19 and type 1 the even ones
        // among them, which leaves the five names expected below.
        VariantList otherList(itemNames(30, 10));
        auto other = new NameFilter(&otherList, Qt::AscendingOrder);
        QSignalSpy textChanged(&proxy, &LimitProxy::filterTextChanged);
        QSignalSpy typeChanged(&proxy, &LimitProxy::filterTypeChanged);

        proxy.setFilterProxy(other);

        // The new filter was never given these values directly; installing it copies them from the
        // previous one.
        QCOMPARE(other->getFilterText(), "item 1");
        QCOMPARE(other->getFilterType(), 1);
        QCOMPARE(proxy.getFilterText(), "item 1");
        QCOMPARE(proxy.getFilterType(), 1);
        // Both values read the same before and after the exchange, yet each is announced once.
        QCOMPARE(textChanged.size(), 1);
        QCOMPARE(typeChanged.size(), 1);
        QCOMPARE(proxy.shown(), "item 10,item 12,item 14,item 16,item 18");
    }

    // Views keep their place: a larger page arrives as rows inserted at its end, with count and haveMore announced.
    void pageGrowsByRowsInsertedAtItsEnd() {
        PagedNames proxy(itemNames(30));
        QAbstractItemModelTester tester(&proxy);
        proxy.setInitialDisplayItems(20);
        QStringList events;
        QObject watcher; // goes before events
        connect(&proxy, &QAbstractItemModel::rowsInserted, &watcher, [&](const QModelIndex &, int first, int last) {
            events << QStringLiteral("inserted %1-%2").arg(first).arg(last);
        });
        connect(&proxy, &QAbstractItemModel::layoutChanged, &watcher, [&]() { events << "layout"; });
        connect(&proxy, &QAbstractItemModel::modelReset, &watcher, [&]() { events << "reset"; });
        QSignalSpy countChanged(&proxy, &LimitProxy::countChanged);
        QSignalSpy haveMoreChanged(&proxy, &LimitProxy::haveMoreChanged);

        proxy.displayMore();
        proxy.displayMore();

        // The limit goes from 20 to 25 to 30 with the default step, so each call adds five rows
        // behind the last one. A layout change or reset in this list would mean that views lose
        // their position.
        QCOMPARE(events, (QStringList{"inserted 20-24", "inserted 25-29"}));
        QCOMPARE(countChanged.size(), 2);
        // Sent for both calls, although the flag is still true at 25 of 30 rows and turns false
        // only with the second.
        QCOMPARE(haveMoreChanged.size(), 2);
        QVERIFY(!proxy.getHaveMore());
    }

    void listResetRefreshesThePage() {
        PagedNames proxy(itemNames(30));
        QAbstractItemModelTester tester(&proxy);
        proxy.setInitialDisplayItems(20);
        QSignalSpy countChanged(&proxy, &LimitProxy::countChanged);

        proxy.list->resetData(itemNames(5));

        QCOMPARE(proxy.getCount(), 5);
        // A reset may announce the count more than once, so the test asks for at least one signal.
        QVERIFY(countChanged.size() >= 1);
        QCOMPARE(proxy.shown(), firstNames(5, 5));
        // The limit outlives the shorter list, so the page can fill up to 20 again when rows
        // return.
        QCOMPARE(proxy.getMaxDisplayItems(), 20);
    }

    void withoutFilterProxyTheFilterReadsEmpty() {
        LimitProxy proxy;
        // With no filter proxy there is nowhere to keep the two values, so they are dropped and
        // read back as empty text and 0.
        proxy.setFilterText("x");
        proxy.setFilterType(3);
        QCOMPARE(proxy.getFilterText(), QString());
        QCOMPARE(proxy.getFilterType(), 0);
        QVERIFY(!proxy.getAt(0).isValid());
        QVERIFY(proxy.getAll().isEmpty());
        QVERIFY(!proxy.getHaveMore());
        // The limits belong to the proxy itself and work without a filter. With no rows to show,
        // displayMore leaves the limit at 10 and does not raise it to 15.
        proxy.setInitialDisplayItems(10);
        proxy.displayMore();
        QCOMPARE(proxy.getMaxDisplayItems(), 10);
    }
};

// Models and signals need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(LimitProxyTest)
#include "tst_limitproxy.moc"
