#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "models/core/CoreModel.hpp"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQuickTest/quicktest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/call.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/xvfb.hh>

// The Calls tab of the real main window on a virtual display, used as a user would: a call typed into the new-call
// form reaches a second engine through kamailio, and the history then shows it with its detail.
namespace {
constexpr int StartTimeoutMs = 30000;
constexpr int EventTimeoutMs = 20000;
constexpr auto AlicePassword = "alice-History-7q";
constexpr auto BobPassword = "bob-History-8r";

std::unique_ptr<testpeers::Kamailio> gKamailio;
int gSipPort = 0;

QString accountSection(const QString &user, const QString &password) {
    const QString domain = QString::fromStdString(gKamailio->domain());
    return QStringLiteral("[proxy_0]\nreg_identity=sip:%1@%2\nreg_proxy=sip:%3\nreg_sendregister=1\n"
                          "[auth_info_0]\nusername=%1\npasswd=%4\nrealm=%2\ndomain=%2\n")
        .arg(user, domain, QString::fromStdString(gKamailio->address(testpeers::Transport::Udp)), password);
}

bool writeAccount(const QTemporaryDir &) {
    const QString folder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("quilbex7");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + "/parlovoxrc");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((QStringLiteral("[sip]\nbind_address=127.0.0.1\nsip_udp_port=%1\nsip_tls_port=-1\n"
                               "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                               "ringer_dev_id=Null: null\n")
                    .arg(gSipPort) +
                accountSection(QStringLiteral("alice"), QString::fromLatin1(AlicePassword)))
                   .toUtf8());
    return true;
}

// Bob's phone: another engine registered at the same kamailio, answering every call.
class AnsweringPhone : public parlovox::CoreListener {
public:
    AnsweringPhone() {
        const std::string path = mFolder.filePath(QStringLiteral("parlovoxrc")).toStdString();
        std::ofstream(path) << "[sip]\nbind_address=127.0.0.1\nsip_udp_port=" << testpeers::freePort()
                            << "\nsip_tcp_port=-1\nsip_tls_port=-1\n"
                               "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                            << accountSection(QStringLiteral("bob"), QString::fromLatin1(BobPassword)).toStdString();
        core = parlovox::Factory::get()->createCore(path, "", nullptr);
        core->start();
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this]() { core->iterate(); });
        mTimer.start();
    }
    ~AnsweringPhone() override {
        mTimer.stop();
        core->stop();
    }
    bool registered() const {
        const auto account = core->getDefaultAccount();
        return account && account->getState() == parlovox::RegistrationState::Ok;
    }

    std::shared_ptr<parlovox::Core> core;
    std::shared_ptr<parlovox::Call> call;

private:
    void onCallStateChanged(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &incoming,
                            parlovox::Call::State state, const std::string &) override {
        if (state == parlovox::Call::State::IncomingReceived) {
            call = incoming;
            incoming->accept();
        }
    }

    QTemporaryDir mFolder;
    QTimer mTimer;
};
} // namespace

