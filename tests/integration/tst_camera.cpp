#include "GroupCallPeers.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "VideoPeer.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "cores/camera/CameraGui.hpp"
#include "cores/conference/ConferenceCore.hpp"
#include "cores/conference/ParticipantDeviceCore.hpp"
#include "cores/conference/ParticipantDeviceGui.hpp"
#include "cores/videosource/VideoSourceDescriptorCore.hpp"
#include "cores/videosource/VideoSourceDescriptorGui.hpp"

#include <testpeers/xvfb.hh>

#include <parlovox/conference.hh>
#include <parlovox/participant_device.hh>
#include <parlovox/video.hh>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickFramebufferObject>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

// The video item with the engine's renderer on a virtual display with software OpenGL: the preview and a call's
// remote video show the test pattern, an item without a source falls back and asks to be replaced.
namespace {
constexpr int EventTimeoutMs = 20000;
const int ProgramPort = testpeers::freePort();

CallList *callList() {
    return qobject_cast<CallList *>(App::getInstance()->getCalls());
}

bool previewEnabledInEngine() {
    return inSdkThread([]() { return CoreModel::getInstance()->getCore()->videoPreviewEnabled(); });
}

QString screenshotPath(const QString &name) {
    return QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name);
}
// A window filling the screen with one colour, for a screen share whose pictures can be told apart.
class ColourScreen : public QRasterWindow {
public:
    explicit ColourScreen(const QColor &colour) : mColour(colour) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), mColour); }

private:
    QColor mColour;
};

// What the second phone shows of its call: its engine's renderer for the call, drawn in an item as the program
// draws its own calls.
class PeerCallVideo : public QQuickFramebufferObject {
public:
    explicit PeerCallVideo(std::shared_ptr<parlovox::Call> call) : mCall(std::move(call)) {}

    Renderer *createRenderer() const override {
        auto *renderer = static_cast<Renderer *>(mCall->createNativeVideoWindowId());
        // The phone's engine runs in the GUI thread, which waits while Qt Quick makes the renderer.
        QTimer::singleShot(0, const_cast<PeerCallVideo *>(this),
                           [call = mCall, renderer]() { call->setNativeVideoWindowId(renderer); });
        return renderer;
    }

private:
    std::shared_ptr<parlovox::Call> mCall;
};

// Whether the middle of each quarter of the area shows the colour, within what the video codec changes.
bool showsColour(const QImage &image, const QRect &area, const QColor &colour) {
    for (const double x : {0.25, 0.75})
        for (const double y : {0.25, 0.75}) {
            const QColor got = image.pixelColor(area.x() + int(area.width() * x), area.y() + int(area.height() * y));
            if (std::abs(got.red() - colour.red()) > 40 || std::abs(got.green() - colour.green()) > 40 ||
                std::abs(got.blue() - colour.blue()) > 40)
                return false;
        }
    return true;
}
} // namespace

class CameraTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> mWindow;

    QQuickWindow *window() const { return mWindow.get(); }
    CameraGui *item(const char *name) const { return window()->property(name).value<CameraGui *>(); }
    QRect left() const { return QRect(0, 0, 320, 240); }
    QRect right() const { return QRect(320, 0, 320, 240); }
    QString mismatchIn(const QRect &area) const { return patternMismatch(window()->grabWindow(), area); }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), EventTimeoutMs);
        inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            core->reloadNfPlugins(NFVIDEOQT_DIR);
            core->setVideoDevice(VideoPeer::TestPattern);
        });
    }

    void init() {
        QQmlComponent component(qmlEngine(App::getInstance()->getMainWindow()),
                                QUrl::fromLocalFile(QStringLiteral(CAMERA_QML_DIR "/CameraWindow.qml")));
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window(), EventTimeoutMs));
    }

    void cleanup() {
        mWindow.reset();
        inSdkThread([]() { return CoreModel::getInstance()->getCore()->terminateAllCalls(); });
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
        // A calls window left by a test's group call would take the next test's call.
        App::getInstance()->closeCallsWindow();
    }

    // Each preview item shows the camera; the engine's preview runs until the last of them goes.
    void previewShowsTheCameraWhileAnyPreviewItemLives() {
        window()->setProperty("firstActive", true);
        QTRY_VERIFY_WITH_TIMEOUT(item("first") && item("first")->getIsReady(), EventTimeoutMs);
        QCOMPARE(item("first")->getWindowIdLocation(), CameraGui::WindowIdLocation::CorePreview);
        QVERIFY(previewEnabledInEngine());
        QTRY_COMPARE_WITH_TIMEOUT(mismatchIn(left()), QString(), EventTimeoutMs);
        window()->grabWindow().save(screenshotPath(QStringLiteral("camera-preview.png")));

        window()->setProperty("secondActive", true);
        QTRY_VERIFY_WITH_TIMEOUT(item("second") && item("second")->getIsReady(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(mismatchIn(right()), QString(), EventTimeoutMs);
        QCOMPARE(CameraGui::getPreviewCount(), 2);

        // The newer item goes: the older one takes the preview back and draws again.
        window()->setProperty("secondActive", false);
        QTRY_COMPARE_WITH_TIMEOUT(CameraGui::getPreviewCount(), 1, EventTimeoutMs);
        QVERIFY(previewEnabledInEngine());
        const QImage before = window()->grabWindow().copy(left());
        QTRY_VERIFY_WITH_TIMEOUT(window()->grabWindow().copy(left()) != before, EventTimeoutMs);
        QCOMPARE(mismatchIn(left()), QString());

        window()->setProperty("firstActive", false);
        // The loader lets the item go at the next turn of the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(CameraGui::getPreviewCount(), 0, EventTimeoutMs);
        QVERIFY(!previewEnabledInEngine());
    }

    // Nothing to show yet: the item stays at no location, draws nothing and asks, a second later, to be replaced.
    void anItemWithoutSourceFallsBackAndAsksForAnother() {
        window()->setProperty("firstPreview", false);
        QTest::ignoreMessage(QtInfoMsg, "[CameraGui]: T1 (T1) Setting Camera to Dummy, -1");
        window()->setProperty("firstActive", true);
        QTRY_VERIFY_WITH_TIMEOUT(item("first"), EventTimeoutMs);
        QCOMPARE(item("first")->getWindowIdLocation(), CameraGui::WindowIdLocation::None);
        QSignalSpy renew(item("first"), &CameraGui::requestNewRenderer);
        QVERIFY(renew.wait(3000));
        QCOMPARE(window()->property("renewals").toInt(), 1);
        QVERIFY(!previewEnabledInEngine());
    }

    // Turning the camera off and on again in a running call: the peer stops and starts receiving the program's video,
    // and the property follows what the engine reports, not the request.
    void cameraRequestStopsAndStartsTheVideoThePeerReceives() {
        auto peer = VideoPeer::make("carol");
        peer->callTo("sip:alice@127.0.0.1:" + std::to_string(ProgramPort), true);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto core = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), ParlovoxEnums::CallState::IncomingReceived, EventTimeoutMs);
        emit core->lAccept(true);
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        const auto programSends = [&peer]() {
            auto remote = peer->call()->getRemoteParams();
            const auto direction = remote ? remote->getVideoDirection() : parlovox::MediaDirection::Inactive;
            return direction == parlovox::MediaDirection::SendRecv || direction == parlovox::MediaDirection::SendOnly;
        };
        QTRY_VERIFY_WITH_TIMEOUT(core->getCameraEnabled(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(programSends(), EventTimeoutMs);

        core->setProperty("cameraEnabled", false);
        QVERIFY(core->getCameraEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!core->getCameraEnabled(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!programSends(), EventTimeoutMs);
        QCOMPARE(peer->state(), parlovox::Call::State::StreamsRunning);

        emit core->lSetCameraEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(core->getCameraEnabled(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(programSends(), EventTimeoutMs);
        emit core->lTerminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
    }

    // One item handed from a paused call to a running one: the stream it draws moves to the new call, and the end of
    // the old call leaves it drawing.
    void switchingTheCallMovesTheStream() {
        auto bob = VideoPeer::make("bob");
        auto carol = VideoPeer::make("carol");
        const auto answered = [](VideoPeer &peer) -> QSharedPointer<CallCore> {
            const int rows = callList()->rowCount();
            peer.callTo("sip:alice@127.0.0.1:" + std::to_string(ProgramPort), true);
            if (!QTest::qWaitFor([rows]() { return callList()->rowCount() == rows + 1; }, EventTimeoutMs))
                return nullptr;
            auto core = qSharedPointerObjectCast<CallCore>(callList()->getAt(rows));
            if (!QTest::qWaitFor([core]() { return core->getState() == ParlovoxEnums::CallState::IncomingReceived; },
                                 EventTimeoutMs))
                return nullptr;
            emit core->lAccept(true);
            if (!QTest::qWaitFor([core]() { return core->getRemoteVideoEnabled(); }, EventTimeoutMs))
                return nullptr;
            return core;
        };
        auto first = answered(*bob);
        QVERIFY(first);
        CallGui firstGui(first);
        window()->setProperty("firstPreview", false);
        window()->setProperty("call", QVariant::fromValue(&firstGui));
        window()->setProperty("firstActive", true);
        QTRY_VERIFY_WITH_TIMEOUT(item("first") && item("first")->getIsReady(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(mismatchIn(left()), QString(), EventTimeoutMs);
        emit first->lSetPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(first->getState(), ParlovoxEnums::CallState::Paused, EventTimeoutMs);
        auto second = answered(*carol);
        QVERIFY(second);
        QTRY_COMPARE_WITH_TIMEOUT(second->getState(), ParlovoxEnums::CallState::StreamsRunning, EventTimeoutMs);

        // The paused call sends nothing: new pictures can only come from the running one.
        CallGui secondGui(second);
        auto *shown = item("first");
        window()->setProperty("call", QVariant::fromValue(&secondGui));
        QCOMPARE(item("first"), shown);
        QCOMPARE(shown->getWindowIdLocation(), CameraGui::WindowIdLocation::Call);
        QImage before = window()->grabWindow().copy(left());
        QTRY_VERIFY_WITH_TIMEOUT(window()->grabWindow().copy(left()) != before, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(mismatchIn(left()), QString(), EventTimeoutMs);

        emit first->lTerminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        before = window()->grabWindow().copy(left());
        QTRY_VERIFY_WITH_TIMEOUT(window()->grabWindow().copy(left()) != before, EventTimeoutMs);
        window()->setProperty("firstActive", false);
        window()->setProperty("call", QVariant::fromValue<QObject *>(nullptr));
    }

    // A member of a group call is shown through its own device at the conference server: the item asks that device for
    // a renderer and binds it there, and takes the local preview back once the device is gone from it.
    void deviceItemAsksTheMembersDeviceForItsVideo() {
        FocusProgram focus;
        QVERIFY2(focus.ready(), focus.log().c_str());
        FactoryAccount account(focus.factory(), ProgramPort);
        auto bob = VideoPeer::make("bob");
        bob->callTo("sip:alice@127.0.0.1:" + std::to_string(ProgramPort), true);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto direct = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QTRY_COMPARE_WITH_TIMEOUT(direct->getState(), ParlovoxEnums::CallState::IncomingReceived, EventTimeoutMs);
        emit direct->lAccept(true);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        const auto bobDirect = bob->call();
        emit callList()->lMergeAll();
        QTRY_VERIFY_WITH_TIMEOUT(bob->call() != bobDirect && bob->state() == parlovox::Call::State::IncomingReceived,
                                 EventTimeoutMs);
        QCOMPARE(bob->acceptWithVideo(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(bobDirect->getState(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto joined = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QTRY_VERIFY_WITH_TIMEOUT(joined->getConferenceCore() &&
                                     joined->getConferenceCore()->getParticipantDeviceCount() == 2,
                                 EventTimeoutMs);
        auto device = inSdkThread([joined]() {
            for (const auto &candidate : joined->getModel()->getMonitor()->getConference()->getParticipantDeviceList())
                if (candidate->getAddress()->getUsername() == "bob")
                    return ParticipantDeviceCore::create(candidate, false);
            return QSharedPointer<ParticipantDeviceCore>();
        });
        QVERIFY(device && !device->isLocal());

        ParticipantDeviceGui gui(device);
        QTest::ignoreMessage(QtInfoMsg, "[Camera] ( T1 ) Camera create from ParticipantDeviceModel");
        QTest::ignoreMessage(QtInfoMsg, "[Camera] ( T1 ) Camera to ParticipantDevice");
        window()->setProperty("firstPreview", false);
        window()->setProperty("device", QVariant::fromValue(&gui));
        window()->setProperty("firstActive", true);
        QTRY_VERIFY_WITH_TIMEOUT(item("first"), EventTimeoutMs);
        QCOMPARE(item("first")->getWindowIdLocation(), CameraGui::WindowIdLocation::Device);
        // Drawn, or, while the server forwards no video, replaced by a new item: either way the renderer was asked for.
        QTRY_VERIFY_WITH_TIMEOUT(item("first")->getIsReady() || window()->property("renewals").toInt() > 0,
                                 EventTimeoutMs);
        // The binding went to the SDK thread before this: it has run once this has.
        inSdkThread([]() {});
        window()->setProperty("device", QVariant::fromValue<QObject *>(nullptr));
        QCOMPARE(item("first")->getWindowIdLocation(), CameraGui::WindowIdLocation::CorePreview);
        window()->setProperty("firstActive", false);
    }

    // The screen shared in a group call reaches the other member: its phone names this side's device as the one
    // sharing and draws the screen's pictures; the conference's properties follow the share and its end.
    void sharedScreenReachesTheOtherMember() {
        FocusProgram focus;
        QVERIFY2(focus.ready(), focus.log().c_str());
        FactoryAccount account(focus.factory(), ProgramPort);
        auto bob = VideoPeer::make("bob");
        bob->callTo("sip:alice@127.0.0.1:" + std::to_string(ProgramPort), true);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto direct = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QTRY_COMPARE_WITH_TIMEOUT(direct->getState(), ParlovoxEnums::CallState::IncomingReceived, EventTimeoutMs);
        emit direct->lAccept(true);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state(), parlovox::Call::State::StreamsRunning, EventTimeoutMs);
        const auto bobDirect = bob->call();
        emit callList()->lMergeAll();
        QTRY_VERIFY_WITH_TIMEOUT(bob->call() != bobDirect && bob->state() == parlovox::Call::State::IncomingReceived,
                                 EventTimeoutMs);
        QCOMPARE(bob->acceptWithVideo(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(bobDirect->getState(), parlovox::Call::State::Released, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto joined = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QTRY_VERIFY_WITH_TIMEOUT(joined->getConferenceCore() &&
                                     joined->getConferenceCore()->getParticipantDeviceCount() == 2,
                                 EventTimeoutMs);
        auto conference = joined->getConferenceCore();

        const auto sharerAtBob = [&bob]() {
            auto theirs = bob->call()->getConference();
            auto device = theirs ? theirs->getScreenSharingParticipantDevice() : nullptr;
            return device && device->screenSharingEnabled()
                       ? QString::fromStdString(device->getAddress()->getUsername())
                       : QString();
        };
        QCOMPARE(sharerAtBob(), QString());

        // The screen is one colour; the phone's window of the call sits on it, in the middle of its top edge. The
        // shared screen shows that window too, first black: it stays clear of the four places checked, which a scaled
        // picture would otherwise blend with the window's edge.
        const QColor orange(255, 128, 0);
        ColourScreen background(orange);
        background.setGeometry(QGuiApplication::primaryScreen()->geometry());
        background.show();
        QVERIFY(QTest::qWaitForWindowExposed(&background, EventTimeoutMs));
        inSdkThread([]() {});
        bob->core->reloadNfPlugins(NFVIDEOQT_DIR);
        QQuickWindow peerWindow;
        peerWindow.setGeometry(480, 0, 320, 240);
        PeerCallVideo peerVideo(bob->call());
        peerVideo.setParentItem(peerWindow.contentItem());
        peerVideo.setSize(QSizeF(320, 240));
        peerWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&peerWindow, EventTimeoutMs));
        const QRect shown(0, 0, 320, 240);
        // The item draws the latest picture when asked to, as the program's video item does on its timer.
        const auto peerSees = [&peerVideo, &peerWindow, &shown, &orange]() {
            peerVideo.update();
            return showsColour(peerWindow.grabWindow(), shown, orange);
        };
        QVERIFY(!peerSees());

        // The first screen, chosen as the screen-sharing form does, then shared from the conference.
        std::unique_ptr<VideoSourceDescriptorGui> source(joined->getVideoSourceDescriptor());
        source->getCore()->setProperty("screenSharingIndex", 0);
        QSignalSpy sourceSet(joined.get(), &CallCore::videoSourceDescriptorChanged);
        joined->setProperty("videoSourceDescriptor", QVariant::fromValue(source.get()));
        QTRY_COMPARE_WITH_TIMEOUT(sourceSet.count(), 1, EventTimeoutMs);
        emit conference->lToggleScreenSharing();
        QTRY_COMPARE_WITH_TIMEOUT(sharerAtBob(), QStringLiteral("alice"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(conference->getIsLocalScreenSharing(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(conference->getIsScreenSharingEnabled(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(peerSees(), EventTimeoutMs);
        peerWindow.grabWindow().save(screenshotPath(QStringLiteral("camera-shared-screen-at-peer.png")));

        emit conference->lToggleScreenSharing();
        QTRY_COMPARE_WITH_TIMEOUT(sharerAtBob(), QString(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!conference->getIsLocalScreenSharing(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!conference->getIsScreenSharingEnabled(), EventTimeoutMs);
    }

    // The remote video of a call: the peer's camera pattern, drawn into the newest item bound to the call.
    void callItemShowsThePeersVideo() {
        auto peer = VideoPeer::make("bob");
        peer->callTo("sip:alice@127.0.0.1:" + std::to_string(ProgramPort), true);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto core = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), ParlovoxEnums::CallState::IncomingReceived, EventTimeoutMs);
        emit core->lAccept(true);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), ParlovoxEnums::CallState::StreamsRunning, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(core->getRemoteVideoEnabled(), EventTimeoutMs);
        // An answer made here opens no calls window, whose own item, being newest, would take the call's video.
        QVERIFY(!App::getInstance()->getCallsWindow());

        CallGui gui(core);
        window()->setProperty("firstPreview", false);
        window()->setProperty("call", QVariant::fromValue(&gui));
        window()->setProperty("firstActive", true);
        QTRY_VERIFY_WITH_TIMEOUT(item("first") && item("first")->getIsReady(), EventTimeoutMs);
        QCOMPARE(item("first")->getWindowIdLocation(), CameraGui::WindowIdLocation::Call);
        QTRY_COMPARE_WITH_TIMEOUT(mismatchIn(left()), QString(), EventTimeoutMs);
        window()->grabWindow().save(screenshotPath(QStringLiteral("camera-call.png")));
        // The statistics name the sizes going each way: the peer sends its quarter-VGA pattern.
        const QRegularExpression sizes(QStringLiteral("^Video resolution: \u2191 \\S+ \u2193 qvga$"));
        QTRY_VERIFY2_WITH_TIMEOUT(sizes.match(core->getVideoStats().resolution).hasMatch(),
                                  qPrintable(core->getVideoStats().resolution), EventTimeoutMs);

        // Items of one call: the newest draws. One that does not draw letting go leaves it drawing; the one that draws
        // letting go hands the call back to the one before it.
        const auto drawing = [this](const QRect &area) {
            const QImage before = window()->grabWindow().copy(area);
            return QTest::qWaitFor([&]() { return window()->grabWindow().copy(area) != before; }, EventTimeoutMs) &&
                   mismatchIn(area).isEmpty();
        };
        window()->setProperty("secondPreview", false);
        window()->setProperty("secondActive", true);
        QTRY_VERIFY_WITH_TIMEOUT(item("second") && item("second")->getIsReady(), EventTimeoutMs);
        QCOMPARE(item("second")->getWindowIdLocation(), CameraGui::WindowIdLocation::Call);
        QTRY_COMPARE_WITH_TIMEOUT(mismatchIn(right()), QString(), EventTimeoutMs);
        window()->setProperty("firstActive", false);
        QTRY_VERIFY_WITH_TIMEOUT(!item("first"), EventTimeoutMs);
        QVERIFY(drawing(right()));
        window()->setProperty("firstActive", true);
        QTRY_VERIFY_WITH_TIMEOUT(item("first") && item("first")->getIsReady(), EventTimeoutMs);
        QVERIFY(drawing(left()));
        window()->setProperty("firstActive", false);
        QTRY_VERIFY_WITH_TIMEOUT(!item("first"), EventTimeoutMs);
        QVERIFY(drawing(right()));
        window()->setProperty("secondActive", false);
        window()->setProperty("firstActive", true);
        QTRY_VERIFY_WITH_TIMEOUT(item("first") && item("first")->getIsReady(), EventTimeoutMs);

        // Without the call the item falls back to the preview.
        window()->setProperty("call", QVariant::fromValue<QObject *>(nullptr));
        QCOMPARE(item("first")->getWindowIdLocation(), CameraGui::WindowIdLocation::CorePreview);
        window()->setProperty("firstActive", false);
        emit core->lTerminate();
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        display = std::make_unique<testpeers::Xvfb>();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    inprocess::Options options;
    options.platform = "xcb";
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(ProgramPort); };
    return inprocess::run<CameraTest>(argc, argv, options);
}

#include "tst_camera.moc"
