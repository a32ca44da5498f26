#include "App.hpp"
#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "VideoPeer.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "tools/providers/ImageProvider.hpp"
#include "tools/providers/TintedImageProvider.hpp"

#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <parlovox/config.hh>

#include <testpeers/ports.hh>

// The dial pad bound to the real engine: in a running call with a second phone its keys reach that phone as DTMF
// (RFC 4733 telephone events), a held 0 gives "+" and sends nothing; without a call a key plays its tone locally.
using ParlovoxEnums::CallState;

namespace {
constexpr int EventTimeoutMs = 20000;
const int ProgramPort = testpeers::freePort();

CallList *callList() {
    return qobject_cast<CallList *>(App::getInstance()->getCalls());
}
} // namespace

class NumericPadCallTest : public QObject {
    Q_OBJECT

    QQmlEngine mQml;
    std::unique_ptr<QQuickWindow> mWindow;

    QQuickItem *pad() const { return mWindow->property("pad").value<QQuickItem *>(); }

    // Through the item tree: the keys are delegates of a repeater, without an object parent.
    static QQuickItem *itemNamed(QQuickItem *item, const QString &name) {
        if (!item || item->objectName() == name)
            return item;
        for (auto child : item->childItems())
            if (auto found = itemNamed(child, name))
                return found;
        return nullptr;
    }

    QQuickItem *key(const QString &text) const { return itemNamed(pad(), QStringLiteral("numPadKey") + text); }

    // The playback card writes to the file; an empty path gives the silent card back.
    static void playbackToFile(const QString &path) {
        inSdkThread([path]() {
            auto config = engine()->getConfig();
            config->setString("sound", "file_card_playback", path.toStdString());
            config->setString("sound", "playback_dev_id", path.isEmpty() ? "Null: null" : "File: file");
            return true;
        });
    }

    QPoint centre(QQuickItem *item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(const QString &text) {
        auto target = key(text);
        QVERIFY2(target, qPrintable(text));
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, centre(target));
    }

    // A call from peer answered by the program, both sides running; else null, and what was reached in why.
    static QSharedPointer<CallCore> answeredCallFrom(VideoPeer &peer, QString &why) {
        peer.callTo("sip:alice@127.0.0.1:" + std::to_string(ProgramPort), false);
        if (!QTest::qWaitFor([]() { return callList()->rowCount() == 1; }, EventTimeoutMs)) {
            why = QStringLiteral("the call never reached the program; the calling side is in state %1")
                      .arg(int(peer.state()));
            return nullptr;
        }
        auto core = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        if (!core ||
            !QTest::qWaitFor([core]() { return core->getState() == CallState::IncomingReceived; }, EventTimeoutMs)) {
            why = QStringLiteral("the program's call never rang");
            return nullptr;
        }
        emit core->lAccept(false);
        if (!QTest::qWaitFor(
                [&peer, core]() {
                    return core->getState() == CallState::StreamsRunning &&
                           peer.state() == parlovox::Call::State::StreamsRunning;
                },
                EventTimeoutMs)) {
            why = QStringLiteral("answered, but the program's side is in state %1 and the calling side in %2")
                      .arg(int(core->getState()))
                      .arg(int(peer.state()));
            return nullptr;
        }
        return core;
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(callList(), EventTimeoutMs);
        // The application has registered its types.
        QTRY_VERIFY_WITH_TIMEOUT(qmlTypeId("UtilsCpp", 1, 0, "UtilsCpp") >= 0, EventTimeoutMs);
        mQml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The pad's icons are the program's tinted pictures, as in its own engine; the engine owns the providers.
        mQml.addImageProvider(ImageProvider::ProviderId, new ImageProvider());
        mQml.addImageProvider(TintedImageProvider::ProviderId, new TintedImageProvider(&mQml));
    }