class CallPageTest : public QObject {
    Q_OBJECT

    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }

    QQuickItem *find(const QString &name) const {
        if (!window())
            return nullptr;
        for (auto item : window()->findChildren<QQuickItem *>(name))
            if (item->isVisible())
                return item;
        return nullptr;
    }

    QQuickItem *tabButton(int index) const {
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(find(QStringLiteral("tabbar")), "itemAt", Q_RETURN_ARG(QQuickItem *, button),
                                  Q_ARG(int, index));
        return button;
    }

    void click(QQuickItem *target) {
        QVERIFY(target);
        QTRY_VERIFY_WITH_TIMEOUT(target->isVisible() && target->width() > 0, EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    void screenshot(const QString &name) {
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QVERIFY(window()->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/callpage-%1.png").arg(name)));
    }

    static QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

    // A child of the list's row, not of a row that a reload replaced and that waits for its deletion.
    static QQuickItem *inRow(QQuickItem *list, int row, const QString &name) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        return item ? item->findChild<QQuickItem *>(name) : nullptr;
    }

    std::shared_ptr<AnsweringPhone> mBob;

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("tabbar")), StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getDefaultAccount()->getState(); }),
                                  parlovox::RegistrationState::Ok, EventTimeoutMs);
        mBob = std::make_shared<AnsweringPhone>();
        mBob->core->addListener(mBob);
        QTRY_VERIFY_WITH_TIMEOUT(mBob->registered(), EventTimeoutMs);
    }

    void cleanupTestCase() {
        if (mBob)
            mBob->core->removeListener(mBob);
        mBob.reset();
    }

    void emptyHistoryOffersANewCall() {
        click(tabButton(0));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("emptyHistoryText")), EventTimeoutMs);
        QCOMPARE(text(find(QStringLiteral("emptyHistoryText"))), QStringLiteral("No call in history"));
        QVERIFY(!find(QStringLiteral("historySearchBar")));
        screenshot("empty");
    }

    // Typed into the new-call form and sent with the dial pad's call key, the call reaches Bob, who answers.
    void callTypedInTheNewCallFormReachesTheTopOfTheHistory() {
        click(find(QStringLiteral("newCallButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("newCallForm")), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("listStackView"))->property("busy").toBool(), EventTimeoutMs);
        auto form = find(QStringLiteral("newCallForm"));
        screenshot("newcall");
        click(form->findChild<QQuickItem *>(QStringLiteral("numericPadButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("launchCallButton")), EventTimeoutMs);
        click(form->findChild<QQuickItem *>(QStringLiteral("searchField")));
        const QString bob = QStringLiteral("sip:bob@") + QString::fromStdString(gKamailio->domain());
        for (const QChar character : bob)
            QTest::keyClick(window(), character.toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(form->property("searchBar").value<QObject *>()->property("text").toString(), bob,
                                  EventTimeoutMs);
        screenshot("typed");
        click(find(QStringLiteral("launchCallButton")));

        QTRY_VERIFY_WITH_TIMEOUT(mBob->call && mBob->call->getState() == parlovox::Call::State::StreamsRunning,
                                 EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(1), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(calls().front()), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        mBob->call->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(calls().size(), size_t(0), EventTimeoutMs);

        // Back to the history, where the ended call is the first row.
        click(find(QStringLiteral("newCallBackButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("historyListView")), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("listStackView"))->property("busy").toBool(), EventTimeoutMs);
        auto list = find(QStringLiteral("historyListView"));
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 1, EventTimeoutMs);
        screenshot("history");
        QTRY_COMPARE_WITH_TIMEOUT(text(inRow(list, 0, QStringLiteral("historyName"))), QStringLiteral("bob"),
                                  EventTimeoutMs);
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(text(find(QStringLiteral("detailName"))), QStringLiteral("bob"), EventTimeoutMs);
        QVERIFY(text(find(QStringLiteral("detailAddress"))).startsWith(bob));
        auto detailList = find(QStringLiteral("detailListView"));
        QVERIFY(detailList);
        QTRY_COMPARE_WITH_TIMEOUT(detailList->property("count").toInt(), 1, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(text(inRow(detailList, 0, QStringLiteral("detailStatus"))),
                                  QStringLiteral("Outgoing call"), EventTimeoutMs);
        auto icon = inRow(list, 0, QStringLiteral("statusIcon"));
        QVERIFY(icon);
        QCOMPARE(icon->property("imageSource").toUrl().toString(),
                 QStringLiteral("image://internal/arrow-up-right.svg"));
        screenshot("history");
    }

    // Deleting the correspondent's history from the detail pane empties the page again.
    void deletingTheCorrespondentsHistoryEmptiesThePage() {
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("detailOptions")), EventTimeoutMs);
        click(find(QStringLiteral("detailOptions")));
        click(find(QStringLiteral("deleteHistoryButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("firstButton")), EventTimeoutMs);
        QCOMPARE(text(find(QStringLiteral("defaultText"))),
                 QStringLiteral("Call history with this user will be permanently deleted."));
        screenshot("confirm-delete");
        click(find(QStringLiteral("firstButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("emptyHistoryText")), EventTimeoutMs);
        QCOMPARE(find(QStringLiteral("historyListView"))->property("count").toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getDefaultAccount()->getCallLogs().size(); }),
                                  size_t(0), EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        testpeers::Xvfb::Options options;
        options.width = 1600;
        options.height = 1050;
        options.windowManager = true;
        display = std::make_unique<testpeers::Xvfb>(options);
        testpeers::Kamailio::Options kamailio;
        kamailio.users = {{"alice", AlicePassword}, {"bob", BobPassword}};
        kamailio.transports = {testpeers::Transport::Udp};
        gKamailio = std::make_unique<testpeers::Kamailio>(kamailio);
        gSipPort = testpeers::freePort();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No peers: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    inprocess::Options options;
    options.platform = "xcb";
    options.beforeCore = writeAccount;
    const int result = inprocess::run<CallPageTest>(argc, argv, options);
    gKamailio.reset();
    return result;
}

#include "tst_callpage.moc"
