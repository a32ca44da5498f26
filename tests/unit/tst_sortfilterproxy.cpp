/*
 * Checks a sort and filter proxy against small lists whose rows are written as one comma-separated
 * string and read back the same way. The tests put a NameFilter or KeyedNameFilter on a list,
 * change the filter, order, source or rows, and compare the resulting rows, signals or both. A
 * test with a _data partner runs once for each row the partner adds. A proxy constructed on a list
 * becomes that list's child, so lists on the stack are declared first and outlive their proxies.
 */
#include "NameFilter.hpp"
#include "SortFilterProxy.hpp"
#include "VariantList.hpp"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

namespace {
// Empty parts are dropped, so an empty string gives an empty list rather than one empty value. A
// value cannot itself hold a comma.
QVariantList toVariants(const QString &names) {
    QVariantList list;
    for (const auto &name : names.split(',', Qt::SkipEmptyParts))
        list << name;
    return list;
}

// Reads through getCount() and getAt() rather than data(), so every comparison of rows also
// exercises those two.
QString rowsOf(const SortFilterProxy &proxy) {
    QStringList names;
    for (int row = 0; row < proxy.getCount(); ++row)
        names << proxy.getAt(row).toString();
    return names.join(',');
}

QString rowsOf(const VariantList &list) {
    QStringList names;
    for (const auto &value : list.getModel())
        names << value.toString();
    return names.join(',');
}
} // namespace

class SortFilterProxyTest : public QObject {
    Q_OBJECT

private slots:
    void filterIsRerunOnlyWhenItsValueChanges_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("rows");

