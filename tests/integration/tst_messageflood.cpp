#include "InProcessApp.hpp"
#include "MainWindowItems.hpp"
#include "SdkThread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/chat/ChatList.hpp"
#include "models/core/CoreModel.hpp"

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>
#include <testpeers/xvfb.hh>

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

// The running program, its main window on the conversations on a virtual display, under a flood of messages from
// forty senders straight to its port: the engine answers each at once, taking what its limits allow and refusing the
// rest with a 503 that says when to come back, and it answers OPTIONS throughout, however much the program does
// for each message it takes (lists, unread counts, notifications).
namespace {
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 20000;
constexpr auto Domain = "quilbex7.test";
constexpr auto Account = "sip:alice@quilbex7.test";
constexpr int Senders = 40;
constexpr int MessagesPerSecond = 200;
// Four seconds of both, fewer requests than the engine keeps transactions for, past which it refuses any request.
constexpr int Messages = 800;
constexpr int Probes = 40;

int gSipPort = 0;

// A sipp run straight to the program's port, at rate requests a second.
testpeers::Sipp::Options direct(const char *scenario, int calls, int rate) {
    testpeers::Sipp::Options options;
    options.scenario = scenario;
    options.target = "127.0.0.1:" + std::to_string(gSipPort);
    options.service = "alice";
    options.calls = unsigned(calls);
    options.keys = {{"domain", Domain}};
    options.timeout = std::chrono::seconds(30);
    options.extraArguments = {"-r", std::to_string(rate)};
    return options;
}

// How many lines of a sipp log start with word.
int linesStartingWith(const std::string &log, const std::string &word) {
    int count = 0;
    for (std::size_t at = 0; (at = log.find(word, at)) != std::string::npos; at += word.size())
        count += at == 0 || log[at - 1] == '\n' || log[at - 1] == '\t' || log[at - 1] == ' ';
    return count;
}

// What went wrong in a run, short of its every message.
QByteArray failureOf(const testpeers::Sipp::Result &result) {
    return QByteArray::fromStdString(
        result.output.substr(result.output.size() > 3000 ? result.output.size() - 3000 : 0) + "\n" +
        result.errors.substr(0, 3000));
}

QSharedPointer<AccountCore> account() {
    const auto list = App::getInstance()->getAccountList();
    return list ? list->findAccountByAddress(QLatin1String(Account)) : nullptr;
}
} // namespace

class MessageFloodTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(mainwindowitems::mainWindow(), StartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(account(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getChatList(), EventTimeoutMs);
        auto window = mainwindowitems::mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window, EventTimeoutMs));
        // The conversations tab, whose list shows each conversation as it comes.
        QQuickItem *tabbar = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tabbar = mainwindowitems::findNamed(window->contentItem(), "tabbar")),
                                 EventTimeoutMs);
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(tabbar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, 2));
        QTRY_VERIFY_WITH_TIMEOUT(mainwindowitems::clickOn(window, button), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(mainwindowitems::findNamed(window->contentItem(), "chatListView"), EventTimeoutMs);
    }

    // Eight hundred messages from forty senders at two hundred a second: each answered within a second, 200 while the
    // limits allow and 503 with Retry-After beyond, OPTIONS answered within a second all along, and every message taken
    // reaches the conversation list and the account's unread count.
    void aFloodIsAnsweredAtOnceWithOptionsThroughout() {
        auto flooding = direct("direct-message-flood.xml", Messages, MessagesPerSecond);
        for (int sender = 0; sender < Senders; ++sender)
            flooding.injection.push_back({"sender" + std::to_string(sender)});
        testpeers::Sipp flood(flooding);
        testpeers::Sipp probe(direct("direct-options.xml", Probes, Probes * MessagesPerSecond / Messages));
        const auto flooded = flood.wait();
        const auto probed = probe.wait();
        QVERIFY2(flooded.success, failureOf(flooded).constData());
        QVERIFY2(probed.success, failureOf(probed).constData());

        const int taken = linesStartingWith(flooded.actions, "taken ");
        const int refused = linesStartingWith(flooded.actions, "refused ");
        QCOMPARE(taken + refused, Messages);
        QVERIFY2(taken > 0 && refused > 0, qPrintable(QStringLiteral("%1 taken, %2 refused").arg(taken).arg(refused)));

        const auto alice = account();
        QVERIFY(alice);
        QTRY_COMPARE_WITH_TIMEOUT(alice->getUnreadMessageNotifications(), taken, EventTimeoutMs);
        const auto list = App::getInstance()->getChatList();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), Senders, EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        testpeers::Xvfb::Options options;
        options.windowManager = true;
        display = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    qputenv("LANGUAGE", "en");
    inprocess::Options options;
    options.platform = "xcb";
    gSipPort = testpeers::freePort();
    // The account the messages are addressed to; it never registers.
    options.beforeCore = [](const QTemporaryDir &) {
        return inprocess::writeDirectPeerConfigWithUnregisteredAccount(gSipPort, QLatin1String(Account),
                                                                       testpeers::freePort());
    };
    return inprocess::run<MessageFloodTest>(argc, argv, options);
}

#include "tst_messageflood.moc"