    void init() {
        QQmlComponent component(&mQml, QUrl::fromLocalFile(QStringLiteral(CONTROLS_QML_DIR "/NumericPadWindow.qml")));
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), EventTimeoutMs));
    }

    void cleanup() {
        mWindow.reset();
        inSdkThread([]() { return engine()->terminateAllCalls(); });
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 0, EventTimeoutMs);
    }

    // Key 5 reaches the other phone as 5; a held 0 is "+" for the number only: the key after it comes next.
    void keysReachThePeerAsDtmfInACall() {
        auto peer = VideoPeer::make("bob");
        QString why;
        auto core = answeredCallFrom(*peer, why);
        QVERIFY2(core, qPrintable(why));
        CallGui call(core);
        pad()->setProperty("currentCall", QVariant::fromValue(static_cast<QObject *>(&call)));
        QSignalSpy presses(pad(), SIGNAL(buttonPressed(QString)));

        click("5");
        QTRY_COMPARE_WITH_TIMEOUT(peer->receivedKeys, std::vector<int>{'5'}, EventTimeoutMs);

        auto zero = key("0");
        QTest::mousePress(mWindow.get(), Qt::LeftButton, {}, centre(zero));
        QTRY_COMPARE_WITH_TIMEOUT(presses.count(), 2, EventTimeoutMs);
        QTest::mouseRelease(mWindow.get(), Qt::LeftButton, {}, centre(zero));
        QCOMPARE(presses.last().first().toString(), QStringLiteral("+"));
        click("#");
        QTRY_COMPARE_WITH_TIMEOUT(peer->receivedKeys.size(), size_t(2), EventTimeoutMs);
        QCOMPARE(peer->receivedKeys, (std::vector<int>{'5', '#'}));
        QCOMPARE(presses.count(), 3);
        pad()->setProperty("currentCall", QVariant());
    }

    // The dial-pad popup hands the keyboard to its pad when it opens: a click and a keypad key both reach the
    // other phone, and the popup reports each key to its page.
    void thePadPopupSendsItsKeysOnItsCall() {
        auto peer = VideoPeer::make("carol");
        QString why;
        auto core = answeredCallFrom(*peer, why);
        QVERIFY2(core, qPrintable(why));
        CallGui call(core);
        auto popup = mWindow->property("popup").value<QObject *>();
        QVERIFY(popup);
        popup->setProperty("currentCall", QVariant::fromValue(static_cast<QObject *>(&call)));
        QSignalSpy presses(popup, SIGNAL(buttonPressed(QString)));
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), EventTimeoutMs);
        auto content = popup->property("contentItem").value<QQuickItem *>();
        auto seven = itemNamed(content, QStringLiteral("numPadKey7"));
        QVERIFY(seven);
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, centre(seven));
        QTRY_COMPARE_WITH_TIMEOUT(peer->receivedKeys, std::vector<int>{'7'}, EventTimeoutMs);
        QTest::keyClick(mWindow.get(), Qt::Key_9, Qt::KeypadModifier);
        QTRY_COMPARE_WITH_TIMEOUT(peer->receivedKeys, (std::vector<int>{'7', '9'}), EventTimeoutMs);
        QCOMPARE(presses.count(), 2);
        QCOMPARE(presses.last().first().toString(), QStringLiteral("9"));
        QTest::keyClick(mWindow.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), EventTimeoutMs);
        popup->setProperty("currentCall", QVariant());
    }

    // A call that still rings takes no key: the key is not sent, but its tone sounds all the same.
    void aKeyTheCallRefusesStillPlaysItsTone() {
        auto peer = VideoPeer::make("dave");
        peer->callTo("sip:alice@127.0.0.1:" + std::to_string(ProgramPort), false);
        QTRY_COMPARE_WITH_TIMEOUT(callList()->rowCount(), 1, EventTimeoutMs);
        auto core = qSharedPointerObjectCast<CallCore>(callList()->getAt(0));
        QVERIFY(core);
        QTRY_COMPARE_WITH_TIMEOUT(core->getState(), CallState::IncomingReceived, EventTimeoutMs);
        CallGui call(core);
        pad()->setProperty("currentCall", QVariant::fromValue(static_cast<QObject *>(&call)));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString out = folder.filePath(QStringLiteral("tone.wav"));
        playbackToFile(out);
        click("5");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out).size() > 44 + 2 * 8000 / 10, EventTimeoutMs);
        QCOMPARE(core->getState(), CallState::IncomingReceived);
        QVERIFY(peer->receivedKeys.empty());
        pad()->setProperty("currentCall", QVariant());
        playbackToFile(QString());
    }

    // Without a call the key's tone sounds on the playback card, and nothing is sent anywhere.
    void aKeyWithoutACallPlaysItsTone() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString out = folder.filePath(QStringLiteral("tone.wav"));
        playbackToFile(out);
        click("5");
        // At least a tenth of a second of 8 kHz 16-bit tone past the header, while the 200 ms tone lasts.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out).size() > 44 + 2 * 8000 / 10, EventTimeoutMs);
        QCOMPARE(callList()->rowCount(), 0);
        playbackToFile(QString());
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    options.beforeCore = [](const QTemporaryDir &) { return inprocess::writeDirectPeerConfig(ProgramPort); };
    return inprocess::run<NumericPadCallTest>(argc, argv, options);
}

#include "tst_numericpadcall.moc"
