#include "HttpJson.hpp"
#include "InProcessApp.hpp"
#include "Recorder.hpp"
#include "SdkThread.hpp"
#include "SpyWaits.hpp"
#include "Thread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountDeviceCore.hpp"
#include "cores/account/AccountDeviceGui.hpp"
#include "cores/account/AccountDeviceProxy.hpp"
#include "cores/account/AccountGui.hpp"
#include "models/core/CoreModel.hpp"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/logging.hh>

#include <testpeers/account_service.hh>

// The devices of an account as the account settings show them, from the account service of the peers.
namespace {
constexpr int EventTimeoutMs = 20000;
constexpr auto Domain = "quilbex7.test";

// Listed by the service in the order they registered: the oldest first.
constexpr auto Seed = R"json({"accounts": [{"username": "carol", "password": "carol-password", "devices": [
    {"uuid": "d-1", "name": "Old phone", "user_agent": "App/1.0 (Android 9)", "last_update": 1700000000},
    {"uuid": "d-2", "name": "Laptop", "user_agent": "App/2.1 (Linux)", "last_update": 1710000000},
    {"uuid": "d 3", "name": "", "user_agent": "", "last_update": 1720000000}]},
  {"username": "dave", "password": "dave-password", "devices": [
    {"uuid": "e-1", "name": "Desk phone", "user_agent": "App/3.0 (Windows)", "last_update": 1730000000}]},
  {"username": "erin", "password": "erin-password", "devices_delay_ms": 1500, "devices": [
    {"uuid": "f-1", "name": "Tablet", "user_agent": "App/3.1 (iPadOS)", "last_update": 1740000000}]}]})json";

std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

struct Row {
    QString name;
    QString userAgent;
    QDateTime lastUpdate;
};

QList<Row> rowsOf(const AccountDeviceProxy &proxy) {
    QList<Row> rows;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        auto gui = proxy.data(proxy.index(row, 0)).value<AccountDeviceGui *>();
        if (!gui)
            return {};
        auto core = gui->getCore();
        rows.append({core->getDeviceName(), core->getUserAgent(), core->getLastUpdateTimestamp()});
        delete gui;
    }
    return rows;
}

// Counts the device-list answers the engine has read, on whichever thread read them.
class DeviceListAnswers : public parlovox::LoggingServiceListener {
public:
    void onLogMessageWritten(const std::shared_ptr<parlovox::LoggingService> &, const std::string &, parlovox::LogLevel,
                             const std::string &message) override {
        if (message.find("device list: status") != std::string::npos)
            mAnswers.add(message);
    }
    std::size_t count() const { return mAnswers.values().size(); }

private:
    Recorder<std::string> mAnswers;
};

// Listens to the engine's log for as long as it lives.
class EngineLogListening {
public:
    explicit EngineLogListening(std::shared_ptr<parlovox::LoggingServiceListener> listener)
        : mListener(std::move(listener)) {
        parlovox::LoggingService::get()->addListener(mListener);
    }
    ~EngineLogListening() { parlovox::LoggingService::get()->removeListener(mListener); }
    EngineLogListening(const EngineLogListening &) = delete;
    EngineLogListening &operator=(const EngineLogListening &) = delete;

private:
    std::shared_ptr<parlovox::LoggingServiceListener> mListener;
};

QStringList namesOf(const AccountDeviceProxy &proxy) {
    QStringList names;
    for (const auto &row : rowsOf(proxy))
        names << row.name;
    return names;
}
} // namespace

class AccountDevicesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::AccountService> mService;

    // An account of the engine that does not register; with a password, the service knows who asks.
    static QSharedPointer<AccountCore> accountCore(const QString &username, const QString &password) {
        return inSdkThread([username, password]() {
            auto params = engine()->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress(
                QStringLiteral("sip:%1@%2").arg(username, Domain).toStdString()));
            params->enableRegister(false);
            auto account = engine()->createAccount(params);
            engine()->addAccount(account);
            if (!password.isEmpty())
                engine()->addAuthInfo(parlovox::Factory::get()->createAuthInfo(username.toStdString(), "",
                                                                               password.toStdString(), "", "", Domain));
            return AccountCore::create(account);
        });
    }

    // The device lists the service was asked for by a signed request.
    int signedDeviceListRequests() const {
        int count = 0;
        for (const auto &entry : getJson(QString::fromStdString(mService->url("/control/requests"))).array()) {
            const auto request = entry.toObject();
            if (request["method"].toString() == "GET" && request["path"].toString() == "/api/accounts/me/devices" &&
                !request["auth"].toString().isEmpty())
                ++count;
        }
        return count;
    }

    // The deletions the service received signed (the unsigned first try only earns the digest challenge).
    QStringList deletions() const {
        QStringList paths;
        for (const auto &entry : getJson(QString::fromStdString(mService->url("/control/requests"))).array()) {
            const auto request = entry.toObject();
            if (request["method"].toString() == "DELETE" && !request["auth"].toString().isEmpty())
                paths << request["path"].toString();
        }
        return paths;
    }

