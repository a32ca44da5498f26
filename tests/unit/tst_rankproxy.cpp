/*
 * Checks what a filtering and sorting proxy shows, what it tells its views and how much it reads
 * to get there. A test lays a KeyedNameFilter over a small list, changes the list or the proxy's
 * settings, and compares the shown rows as one joined string. The expected string is either
 * written out or taken from ComparedFilter, which sorts the same list anew. The proxy's counters
 * keyReads, textReads and calls are compared before and after a step to prove that work was not
 * repeated. Model testers laid over many of the proxies check that the signals and indexes agree
 * with the model contract.
 */
#include "LimitProxy.hpp"
#include "NameFilter.hpp"
#include "RankProxy.hpp"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

namespace {

// Joins the first column's texts in shown order, such as "a 2,b 1", and gives an empty string when
// no row is shown. The texts must hold no comma, or different rows could read alike.
QString rowsOf(const QAbstractItemModel &proxy) {
    QStringList names;
    for (int row = 0; row < proxy.rowCount(); ++row)
        names << proxy.index(row, 0).data().toString();
    return names.join(',');
}

// Many rows, one in seven a needle; read by idle passes in several slices.
QStringList haystack() {
    // Row 0 is "needle 0", row 1 "hay 1", row 7 "needle 7" and so on: 715 needles in 5000 rows.
    // The row number makes each text unique.
    QStringList rows;
    for (int row = 0; row < 5000; ++row)
        rows << QStringLiteral("%1 %2").arg(row % 7 == 0 ? "needle" : "hay").arg(row);
    return rows;
}

// Ties on the first word ("a", "b"), and a "B" that sorts apart only when case counts.
const QStringList Keyed = {"b 1", "a 2", "B 3", "a 4", "c 5"};
// The key of "b 1" is "b"; the number after it takes no part in the order and only shows which of
// two tied rows came first.
constexpr auto FirstWord = KeyedNameFilter::Key::FirstWord;

// The same rows and order through Qt's own proxy, sorted from scratch: what a ranked proxy must show.
class ComparedFilter : public NameFilterOf<SortFilterProxy> {
public:
    // Takes over the settings as they are at this moment and does not follow later ones, so a new
    // object is built for each comparison. Its order is by first word, hence it fits only a ranked
    // proxy that uses that key.
    explicit ComparedFilter(const KeyedNameFilter &ranked) : NameFilterOf<SortFilterProxy>() {
        setSourceModel(ranked.sourceModel());
        setFilterType(ranked.getFilterType());
        setFilterText(ranked.getFilterText());
        setSortCaseSensitivity(ranked.sortCaseSensitivity());
        // Sorting comes last, when filter and case are settled. A sort column of -1 leaves the
        // rows in the list's own order.
        sort(ranked.sortColumn(), ranked.sortOrder());
    }

protected:
    // Two rows with the same first word are less than each other in neither direction, and Qt's
    // stable sort then keeps them in list order, whether ascending or descending.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override {
        return QString::compare(left.data().toString().section(' ', 0, 0), right.data().toString().section(' ', 0, 0),
                                sortCaseSensitivity()) < 0;
    }
};

} // namespace