        // The four rows in ascending order, expected while neither text nor type shuts a row out.
        const QString all = "apple 1,apricot 4,banana 2,cherry 3";
        QTest::newRow("same empty text") << QByteArray("filterText") << QVariant("") << QVariant("") << false << all;
        QTest::newRow("new text") << QByteArray("filterText") << QVariant("") << QVariant("ap") << true
                                  << "apple 1,apricot 4";
        QTest::newRow("same text") << QByteArray("filterText") << QVariant("ap") << QVariant("ap") << false
                                   << "apple 1,apricot 4";
        // "AP" keeps the same rows as "ap", so matching ignores case. The property value still
        // differs, so the filter must run again and the signal must go out.
        QTest::newRow("text differing in case only")
            << QByteArray("filterText") << QVariant("ap") << QVariant("AP") << true << "apple 1,apricot 4";
        QTest::newRow("same type") << QByteArray("filterType") << QVariant(0) << QVariant(0) << false << all;
        // Type 1 keeps the rows ending in 4 and 2 and drops those ending in 1 and 3.
        QTest::newRow("new type") << QByteArray("filterType") << QVariant(0) << QVariant(1) << true
                                  << "apricot 4,banana 2";
    }

    void filterIsRerunOnlyWhenItsValueChanges() {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, start);
        QFETCH(QVariant, value);
        QFETCH(bool, changed);
        QFETCH(QString, rows);

        VariantList list(toVariants("cherry 3,apple 1,banana 2,apricot 4"));
        NameFilter proxy(&list, Qt::AscendingOrder);
        QAbstractItemModelTester tester(&proxy);
        // setProperty() returns true only for a declared property; a misspelt name would become a
        // dynamic property and return false. The start value is written before the spies exist and
        // before calls is zeroed, so only the second write is measured.
        QVERIFY(proxy.setProperty(property, start));
        QSignalSpy textChanged(&proxy, &SortFilterProxy::filterTextChanged);
        QSignalSpy typeChanged(&proxy, &SortFilterProxy::filterTypeChanged);
        proxy.calls = 0;

        QVERIFY(proxy.setProperty(property, value));

        QCOMPARE(proxy.property(property), value);
        QCOMPARE(proxy.calls > 0, changed);
        auto &spy = property == "filterText" ? textChanged : typeChanged;
        QCOMPARE(spy.size(), changed ? 1 : 0);
        // The signal of the property that was not written must stay silent.
        QCOMPARE((property == "filterText" ? typeChanged : textChanged).size(), 0);
        if (changed && property == "filterType")
            QCOMPARE(typeChanged.first().first(), value);
        QCOMPARE(rowsOf(proxy), rows);
    }

    void countIsAnnouncedOnRowChangesOnly() {
        VariantList list(toVariants("a,b"));
        NameFilter proxy(&list);
        QSignalSpy countChanged(&proxy, &SortFilterProxy::countChanged);

        list.add(QVariant("c"));
        QCOMPARE(countChanged.size(), 1);
        list.remove(0);
        QCOMPARE(countChanged.size(), 2);
        QCOMPARE(proxy.property("count").toInt(), 2);
        // A reset is not announced as a change of count.
        list.resetData(toVariants("x"));
        QCOMPARE(countChanged.size(), 2);
        QCOMPARE(proxy.getCount(), 1);
    }

    // The list arrives only through setSourceModel(). The count still follows it from 1 to 2, but
    // no countChanged goes out, unlike for a proxy constructed on its list.
    void proxyWithoutListAnnouncesNoCount() {
        VariantList list(toVariants("a"));
        NameFilter proxy;
        QVERIFY(!proxy.parent());
        proxy.setSourceModel(&list);
        QSignalSpy countChanged(&proxy, &SortFilterProxy::countChanged);
        list.add(QVariant("b"));
        QCOMPARE(proxy.getCount(), 2);
        QCOMPARE(countChanged.size(), 0);
    }

    void sortsInTheOrderGivenOrKeepsTheListOrder_data() {
        QTest::addColumn<int>("order"); // -1: constructor without order
        QTest::addColumn<QString>("rows");
        QTest::newRow("list order") << -1 << "c,a,d,b";
        QTest::newRow("ascending") << int(Qt::AscendingOrder) << "a,b,c,d";
        QTest::newRow("descending") << int(Qt::DescendingOrder) << "d,c,b,a";
    }

    void sortsInTheOrderGivenOrKeepsTheListOrder() {
        QFETCH(int, order);
        QFETCH(QString, rows);
        VariantList list(toVariants("c,a,d,b"));
        // Both the unique_ptr and the parent list would delete the proxy. Declared after the list,
        // it is destroyed first and leaves its parent's children, so it is deleted once.
        std::unique_ptr<NameFilter> proxy(order < 0 ? new NameFilter(&list)
                                                    : new NameFilter(&list, static_cast<Qt::SortOrder>(order)));
        QCOMPARE(rowsOf(*proxy), rows);
        QCOMPARE(proxy->parent(), &list);

        // invokeMethod() returns false for a method the meta-object does not know, so this also
        // checks that setSortOrder can be called by name. A proxy that began in list order must
        // become sorted too.
        QVERIFY(QMetaObject::invokeMethod(proxy.get(), "setSortOrder", Q_ARG(Qt::SortOrder, Qt::DescendingOrder)));
        QCOMPARE(rowsOf(*proxy), "d,c,b,a");
    }

    void getAtReadsTheListRowBehindAProxyRow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("value");
        // With type 1 and ascending order, proxy row 0 is list row 3 and proxy row 1 is list row
        // 1. Row 2 exists in the list, as "apple 1", but not in the proxy, so it must read as an
        // invalid QVariant.
        QTest::newRow("first") << 0 << QVariant("apricot 4");
        QTest::newRow("last") << 1 << QVariant("banana 2");
        QTest::newRow("past the end") << 2 << QVariant();
        QTest::newRow("negative") << -1 << QVariant();
    }

    void getAtReadsTheListRowBehindAProxyRow() {
        QFETCH(int, row);
        QFETCH(QVariant, value);
        VariantList list(toVariants("cherry 3,banana 2,apple 1,apricot 4"));
        NameFilter proxy(&list, Qt::AscendingOrder);
        proxy.setFilterType(1);
        QVariant read;
        QVERIFY(QMetaObject::invokeMethod(&proxy, "getAt", Q_RETURN_ARG(QVariant, read), Q_ARG(int, row)));
        QCOMPARE(read, value);
    }

    void getAtWithoutListIsEmpty() {
        NameFilter proxy;
        QVERIFY(!proxy.getAt(0).isValid());
    }

    void removeTakesTheRowsOutOfTheList_data() {
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("listAfter");
        for (const bool keyed : {false, true}) {
            const char *sort = keyed ? "ranked keys" : "compared rows";
            QTest::addRow("%s: one row", sort) << keyed << 0 << 1 << "c,d,b,e";
            // Sorted, a to e stand at list rows 1, 3, 0, 2 and 4. Proxy rows 1 and 2 are therefore
            // list rows 3 and 0, and a third row adds list row 2. Taking out list row 0 moves the
            // others up, so the rows still to go must be found at their new places.
            QTest::addRow("%s: two rows apart in the list", sort) << keyed << 1 << 2 << "a,d,e";
            QTest::addRow("%s: three rows, two together in the list", sort) << keyed << 1 << 3 << "a,e";
            // Proxy row 4 exists but row 5 does not. The request is refused as a whole, so "e"
            // stays.
            QTest::addRow("%s: past the end", sort) << keyed << 4 << 2 << "c,a,d,b,e";
            QTest::addRow("%s: negative index", sort) << keyed << -1 << 1 << "c,a,d,b,e";
            QTest::addRow("%s: no row", sort) << keyed << 0 << 0 << "c,a,d,b,e";
        }
    }

    void removeTakesTheRowsOutOfTheList() {
        QFETCH(bool, keyed);
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QString, listAfter);
        VariantList list(toVariants("c,a,d,b,e"));
        // The two branches have different pointer types; casting one to the base class lets the
        // other convert to it.
        std::unique_ptr<SortFilterProxy> proxy(
            keyed ? static_cast<SortFilterProxy *>(new KeyedNameFilter(&list, Qt::AscendingOrder))
                  : new NameFilter(&list, Qt::AscendingOrder));
        // Watches the proxy's signals and indexes during the removal and reports a test failure
        // when they contradict each other.
        QAbstractItemModelTester tester(proxy.get());
        QVERIFY(QMetaObject::invokeMethod(proxy.get(), "remove", Q_ARG(int, index), Q_ARG(int, count)));
        QCOMPARE(rowsOf(list), listAfter);
    }

    void newSourceDropsConnectionsToTheOldOne() {
        VariantList oldList(toVariants("a"));
        VariantList newList(toVariants("b,c"));
        QObject bystander;
        NameFilter proxy(&oldList);
        int oldHits = 0;
        int bystanderHits = 0;
        // The second object is the context of the connection. Changing the source must cut the
        // connection whose context is the old list and leave the bystander's alone.
        connect(&proxy, &SortFilterProxy::countChanged, &oldList, [&]() { ++oldHits; });
        connect(&proxy, &SortFilterProxy::countChanged, &bystander, [&]() { ++bystanderHits; });

        proxy.setSourceModel(&newList);
        newList.add(QVariant("d"));

        QCOMPARE(oldHits, 0);
        // One hit for the added "d"; the change of source itself announces no count.
        QCOMPARE(bystanderHits, 1);
        QCOMPARE(rowsOf(proxy), "b,c,d");
    }

    void deleteSourceModelDropsAndDeletesTheList() {
        NameFilter proxy;
        QPointer<VariantList> list = new VariantList(toVariants("a"));
        proxy.setSourceModel(list);
        proxy.deleteSourceModel();
        QVERIFY(!proxy.sourceModel());
        QCOMPARE(proxy.getCount(), 0);
        // The list has no parent, so only the proxy can have deleted it. The wait lets the event
        // loop run, in case the deletion is deferred.
        QTRY_VERIFY_WITH_TIMEOUT(list.isNull(), 5000);
    }

    void narrowingThenClearingKeepsOrderAndSelection_data() {
        QTest::addColumn<bool>("keyed");
        QTest::newRow("compared rows") << false;
        QTest::newRow("ranked keys") << true;
    }

    void narrowingThenClearingKeepsOrderAndSelection() {
        QFETCH(bool, keyed);
        QStringListModel list({"cherry 3", "apple 1", "banana 2", "apricot 4", "blueberry 5"});
        std::unique_ptr<SortFilterProxy> proxy(
            keyed ? static_cast<SortFilterProxy *>(new KeyedNameFilter(&list, Qt::AscendingOrder))
                  : new NameFilter(&list, Qt::AscendingOrder));
        QAbstractItemModelTester tester(proxy.get());
        const QString all = "apple 1,apricot 4,banana 2,blueberry 5,cherry 3";
        QCOMPARE(rowsOf(*proxy), all);
        // A persistent index stands in for a selection. "apricot 4" is row 1 both in the full
        // order and among the "ap" rows, so text and row must hold through both changes.
        const QPersistentModelIndex selected = proxy->index(1, 0);
        QCOMPARE(selected.data().toString(), "apricot 4");

        proxy->setFilterText("ap");
        QCOMPARE(rowsOf(*proxy), "apple 1,apricot 4");
        QCOMPARE(selected.data().toString(), "apricot 4");
        QCOMPARE(selected.row(), 1);

        proxy->setFilterText("");
        QCOMPARE(rowsOf(*proxy), all);
        QCOMPARE(selected.data().toString(), "apricot 4");
        QCOMPARE(selected.row(), 1);
    }

    void filterProxyGoesWithItsList() {
        auto list = new VariantList(toVariants("a"));
        // QPointer turns null when the proxy is destroyed, here as a child of the deleted list.
        QPointer<NameFilter> proxy = new NameFilter(list);
        delete list;
        QVERIFY(proxy.isNull());
    }
};

// Runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(SortFilterProxyTest)
#include "tst_sortfilterproxy.moc"
