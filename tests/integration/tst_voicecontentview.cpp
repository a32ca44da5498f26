#include "App.hpp"
#include "ChatPeers.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "ShownToasts.hpp"
#include "ToneFiles.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/content/ChatMessageContentProxy.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "cores/recorder/RecorderCore.hpp"
#include "cores/recorder/RecorderGui.hpp"
#include "cores/sound/SoundPlayerCore.hpp"
#include "cores/sound/SoundPlayerGui.hpp"
#include "models/tool/ParlovoxEnums.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJSEngine>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>
#include <utility>
#include <vector>

#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/player.hh>
#include <parlovox/recorder.hh>

#include <testpeers/sip_probe.hh>

// The voice message content of the running program on a virtual display, over voice messages a peer engine records
// and sends through kamailio and the file-transfer server, and over the program's own recorder: played, paused,
// sought and followed to the end with clicks on its bar, then a recording of the user's turned into a message.
using chatpeers::ChatPeer;
using chatpeers::waitFor;

namespace {

constexpr auto WindowQml = R"(
import QtQuick
import QtQuick.Window
import Parlovox

Window {
    property alias voice: voice

    width: 360
    height: 120
    visible: true
    color: "white"

    ChatAudioContent {
        id: voice

        objectName: "voice"
        x: 40
        y: 36
        width: 269
        height: 48
    }
}
)";

// The program's room with uri; call in the SDK thread.
std::shared_ptr<parlovox::ChatRoom> programRoomWith(const std::string &uri) {
    return ToolModel::lookupChatForAddress(parlovox::Factory::get()->createAddress(uri));
}

int programMessageCount(const std::string &uri) {
    return inSdkThread([uri]() {
        auto room = programRoomWith(uri);
        return room ? room->getHistoryEventsSize() : 0;
    });
}

// The length in ms an engine player of the program finds in the file, as another reader of it.
int fileLength(const QString &path) {
    return inSdkThread([path]() {
        auto player = chatpeers::programCore()->createLocalPlayer("", "", nullptr);
        if (!player || player->open(path.toStdString()) != 0)
            return -1;
        const int duration = player->getDuration();
        player->close();
        return duration;
    });
}

} // namespace

class VoiceContentViewTest : public QObject {
    Q_OBJECT

    ShownToasts mToasts;
    QQmlEngine *mEngine = nullptr;
    std::unique_ptr<QQuickWindow> mWindow;
    std::shared_ptr<ChatPeer> mBob;
    // What the view is bound to, kept while it shows them.
    QList<QSharedPointer<ChatMessageCore>> mMessages;
    std::vector<std::pair<std::shared_ptr<ChatMessageGui>, std::shared_ptr<ChatMessageContentProxy>>> mProxies;
    std::unique_ptr<ChatMessageContentGui> mContent;
    std::unique_ptr<ChatGui> mChat;

    QQuickItem *voice() const { return mWindow->property("voice").value<QQuickItem *>(); }
    QQuickItem *child(const char *name) const { return voice()->findChild<QQuickItem *>(QLatin1String(name)); }
    QQuickItem *bar() const { return child("mediaProgressBar"); }
    QString label() const { return child("durationText")->property("text").toString(); }
    QString buttonIcon() const {
        return QQmlProperty(child("playStopButton"), QStringLiteral("icon.source")).read().toString();
    }

    // Null until the view made its player.
    SoundPlayerCore *player() const {
        auto holder = voice()->findChild<QObject *>(QStringLiteral("soudPlayerLoader"));
        auto gui = holder ? qobject_cast<SoundPlayerGui *>(holder->property("item").value<QObject *>()) : nullptr;
        return gui ? gui->getCore() : nullptr;
    }
    RecorderCore *recorder() const {
        auto gui = qobject_cast<RecorderGui *>(voice()->property("recorderGui").value<QObject *>());
        return gui ? gui->getCore() : nullptr;
    }
    // The engine player as the SDK thread knows it: its length is 0 while no file is open on it.
    int engineLength() const {
        inSdkThread([]() { return true; });
        QCoreApplication::processEvents();
        return player()->getDuration();
    }
    bool playing() const {
        return player() && player()->getPlaybackState() == ParlovoxEnums::PlaybackState::PlayingState;
    }
    int position() const { return bar()->property("progressPosition").toInt(); }
    double value() const { return bar()->property("value").toDouble(); }

