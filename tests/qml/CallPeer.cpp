/*
 * Drives calls of the running program for QML tests, with a VideoPeer or a FocusProgram as the far
 * end. Calls are placed and ended in the SDK thread, while this side waits for the call list or
 * the phone to show the result. ringPhone comes before answer, hold and keysHeard, which work on
 * its phone; endCalls clears up both kinds of far end.
 */
#include "CallPeer.hpp"

#include "App.hpp"
#include "EngineCalls.hpp"
#include "GroupCallPeers.hpp"
#include "SdkThread.hpp"
#include "VideoPeer.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/call/CallList.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QQmlEngine>
#include <QTest>

#include <parlovox/call_params.hh>

namespace {
constexpr int EventTimeoutMs = 20000;

CallList *callList() {
    return qobject_cast<CallList *>(App::getInstance()->getCalls());
}
} // namespace

CallPeer::CallPeer(QObject *parent) : QObject(parent) {}

CallPeer::~CallPeer() = default;

// Places a call and returns a handle to its row, or null when the call is not placed or no row
// appears in time.
QObject *CallPeer::call(const std::string &target, int encryption, bool video) {
    // Counted before the call is placed, because the old count is also the new row's index: with 2
    // rows it waits for 3 and reads row 2.
    const int rows = callList()->rowCount();
    const bool placed = inSdkThread([target, encryption, video]() {
        auto params = engine()->createCallParams(nullptr);
        params->setMediaEncryption(ParlovoxEnums::toSdk(static_cast<ParlovoxEnums::MediaEncryption>(encryption)));
        // As the program places a call: without video it neither sends nor shows its camera.
        params->enableVideo(video);
        params->enableCamera(video);
        params->setVideoDirection(video ? parlovox::MediaDirection::SendRecv : parlovox::MediaDirection::RecvOnly);
        return engine()->inviteAddressWithParams(parlovox::Factory::get()->createAddress(target), params) != nullptr;
    });
    // qWaitFor keeps processing events, so the list can change while this waits.
    if (!placed || !QTest::qWaitFor([rows]() { return callList()->rowCount() == rows + 1; }, EventTimeoutMs))
        return nullptr;
    auto core = qSharedPointerObjectCast<CallCore>(callList()->getAt(rows));
    if (!core)
        return nullptr;
    // QML holds the handle as long as a test reads it; the handle holds the core after the call's row is gone.
    auto handle = new CallGui(core);
    QQmlEngine::setObjectOwnership(handle, QQmlEngine::JavaScriptOwnership);
    return handle;
}

QObject *CallPeer::ringPhone(int encryption, bool video) {
    mPhone = VideoPeer::make("bob");
    auto handle = call(mPhone->uri(), encryption, video);
    if (handle && !QTest::qWaitFor([this]() { return mPhone->state() == parlovox::Call::State::IncomingReceived; },
                                   EventTimeoutMs)) {
        // QML has not received the handle yet, so it is deleted here.
        delete handle;
        return nullptr;
    }
    return handle;
}

// Accepts only while the phone is ringing, otherwise returns false; both accept calls report
// success as 0.
bool CallPeer::answer(bool video) {
    if (!mPhone || mPhone->state() != parlovox::Call::State::IncomingReceived)
        return false;
    return (video ? mPhone->acceptWithVideo() : mPhone->call()->accept()) == 0;
}

// The phone pauses the call, so the program is the side put on hold.
bool CallPeer::hold() {
    return mPhone && mPhone->call() && mPhone->call()->pause() == 0;
}

// Sets the state in the program's core object only, with no request to the SDK; a handle of
// another type is ignored.
void CallPeer::readAsIdle(QObject *handle) {
    if (auto call = qobject_cast<CallGui *>(handle))
        call->getCore()->setState(ParlovoxEnums::CallState::Idle);
}

// Each received key is a character code, so 49 and 35 read as "1#"; without a phone the text is
// empty.
QString CallPeer::keysHeard() const {
    QString keys;
    if (mPhone)
        for (int key : mPhone->receivedKeys)
            keys += QChar(key);
    return keys;
}

// The focus must be ready before its factory address is called; the call itself has no video.
QObject *CallPeer::startConference(int encryption, const QString &serverEncryption) {
    mFocus = std::make_unique<FocusProgram>(serverEncryption.toStdString());
    if (!mFocus->ready())
        return nullptr;
    return call(mFocus->factory(), encryption, false);
}

// The far ends are released only after the wait, so they are still there while the calls end. They
// are released after a timeout as well, and the result is then false.
bool CallPeer::endCalls() {
    inSdkThread([]() { return engine()->terminateAllCalls(); });
    const bool ended = QTest::qWaitFor([]() { return callList()->rowCount() == 0; }, EventTimeoutMs);
    mPhone.reset();
    mFocus.reset();
    return ended;
}