private slots:
    void init() {
        try {
            mService = std::make_unique<testpeers::AccountService>(
                testpeers::AccountService::Options{.domain = Domain, .seed = Seed});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const std::string api = mService->apiUrl();
        inSdkThread([api]() { engine()->getConfig()->setString("account_creator", "url", api); });
    }

    void cleanup() {
        inSdkThread([]() {
            for (const auto &account : engine()->getAccountList())
                engine()->removeAccount(account);
            for (const auto &info : engine()->getAuthInfoList())
                engine()->removeAuthInfo(info);
        });
        mService.reset();
    }

    // Newest first, with name, user agent and the last update in local time; a deletion fetches the list again.
    void listsDevicesNewestFirstAndRefetchesAfterADeletion() {
        AccountDeviceProxy proxy;
        QSignalSpy devicesSet(&proxy, &AccountDeviceProxy::devicesSet);
        QSignalSpy errors(&proxy, &AccountDeviceProxy::requestError);
        QSignalSpy accountChanged(&proxy, &AccountDeviceProxy::accountChanged);
        auto core = accountCore("carol", "carol-password");
        AccountGui account(core);
        proxy.setAccount(&account);
        QCOMPARE(accountChanged.count(), 1);
        QVERIFY(waitForCount(devicesSet, 1));
        QCOMPARE(errors.count(), 0);

        const auto rows = rowsOf(proxy);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].name, QString());
        QCOMPARE(rows[0].userAgent, QString());
        QCOMPARE(rows[1].name, QStringLiteral("Laptop"));
        QCOMPARE(rows[1].userAgent, QStringLiteral("App/2.1 (Linux)"));
        QCOMPARE(rows[2].name, QStringLiteral("Old phone"));
        QCOMPARE(rows[2].userAgent, QStringLiteral("App/1.0 (Android 9)"));
        const qint64 stamps[] = {1720000000, 1710000000, 1700000000};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(rows[row].lastUpdate.toSecsSinceEpoch(), stamps[row]);
            QCOMPARE(rows[row].lastUpdate.timeSpec(), Qt::LocalTime);
        }

        // The same account again changes nothing and fetches nothing.
        AccountGui sameAccount(core);
        proxy.setAccount(&sameAccount);
        QCOMPARE(accountChanged.count(), 1);
        QCOMPARE(proxy.rowCount(), 3);

        // Deleting the device without a name: the key goes percent-encoded, the list comes again without it.
        std::unique_ptr<AccountDeviceGui> unnamed(proxy.data(proxy.index(0, 0)).value<AccountDeviceGui *>());
        proxy.deleteDevice(unnamed.get());
        QVERIFY(waitForCount(devicesSet, 2));
        QCOMPARE(namesOf(proxy), (QStringList{"Laptop", "Old phone"}));
        QCOMPARE(deletions(), QStringList{"/api/accounts/me/devices/d%203"});
        QCOMPARE(errors.count(), 0);
    }

    // A failed deletion shows the service's own text and leaves the rows as they were.
    void aFailedDeletionShowsTheServiceText() {
        AccountDeviceProxy proxy;
        QSignalSpy devicesSet(&proxy, &AccountDeviceProxy::devicesSet);
        QSignalSpy errors(&proxy, &AccountDeviceProxy::requestError);
        AccountGui account(accountCore("carol", "carol-password"));
        proxy.setAccount(&account);
        QVERIFY(waitForCount(devicesSet, 1));
        std::unique_ptr<AccountDeviceGui> laptop(proxy.data(proxy.index(1, 0)).value<AccountDeviceGui *>());
        QVERIFY(laptop);
        proxy.deleteDevice(laptop.get());
        QVERIFY(waitForCount(devicesSet, 2));
        QCOMPARE(namesOf(proxy), (QStringList{"", "Old phone"}));

        // The same device a second time: the service no longer knows it.
        proxy.deleteDevice(laptop.get());
        QVERIFY(waitForCount(errors, 1));
        QCOMPARE(errors.takeFirst().at(0).toString(), QStringLiteral("Unknown device"));
        QCOMPARE(devicesSet.count(), 2);
        QCOMPARE(namesOf(proxy), (QStringList{"", "Old phone"}));
    }

    // Another account chosen while the devices of the first are on their way: the answer for the first is
    // dropped, whether it is a list or a refusal, and however late it comes.
    void showsOnlyTheChosenAccountsDevices_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("switchOnceRead");
        QTest::newRow("answer held up by a slow service") << "erin"
                                                          << "erin-password" << false;
        QTest::newRow("devices read, not yet shown") << "carol"
                                                     << "carol-password" << true;
        QTest::newRow("refusal read, not yet shown") << "carol"
                                                     << "" << true;
    }

    void showsOnlyTheChosenAccountsDevices() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, switchOnceRead);
        AccountDeviceProxy proxy;
        QSignalSpy devicesSet(&proxy, &AccountDeviceProxy::devicesSet);
        QSignalSpy errors(&proxy, &AccountDeviceProxy::requestError);
        AccountGui chosen(accountCore("dave", "dave-password"));
        AccountGui first(accountCore(username, password));
        proxy.setAccount(&chosen);
        QVERIFY(waitForCount(devicesSet, 1));

        auto answers = std::make_shared<DeviceListAnswers>();
        EngineLogListening listening(answers);
        proxy.setAccount(&first);
        if (switchOnceRead) {
            // The SDK thread runs until the engine has read the answer, while this thread takes no event: what the
            // list does with that answer still waits in this thread's queue when the account changes.
            QVERIFY(inSdkThread([answers]() {
                return QTest::qWaitFor([answers]() { return answers->count() >= 1; }, EventTimeoutMs);
            }));
        } else {
            QVERIFY(QTest::qWaitFor([this]() { return signedDeviceListRequests() >= 2; }, EventTimeoutMs));
            QCOMPARE(answers->count(), 0u);
        }
        proxy.setAccount(&chosen);
        QVERIFY(waitForCount(devicesSet, 2));
        // Both answers read and whatever they started run to the end.
        QVERIFY(QTest::qWaitFor([answers]() { return answers->count() >= 2; }, EventTimeoutMs));
        inSdkThread([]() {});
        QCoreApplication::sendPostedEvents();

        QCOMPARE(namesOf(proxy), QStringList{"Desk phone"});
        QCOMPARE(devicesSet.count(), 2);
        QCOMPARE(errors.count(), 0);
    }

    // A fetch the service refuses shows the fixed text, never the service's, and no devices.
    void aFailedFetchShowsItsError() {
        AccountDeviceProxy proxy;
        QSignalSpy devicesSet(&proxy, &AccountDeviceProxy::devicesSet);
        QSignalSpy errors(&proxy, &AccountDeviceProxy::requestError);
        AccountGui account(accountCore("carol", ""));
        proxy.setAccount(&account);
        QVERIFY(waitForCount(errors, 1));
        QCOMPARE(errors.takeFirst().at(0).toString(), QStringLiteral("Error retrieving devices"));
        QCOMPARE(devicesSet.count(), 0);
        QCOMPARE(proxy.rowCount(), 0);
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<AccountDevicesTest>(argc, argv);
}

#include "tst_accountdevices.moc"