class RankProxyTest : public QObject {
    Q_OBJECT

private slots:
    // The keys of the list are b, a, B, a, c. Tied rows stay in list order even when descending,
    // so "b 1" comes before "B 3" both ways. When case counts, the capital B has the lower code
    // and sorts ahead of "a".
    void keyedSortKeepsTheListOrderOfEqualKeys_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("sensitivity");
        QTest::addColumn<QString>("rows");
        QTest::newRow("ascending, any case")
            << int(Qt::AscendingOrder) << int(Qt::CaseInsensitive) << "a 2,a 4,b 1,B 3,c 5";
        QTest::newRow("descending, any case")
            << int(Qt::DescendingOrder) << int(Qt::CaseInsensitive) << "c 5,b 1,B 3,a 2,a 4";
        QTest::newRow("ascending, case counts")
            << int(Qt::AscendingOrder) << int(Qt::CaseSensitive) << "B 3,a 2,a 4,b 1,c 5";
        QTest::newRow("descending, case counts")
            << int(Qt::DescendingOrder) << int(Qt::CaseSensitive) << "c 5,b 1,a 2,a 4,B 3";
    }

    void keyedSortKeepsTheListOrderOfEqualKeys() {
        QFETCH(int, order);
        QFETCH(int, sensitivity);
        QFETCH(QString, rows);
        QStringListModel list(Keyed);
        const auto sortOrder = static_cast<Qt::SortOrder>(order);
        // The proxy starts in the opposite order, so that setSortOrder below is a real change and
        // not a call with the value already set.
        const auto other = sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        KeyedNameFilter proxy(&list, other, FirstWord, static_cast<Qt::CaseSensitivity>(sensitivity));
        QAbstractItemModelTester tester(&proxy);
        // Taken after the tester, which walks the model when it is built and so has already made
        // the proxy produce its rows. A higher count at the end would mean that turning the order
        // read keys again.
        const int reads = proxy.keyReads;

        // Turned from the other order, with the keys already ranked.
        proxy.setSortOrder(sortOrder);

        QCOMPARE(rowsOf(proxy), rows);
        QCOMPARE(proxy.keyReads, reads);
    }

    void keyedSortFollowsANewCaseSensitivity() {
        QStringListModel list(Keyed);
        KeyedNameFilter proxy(&list, Qt::AscendingOrder, FirstWord);
        proxy.setSortCaseSensitivity(Qt::CaseSensitive);
        QCOMPARE(rowsOf(proxy), "B 3,a 2,a 4,b 1,c 5");
        // Only "a 2" holds this text. Clearing it brings the other four rows back, and they must
        // return to their places in the new case order.
        proxy.setFilterText("2");
        proxy.setFilterText("");
        QCOMPARE(rowsOf(proxy), "B 3,a 2,a 4,b 1,c 5");
    }

    // The starting rows show as "a 2,a 4,b 1,B 3,c 5". Moving "b 1" to the end changes no key, yet
    // it swaps the tied "b 1" and "B 3", because ties follow the list.
    void keyedSortFollowsChangesOfTheList_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("rows");
        QTest::newRow("row inserted first") << "insert"
                                            << "a 0,a 2,a 4,b 1,B 3,c 5";
        QTest::newRow("row removed first") << "remove"
                                           << "a 2,a 4,B 3,c 5";
        QTest::newRow("row moved last") << "move"
                                        << "a 2,a 4,B 3,b 1,c 5";
        QTest::newRow("key changed") << "edit"
                                     << "a 4,b 1,B 3,c 5,d 2";
        QTest::newRow("list replaced") << "reset"
                                       << "a 2,b 1,z 9";
    }

    void keyedSortFollowsChangesOfTheList() {
        QFETCH(QString, change);
        QFETCH(QString, rows);
        QStringListModel list(Keyed);
        KeyedNameFilter proxy(&list, Qt::AscendingOrder, FirstWord);
        QAbstractItemModelTester tester(&proxy);

        if (change == "insert") {
            // A string list inserts an empty text first, and the next line fills it. The proxy
            // thus has to place a row with an empty key and then move it to its final place among
            // the "a" rows.
            list.insertRows(0, 1);
            list.setData(list.index(0), "a 0");
        } else if (change == "remove") {
            list.removeRows(0, 1);
        } else if (change == "move") {
            // The destination is counted before the row leaves its old place, so the row count
            // stands for the position after the last row.
            list.moveRows(QModelIndex(), 0, 1, QModelIndex(), list.rowCount());
        } else if (change == "edit") {
            list.setData(list.index(1), "d 2");
        } else {
            // Replaces the texts through a model reset, after which nothing ranked for the old
            // rows may be used.
            list.setStringList({"z 9", "b 1", "a 2"});
        }
        QCOMPARE(rowsOf(proxy), rows);

        // Whole-list steps after the change rank the list as it now is.
        proxy.setFilterText(" ");
        // The texts all hold a space, so neither the space nor the empty filter hides a row, and
        // only the order is at stake.
        proxy.setFilterText("");
        QCOMPARE(rowsOf(proxy), rows);
        // Turned away and back, since setting the order that is already in force would be no
        // change.
        proxy.setSortOrder(Qt::DescendingOrder);
        proxy.setSortOrder(Qt::AscendingOrder);
        QCOMPARE(rowsOf(proxy), rows);
    }

    void filteringReadsNoKey() {
        QStringListModel list(Keyed);
        KeyedNameFilter proxy(&list, Qt::AscendingOrder, FirstWord);
        QCOMPARE(rowsOf(proxy), "a 2,a 4,b 1,B 3,c 5");
        const int reads = proxy.keyReads;
        // Five rows cost five key reads, one for each row, however often the sort compared them.
        // The steps below must leave the count there.
        QCOMPARE(reads, Keyed.size());

        proxy.setFilterText("b");
        QCOMPARE(rowsOf(proxy), "b 1,B 3");
        // Type 1 shows even numbers only, and the rows left by "b" end in 1 and 3, so nothing
        // remains.
        proxy.setFilterType(1);
        QCOMPARE(rowsOf(proxy), "");
        proxy.setFilterType(0);
        proxy.setFilterText("");
        QCOMPARE(rowsOf(proxy), "a 2,a 4,b 1,B 3,c 5");
        // Column -1 turns sorting off, and the list's own order shows again without a key being
        // read.
        proxy.sort(-1);
        QCOMPARE(rowsOf(proxy), Keyed.join(','));
        QCOMPARE(proxy.keyReads, reads);
    }

    // What views are told of a change of one row: that row, where it is shown, so that they keep the others.
    void oneRowsChangeIsToldAsThatRow_data() {
        // A change reads as an action, a row of the list and a text. The told column holds the
        // expected signals, joined by semicolons, with rows counted as the proxy shows them.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("rows");
        // Shown: the even numbers, "a 2,a 6,d 4"; "c 1" and "b 7" are filtered out.
        QTest::newRow("inserted") << "insert 2 c 8"
                                  << "inserted 2-2"
                                  << "a 2,a 6,c 8,d 4";
        // The new row is the first of the list, so it goes ahead of the other rows with key "a".
        QTest::newRow("inserted among equal keys") << "insert 0 a 0"
                                                   << "inserted 0-0"
                                                   << "a 0,a 2,a 6,d 4";
        // 9 is odd, so the row stays hidden and views must hear nothing.
        QTest::newRow("inserted, filtered out") << "insert 0 c 9"
                                                << ""
                                                << "a 2,a 6,d 4";
        QTest::newRow("removed") << "remove 1"
                                 << "removed 0-0"
                                 << "a 6,d 4";
        // "c 1" was hidden, so no signal is due, although the rows below it now have other numbers
        // in the list.
        QTest::newRow("removed, filtered out") << "remove 0"
                                               << ""
                                               << "a 2,a 6,d 4";
        // "d 4" becomes "b 4", which still sorts behind both "a" rows: the place stays 2 and only
        // the data changes.
        QTest::newRow("edited in place") << "edit 2 b 4"
                                         << "changed 2-2"
                                         << "a 2,a 6,b 4";
        QTest::newRow("edited, same key") << "edit 1 a 8"
                                          << "changed 0-0"
                                          << "a 8,a 6,d 4";
        // "a 2" becomes "e 2" and goes to the end. The move's target 3 is counted with the row
        // still in its old place; once moved it is row 2, which is the row then told as changed.
        QTest::newRow("edited, moved") << "edit 1 e 2"
                                       << "moved 0-0 to 3;changed 2-2"
                                       << "a 6,d 4,e 2";
        QTest::newRow("edited, filtered out") << "edit 3 a 5"
                                              << "removed 1-1"
                                              << "a 2,d 4";
        // "b 7" was hidden as odd. As "b 8" it appears between "a 6" and "d 4", at row 2.
        QTest::newRow("edited, filtered in") << "edit 4 b 8"
                                             << "inserted 2-2;changed 2-2"
                                             << "a 2,a 6,b 8,d 4";
    }

    void oneRowsChangeIsToldAsThatRow() {
        QFETCH(QString, change);
        QFETCH(QString, told);
        QFETCH(QString, rows);
        // An item model is used because it inserts a row together with its text. A string list
        // would insert an empty row and then change it, which makes two steps out of one.
        QStandardItemModel list;
        for (const auto *name : {"c 1", "a 2", "d 4", "a 6", "b 7"})
            list.appendRow(new QStandardItem(QString::fromLatin1(name)));
        KeyedNameFilter proxy(&list, Qt::AscendingOrder, FirstWord);
        // Set before the log is connected, so the signals of the preparation are not recorded.
        proxy.setFilterType(1);
        QAbstractItemModelTester tester(&proxy);
        QCOMPARE(rowsOf(proxy), "a 2,a 6,d 4");
        QStringList log;
        const auto range = [&](const char *what, int first, int last) {
            log << QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
        };
        connect(&proxy, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) { range("inserted", first, last); });
        connect(&proxy, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex &, int first, int last) { range("removed", first, last); });
        connect(&proxy, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &from, const QModelIndex &to) { range("changed", from.row(), to.row()); });
        connect(&proxy, &QAbstractItemModel::rowsMoved, this,
                [&](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                    range("moved", first, last);
                    log.last() += QStringLiteral(" to %1").arg(to);
                });
        // Layout changes and resets are logged as well, so a proxy that answered a single row's
        // change by rearranging everything would fail the comparison.
        connect(&proxy, &QAbstractItemModel::layoutChanged, this, [&]() { log << "layout"; });
        connect(&proxy, &QAbstractItemModel::modelReset, this, [&]() { log << "reset"; });

        const QStringList words = change.split(' ');
        const int row = words[1].toInt();
        // The text itself holds a space, so the words after the row number are joined again:
        // "insert 2 c 8" gives row 2 and "c 8".
        const QString text = words.mid(2).join(' ');
        if (words[0] == "insert")
            list.insertRow(row, new QStandardItem(text));
        else if (words[0] == "remove")
            list.removeRows(row, 1);
        else
            list.setData(list.index(row, 0), text);

        QCOMPARE(log.join(';'), told);
        QCOMPARE(rowsOf(proxy), rows);
    }

    // Any run of the list's changes and of whole-list steps leaves the rows that Qt's own proxy shows when it sorts
    // the list from scratch; a page over the proxy stays its first rows, and a view's persistent row its row.
    // Searched by the base, rows' texts are read once and kept in step with the list; a filter text that holds the
    // last one tests only the rows that one kept.
    void typingOneMoreLetterTestsOnlyTheRowsItKept_data() {
        // The tested column is the number of runs of the rows' own filter in the last step. From
        // "a" to "a 1", the first text kept "a 12" and "A 2", as "a 1" is odd; of these two only
        // "a 12" holds the new text, hence 1.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("tested");
        // With filter type 1, the even numbers of the rows; the rows' own filter runs on the rows holding the text,
        // and only on those the last text kept when the new one holds it.
        QTest::newRow("one more letter") << "a"
                                         << "a 1"
                                         << "a 12" << 1;
        QTest::newRow("one more letter, other case") << "A"
                                                     << "a 1"
                                                     << "a 12" << 1;
        QTest::newRow("one more letter, not ASCII") << "É"
                                                    << "é 4"
                                                    << "é 4" << 1;
        // The empty text had kept the four even rows. Of these, "a 12" and "É 14" hold a 1, so two
        // are tested, although six rows of the list hold that digit.
        QTest::newRow("from every row") << ""
                                        << "1"
                                        << "a 12,É 14" << 2;
        // Equal texts stand for a change of the filter type. What the old type kept is of no use
        // then, so the six rows holding a 1 are all tested.
        QTest::newRow("same text, other type") << "1"
                                               << "1"
                                               << "a 1,a 12,b 1,b 21,É 14,é 41" << 6;
        // The shorter text may match rows the longer one dropped, so the three rows holding an "a"
        // are tested anew.
        QTest::newRow("a letter less") << "a 1"
                                       << "a"
                                       << "a 12,A 2" << 3;
        QTest::newRow("another text") << "a"
                                      << "b"
                                      << "" << 3;
        QTest::newRow("star shows every row") << "b"
                                              << "*"
                                              << "a 12,A 2,É 14,é 4" << 9;
        // The lone star stands for all rows, but within a longer text it is a plain character. No
        // row holds "*1", so none reaches the rows' own filter.
        QTest::newRow("a text holding the star") << "*"
                                                 << "*1"
                                                 << "" << 0;
    }

    void typingOneMoreLetterTestsOnlyTheRowsItKept() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, rows);
        QFETCH(int, tested);
        QStringListModel list({"a 1", "a 12", "A 2", "b 1", "b 21", "B 3", "é 4", "É 14", "é 41"});
        KeyedNameFilter proxy(&list, Qt::AscendingOrder, KeyedNameFilter::Key::Text, Qt::CaseInsensitive,
                              KeyedNameFilter::Search::ByBase);
        QAbstractItemModelTester tester(&proxy);
        proxy.setFilterType(1);
        proxy.setFilterText(before);
        // Reading the rows here finishes the work of the first text before the counter is set to
        // zero; otherwise it could be counted with the second.
        rowsOf(proxy);

        proxy.calls = 0;
        if (before == after)
            proxy.setFilterType(0);
        else
            proxy.setFilterText(after);

        QCOMPARE(rowsOf(proxy), rows);
        QCOMPARE(proxy.calls, tested);
        // Each row's text read once, by the first text that searched.
        QCOMPARE(proxy.textReads, list.rowCount());
    }

    void searchedTextsFollowTheList() {
        QStringListModel list({"a 1", "b 2", "c 3"});
        KeyedNameFilter proxy(&list, Qt::AscendingOrder, KeyedNameFilter::Key::Text, Qt::CaseSensitive,
                              KeyedNameFilter::Search::ByBase);
        QAbstractItemModelTester tester(&proxy);
        // Finds "b 2" although the sort was told to count case: the search ignores case whatever
        // the sort does.
        proxy.setFilterText("B");
        QCOMPARE(rowsOf(proxy), "b 2");
        const int reads = proxy.textReads;

        list.insertRows(0, 1);
        // The empty row and its new text cost one read each. With the two edits further down that
        // makes the four reads expected below; removing a row costs none.
        list.setData(list.index(0), "B 0");
        QCOMPARE(rowsOf(proxy), "B 0,b 2");
        list.setData(list.index(2), "x 2");
        QCOMPARE(rowsOf(proxy), "B 0");
        // "a 1" did not hold the searched letter, "ab 1" does, so an edit must be able to bring a
        // hidden row in.
        list.setData(list.index(1), "ab 1");
        QCOMPARE(rowsOf(proxy), "B 0,ab 1");
        list.removeRows(0, 1);
        QCOMPARE(rowsOf(proxy), "ab 1");
        // Only the rows added or changed were read.
        QCOMPARE(proxy.textReads, reads + 4);
        // This text holds the previous one, while "c" after it does not. Both must be answered
        // from the texts already kept.
        proxy.setFilterText("b 1");
        QCOMPARE(rowsOf(proxy), "ab 1");
        proxy.setFilterText("c");
        QCOMPARE(rowsOf(proxy), "c 3");
        QCOMPARE(proxy.textReads, reads + 4);

        // Brings "c 3" from the end to the front; its kept text has to travel with it, or the
        // search would show another row.
        list.moveRows(QModelIndex(), 2, 1, QModelIndex(), 0);
        QCOMPARE(rowsOf(proxy), "c 3");
        list.setStringList({"cc 9", "d 8"});
        QCOMPARE(rowsOf(proxy), "cc 9");
        proxy.setFilterText("");
        QCOMPARE(rowsOf(proxy), "cc 9,d 8");
    }

    // Once the rows are shown, their texts are read a slice at each idle pass, so that the first search reads none;
    // a search that comes before they are all read reads the rest at once.
    void theTextsAreReadWhileTheInterfaceIsIdle_data() {
        QTest::addColumn<bool>("searchFirst");
        QTest::newRow("searched once idle") << false;
        QTest::newRow("searched after one idle pass") << true;
    }

    void theTextsAreReadWhileTheInterfaceIsIdle() {
        QFETCH(bool, searchFirst);
        QStringListModel list(haystack());
        KeyedNameFilter proxy(&list, Qt::AscendingOrder, FirstWord, Qt::CaseInsensitive,
                              KeyedNameFilter::Search::ByBase);
        // Asking for the rows makes the proxy build them, but no text may be read before the event
        // loop gets its turn.
        QCOMPARE(proxy.rowCount(), list.rowCount());
        QCOMPARE(proxy.textReads, 0);

        QCoreApplication::processEvents();
        const int firstSlice = proxy.textReads;
        // One pass must read something, yet not all 5000 rows, or the interface would be held up
        // by the whole list at once.
        QVERIFY2(firstSlice > 0 && firstSlice < list.rowCount(), qPrintable(QString::number(firstSlice)));
        // Keeps processing events until the count is reached, and fails when it is not reached in
        // time.
        if (!searchFirst)
            QTRY_COMPARE(proxy.textReads, list.rowCount());
        // Written in capitals while the rows are in small letters, so the texts read ahead must
        // serve a search without regard to case.
        proxy.setFilterText("NEEDLE 1");
        QCOMPARE(proxy.textReads, list.rowCount());
        QCOMPARE(rowsOf(proxy), rowsOf(ComparedFilter(proxy)));
        // Nothing is left to read, nor read again.
        QCoreApplication::processEvents();
        QCOMPARE(proxy.textReads, list.rowCount());
    }

    // Rows added, removed or changed while the texts are read only in part keep each text with its row: among the
    // rows read, at the edge of them, or among the rows not read yet.
    void theTextsReadInPartFollowTheList_data() {
        // Three changes at four places give twelve cases.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("place");
        for (const char *change : {"insert", "remove", "edit"})
            for (const char *place : {"top", "last read", "first unread", "bottom"})
                QTest::addRow("%s, %s", change, place) << change << place;
    }

    void theTextsReadInPartFollowTheList() {
        QFETCH(QString, change);
        QFETCH(QString, place);
        // The same change is made on a fresh list twice: once searched while part of the texts is
        // still unread, once after idle passes have read the rest.
        for (const bool searchAtOnce : {true, false}) {
            QStandardItemModel list;
            for (const QString &text : haystack())
                list.appendRow(new QStandardItem(text));
            KeyedNameFilter proxy(&list, Qt::AscendingOrder, FirstWord, Qt::CaseInsensitive,
                                  KeyedNameFilter::Search::ByBase);
            QAbstractItemModelTester tester(&proxy);
            proxy.rowCount();
            QCoreApplication::processEvents();
            // Texts are taken to be read from the top down, so the number of reads is also the
            // first unread row: after 100 reads, row 99 is the last one read and row 100 the first
            // unread.
            const int read = proxy.textReads;
            // These limits keep the four places apart: the last read row is not the top one, and
            // the first unread row is not the bottom one.
            QVERIFY(read > 1 && read < list.rowCount() - 1);
            const int row = place == "top"            ? 0
                            : place == "last read"    ? read - 1
                            : place == "first unread" ? read
                                                      : list.rowCount() - 1;
            // Each row's own text finds it alone: a text kept with another row shows.
            QStringList searches = {"needle 1", "HAY 1", "1 new", "changed", ""};
            // Collected before the change, from one row above to two rows below and cut off at the
            // ends of the list. The text of a removed or edited row is among them and must no
            // longer be found there.
            for (int near = std::max(0, row - 1); near <= std::min(list.rowCount() - 1, row + 2); ++near)
                searches << list.index(near, 0).data().toString();
            if (change == "insert") {
                // Two rows enter in one step, one with each first word, so the texts behind them
                // have to shift by two.
                list.invisibleRootItem()->insertRows(
                    row, QList<QStandardItem *>{new QStandardItem("needle 1 new"), new QStandardItem("hay 1 new")});
            } else if (change == "remove") {
                list.removeRows(row, 1);
            } else {
                // The first word is swapped for the other one, so the row changes its key as well
                // as its searched text.
                const QString text = list.index(row, 0).data().toString();
                list.setData(list.index(row, 0), text.startsWith("needle") ? "hay 1 changed" : "needle 1 changed");
            }
            // Idle passes until one reads nothing: every text is read.
            for (int reads = -1; !searchAtOnce && reads != proxy.textReads;) {
                // The loop ends when a pass leaves the count as it was. The start value of -1
                // makes sure that at least one pass is run.
                reads = proxy.textReads;
                QCoreApplication::processEvents();
            }
            const int readBeforeSearch = proxy.textReads;
            const QByteArray context = (searchAtOnce ? "searched at once" : "searched once idle");
            for (const QString &text : std::as_const(searches)) {
                proxy.setFilterText(text);
                QVERIFY2(rowsOf(proxy) == rowsOf(ComparedFilter(proxy)), context + ": " + text.toUtf8());
            }
            // After the idle passes the searches must read nothing more. When searched at once,
            // the first searches still have texts to read, so the count is not compared.
            if (!searchAtOnce)
                QCOMPARE(proxy.textReads, readBeforeSearch);
        }
    }

    // Ten seeds, with and without the search of the base, give twenty runs. A seed settles the
    // random steps, so the row named in a failure repeats the same run.
    void followsTheListAsASortFromScratchWould_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("byBase");
        for (const bool byBase : {false, true})
            for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u})
                QTest::addRow("seed %u, %s", seed, byBase ? "searched by the base" : "searched itself")
                    << seed << byBase;
    }

    void followsTheListAsASortFromScratchWould() {
        QFETCH(quint32, seed);
        QFETCH(bool, byBase);
        // A number kept beside the text. Texts can be equal or be edited, so only this number
        // tells which row is which.
        constexpr int Identity = Qt::UserRole;
        QRandomGenerator random(seed);
        int made = 0;
        // Few first words, some apart only when case counts: many ties. Each row has a number of its own.
        const auto name = [&]() {
            // The last two words are one letter in both cases, outside the range a single QChar
            // can hold, so case must be handled for surrogate pairs too. The bound of 11 below has
            // to match the length of this array.
            static const char *const words[] = {"a", "A", "b", "B", "c", "dd", "Dd", "é", "É", "𐐀", "𐐨"};
            return QStringLiteral("%1 %2").arg(QString::fromUtf8(words[random.bounded(11)])).arg(random.bounded(100));
        };
        const auto item = [&]() {
            auto *row = new QStandardItem(name());
            // Stored before the item joins a model, so it causes no change signal. The counter
            // never goes back, so numbers are not used twice, even after the list is replaced.
            row->setData(made++, Identity);
            return row;
        };
        const auto items = [&](int count) {
            QList<QStandardItem *> rows;
            for (int index = 0; index < count; ++index)
                rows << item();
            return rows;
        };
        QStandardItemModel list;
        list.invisibleRootItem()->appendRows(items(30));
        KeyedNameFilter proxy(&list, Qt::AscendingOrder, FirstWord, Qt::CaseInsensitive,
                              byBase ? KeyedNameFilter::Search::ByBase : KeyedNameFilter::Search::Itself);
        QAbstractItemModelTester tester(&proxy);
        LimitProxy page;
        page.setFilterProxy(&proxy);
        // The limit of 5 is less than the 30 rows at the start, so rows move in and out of the
        // page as the proxy changes.
        page.setMaxDisplayItems(5);
        QAbstractItemModelTester pageTester(&page);

        for (int step = 0; step < 300; ++step) {
            const int rows = list.rowCount();
            const int shown = proxy.rowCount();
            // Watches one shown row through the step, as a view does with its current row. It
            // stays invalid when nothing is shown.
            QPersistentModelIndex watched;
            if (shown > 0)
                watched = proxy.index(random.bounded(shown), 0);
            const QVariant watchedIdentity = watched.data(Identity);
            QString done;
            switch (random.bounded(12)) {
            case 0:
                done = "insert one";
                // The upper bound is excluded, so rows + 1 also allows an insertion after the last
                // row.
                list.insertRow(random.bounded(rows + 1), item());
                break;
            case 1:
                done = "insert many";
                list.invisibleRootItem()->insertRows(random.bounded(rows + 1), items(1 + random.bounded(60)));
                break;
            case 2: {
                done = "remove";
                // One removal in four asks for 40 rows, the others for one to three, and never for
                // more than the list has.
                const int count = std::min(rows, random.bounded(4) == 0 ? 40 : 1 + random.bounded(3));
                if (count > 0)
                    list.removeRows(random.bounded(rows - count + 1), count);
                break;
            }
            case 3:
                done = "edit one";
                if (rows > 0)
                    list.setData(list.index(random.bounded(rows), 0), name());
                break;
            case 4: {
                // A list that tells of many rows changed at once.
                done = "edit many";
                const int count = std::min(rows, 1 + random.bounded(50));
                if (count == 0)
                    break;
                const int first = random.bounded(rows - count + 1);
                {
                    // Silences the single edits. The blocker has to go out of scope before the
                    // signal for the whole range is emitted, or that would be swallowed too.
                    const QSignalBlocker quiet(list);
                    for (int row = first; row < first + count; ++row)
                        list.setData(list.index(row, 0), name());
                }
                emit list.dataChanged(list.index(first, 0), list.index(first + count - 1, 0));
                break;
            }
            case 5:
                done = "list reordered";
                list.sort(0, random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
                break;
            case 6: {
                done = "filter text";
                // Some hold others: one more letter typed.
                static const char *const texts[] = {"", "", "1", "a", "a 1", " 2", "B", "b 2", "é", "É 1", "𐐨"};
                proxy.setFilterText(QString::fromUtf8(texts[random.bounded(11)]));
                break;
            }
            case 7:
                done = "filter type";
                proxy.setFilterType(random.bounded(2));
                break;
            case 8:
                done = "sort";
                // One time in four the sorting is switched off, so the way back from list order to
                // ranked order is covered as well.
                proxy.sort(random.bounded(4) == 0 ? -1 : 0,
                           random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
                break;
            case 9:
                done = "case";
                proxy.setSortCaseSensitivity(random.bounded(2) ? Qt::CaseSensitive : Qt::CaseInsensitive);
                break;
            case 10:
                done = "filtered again";
                // No setting has changed here, so testing the rows again must leave them as they
                // are.
                proxy.invalidateRowsFilter();
                break;
            default:
                if (random.bounded(4) == 0) {
                    done = "list replaced";
                    // clear() resets the model, which ends persistent indexes; the list may then
                    // stay empty, as zero new rows are possible.
                    list.clear();
                    list.invisibleRootItem()->appendRows(items(random.bounded(50)));
                } else {
                    done = "page";
                    page.setMaxDisplayItems(random.bounded(2) ? 5 : 12);
                }
                break;
            }
            const QByteArray stepText = QStringLiteral("step %1, %2").arg(step).arg(done).toUtf8();
            const char *context = stepText.constData();

            // Built anew after the step, so it cannot carry over a mistake from earlier changes.
            ComparedFilter compared(proxy);
            QVERIFY2(rowsOf(proxy) == rowsOf(compared), context);
            // Splitting an empty string would give one empty entry; leaving empty parts out keeps
            // the expected page empty when no row is shown.
            QStringList firstRows = rowsOf(compared).split(',', Qt::SkipEmptyParts).mid(0, page.getMaxDisplayItems());
            QVERIFY2(rowsOf(page) == firstRows.join(','), context);
            if (!watchedIdentity.isValid())
                continue;
            // Looks for the watched row by its number, as the step may have changed its text or
            // its place.
            int row = 0;
            while (row < proxy.rowCount() && proxy.index(row, 0).data(Identity) != watchedIdentity)
                ++row;
            // A row still shown must be where its persistent index says. One that is gone must
            // have lost its index, a check not made when the whole list was replaced.
            if (row < proxy.rowCount())
                QVERIFY2(watched.isValid() && watched.row() == row, context);
            else
                QVERIFY2(!watched.isValid() || done == "list replaced", context);
        }
    }
};

// Runs the tests under a QCoreApplication, which gives processEvents its event loop without
// needing a display.
QTEST_GUILESS_MAIN(RankProxyTest)
#include "tst_rankproxy.moc"
