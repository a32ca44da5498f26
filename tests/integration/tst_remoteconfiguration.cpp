/*
 * Runs one end-to-end scenario in the live application: a fresh profile with no account fetches an
 * XML configuration over HTTP, and the program must come back with a new window, alice registered
 * and the main page open. The entry point supplies the user and a profile writer to the suite
 * runner, and the test then builds the XML from the running registrar's domain and address. The
 * static helpers look up the application's current objects on every call, because the restart
 * replaces the window and settings under test. The checks run in order: new window, registration,
 * page, then settings.
 */
#include "App.hpp"
#include "SdkThread.hpp"
#include "WindowSuiteMain.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include <parlovox/account.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/wait.hh>

using namespace std::chrono_literals;

namespace {
constexpr int EventTimeoutMs = 20000;
constexpr auto AlicePassword = "alice-Remote-5v1";
constexpr auto ProvisionedTitle = "Quilbex7 provisioned";

std::unique_ptr<testpeers::Kamailio> gKamailio;
// Written into the profile as the SIP UDP port, so it must be set before writeProfile runs.
int gSipPort = 0;

// The user has no account yet: the configuration fetched later brings alice's, registered at kamailio.
bool writeProfile(const QTemporaryDir &) {
    // The location depends on XDG_CONFIG_HOME at the time of the call, not on the directory passed
    // in.
    const QString folder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("quilbex7");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + "/parlovoxrc");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("[sip]\nbind_address=127.0.0.1\nsip_udp_port=%1\nsip_tcp_port=-1\nsip_tls_port=-1\n"
                              "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                              "ringer_dev_id=Null: null\n")
                   .arg(QString::number(gSipPort))
                   .toUtf8());
    return file.error() == QFile::NoError;
}

// Needs a live gKamailio. The four-argument arg() fills all markers in one pass, so a value that
// itself contains "%1" is not expanded again. %1, the domain, serves the identity, the realm and
// the auth domain, which keeps the credentials matched to the account.
QByteArray configurationWithAlice() {
    const QString domain = QString::fromStdString(gKamailio->domain());
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<config xmlns=\"https://quilbex7.test/xsds/pvconfig.xsd\">\n"
               "  <section name=\"ui\"><entry name=\"window_title\" overwrite=\"true\">%4</entry></section>\n"
               "  <section name=\"proxy_0\">\n"
               "    <entry name=\"reg_identity\" overwrite=\"true\">sip:alice@%1</entry>\n"
               "    <entry name=\"reg_proxy\" overwrite=\"true\">sip:%2</entry>\n"
               "    <entry name=\"reg_sendregister\" overwrite=\"true\">1</entry>\n"
               "    <entry name=\"reg_expires\" overwrite=\"true\">3600</entry>\n"
               "  </section>\n"
               "  <section name=\"auth_info_0\">\n"
               "    <entry name=\"username\" overwrite=\"true\">alice</entry>\n"
               "    <entry name=\"passwd\" overwrite=\"true\">%3</entry>\n"
               "    <entry name=\"realm\" overwrite=\"true\">%1</entry>\n"
               "    <entry name=\"domain\" overwrite=\"true\">%1</entry>\n"
               "  </section>\n"
               "</config>\n")
        .arg(domain, QString::fromStdString(gKamailio->address(testpeers::Transport::Udp)),
             QString::fromLatin1(AlicePassword), QString::fromLatin1(ProvisionedTitle))
        .toUtf8();
}
} // namespace

// A configuration fetched from an HTTP server over the real main window of a user who has no account yet: the program
// restarts on it, on the settings it brings, and leaves the start pages for the main page over the account it adds.
class RemoteConfigurationTest : public QObject {
    Q_OBJECT

    static QQuickWindow *window() { return App::getInstance()->getMainWindow(); }

