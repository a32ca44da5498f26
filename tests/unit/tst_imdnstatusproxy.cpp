/*
 * Checks a proxy model that shows the participants of a group message whose delivery state equals
 * the chosen filter. The tests feed it one fixed list of four participants and read the rows back
 * through the model interface, as a view would. They cover the two inputs, list and filter,
 * separately and together, including which signals a repeated write sends. The last test binds
 * both from QML and changes the source list to see the rows follow.
 */
#include "App.hpp"
#include "cores/chat/imdn/ImdnStatusProxy.hpp"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using State = ParlovoxEnums::ChatMessageState;
// Lets the state travel as a column of the test data, which is stored and fetched by meta type.
Q_DECLARE_METATYPE(State)

namespace {
// A fixed moment, so that the QML test can compare whole seconds: 1700000000 + 30 is the time of
// the first participant.
const QDateTime Sent = QDateTime::fromSecsSinceEpoch(1'700'000'000);

// A group message as its core lists it: two read it, one got it, one still has it on the server.
QList<ImdnStatus> groupDelivery() {
    // The order matters to the tests below, which change entries by index. The two participants
    // with the same state are kept apart by another one, so a proxy that reorders or merely cuts
    // the list would be noticed.
    return {{"sip:ann@example.org", State::StateDisplayed, Sent.addSecs(30)},
            {"sip:bob@example.org", State::StateDeliveredToUser, Sent.addSecs(5)},
            {"sip:cyd@example.org", State::StateDisplayed, Sent.addSecs(12)},
            {"sip:dan@example.org", State::StateDelivered, Sent}};
}

QStringList addresses(const ImdnStatusProxy &proxy) {
    QStringList shown;
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown.append(proxy.data(proxy.index(row, 0)).value<ImdnStatus>().address);
    return shown;
}

// What the delivery panel binds: the message's statuses and the state of its tab.
class MessageStand : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<ImdnStatus> imdnStatusList MEMBER mList NOTIFY imdnStatusListChanged)

public:
    // A direct write from C++ sends no signal, so a test that changes the list must emit the
    // notification itself.
    QList<ImdnStatus> mList;

signals:
    void imdnStatusListChanged();
};
} // namespace

class ImdnStatusProxyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { App::initCppInterfaces(); }

    // One tab per state: its participants in the message's order, each under its own state only.
    void showsTheParticipantsOfOneState_data() {
        QTest::addColumn<State>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("read") << State::StateDisplayed << QStringList{"sip:ann@example.org", "sip:cyd@example.org"};
        QTest::newRow("received") << State::StateDeliveredToUser << QStringList{"sip:bob@example.org"};
        QTest::newRow("sent") << State::StateDelivered << QStringList{"sip:dan@example.org"};
        // A state without participants must give an empty tab and not fall back to the whole list.
        QTest::newRow("a state nobody has") << State::StateNotDelivered << QStringList{};
    }
    void showsTheParticipantsOfOneState() {
        QFETCH(State, filter);
        QFETCH(QStringList, shown);
        ImdnStatusProxy proxy;
        proxy.setImdnStatusList(groupDelivery());
        proxy.setFilter(filter);
        QCOMPARE(addresses(proxy), shown);
        QCOMPARE(proxy.getCount(), shown.size());
        // The getter returns the complete list that was written, not the rows left by the filter.
        QCOMPARE(proxy.getImdnStatusList(), groupDelivery());
        // An empty tab has no first row to look at.
        if (!shown.isEmpty()) {
            const auto first = proxy.data(proxy.index(0, 0)).value<ImdnStatus>();
            QCOMPARE(first.state, filter);
            QVERIFY(first.lastUpdatedTime.isValid());
        }
    }

    void hasNoRowBeforeTheFirstWrite() {
        ImdnStatusProxy proxy;
        // Setting a filter with no list behind it must be harmless and leave the model empty.
        proxy.setFilter(State::StateDisplayed);
        QCOMPARE(proxy.rowCount(), 0);
        QVERIFY(proxy.getImdnStatusList().isEmpty());
    }

    // Every write is a reset, even of the list already held: the panel rebinds on each delivery change.
    void everyWriteResetsTheList() {
        ImdnStatusProxy proxy;
        QSignalSpy changed(&proxy, &ImdnStatusProxy::imdnStatusListChanged);
        QSignalSpy count(&proxy, &LimitProxy::countChanged);
        proxy.setImdnStatusList(groupDelivery());
        proxy.setImdnStatusList(groupDelivery());
        QCOMPARE(changed.count(), 2);
        // Only a lower bound, as one reset may announce the count more than once.
        QVERIFY(count.count() >= 2);
    }

    void anEqualFilterChangesNothing() {
        ImdnStatusProxy proxy;
        proxy.setImdnStatusList(groupDelivery());
        proxy.setFilter(State::StateDisplayed);
        // The spies are created after the first filter is set, so they record just the repeated
        // write.
        QSignalSpy filterChanged(&proxy, &ImdnStatusProxy::filterChanged);
        QSignalSpy layout(&proxy, &QAbstractItemModel::layoutChanged);
        QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
        proxy.setFilter(State::StateDisplayed);
        QCOMPARE(filterChanged.count(), 0);
        QCOMPARE(layout.count() + removed.count(), 0);
        // A different value on the same spies shows that they are connected, so the zeros above
        // mean something.
        proxy.setFilter(State::StateDelivered);
        QCOMPARE(filterChanged.count(), 1);
        QCOMPARE(addresses(proxy), QStringList{"sip:dan@example.org"});
    }

    // A participant's read receipt comes in while the "received" tab is open.
    void aNewListKeepsTheFilter() {
        ImdnStatusProxy proxy;
        proxy.setImdnStatusList(groupDelivery());
        proxy.setFilter(State::StateDeliveredToUser);
        QCOMPARE(addresses(proxy), QStringList{"sip:bob@example.org"});
        auto later = groupDelivery();
        // Entry 1, bob, moves from received to read, and entry 3, dan, from sent to received. The
        // open tab must therefore swap bob for dan without the filter being set again.
        later[1].state = State::StateDisplayed;
        later[3].state = State::StateDeliveredToUser;
        proxy.setImdnStatusList(later);
        QCOMPARE(proxy.getFilter(), State::StateDeliveredToUser);
        QCOMPARE(addresses(proxy), QStringList{"sip:dan@example.org"});
    }

    // As the panel uses it: created by QML, bound to the message's list and a tab's state, read by a delegate.
    void qmlBindsTheListAndTheTab() {
        QQmlEngine engine;
        MessageStand message;
        // Filled before the component is created, so the first evaluation of the binding already
        // sees it and no signal is needed.
        message.mList = groupDelivery();
        engine.rootContext()->setContextProperty("message", &message);
        QQmlComponent component(&engine);
        // The delegate copies address and time out of modelData, and read() joins them as
        // address@seconds in row order. Dates become milliseconds in QML, hence the division by
        // 1000. The alias lets the C++ side reach the proxy afterwards.
        component.setData("import QtQuick\nimport Parlovox\n"
                          "Item {\n"
                          "  property alias proxy: statuses\n"
                          "  property var shown: []\n"
                          "  ImdnStatusProxy { id: statuses; imdnStatusList: message.imdnStatusList;\n"
                          "                    filter: ParlovoxEnums.ChatMessageState.StateDisplayed }\n"
                          "  Repeater { id: rows; model: statuses; Item { property string address: modelData.address;"
                          "             property int at: modelData.lastUpdatedTime.getTime() / 1000 } }\n"
                          "  function read() { var all = []; for (var i = 0; i < rows.count; ++i)\n"
                          "    all.push(rows.itemAt(i).address + '@' + rows.itemAt(i).at); return all }\n"
                          "}",
                          QUrl("qrc:/DeliveryPanel.qml"));
        std::unique_ptr<QObject> panel(component.create());
        QVERIFY2(panel, qPrintable(component.errorString()));
        QVariant read;
        // A QML function without a declared type returns a var, so the result has to be received
        // as a QVariant.
        QMetaObject::invokeMethod(panel.get(), "read", Q_RETURN_ARG(QVariant, read));
        QCOMPARE(read.toStringList(),
                 (QStringList{"sip:ann@example.org@1700000030", "sip:cyd@example.org@1700000012"}));

        // The entry is changed in place, which the binding cannot notice. The signal on the next
        // line makes QML read the property again and write the new list to the proxy, leaving cyd
        // as the one reader.
        message.mList[0].state = State::StateDeliveredToUser;
        emit message.imdnStatusListChanged();
        QMetaObject::invokeMethod(panel.get(), "read", Q_RETURN_ARG(QVariant, read));
        QCOMPARE(read.toStringList(), QStringList{"sip:cyd@example.org@1700000012"});
        auto proxy = panel->property("proxy").value<ImdnStatusProxy *>();
        QVERIFY(proxy);
        // All four participants are still in the proxy, although one row is shown.
        QCOMPARE(proxy->getImdnStatusList().size(), 4);
    }
};

// The QML items need a GUI application, so the guiless variant would not do here.
QTEST_MAIN(ImdnStatusProxyTest)
#include "tst_imdnstatusproxy.moc"
