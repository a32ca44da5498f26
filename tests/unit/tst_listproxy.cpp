/*
 * Checks the contents of ListProxy and VariantList after each operation and the order in which
 * their model signals reach an observer. ModelEvents writes the signals down as strings, while
 * Qt's own model tester watches some of the same lists for protocol errors. handleMessage splits
 * the log: tester complaints collect in gModelFailures, which cleanup turns into a failed row, and
 * other messages go to a living LogCapture or else to the handler that was there before.
 * initTestCase installs it, so the tester's reports depend on that step.
 */
#include "ListProxy.hpp"
#include "VariantList.hpp"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

namespace {
// The model's notifications in the order they reach an observer, as "beginInsert 0-2", "count 5", "inserted 0-2".
// countChanged comes from the model's own slot on rowsInserted, rowsRemoved and modelReset, which runs before
// the slots of observers connected later.
class ModelEvents : public QObject {
public:
    template <class Model> explicit ModelEvents(Model *model) {
        auto range = [this](const char *name) {
            return [this, name](const QModelIndex &, int first, int last) {
                events << QStringLiteral("%1 %2-%3").arg(QLatin1String(name)).arg(first).arg(last);
            };
        };
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, range("beginInsert"));
        connect(model, &QAbstractItemModel::rowsInserted, this, range("inserted"));
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, range("beginRemove"));
        connect(model, &QAbstractItemModel::rowsRemoved, this, range("removed"));
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this]() { events << "beginReset"; });
        connect(model, &QAbstractItemModel::modelReset, this, [this]() { events << "reset"; });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this]() { events << "layout"; });
        // Reads the count at the moment of the signal, so a count announced too early would show
        // its old value.
        connect(model, &Model::countChanged, this,
                [this, model]() { events << QStringLiteral("count %1").arg(model->getCount()); });
    }
    QStringList events;
};

// The model tester reports through this handler: any complaint fails the running test, except that the display
// role holds an object rather than a text, which is how the lists hand their cores to QML.
QStringList gModelFailures;
QList<QPair<QtMsgType, QString>> *gCaptured = nullptr;
QtMessageHandler gNextHandler = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (context.category && qstrcmp(context.category, "qt.modeltest") == 0) {
        if (!text.contains("canConvert<QString>"))
            gModelFailures << text;
    } else if (gCaptured) {
        gCaptured->append({type, text});
    } else {
        // QtTest's own handler sits behind this one, so passing the message on is what keeps
        // QTest::ignoreMessage working.
        gNextHandler(type, context, text);
    }
}

// In Warning mode the tester logs under qt.modeltest instead of failing by itself. It watches only
// as long as the caller keeps the returned pointer.
std::unique_ptr<QAbstractItemModelTester> checkModel(QAbstractItemModel *model) {
    return std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

// Keeps what the code under test logs while it lives.
struct LogCapture {
    // Captures do not nest: the end of an inner one would stop the outer one too.
    LogCapture() { gCaptured = &messages; }
    ~LogCapture() { gCaptured = nullptr; }
    QList<QPair<QtMsgType, QString>> messages;
};

QSharedPointer<QObject> makeItem(const QString &name) {
    auto item = QSharedPointer<QObject>::create();
    item->setObjectName(name);
    return item;
}

// Splits at blanks, so "a b" gives two fresh items and a text without names gives none. Two calls
// with the same names give different objects.
QList<QSharedPointer<QObject>> makeItems(const QString &names) {
    QList<QSharedPointer<QObject>> items;
    for (const auto &name : names.split(' ', Qt::SkipEmptyParts))
        items << makeItem(name);
    return items;
}

// Dereferences every row, so it suits only lists without null items.
QString namesOf(const ListProxy &list) {
    QStringList names;
    for (int row = 0; row < list.getCount(); ++row)
        names << list.getAt(row)->objectName();
    return names.join(' ');
}

enum class Operation { AddList, AddOne, PrependList, PrependOne, RemoveRows, RemoveRow, ResetList, Clear, Reset };
} // namespace

// Lets the enum be a column type of the test table; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Operation)

