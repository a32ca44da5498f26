#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "models/core/CoreModel.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>

#include <unistd.h>

using ParlovoxEnums::Presence;

namespace {
constexpr int WaitMs = 10000;
constexpr auto MockInterface = "org.freedesktop.DBus.Mock";
constexpr auto Python = "/usr/bin/python3";
constexpr auto SessionPath = "/org/freedesktop/login1/session/c1";

QDBusMessage callLogind(const QString &path, const QString &interface, const QString &method,
                        const QVariantList &arguments) {
    auto message = QDBusMessage::createMethodCall("org.freedesktop.login1", path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection(QStringLiteral("mock")).call(message, QDBus::Block, WaitMs);
}

// logind with our session, up before the application first looks for it. Blocking calls only: no event may run
// before the application is ready.
bool startLogind(QProcess &logind, const QString &busAddress) {
    if (!QDBusConnection::connectToBus(busAddress, "mock").isConnected())
        return false;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", busAddress);
    logind.setProcessEnvironment(env);
    logind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    logind.start(Python, {"-m", "dbusmock", "--system", "--template", "logind"});
    if (!logind.waitForStarted(WaitMs))
        return false;
    for (int waited = 0;
         !QDBusConnection(QStringLiteral("mock")).interface()->isServiceRegistered("org.freedesktop.login1");
         waited += 50) {
        if (waited > WaitMs)
            return false;
        QThread::msleep(50);
    }
    return callLogind("/org/freedesktop/login1", MockInterface, "AddSession",
                      {"c1", "seat0", quint32(getuid()), "tester", true})
                   .type() == QDBusMessage::ReplyMessage &&
           callLogind("/org/freedesktop/login1", MockInterface, "AddMethod",
                      {"org.freedesktop.login1.Manager", "GetSessionByPID", "u", "o",
                       QStringLiteral("ret = dbus.ObjectPath('%1')").arg(SessionPath)})
                   .type() == QDBusMessage::ReplyMessage;
}
} // namespace

// Presence that follows the user's windows, and the return of a locked session, with logind mocked on a
// private bus.
class ActivityTest : public QObject {
    Q_OBJECT

    QQuickWindow mMainWindow;
    QQuickWindow mOtherWindow;
    QSharedPointer<AccountCore> mAccount;

    // The mocked session's Lock and Unlock methods send the signals of the same names, as a screen locker would.
    void emitSessionSignal(const QString &name) {
        QCOMPARE(callLogind(SessionPath, "org.freedesktop.login1.Session", name, {}).type(),
                 QDBusMessage::ReplyMessage);
    }

    void activate(QWindow &window) {
        window.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window.isActive(), WaitMs);
    }

private slots:
    void initTestCase() {
        // An account that publishes its presence, to nobody.
        inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:alice@127.0.0.1"));
            params->setServerAddress(
                parlovox::Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(testpeers::freePort())));
            params->enableRegister(false);
            params->enablePublish(true);
            auto account = core->createAccount(params);
            core->addAccount(account);
            core->setDefaultAccount(account);
            return true;
        });
        App::getInstance()->setAccountList(AccountList::create());
        QTRY_VERIFY_WITH_TIMEOUT((mAccount = App::getInstance()->getAccountList()->getDefaultAccountCore()), WaitMs);

        mMainWindow.resize(200, 200);
        mOtherWindow.resize(200, 200);
        mMainWindow.show();
        mOtherWindow.show();
        activate(mMainWindow);
        App::getInstance()->setMainWindow(&mMainWindow);
    }

    void cleanupTestCase() {
        mAccount.reset();
        App::getInstance()->setAccountList(nullptr);
    }

    // Leaving every window of the program turns Online to Away, and coming back turns it Online again.
    void onlineTurnsAwayAndBack() {
        emit mAccount->lSetPresence(Presence::Online, false, false);
        QTRY_COMPARE_WITH_TIMEOUT(mAccount->getPresence(), Presence::Online, WaitMs);
        activate(mOtherWindow);
        QTRY_COMPARE_WITH_TIMEOUT(mAccount->getPresence(), Presence::Away, WaitMs);
        activate(mMainWindow);
        QTRY_COMPARE_WITH_TIMEOUT(mAccount->getPresence(), Presence::Online, WaitMs);
    }

    // A presence the user chose is never changed by activity, in either direction.
    void chosenPresenceStays_data() {
        QTest::addColumn<Presence>("presence");
        QTest::newRow("busy") << Presence::Busy;
        QTest::newRow("do not disturb") << Presence::DoNotDisturb;
    }

    void chosenPresenceStays() {
        QFETCH(Presence, presence);
        emit mAccount->lSetPresence(presence, true, false);
        QTRY_COMPARE_WITH_TIMEOUT(mAccount->getPresence(), presence, WaitMs);
        QSignalSpy changes(mAccount.get(), &AccountCore::presenceChanged);
        activate(mOtherWindow);
        activate(mMainWindow);
        // Whatever activity asked has come back by the time this round trip through the SDK thread ends.
        inSdkThread([]() { return true; });
        QCoreApplication::processEvents();
        QCOMPARE(mAccount->getPresence(), presence);
        QCOMPARE(changes.count(), 0);
        emit mAccount->lResetToAutomaticPresence(true, true);
        // The SDK thread logs the request: done before the next case starts, since the test log names the current
        // case on every line and is not to be read while it changes.
        inSdkThread([]() { return true; });
    }

    // An unlock of the session reaches the interface once. That a lock stays silent is the session watcher's own
    // test; here the session was looked up while the program started.
    void sessionUnlockReachesTheInterface() {
        QSignalSpy unlocked(App::getInstance(), &App::sessionUnlocked);
        emitSessionSignal("Unlock");
        QTRY_COMPARE_WITH_TIMEOUT(unlocked.count(), 1, WaitMs);
        emitSessionSignal("Unlock");
        QTRY_COMPARE_WITH_TIMEOUT(unlocked.count(), 2, WaitMs);
    }
};

int main(int argc, char *argv[]) {
    // The system bus of this process is a private one, where logind is mocked.
    QProcess busDaemon;
    busDaemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!busDaemon.waitForStarted(WaitMs) || !busDaemon.waitForReadyRead(WaitMs))
        return 1;
    const QString busAddress = QString::fromUtf8(busDaemon.readLine()).trimmed();
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress.toUtf8());

    QProcess logind;
    inprocess::Options options;
    options.beforeCore = [&](const QTemporaryDir &) { return startLogind(logind, busAddress); };
    options.afterTests = [&]() {
        logind.terminate();
        logind.waitForFinished(5000);
        QDBusConnection::disconnectFromBus("mock");
    };
    const int result = inprocess::run<ActivityTest>(argc, argv, options);
    busDaemon.terminate();
    busDaemon.waitForFinished(5000);
    return result;
}

#include "tst_activity.moc"