    // Returns false while the list or default account is null, so it can be polled throughout the
    // restart.
    static bool registered() {
        const auto accounts = App::getInstance()->getAccountList();
        const auto account = accounts ? accounts->getDefaultAccountCore() : nullptr;
        return account && account->getRegistrationState() == ParlovoxEnums::RegistrationState::Ok;
    }

    // Null when there is no window or no stack view yet, which callers treat as "not there yet".
    static QQuickItem *currentItem() {
        auto stack = window() ? window()->findChild<QQuickItem *>(QStringLiteral("mainWindowStackView")) : nullptr;
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    static QString currentPage() {
        auto page = currentItem();
        return page ? page->objectName() : QString();
    }

    // Recognises the page by a descendant item rather than by the page's own object name.
    static bool welcomePageShown() {
        auto page = currentItem();
        return page && page->findChild<QQuickItem *>(QStringLiteral("welcomeTitle"));
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), EventTimeoutMs * 3);
        QTRY_VERIFY_WITH_TIMEOUT(welcomePageShown(), EventTimeoutMs);
        // Starting from zero accounts ensures that the account registered later came from the
        // fetched configuration.
        QCOMPARE(App::getInstance()->getAccountList()->getCount(), 0);
    }

    void aConfigurationThatAddsAnAccountOpensTheMainPage() {
        // Declared before the server, so the server object is destroyed first and the folder it
        // serves and logs into outlives it.
        QTemporaryDir served;
        QVERIFY(served.isValid());
        {
            // The inner scope closes the file, flushing the whole XML to disk before the server
            // can hand it out.
            QFile file(served.filePath("quilbex7.xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(configurationWithAlice());
        }
        const quint16 port = testpeers::freePort();
        testpeers::Process server({.command = {"python3", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                                               served.path().toStdString(), std::to_string(port)},
                                   .logFile = served.filePath("server.log").toStdString()});
        // The process starts before it listens; fetching earlier could be refused.
        QVERIFY(testpeers::waitUntil([&] { return testpeers::portBound(testpeers::Transport::Tcp, port); }, 30s));

        QPointer<QQuickWindow> before = window();
        // Tracks the object through a weak pointer. Keeping the owning pointer here would hold the
        // old core alive, and the later isNull() check could not succeed.
        QPointer<SettingsCore> settingsBefore = App::getInstance()->getSettings().get();
        QVERIFY(settingsBefore);
        App::getInstance()->useFetchConfig(QStringLiteral("http://127.0.0.1:%1/quilbex7.xml").arg(port));
        // Both halves matter: window() alone would already be true for the old window. Allows 3 ×
        // 20000 ms, one minute, for the restart.
        QTRY_VERIFY_WITH_TIMEOUT(before.isNull() && window(), EventTimeoutMs * 3);
        QTRY_VERIFY_WITH_TIMEOUT(registered(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("mainPage"), EventTimeoutMs);
        // The restarted engine came with its own settings core, which the application holds and QML reads; the one
        // of the stopped engine is gone.
        const auto settings = App::getInstance()->getSettings();
        QVERIFY(settings);
        QCOMPARE(settings.get(), SettingsCore::getInstance());
        // Polled, since the old core may be released later than the old window.
        QTRY_VERIFY_WITH_TIMEOUT(settingsBefore.isNull(), EventTimeoutMs);
        QCOMPARE(settings->property("windowTitle").toString(), QString::fromLatin1(ProvisionedTitle));
        QTRY_COMPARE_WITH_TIMEOUT(window()->title(), QString::fromLatin1(ProvisionedTitle), EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    windowsuite::Peers peers;
    // The same password goes into the served XML, so the registrar accepts the provisioned
    // account.
    peers.users = {{"alice", AlicePassword}};
    peers.beforeCore = writeProfile;
    return windowsuite::runWithKamailio<RemoteConfigurationTest>(argc, argv, gKamailio, gSipPort, peers);
}

#include "tst_remoteconfiguration.moc"
