/*
 * Checks that a registrar's digest challenge makes the main window ask for a password, and that a
 * request for an identity without an account does not. A Kamailio server plays the registrar,
 * while a small QML window records each request and keeps the callback that takes the answer.
 * Accounts are created and read in the SDK thread, and the main thread polls for the outcome. The
 * order of the tests matters: the first adds the account that the second needs as its matching
 * one.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>

namespace {
// Upper limit in milliseconds for each polled check; a check ends as soon as its condition holds.
constexpr int WaitMs = 15000;
// Given to the registrar as the user's password and to the callback as the user's answer;
// registration succeeds only if the two agree.
constexpr auto AlicePassword = "alice-Pw-3kQ8z";

// The main window's password dialog, answered by the test.
constexpr auto WindowQml = R"(
import QtQuick
Window {
    property var requests: []
    property QtObject callback: null
    function reauthenticateAccount(identity, domain, answer) {
        requests = requests.concat([identity + "@" + domain])
        callback = answer
    }
    function showInformationPopup(title, description, isSuccess) {}
}
)";
} // namespace

// A digest challenge of the registrar asks the user for the password of the account it concerns.
class CliAuthenticationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Kamailio> mRegistrar;
    // Declared before the window it creates: members are destroyed in reverse order, so the engine
    // outlives the window.
    QQmlEngine mQml;
    std::unique_ptr<QQuickWindow> mWindow;

    // One user@domain entry per request, in order of arrival, so a repeated question shows as a
    // second entry.
    QStringList requests() const { return mWindow->property("requests").toStringList(); }

    // Adds an account with no credentials; the registrar challenges it at once.
    void addAccount(const std::string &identity) {
        // Read in the calling thread and copied into the lambda, which then needs nothing from the
        // test object.
        const std::string server = "sip:" + mRegistrar->address(testpeers::Transport::Udp);
        inSdkThread([server, identity]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto params = engine->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress(identity));
            params->setServerAddress(parlovox::Factory::get()->createAddress(server));
            return engine->addAccount(engine->createAccount(params));
        });
    }

    // Compares URI texts, so the identity has to be written as asStringUriOnly gives it. None also
    // stands for an account that is not in the list, which lets a caller simply poll for Ok.
    static parlovox::RegistrationState stateOf(const std::string &identity) {
        return inSdkThread([identity]() {
            for (const auto &account : CoreModel::getInstance()->getCore()->getAccountList())
                if (account->getParams()->getIdentityAddress()->asStringUriOnly() == identity)
                    return account->getState();
            return parlovox::RegistrationState::None;
        });
    }

private slots:
    void initTestCase() {
        // An exception from the server's start is turned into a failure with its reason; when
        // initTestCase fails, Qt Test skips the test functions.
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", AlicePassword}};
            options.transports = {testpeers::Transport::Udp};
            mRegistrar = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        QQmlComponent component(&mQml);
        component.setData(WindowQml, QUrl());
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        // The pointer is null if the QML did not load or its root is not a window; errorString
        // gives the reason for a failed load.
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        // Set before any account is added, since a challenge can follow at once and needs a window
        // to ask in.
        App::getInstance()->setMainWindow(mWindow.get());
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->isCoreStarted(), WaitMs);
    }

    void cleanupTestCase() {
        // The application lets go of the window before it is destroyed, so it is not left with one
        // that no longer exists.
        App::getInstance()->setMainWindow(nullptr);
        mWindow.reset();
    }

    void passwordOfTheUserRegistersTheAccount() {
        const std::string identity = "sip:alice@" + mRegistrar->domain();
        addAccount(identity);
        QTRY_COMPARE_WITH_TIMEOUT(requests(), QStringList{QString::fromStdString("alice@" + mRegistrar->domain())},
                                  WaitMs);
        auto callback = mWindow->property("callback").value<QObject *>();
        QVERIFY(callback);
        // The call goes by name and argument type, so both have to match the callback's
        // declaration; the password therefore travels as a QVariant.
        QMetaObject::invokeMethod(callback, "cb", Q_ARG(QVariant, QString::fromLatin1(AlicePassword)));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(identity), parlovox::RegistrationState::Ok, WaitMs);
    }

    // The registrar challenges an identity that is not one of ours: nothing is asked.
    void requestForNoAccountOpensNothing() {
        // Empties what the first test left. The same entry is expected at the end, and the old one
        // would satisfy that check before anything had arrived.
        mWindow->setProperty("requests", QVariantList{});
        const bool prompted = inSdkThread([this]() {
            auto engine = CoreModel::getInstance()->getCore();
            // The first identity has the right domain and an unknown user, the second a known user
            // and a foreign domain, so a match on only one half shows up.
            auto stranger =
                std::make_shared<parlovox::AuthInfo>("mallory", "", "", "", mRegistrar->domain(), mRegistrar->domain());
            auto otherDomain =
                std::make_shared<parlovox::AuthInfo>("alice", "", "", "", "elsewhere.test", "elsewhere.test");
            emit CoreModel::getInstance()->authenticationRequested(engine, stranger, parlovox::AuthMethod::HttpDigest);
            emit CoreModel::getInstance()->authenticationRequested(engine, otherDomain,
                                                                   parlovox::AuthMethod::HttpDigest);
            return true;
        });
        QVERIFY(prompted);
        // A request that does match is posted after the two: once it is seen, the others were dropped.
        inSdkThread([this]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto alice =
                std::make_shared<parlovox::AuthInfo>("alice", "", "", "", mRegistrar->domain(), mRegistrar->domain());
            emit CoreModel::getInstance()->authenticationRequested(engine, alice, parlovox::AuthMethod::HttpDigest);
            return 0;
        });
        // The list must hold exactly this entry: a question for either of the other two would
        // stand in front of it.
        QTRY_COMPARE_WITH_TIMEOUT(requests(), QStringList{QString::fromStdString("alice@" + mRegistrar->domain())},
                                  WaitMs);
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<CliAuthenticationTest>(argc, argv);
}

#include "tst_cliauthentication.moc"