class Named : public QObject {
    Q_OBJECT
};

class ListProxyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { gNextHandler = qInstallMessageHandler(handleMessage); }

    // Runs after every row. The list is emptied before the check because a failing QVERIFY2
    // returns at once and would leave the complaints to fail the next row.
    void cleanup() {
        const auto failures = std::exchange(gModelFailures, {});
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    }

    void rowOperationsAnnounceExactlyTheirRows_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("items"); // the list argument, or the one element
        // Read by the two removals only; count matters to RemoveRows alone.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        // What the removal returns. Operations whose return value is not read leave it at true.
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("after");

        const QStringList none;
        const QStringList reset{"beginReset", "count 0", "reset"};
        // Nothing may be announced: appending zero rows to two would give the range 2 to 1, which
        // ends before it starts.
        QTest::newRow("add an empty list") << "a b" << Operation::AddList << "" << 0 << 0 << true << none << "a b";
        QTest::newRow("prepend an empty list")
            << "a b" << Operation::PrependList << "" << 0 << 0 << true << none << "a b";
        QTest::newRow("add one to an empty list") << "" << Operation::AddOne << "x" << 0 << 0 << true
                                                  << QStringList{"beginInsert 0-0", "count 1", "inserted 0-0"} << "x";
        // Three rows after two: the first is 2, the last 2 + 3 - 1 = 4, and the count 5.
        QTest::newRow("add a list at the end")
            << "a b" << Operation::AddList << "x y z" << 0 << 0 << true
            << QStringList{"beginInsert 2-4", "count 5", "inserted 2-4"} << "a b x y z";
        // The block goes in as a whole and keeps its order, so x stays in front.
        QTest::newRow("prepend three to two")
            << "a b" << Operation::PrependList << "x y z" << 0 << 0 << true
            << QStringList{"beginInsert 0-2", "count 5", "inserted 0-2"} << "x y z a b";
        QTest::newRow("prepend one") << "a b" << Operation::PrependOne << "x" << 0 << 0 << true
                                     << QStringList{"beginInsert 0-0", "count 3", "inserted 0-0"} << "x a b";
        // The arguments are a start row and a number of rows: 1 and 2 mean rows 1 to 1 + 2 - 1 =
        // 2.
        QTest::newRow("removeRows 1,2 of three") << "a b c" << Operation::RemoveRows << "" << 1 << 2 << true
                                                 << QStringList{"beginRemove 1-2", "count 1", "removed 1-2"} << "a";
        // Two rows from row 1 would end at row 2, which a list of two lacks. The request is
        // refused whole; b is not removed as a partial result.
        QTest::newRow("removeRows 1,2 of two")
            << "a b" << Operation::RemoveRows << "" << 1 << 2 << false << none << "a b";
        QTest::newRow("removeRows from -1")
            << "a b" << Operation::RemoveRows << "" << -1 << 1 << false << none << "a b";
        QTest::newRow("removeRows of a negative count")
            << "a b" << Operation::RemoveRows << "" << 0 << -1 << false << none << "a b";
        QTest::newRow("removeRows of no row")
            << "a b" << Operation::RemoveRows << "" << 0 << 0 << false << none << "a b";
        QTest::newRow("remove the last row") << "a b" << Operation::RemoveRow << "" << 1 << 0 << true
                                             << QStringList{"beginRemove 1-1", "count 1", "removed 1-1"} << "a";
        QTest::newRow("remove past the end") << "a b" << Operation::RemoveRow << "" << 2 << 0 << false << none << "a b";
        // Replacing is one reset, not a removal followed by an insertion.
        QTest::newRow("resetData with a list") << "a b" << Operation::ResetList << "x" << 0 << 0 << true
                                               << QStringList{"beginReset", "count 1", "reset"} << "x";
        QTest::newRow("clearData") << "a b" << Operation::Clear << "" << 0 << 0 << true << reset << "";
        QTest::newRow("resetData without argument") << "a b" << Operation::Reset << "" << 0 << 0 << true << reset << "";
    }

    void rowOperationsAnnounceExactlyTheirRows() {
        QFETCH(QString, before);
        QFETCH(Operation, operation);
        QFETCH(QString, items);
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, result);
        QFETCH(QStringList, events);
        QFETCH(QString, after);

        ListProxy list;
        // The tester starts on the empty list and so checks the filling as well; the observer
        // connects after it, which keeps the setup out of the expected events.
        const auto tester = checkModel(&list);
        list.add(makeItems(before));
        ModelEvents seen(&list);

        const auto arguments = makeItems(items);
        bool done = true;
        switch (operation) {
        case Operation::AddList:
            list.add(arguments);
            break;
        case Operation::AddOne:
            // Needs a row that names an item, since first() on an empty list is not allowed.
            list.add(arguments.first());
            break;
        case Operation::PrependList:
            list.prepend(arguments);
            break;
        case Operation::PrependOne:
            list.prepend(arguments.first());
            break;
        case Operation::RemoveRows:
            done = list.removeRows(row, count);
            break;
        case Operation::RemoveRow:
            done = list.remove(row);
            break;
        case Operation::ResetList:
            list.resetData(arguments);
            break;
        case Operation::Clear:
            list.clearData();
            break;
        case Operation::Reset:
            list.resetData();
            break;
        }
        QCOMPARE(done, result);
        QCOMPARE(seen.events, events);
        QCOMPARE(namesOf(list), after);
        QCOMPARE(list.property("count").toInt(), list.getCount());
        QCOMPARE(list.property("length").toInt(), list.getCount());
    }

    void readsOutOfRangeGiveTheEmptyValue() {
        ListProxy list;
        list.add(makeItems("a b"));
        QVERIFY(list.getAt(-1).isNull());
        QVERIFY(list.getAt(2).isNull());
        QCOMPARE(list.getAt(1)->objectName(), "b");

        VariantList variants({1, "two"});
        QVERIFY(!variants.getAt(-1).isValid());
        QVERIFY(!variants.getAt(2).isValid());
        QCOMPARE(variants.getAt(1), QVariant("two"));
    }

    void dataShowsTheElementUnderDisplayRoleOnly_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("display role") << 1 << int(Qt::DisplayRole) << true;
        QTest::newRow("edit role") << 1 << int(Qt::EditRole) << false;
        QTest::newRow("user role") << 1 << int(Qt::UserRole) << false;
        QTest::newRow("past the end") << 2 << int(Qt::DisplayRole) << false;
        // Minus one stands for a default-made QModelIndex, which the test builds instead of
        // calling index().
        QTest::newRow("invalid index") << -1 << int(Qt::DisplayRole) << false;
    }

    void dataShowsTheElementUnderDisplayRoleOnly() {
        QFETCH(int, row);
        QFETCH(int, role);
        QFETCH(bool, shown);

        ListProxy list;
        // Starts with three items because index() is asked while row 2 exists. Asked after the
        // removal it would return an invalid index, and a stale row would go untested.
        const auto items = makeItems("a b c");
        list.add(items);
        VariantList variants({"a", "b", "c"});
        const auto index = row < 0 ? QModelIndex() : list.index(row, 0);
        const auto variantIndex = row < 0 ? QModelIndex() : variants.index(row, 0);
        // Row 2 becomes past the end for the indexes taken above.
        list.remove(2);
        variants.remove(2);

        const auto value = list.data(index, role);
        QCOMPARE(value.isValid(), shown);
        QCOMPARE(variants.data(variantIndex, role).isValid(), shown);
        if (shown) {
            QCOMPARE(value.value<QObject *>(), items.at(row).get());
            QCOMPARE(variants.data(variantIndex, role), QVariant("b"));
        }
    }

    void showsOneRoleNamedModelData() {
        ListProxy list;
        VariantList variants;
        // The whole hash is compared, so an additional role would fail too.
        const QHash<int, QByteArray> expected{{Qt::DisplayRole, "$modelData"}};
        QCOMPARE(list.roleNames(), expected);
        QCOMPARE(variants.roleNames(), expected);
    }

    void sharedPointersTravelInVariantsAsObjects() {
        const auto item = makeItem("a");
        QCOMPARE(QMetaType::fromType<QSharedPointer<QObject>>().name(), "QSharedPointer<QObject>");
        // The variant holds the shared pointer but converts to the plain object pointer, which is
        // how the result of data() is read above.
        QCOMPARE(QVariant::fromValue(item).value<QObject *>(), item.get());

        VariantList variants;
        const auto variant = QVariant::fromValue(&variants);
        QVERIFY(QMetaType::fromName("VariantList*").isValid());
        QCOMPARE(variant.value<VariantList *>(), &variants);
    }

    void removingAnObjectRemovesItsRow_data() {
        QTest::addColumn<bool>("bySharedPointer");
        QTest::newRow("by object") << false;
        QTest::newRow("by shared pointer") << true;
    }

    void removingAnObjectRemovesItsRow() {
        QFETCH(bool, bySharedPointer);
        ListProxy list;
        const auto tester = checkModel(&list);
        list.add(makeItems("a b c"));
        ModelEvents seen(&list);
        // Watches without owning. The shared pointer from getAt() is gone at the end of this
        // statement, so the list stays the sole owner.
        QPointer<QObject> b = list.getAt(1).get();

        bool removed = false;
        {
            LogCapture log;
            removed = bySharedPointer ? list.remove(list.getAt(1)) : list.remove(b.data());
            QCOMPARE(log.messages.size(), 1);
            QCOMPARE(log.messages.first().first, QtInfoMsg);
            // Stops before the address, which differs from run to run.
            QVERIFY(log.messages.first().second.startsWith("Removing QObject : QObject(0x"));
        }
        QVERIFY(removed);
        QCOMPARE(seen.events, (QStringList{"beginRemove 1-1", "count 2", "removed 1-1"}));
        QCOMPARE(namesOf(list), "a c");
        // The list held the last reference.
        QVERIFY(b.isNull());
    }

    // Null is turned away before the removal is logged, and the cast selects the overload for
    // plain pointers.
    void removingANullObjectIsRefusedSilently() {
        ListProxy list;
        list.add(makeItems("a"));
        LogCapture log;
        QVERIFY(!list.remove(static_cast<QObject *>(nullptr)));
        QVERIFY(!list.remove(QSharedPointer<QObject>()));
        QVERIFY(log.messages.isEmpty());
        QCOMPARE(list.getCount(), 1);
    }

    void removingAnAbsentObjectWarnsWithCountAndIndex() {
        ListProxy list;
        list.add(makeItems("a b c d e"));
        ModelEvents seen(&list);
        // Its own class shows that the message names the run-time type. It lives on the stack, so
        // remove() must not take ownership of it.
        Named stranger;
        LogCapture log;
        QVERIFY(!list.remove(&stranger));
        // The warning is the second of two messages. An index equal to the count, 5 of 5, means
        // the search ran to the end without a hit.
        QCOMPARE(log.messages.size(), 2);
        QCOMPARE(log.messages.last().first, QtWarningMsg);
        static const QRegularExpression warning(
            R"(^Item not found\. Unable to remove Named : Named\(0x[0-9a-f]+\), Count=5, index=5$)");
        QVERIFY2(warning.match(log.messages.last().second).hasMatch(), qPrintable(log.messages.last().second));
        QVERIFY(seen.events.isEmpty());
    }

    void findsTheElementAndRowOfAnObject() {
        ListProxy list;
        const auto items = makeItems("a b c");
        list.add(items);
        // Starts at neither of the expected values, 2 and -1, so the checks prove that get()
        // writes it.
        int row = -2;
        QCOMPARE(list.get(items.at(2).get(), &row), items.at(2));
        QCOMPARE(row, 2);
        QObject stranger;
        QVERIFY(list.get(&stranger, &row).isNull());
        QCOMPARE(row, -1);
        QCOMPARE(list.get(items.at(0).get()), items.at(0));
    }

    // A row whose object is not a Named becomes null instead of being skipped, so positions in the
    // result match the rows.
    void sharedListCastsEachRowAndKeepsNulls() {
        ListProxy list;
        auto named = QSharedPointer<Named>::create();
        list.add(makeItem("plain"));
        list.add(named.staticCast<QObject>());
        QPointer<Named> watched = named.data();
        // From here the list is the only owner, so the later checks on watched depend on the list
        // and the cast result alone.
        named.reset();

        auto shared = list.getSharedList<Named>();
        QCOMPARE(shared.size(), 2);
        QVERIFY(shared.at(0).isNull());
        QCOMPARE(shared.at(1).data(), watched.data());
        // The cast pointer shares the list's reference count.
        list.resetData();
        QVERIFY(!watched.isNull());
        shared.clear();
        QVERIFY(watched.isNull());
    }

    // The reset has to come from the list's own destructor, where the rows are gone but rowCount()
    // still answers. The destroyed signal follows from QObject's destructor, hence the order.
    void destroyingAListResetsItFirst() {
        QStringList events;
        QPointer<QObject> item;
        {
            auto list = std::make_unique<ListProxy>();
            auto raw = list.get();
            list->add(makeItems("a b"));
            item = list->getAt(0).get();
            connect(raw, &QAbstractItemModel::modelAboutToBeReset, this, [&]() { events << "beginReset"; });
            connect(raw, &QAbstractItemModel::modelReset, this,
                    [&, raw]() { events << QStringLiteral("reset with %1 rows").arg(raw->rowCount()); });
            connect(raw, &QObject::destroyed, this, [&]() { events << "destroyed"; });
        }
        QCOMPARE(events, (QStringList{"beginReset", "reset with 0 rows", "destroyed"}));
        QVERIFY(item.isNull());
    }

    void variantListResetsOnEveryWrite() {
        VariantList variants;
        const auto tester = checkModel(&variants);
        ModelEvents seen(&variants);
        QSignalSpy modelChanged(&variants, &VariantList::modelChanged);
        const QVariantList array{"sip:a@example.org", "sip:b@example.org"};

        QVERIFY(variants.setProperty("model", array));
        // The same value again: there is no shortcut for an unchanged list, so it resets and
        // signals a second time.
        QVERIFY(variants.setProperty("model", array));

        QCOMPARE(modelChanged.size(), 2);
        QCOMPARE(seen.events, (QStringList{"beginReset", "count 2", "reset", "beginReset", "count 2", "reset"}));
        QCOMPARE(variants.property("model").toList(), array);
        QCOMPARE(variants.data(variants.index(1, 0)), array.at(1));
    }

    void variantListIsUnparentedAndNamed() {
        VariantList fromList({1, 2, 3});
        QVERIFY(!fromList.parent());
        QCOMPARE(fromList.getCount(), 3);
        QCOMPARE(fromList.getClassName(), "VariantList");
        QCOMPARE(fromList.log().arg("x"), "[VariantList]: x");
    }

    // Plain values have no object to find, so the answer is false and the model stays as it was.
    void variantListKeepsItsContentOnRemoveOfAnObject() {
        VariantList variants({1, 2});
        QObject object;
        QVERIFY(!variants.remove(&object));
        QCOMPARE(variants.getModel(), (QVariantList{1, 2}));
    }

    void changingAListOutsideTheGuiThreadIsReported() {
        ListProxy list;
        // Has to be announced before the worker starts, because the report comes from the worker's
        // call to add().
        QTest::ignoreMessage(
            QtCriticalMsg,
            QRegularExpression(R"(^\[Thread\] Not processing in Main thread from \[ListProxy\]: .*add)"));
        std::unique_ptr<QThread> worker(QThread::create([&list]() { list.add(makeItem("late")); }));
        worker->start();
        // A successful wait means the worker has ended, so the list can be read here without a
        // lock.
        QVERIFY(worker->wait(5000));
        // The guard reports and lets the call go on.
        QCOMPARE(list.getCount(), 1);
    }
};

// Runs without a GUI application; the main thread in the expected message is the one this macro
// runs the tests in.
QTEST_GUILESS_MAIN(ListProxyTest)
#include "tst_listproxy.moc"
