#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "VideoPeer.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "tools/Utils.hpp"

#include <testpeers/kamailio.hh>
#include <testpeers/xvfb.hh>

#include <parlovox/auth_info.hh>

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <memory>

// The calls window of the running program on a virtual display with a window manager, driven with clicks and keys
// against other engines that answer, call, see keys and show video.
namespace {
constexpr int EventTimeoutMs = 15000;
const int ProgramPort = testpeers::freePort();
std::unique_ptr<testpeers::Xvfb> gDisplay;
std::unique_ptr<testpeers::Kamailio> gRegistrar;

CallList *callList() {
    return qobject_cast<CallList *>(App::getInstance()->getCalls());
}

QQuickWindow *callsWindow() {
    return App::getInstance()->getCallsWindow();
}

// Items made by a repeater are in the item tree only, not among the window's objects.
QQuickItem *findItem(QQuickItem *item, const QString &name) {
    if (item->objectName() == name)
        return item;
    for (auto child : item->childItems())
        if (auto found = findItem(child, name))
            return found;
    return nullptr;
}

QQuickItem *find(QQuickWindow *window, const char *name) {
    if (!window)
        return nullptr;
    if (auto item = window->findChild<QQuickItem *>(QLatin1String(name)))
        return item;
    return findItem(window->contentItem(), QLatin1String(name));
}

QString textOf(QQuickWindow *window, const char *name) {
    auto item = find(window, name);
    return item ? item->property("text").toString() : QString();
}

bool shown(QQuickWindow *window, const char *name) {
    auto item = find(window, name);
    return item && item->isVisible();
}

// Clicks an item where the user would, once it can be clicked.
bool click(QQuickWindow *window, const char *name) {
    auto item = find(window, name);
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

// The card of an incoming call: a top-level window of its own with an accept button.
QQuickWindow *callNotification() {
    for (auto window : QGuiApplication::topLevelWindows())
        if (auto quick = qobject_cast<QQuickWindow *>(window);
            quick && quick->isVisible() && find(quick, "acceptButton"))
            return quick;
    return nullptr;
}

// The window's own picture when there is one (the display's copy of a GL window may lag), else the display's.
QString screenshot(const QString &name, QQuickWindow *window = nullptr) {
    const QString png = QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name + QStringLiteral(".png"));
    if (window) {
        window->grabWindow().save(png);
        return png;
    }
    try {
        gDisplay->screenshot(png.toStdString());
    } catch (const std::exception &error) {
        qWarning() << "screenshot failed:" << error.what();
    }
    return png;
}

QRect sceneRect(QQuickItem *item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
}

std::string programUri() {
    return "sip:alice@" + gRegistrar->domain();
}

// A phone registered at the registrar, ready to call and be called.
std::shared_ptr<VideoPeer> registeredPeer(const std::string &name) {
    auto peer = VideoPeer::make(name, gRegistrar.get(), name + "-secret");
    return QTest::qWaitFor([&peer]() { return peer->registered(); }, EventTimeoutMs) ? peer : nullptr;
}
} // namespace

class CallsWindowTest : public QObject {
    Q_OBJECT