    // Moves onto the point first, as a hand on the mouse does; x and y are fractions of the item.
    void click(QQuickItem *item, double x = 0.5, double y = 0.5) {
        QVERIFY(item && item->isVisible());
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        const QPoint point = item->mapToScene(QPointF(item->width() * x, item->height() * y)).toPoint();
        QTest::mouseMove(mWindow.get(), point);
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, Qt::NoModifier, point);
    }
    void clickButton() { click(child("playStopButton")); }

    // The display once the window has drawn its latest state; the window's part of it is also kept on its own.
    QImage shot(const QString &name) {
        QSignalSpy drawn(mWindow.get(), &QQuickWindow::frameSwapped);
        mWindow->update();
        if (!drawn.wait(5000))
            return {};
        const QString path = displayScreenshot(*chatpeers::environment().display, QStringLiteral("voice-") + name);
        if (path.isEmpty())
            return {};
        const QImage screen(path);
        screen.copy(QRect(mWindow->mapToGlobal(QPoint(0, 0)), mWindow->size()))
            .save(QString(path).replace(QStringLiteral(".png"), QStringLiteral("-window.png")));
        return screen;
    }
    // The screen pixel at a fraction x of the bar's width, near its top edge: clear of its button and its label.
    QColor barPixel(const QImage &screen, double x) {
        const QPointF scene = bar()->mapToScene(QPointF(bar()->width() * x, 3));
        const QPoint on = mWindow->mapToGlobal(scene.toPoint());
        return screen.pixelColor(on);
    }

    // Bob's recording of ms of a tone, closed, in his folder under name.
    std::shared_ptr<parlovox::Recorder> record(const QString &name, int ms) {
        const QString tone = QDir(mBob->folder()).filePath(name + QStringLiteral(".wav"));
        if (!tonefiles::writeWav(tone, 16000, tonefiles::tone(440, 16000, ms + 2000)))
            return nullptr;
        auto config = mBob->core->getConfig();
        config->setString("sound", "file_card_capture", tone.toStdString());
        config->setString("sound", "capture_dev_id", "File: file");
        auto params = mBob->core->createRecorderParams();
        params->setFileFormat(2);
        auto recording = mBob->core->createRecorder(params);
        const bool recorded =
            recording &&
            recording->open(QDir(mBob->folder()).filePath(name + QStringLiteral(".mka")).toStdString()) == 0 &&
            recording->start() == 0 && waitFor([&]() { return recording->getDuration() >= ms; });
        if (recording)
            recording->close();
        config->setString("sound", "capture_dev_id", "Null: null");
        return recorded ? recording : nullptr;
    }

    // Bob records ms of a tone and sends it as a voice message; the program's copy once it is downloaded.
    ChatMessageContentGui *receiveVoice(const QString &name, int ms) {
        const auto recording = record(name, ms);
        if (!recording)
            return nullptr;
        const int before = programMessageCount(mBob->uri());
        auto sent = mBob->roomWith(chatpeers::programUri())->createVoiceRecordingMessage(recording);
        if (!sent)
            return nullptr;
        sent->send();
        return programVoice(before);
    }

    // The voice content of the first message from Bob after the before first ones, as the bubble's content column
    // takes it (through a proxy of the message), once downloaded through the program's own request.
    ChatMessageContentGui *programVoice(int before) {
        if (!waitFor([&]() { return programMessageCount(mBob->uri()) > before; }))
            return nullptr;
        auto core = inSdkThread(
            []() { return ChatMessageCore::create(programRoomWith(uriOfBob())->getLastMessageInHistory()); });
        if (!core || !core->isVoiceRecording())
            return nullptr;
        mMessages.append(core);
        auto handle = std::make_shared<ChatMessageGui>(core);
        auto voices = std::make_shared<ChatMessageContentProxy>();
        voices->setFilterType(static_cast<int>(ChatMessageContentProxy::FilterContentType::Voice));
        voices->setChatMessageGui(handle.get());
        mProxies.push_back({handle, voices});
        if (voices->getCount() != 1)
            return nullptr;
        auto content = voices->getChatMessageContentAtIndex(0);
        if (content->getCore()->getFilePath().isEmpty())
            emit content->getCore()->lDownloadFile();
        if (!waitFor([content]() { return !content->getCore()->getFilePath().isEmpty(); })) {
            delete content;
            return nullptr;
        }
        return content;
    }

    // A raw SIP MESSAGE from Bob straight to the program's engine port, as another program may write it; the
    // status of the answer.
    int sendRawMessage(const std::string &contentType, const std::string &body, const std::string &callId) {
        const int port = chatpeers::environment().programPort;
        const std::string request = "MESSAGE sip:alice@127.0.0.1:" + std::to_string(port) +
                                    " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-" + callId +
                                    "\r\nMax-Forwards: 70\r\nFrom: <" + mBob->uri() + ">;tag=" + callId + "\r\nTo: <" +
                                    chatpeers::programUri() + ">\r\nCall-ID: " + callId +
                                    "\r\nCSeq: 1 MESSAGE\r\nContent-Type: " + contentType +
                                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        const auto answer = testpeers::sipRequest(testpeers::Transport::Udp, "127.0.0.1",
                                                  static_cast<std::uint16_t>(port), request, std::chrono::seconds(10));
        return answer ? testpeers::sipStatus(*answer) : 0;
    }

    static std::string uriOfBob() { return chatpeers::uriOf("bob"); }

    // The test owns what it hands to the view.
    static QVariant handed(QObject *object) {
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return QVariant::fromValue(object);
    }
    void show(ChatMessageContentGui *content) { voice()->setProperty("chatMessageContentGui", handed(content)); }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return App::getInstance()->getMainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        inSdkThread([]() { chatpeers::programCore()->setMaxSizeForAutoDownloadIncomingFiles(-1); });
        mBob = ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
        mEngine = qmlEngine(App::getInstance()->getMainWindow());
        QVERIFY(mEngine);
        App::getInstance()->getMainWindow()->showMinimized();
    }

    void init() {
        mToasts.clear();
        QQmlComponent component(mEngine);
        component.setData(WindowQml, QUrl());
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    }

    void cleanup() {
        mWindow.reset();
        mContent.reset();
        mProxies.clear();
        mMessages.clear();
    }

    void cleanupTestCase() {
        mChat.reset();
        mBob.reset();
    }

    // The total before playing, the elapsed time while playing, the overlay where a pause left it, the end of the
    // file told once, and the bar back at its start with the total shown again.
    void playsPausesAndFollowsToTheEnd() {
        mContent.reset(receiveVoice(QStringLiteral("memo"), 2500));
        QVERIFY(mContent);
        const int duration = mContent->getCore()->getFileDuration();
        QVERIFY2(duration >= 2300 && duration <= 3200, qPrintable(QString::number(duration)));
        QSignalSpy ends(voice(), SIGNAL(endOfFileReached()));
        show(mContent.get());
        QCOMPARE(bar()->property("progressDuration").toInt(), duration);
        QCOMPARE(label(), QStringLiteral("00:02"));
        QVERIFY(buttonIcon().endsWith(QStringLiteral("play-fill.svg")));

        clickButton();
        QVERIFY(waitFor([this]() { return playing(); }));
        QVERIFY(voice()->property("isPlaying").toBool());
        QVERIFY(waitFor([this]() { return position() >= 1000; }));
        QCOMPARE(label(), QStringLiteral("00:01"));
        QVERIFY(buttonIcon().endsWith(QStringLiteral("pause-fill.svg")));

        clickButton();
        QVERIFY(
            waitFor([this]() { return player()->getPlaybackState() == ParlovoxEnums::PlaybackState::PausedState; }));
        const double paused = value();
        QVERIFY2(paused > 30 && paused < 90, qPrintable(QString::number(paused)));
        QVERIFY(waitFor([this]() { return buttonIcon().endsWith(QStringLiteral("play-fill.svg")); }));
        // The played part lies under a white veil: its pixels are much paler than the gradient's.
        const QImage screen = shot(QStringLiteral("paused"));
        QVERIFY(!screen.isNull());
        const QColor played = barPixel(screen, paused / 101 / 2);
        const QColor ahead = barPixel(screen, paused / 101 + (1 - paused / 101) / 4);
        QVERIFY2(played.blue() >= 125, qPrintable(played.name()));
        QVERIFY2(ahead.blue() <= 125, qPrintable(ahead.name()));
        QCOMPARE(value(), paused);

        clickButton();
        QVERIFY(waitFor([&ends]() { return ends.count() == 1; }, 10000));
        QVERIFY(waitFor([this]() { return !playing() && value() == 0 && position() == 0; }));
        QCOMPARE(label(), QStringLiteral("00:02"));
        QVERIFY(
            waitFor([this]() { return player()->getPlaybackState() == ParlovoxEnums::PlaybackState::StoppedState; }));
        QCOMPARE(ends.count(), 1);
        QVERIFY(mToasts.popups().empty());
    }

    // A message that tells its length shows it with no player: the player and its engine player are made by the
    // first play, which opens the file, so a list of voice messages holds neither for each of them.
    void thePlayerIsMadeByTheFirstPlay() {
        mContent.reset(receiveVoice(QStringLiteral("unopened"), 2000));
        QVERIFY(mContent);
        QVERIFY(mContent->getCore()->getFileDuration() > 0);
        show(mContent.get());
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        QCOMPARE(label(), QStringLiteral("00:02"));
        QCOMPARE(player(), nullptr);
        shot(QStringLiteral("rest"));
        // Nor a loader, a component or a connection waiting for one.
        for (QObject *object : voice()->findChildren<QObject *>())
            for (const char *idle : {"QQuickLoader", "QQmlComponent", "QQmlConnections", "QQmlTimer"})
                QVERIFY2(!object->inherits(idle), object->metaObject()->className());

        clickButton();
        QVERIFY(player());
        QVERIFY(waitFor([this]() { return playing(); }));
        QVERIFY(engineLength() > 0);
    }

    // A click at three quarters of the bar goes on from three quarters of the file, also before the first play, when
    // the seek is what opens the file.
    void aClickOnTheBarSeeks_data() {
        QTest::addColumn<bool>("whilePlaying");
        QTest::newRow("while playing") << true;
        QTest::newRow("before playing") << false;
    }
    void aClickOnTheBarSeeks() {
        QFETCH(bool, whilePlaying);
        mContent.reset(receiveVoice(QStringLiteral("seek"), 4000));
        QVERIFY(mContent);
        const int duration = mContent->getCore()->getFileDuration();
        show(mContent.get());
        if (whilePlaying) {
            clickButton();
            QVERIFY(waitFor([this]() { return playing() && position() > 0; }));
        }
        QElapsedTimer played;
        played.start();
        // Above the time label, which covers the bar's middle on the right.
        click(bar(), 0.75, 0.08);
        if (!whilePlaying) {
            clickButton();
            QVERIFY(waitFor([this]() { return playing(); }));
        }
        QVERIFY(waitFor([this, duration]() { return position() >= duration * 0.72; }, 3000));
        QVERIFY2(played.elapsed() < duration / 2, "reached by the seek, not by playing");
        shot(whilePlaying ? QStringLiteral("sought") : QStringLiteral("sought-first"));
    }

    // From the beginning again, whether it was playing or paused.
    void requestPlayingStartsAgain_data() {
        QTest::addColumn<bool>("pauseFirst");
        QTest::newRow("playing") << false;
        QTest::newRow("paused") << true;
    }
    void requestPlayingStartsAgain() {
        QFETCH(bool, pauseFirst);
        mContent.reset(receiveVoice(QStringLiteral("again"), 3000));
        QVERIFY(mContent);
        show(mContent.get());
        clickButton();
        QVERIFY(waitFor([this]() { return position() >= 1500; }));
        if (pauseFirst) {
            clickButton();
            QVERIFY(waitFor([this]() { return !playing(); }));
        }
        QVERIFY(QMetaObject::invokeMethod(voice(), "requestPlaying"));
        QVERIFY(waitFor([this]() { return playing() && position() > 0 && position() < 1000; }));
    }

    // Without a voice content nothing plays or records, and the bar's clicks change nothing.
    void aContentThatIsNoVoiceLoadsNothing() {
        const int before = programMessageCount(mBob->uri());
        mBob->sendText(chatpeers::programUri(), "not a voice message");
        QVERIFY(waitFor([&]() { return programMessageCount(mBob->uri()) > before; }));
        auto core = inSdkThread(
            []() { return ChatMessageCore::create(programRoomWith(uriOfBob())->getLastMessageInHistory()); });
        QVERIFY(core);
        mMessages.append(core);
        QCOMPARE(core->getChatMessageContentList().size(), 1);
        mContent = std::make_unique<ChatMessageContentGui>(core->getChatMessageContentList().front());
        voice()->setProperty("recording", true);
        show(mContent.get());
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        clickButton();
        click(bar(), 0.5, 0.08);
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        QCOMPARE(player(), nullptr);
        QCOMPARE(recorder(), nullptr);
        QCOMPARE(bar()->property("progressDuration").toInt(), 0);
        QVERIFY(mToasts.popups().empty());
    }

    // Without a recorder no message can be made: the user is told so.
    void aMessageWithoutRecorderFails() {
        const int before = programMessageCount(mBob->uri());
        mBob->sendText(chatpeers::programUri(), "a conversation to record into");
        QVERIFY(waitFor([&]() { return programMessageCount(mBob->uri()) > before; }));
        mChat = std::make_unique<ChatGui>(inSdkThread([]() { return ChatCore::create(programRoomWith(uriOfBob())); }));
        QVERIFY(QMetaObject::invokeMethod(voice(), "createVoiceMessageInChat", Q_ARG(QVariant, handed(mChat.get()))));
        QVERIFY(waitFor([this]() { return !mToasts.popups().empty(); }));
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Error"));
        QCOMPARE(mToasts.popups().front().description,
                 QStringLiteral("Failed to create voice message : error in recorder"));
        QVERIFY(!mToasts.popups().front().isSuccess);
        QVERIFY(voice()->property("chatMessage").isNull() ||
                voice()->property("chatMessage").value<QObject *>() == nullptr);
    }

    // A file the player cannot read is told to the user with the player's own words.
    void anUnreadableFileIsReported() {
        auto content = std::unique_ptr<ChatMessageContentGui>(receiveVoice(QStringLiteral("broken"), 1000));
        QVERIFY(content);
        QFile file(content->getCore()->getFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<script>alert(1)</script> not a recording");
        file.close();
        mContent = std::move(content);
        show(mContent.get());
        clickButton();
        QVERIFY(waitFor([this]() { return !mToasts.popups().empty(); }));
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Error"));
        QVERIFY(!mToasts.popups().front().description.isEmpty());
        QVERIFY(!mToasts.popups().front().isSuccess);
        QVERIFY(!playing());
    }

    // A voice message whose description leaves its length out still plays to its end, timed by the player.
    void aVoiceMessageWithoutItsLengthPlaysToTheEnd() {
        const auto recording = record(QStringLiteral("untimed"), 2000);
        QVERIFY(recording);
        QFile recorded(QDir(mBob->folder()).filePath(QStringLiteral("untimed.mka")));
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const std::string bytes = recorded.readAll().toStdString();
        const std::string url = chatpeers::environment().files->serve(bytes);
        const std::string description =
            R"(<?xml version="1.0" encoding="UTF-8"?><file xmlns="urn:gsma:params:xml:ns:rcs:rcs:fthttp" )"
            R"(xmlns:pv="urn:parlovox:params:xml:ns:file-transfer"><file-info type="file"><file-size>)" +
            std::to_string(bytes.size()) +
            "</file-size><file-name>untimed.mka</file-name><content-type>audio/matroska</content-type>"
            "<pv:voice-recording/><data url=\"" +
            url + "\"/></file-info></file>";
        const int before = programMessageCount(mBob->uri());
        QCOMPARE(sendRawMessage("application/vnd.gsma.rcs-ft-http+xml", description, "untimed-voice-1"), 200);
        mContent.reset(programVoice(before));
        QVERIFY(mContent);
        QCOMPARE(mContent->getCore()->getFileDuration(), 0);
        QSignalSpy ends(voice(), SIGNAL(endOfFileReached()));
        show(mContent.get());
        // The player's own reading of the file, opened as soon as it is shown.
        QVERIFY(waitFor([this]() { return bar()->property("progressDuration").toInt() >= 1800; }));
        QCOMPARE(label(), QStringLiteral("00:02"));
        clickButton();
        QVERIFY(waitFor([this]() { return position() >= 1000; }));
        QVERIFY(playing());
        QCOMPARE(label(), QStringLiteral("00:01"));
        QVERIFY2(value() > 30 && value() < 100, qPrintable(QString::number(value())));
        QVERIFY(waitFor([&ends]() { return ends.count() == 1; }, 10000));
        QVERIFY(mToasts.popups().empty());
    }

    // The view may go at any time, with its recorder running or its player playing, as when the conversation
    // closes; what it made goes with it.
    void theViewGoesWhileItRecordsOrPlays() {
        voice()->setProperty("recording", true);
        QVERIFY(waitFor(
            [this]() { return recorder() && recorder()->getState() == ParlovoxEnums::RecorderState::Running; }));
        QPointer<RecorderCore> recording = recorder();
        mWindow.reset();
        QVERIFY(waitFor([&recording]() { return recording.isNull(); }));
        inSdkThread([]() { return true; });

        init();
        mContent.reset(receiveVoice(QStringLiteral("closed"), 2000));
        QVERIFY(mContent);
        show(mContent.get());
        clickButton();
        QVERIFY(waitFor([this]() { return playing(); }));
        QPointer<SoundPlayerCore> playback = player();
        mWindow.reset();
        QVERIFY(waitFor([&playback]() { return playback.isNull(); }));
        inSdkThread([]() { return true; });
    }

    // Recording mode: the running time counts up under a stop sign, the stop click ends the recording once, and
    // the message made from it turns the same view into the player of a file of that length.
    void recordsAndThenPlaysTheRecording() {
        if (!mChat) {
            mBob->sendText(chatpeers::programUri(), "a conversation to record into");
            QVERIFY(waitFor([]() { return inSdkThread([]() { return programRoomWith(uriOfBob()) != nullptr; }); }));
            mChat =
                std::make_unique<ChatGui>(inSdkThread([]() { return ChatCore::create(programRoomWith(uriOfBob())); }));
        }
        QSignalSpy finished(voice(), SIGNAL(voiceRecordingMessageCreationRequested(RecorderGui *)));
        voice()->setProperty("recording", true);
        QVERIFY(waitFor([this]() { return recorder() != nullptr; }));
        QCOMPARE(player(), nullptr);
        QVERIFY(waitFor([this]() { return recorder()->getState() == ParlovoxEnums::RecorderState::Running; }));
        QVERIFY(bar()->property("recording").toBool());
        QVERIFY(child("recordingDot")->isVisible());
        QVERIFY(waitFor([this]() { return buttonIcon().endsWith(QStringLiteral("stop-filled.svg")); }));
        QVERIFY(waitFor([this]() { return label() == QStringLiteral("00:01"); }, 5000));
        shot(QStringLiteral("recording"));
        QVERIFY(waitFor([this]() { return recorder()->getDuration() >= 3000; }, 10000));
        clickButton();
        QVERIFY(waitFor([&finished]() { return finished.count() == 1; }));
        QCOMPARE(recorder()->getState(), ParlovoxEnums::RecorderState::Closed);
        QVERIFY(!bar()->property("recording").toBool());
        const QString recorded = recorder()->getFile();
        QVERIFY2(QFileInfo(recorded).size() > 0, qPrintable(recorded));
        const int length = fileLength(recorded);
        QVERIFY2(length >= 2900 && length <= 3600, qPrintable(QString::number(length)));

        QVERIFY(QMetaObject::invokeMethod(voice(), "createVoiceMessageInChat", Q_ARG(QVariant, handed(mChat.get()))));
        QVERIFY(waitFor([this]() { return voice()->property("chatMessage").value<QObject *>() != nullptr; }));
        auto message = qobject_cast<ChatMessageGui *>(voice()->property("chatMessage").value<QObject *>());
        QVERIFY(message && message->getCore()->isVoiceRecording());
        mContent.reset(message->getCore()->getVoiceRecordingContent());
        show(mContent.get());
        QVERIFY(waitFor([this]() { return recorder() == nullptr; }));
        QCOMPARE(label(), QStringLiteral("00:03"));
        QVERIFY(buttonIcon().endsWith(QStringLiteral("play-fill.svg")));
        QCOMPARE(finished.count(), 1);
        clickButton();
        QVERIFY(player());
        QCOMPARE(player()->getSource(), mContent->getCore()->getFilePath());
        QCOMPARE(QFileInfo(player()->getSource()).canonicalFilePath(), QFileInfo(recorded).canonicalFilePath());
        QVERIFY(waitFor([this]() { return playing() && position() > 0; }));
        shot(QStringLiteral("recorded"));
        QVERIFY(mToasts.popups().empty());
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob"};
    options.fileTransferServer = true;
    options.display = true;
    return chatpeers::run<VoiceContentViewTest>(argc, argv, options);
}

#include "tst_voicecontentview.moc"
