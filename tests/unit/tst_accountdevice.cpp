/*
 * Builds SDK devices by hand and checks what the device classes make of them. A device becomes a
 * core on the SDK thread, through coreOf() or the list's buildDevices(). The finished cores are
 * then given to the list on the test's own thread, and its rows hand them out wrapped in handles.
 * The tests share no device, list or proxy, so they don't depend on the order in which they run.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "cores/account/AccountDeviceCore.hpp"
#include "cores/account/AccountDeviceGui.hpp"
#include "cores/account/AccountDeviceList.hpp"
#include "cores/account/AccountDeviceProxy.hpp"
#include "models/account/AccountDeviceModel.hpp"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/account_device.hh>

// The record of one listed device, its handle, and the order and signals of the device list without a service.
namespace {
// The uuid is derived from the name, so device("A") and device("B") are distinct devices, while
// two devices of the same name would share a uuid.
std::shared_ptr<parlovox::AccountDevice> device(const std::string &name, const std::string &userAgent = "",
                                                time_t lastUpdate = 0) {
    return std::make_shared<parlovox::AccountDevice>("uuid-" + name, name, userAgent, lastUpdate);
}

// The core is created on the SDK thread, where the lambda's own copy of the pointer keeps the
// device alive.
QSharedPointer<AccountDeviceCore> coreOf(const std::shared_ptr<parlovox::AccountDevice> &sdkDevice) {
    return inSdkThread([sdkDevice]() { return AccountDeviceCore::create(sdkDevice); });
}
} // namespace

class AccountDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void recordCopiesTheDevice_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("userAgent");
        // The column type has to be the one QFETCH names, hence qint64 here and a cast to time_t
        // only when the device is built.
        QTest::addColumn<qint64>("lastUpdate");
        QTest::newRow("phone") << "Phone of Ada"
                               << "App/5.2 (Android 14)" << qint64(1717171717);
        QTest::newRow("nothing said") << ""
                                      << "" << qint64(0);
        QTest::newRow("non-ASCII name") << "Téléphone d'Élise"
                                        << "App/5.2 (iOS 17)" << qint64(1600000000);
    }

    void recordCopiesTheDevice() {
        QFETCH(QString, name);
        QFETCH(QString, userAgent);
        QFETCH(qint64, lastUpdate);
        auto sdkDevice = device(name.toStdString(), userAgent.toStdString(), static_cast<time_t>(lastUpdate));
        auto core = coreOf(sdkDevice);
        QVERIFY(core);
        // Although it was created on the SDK thread, the core must belong to the application's
        // thread.
        QCOMPARE(core->thread(), App::getInstance()->thread());
        QCOMPARE(core->getDeviceName(), name);
        QCOMPARE(core->getUserAgent(), userAgent);
        // Never absent: 0 is the epoch, shown in the local time zone.
        QVERIFY(core->getLastUpdateTimestamp().isValid());
        // QDateTime compares instants, so the equality below would also hold for a UTC value; the
        // time zone needs its own check.
        QCOMPARE(core->getLastUpdateTimestamp().timeSpec(), Qt::LocalTime);
        QCOMPARE(core->getLastUpdateTimestamp().toSecsSinceEpoch(), lastUpdate);
        QCOMPARE(core->getLastUpdateTimestamp(), QDateTime::fromSecsSinceEpoch(lastUpdate));
        // The model gives the very device back, for its deletion.
        QVERIFY(core->getModel());
        // Compares the pointers, so an equal copy of the device would not pass.
        QCOMPARE(core->getModel()->getDevice(), sdkDevice);
    }

    void handlesShareTheirCore() {
        auto core = coreOf(device("Laptop"));
        // Watches the core without keeping it alive.
        QWeakPointer<AccountDeviceCore> weak = core;
        auto first = std::make_unique<AccountDeviceGui>(core);
        auto second = std::make_unique<AccountDeviceGui>(core);
        QCOMPARE(first->getCore(), second->getCore());
        // Without the test's own reference only the two handles keep the core, so their end
        // decides its lifetime.
        core.reset();
        first.reset();
        // The strong reference made here is a temporary and ends with the statement, so it does
        // not prolong the core's life.
        QVERIFY(weak.toStrongRef());
        QCOMPARE(second->getCore()->getDeviceName(), QStringLiteral("Laptop"));
        second.reset();
        QVERIFY(!weak.toStrongRef());
    }

    // The service lists the devices as they registered; the newest, listed last, comes first.
    void devicesAreShownInReverseOfTheServiceOrder_data() {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("three") << QStringList{"A", "B", "C"} << QStringList{"C", "B", "A"};
        QTest::newRow("one") << QStringList{"A"} << QStringList{"A"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }

    void devicesAreShownInReverseOfTheServiceOrder() {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, shown);
        auto list = AccountDeviceList::create();
        // The reversal comes from this descending proxy; the list itself is only checked for its
        // number of rows.
        AccountDeviceProxy::SortFilterList sorted(list.get(), Qt::DescendingOrder);
        QSignalSpy devicesSet(list.get(), &AccountDeviceList::devicesSet);
        std::list<std::shared_ptr<parlovox::AccountDevice>> devices;
        for (const auto &name : listed)
            devices.push_back(device(name.toStdString()));
        auto cores = inSdkThread([&list, &devices]() { return list->buildDevices(devices); });
        list->setDevices(cores);
        // Every answer of the service is told, also one without devices.
        QCOMPARE(devicesSet.count(), 1);
        QCOMPARE(list->rowCount(), listed.size());
        QStringList names;
        for (int row = 0; row < sorted.rowCount(); ++row) {
            // The variant carries a bare pointer to a handle made for this call, so the test takes
            // ownership and frees it at the end of each round.
            std::unique_ptr<AccountDeviceGui> handle(sorted.data(sorted.index(row, 0)).value<AccountDeviceGui *>());
            QVERIFY(handle && handle->getCore());
            names << handle->getCore()->getDeviceName();
        }
        QCOMPARE(names, shown);
    }

    // Rows give a new handle on the same core each time; anything but a row's display role gives nothing.
    void rowsGiveHandlesOnlyForTheirDisplayRole() {
        auto list = AccountDeviceList::create();
        auto cores = inSdkThread([&list]() { return list->buildDevices({device("A"), device("B")}); });
        list->setDevices(cores);
        std::unique_ptr<AccountDeviceGui> first(list->data(list->index(0, 0)).value<AccountDeviceGui *>());
        std::unique_ptr<AccountDeviceGui> again(list->data(list->index(0, 0)).value<AccountDeviceGui *>());
        QVERIFY(first && again);
        QVERIFY(first.get() != again.get());
        QCOMPARE(first->getCore(), again->getCore());
        QVERIFY(!list->data(list->index(0, 0), Qt::UserRole).isValid());
        // The list has rows 0 and 1, so row 2 is the first one past the end.
        QVERIFY(!list->data(list->index(2, 0)).isValid());
        QVERIFY(!list->data(QModelIndex()).isValid());
    }

    void proxyStartsWithoutAccountAndNamesItselfOnce() {
        AccountDeviceProxy proxy;
        QCOMPARE(proxy.getAccount(), nullptr);
        QSignalSpy named(&proxy, &AccountDeviceProxy::qmlNameChanged);
        QSignalSpy accountChanged(&proxy, &AccountDeviceProxy::accountChanged);
        proxy.setQmlName(QStringLiteral("devices"));
        proxy.setQmlName(QStringLiteral("devices"));
        // The second call passes the name already set and must stay silent.
        QCOMPARE(named.count(), 1);
        QVERIFY(proxy.log().contains(QStringLiteral("[AccountDeviceProxy]: devices ")));
        // No account is no change, and a deletion without account does nothing.
        proxy.setAccount(nullptr);
        QCOMPARE(accountChanged.count(), 0);
        proxy.deleteDevice(nullptr);
        QCOMPARE(proxy.rowCount(), 0);
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<AccountDeviceTest>(argc, argv);
}

#include "tst_accountdevice.moc"