    // The "Confirm" button of the window's open confirmation dialog, if one is open.
    static QQuickItem *confirmButton(QQuickWindow *window) {
        for (const char *name : {"firstButton", "secondButton"})
            for (auto item : window->findChildren<QQuickItem *>(QLatin1String(name)))
                if (item->isVisible() && item->property("text").toString() == QStringLiteral("Confirm"))
                    return item;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), EventTimeoutMs);
        const auto account = inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            core->reloadNfPlugins(NFVIDEOQT_DIR);
            core->setVideoDevice(VideoPeer::TestPattern);
            auto factory = parlovox::Factory::get();
            core->addAuthInfo(factory->createAuthInfo("alice", "", "alice-secret", "", "", gRegistrar->domain()));
            auto params = core->createAccountParams();
            params->setIdentityAddress(factory->createAddress(programUri()));
            params->setServerAddress(factory->createAddress(gRegistrar->proxyUri(testpeers::Transport::Udp)));
            auto created = core->createAccount(params);
            core->addAccount(created);
            core->setDefaultAccount(created);
            return created;
        });
        QVERIFY(account);
        QTRY_VERIFY_WITH_TIMEOUT(
            inSdkThread([account]() { return account->getState() == parlovox::RegistrationState::Ok; }),
            EventTimeoutMs);
    }

    void cleanup() {
        inSdkThread([]() { return CoreModel::getInstance()->getCore()->terminateAllCalls(); });
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
    }

    // A call the user places: the window opens on it, names the peer once answered, counts, tells the encryption,
    // pauses and resumes, sends keys, opens its panels, shows the peer's video, and closes after the user hangs up.
    void placedCallRunsInTheCallsWindow() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        Utils::createCall(QString::fromStdString(bob->uri()), {{"localVideoEnabled", true}});
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        // The window deletes itself once the last call is gone.
        QPointer<QQuickWindow> window = callsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("Outgoing call"), EventTimeoutMs);
        QVERIFY(!shown(window, "connectedCallButtons"));
        QVERIFY(shown(window, "endCallButton"));

        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        QCOMPARE(bob->acceptWithVideo(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("bob"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(textOf(window, "durationText").startsWith(QStringLiteral("00:0")), EventTimeoutMs);
        QCOMPARE(textOf(window, "encryptionStatusText"), QStringLiteral("Unencrypted call"));
        QVERIFY(shown(window, "securityStateLayout"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "connectedCallButtons"), EventTimeoutMs);
        QVERIFY(shown(window, "pauseButton") && shown(window, "transferCallButton") &&
                shown(window, "moreOptionsButton"));

        // The peer's camera pattern fills the big tile; the local preview shows the program's own camera.
        // The call's view is built asynchronously.
        QTRY_VERIFY_WITH_TIMEOUT(find(window, "activeSpeakerSticker") && find(window, "preview"), EventTimeoutMs);
        auto speaker = find(window, "activeSpeakerSticker");
        auto preview = find(window, "preview");
        QTRY_VERIFY_WITH_TIMEOUT(speaker->property("videoShown").toBool(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(patternMismatch(window->grabWindow(), sceneRect(speaker).adjusted(20, 20, -20, -20)),
                                  QString(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(preview->property("videoShown").toBool(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(patternMismatch(window->grabWindow(), sceneRect(preview).adjusted(10, 10, -10, -10)),
                                  QString(), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-video-call"), window);

        // Pause and resume, with the peer's own states.
        QVERIFY(click(window, "pauseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::PausedByRemote, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("Call paused"), EventTimeoutMs);
        QVERIFY(!shown(window, "durationText"));
        screenshot(QStringLiteral("callswindow-paused"), window);
        QVERIFY(click(window, "pauseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("bob"), EventTimeoutMs);

        // The dial pad from the menu: a click and a keypad key reach the peer as tones.
        QVERIFY(click(window, "moreOptionsButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "dialerEntry"), EventTimeoutMs);
        QVERIFY(click(window, "dialerEntry"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "numPad"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitleText"), QStringLiteral("Dialer"));
        screenshot(QStringLiteral("callswindow-dialer"), window);
        QVERIFY(click(window, "numPadKey5"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->receivedKeys, std::vector<int>{'5'}, EventTimeoutMs);
        // A keypad key typed with the focus elsewhere in the window reaches the pad too.
        find(window, "openStatisticPanelButton")->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_6, Qt::KeypadModifier);
        QTRY_COMPARE_WITH_TIMEOUT(bob->receivedKeys, (std::vector<int>{'5', '6'}), EventTimeoutMs);
        // A long press on 0 gives "+", which is no tone: the next key is the next thing the peer hears.
        QSignalSpy keys(find(window, "numPad"), SIGNAL(buttonPressed(QString)));
        const auto zero = find(window, "numPadKey0");
        QVERIFY(zero);
        const QPoint zeroCentre = zero->mapToScene(QPointF(zero->width() / 2, zero->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, zeroCentre);
        QTRY_VERIFY_WITH_TIMEOUT(!keys.isEmpty(), EventTimeoutMs);
        QTest::mouseRelease(window, Qt::LeftButton, {}, zeroCentre);
        QCOMPARE(keys.first().first().toString(), QStringLiteral("+"));
        QVERIFY(click(window, "numPadKey7"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->receivedKeys, (std::vector<int>{'5', '6', '7'}), EventTimeoutMs);
        QCOMPARE(keys.size(), 2);

        // Statistics, then encryption, then the statistics button again closes the panel.
        QVERIFY(click(window, "openStatisticPanelButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "audioCard"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitleText"), QStringLiteral("Statistics"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "videoCard"), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-statistics"), window);
        QVERIFY(click(window, "encryptionStatusText"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "encryptionLine"), EventTimeoutMs);
        QCOMPARE(textOf(window, "encryptionLine"), QStringLiteral("Media encryption : None"));
        QVERIFY(!shown(window, "validationButton"));
        screenshot(QStringLiteral("callswindow-encryption"), window);
        QVERIFY(click(window, "encryptionStatusText"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(window, "encryptionLine"), EventTimeoutMs);

        // The user hangs up: the controls go off and the window closes a moment later.
        QVERIFY(click(window, "endCallButton"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callTerminatedText"), QStringLiteral("You have ended the call"),
                                  EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!find(window, "endCallButton")->isEnabled(), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-ended"), window);
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
    }

    // A call coming in while no calls window exists: answering its card opens the window; a second caller gets a
    // card of its own; the peer's hang-up closes the window once the last call is gone.
    void answeredCallOpensTheWindowAndASecondCallerRings() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        QVERIFY(!callsWindow());
        bob->callTo(programUri(), false);
        QTRY_VERIFY_WITH_TIMEOUT(callNotification(), EventTimeoutMs);
        auto card = callNotification();
        QVERIFY(QTest::qWaitForWindowExposed(card));
        QTRY_VERIFY_WITH_TIMEOUT(shown(card, "acceptButton"), EventTimeoutMs);
        QVERIFY(click(card, "acceptButton"));
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        // The window deletes itself once the last call is gone.
        QPointer<QQuickWindow> window = callsWindow();
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callStatusText"), QStringLiteral("bob"), EventTimeoutMs);

        auto carol = registeredPeer("carol");
        QVERIFY(carol);
        carol->callTo(programUri(), false);
        QTRY_VERIFY_WITH_TIMEOUT(callNotification(), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-second-caller"));
        carol->call()->terminate();
        QTRY_VERIFY_WITH_TIMEOUT(!callNotification(), EventTimeoutMs);

        // The remote side ends the only call: the window goes by itself.
        // A call counts as started from its first second on.
        QTRY_VERIFY_WITH_TIMEOUT(textOf(window, "durationText").startsWith(QStringLiteral("00:0")) &&
                                     textOf(window, "durationText") != QStringLiteral("00:00"),
                                 EventTimeoutMs);
        bob->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "callTerminatedText"),
                                  QStringLiteral("Your caller has ended the call"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!callsWindow(), EventTimeoutMs);
    }

    // The transfer panel sends the peer to a third phone typed in, after the user's confirmation.
    void transfersThePeerToAThirdPhone() {
        auto bob = registeredPeer("bob");
        QVERIFY(bob);
        auto carol = registeredPeer("carol");
        QVERIFY(carol);
        Utils::createCall(QString::fromStdString(bob->uri()), {});
        QTRY_VERIFY_WITH_TIMEOUT(callsWindow() && callsWindow()->isVisible(), EventTimeoutMs);
        // The window deletes itself once the last call is gone.
        QPointer<QQuickWindow> window = callsWindow();
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        bob->call()->accept();
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "transferCallButton"), EventTimeoutMs);
        QVERIFY(click(window, "transferCallButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(window, "transferAddressField"), EventTimeoutMs);
        QCOMPARE(textOf(window, "headerTitleText"), QStringLiteral("Transfer bob to…"));
        QVERIFY(click(window, "transferAddressField"));
        for (const char key : carol->uri())
            QTest::keyClick(window, key);
        QVERIFY(click(window, "transferButton"));
        QTRY_VERIFY_WITH_TIMEOUT(confirmButton(window), EventTimeoutMs);
        screenshot(QStringLiteral("callswindow-transfer-confirm"), window);
        auto accept = confirmButton(window);
        QTest::mouseClick(window, Qt::LeftButton, {},
                          accept->mapToScene(QPointF(accept->width() / 2, accept->height() / 2)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::IncomingReceived, EventTimeoutMs);
        carol->call()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        QCOMPARE(QString::fromStdString(carol->call()->getRemoteAddress()->getUsername()), QStringLiteral("bob"));
        carol->call()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(carol->state(), parlovox::Call::State::Released, EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    try {
        gDisplay = std::make_unique<testpeers::Xvfb>(testpeers::Xvfb::Options{.windowManager = true});
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    gDisplay->exportEnvironment();
    try {
        testpeers::Kamailio::Options registrar;
        registrar.users = {{"alice", "alice-secret"}, {"bob", "bob-secret"}, {"carol", "carol-secret"}};
        registrar.transports = {testpeers::Transport::Udp};
        gRegistrar = std::make_unique<testpeers::Kamailio>(registrar);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No registrar: %s\n", error.what());
        return 1;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    inprocess::Options options;
    options.platform = "xcb";
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(ProgramPort); };
    const int result = inprocess::run<CallsWindowTest>(argc, argv, options);
    gRegistrar.reset();
    gDisplay.reset();
    return result;
}

#include "tst_callswindow.moc"
