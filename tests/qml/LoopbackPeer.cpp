/*
 * Plays the far side of calls and messages: VideoPeer engines on loopback act, and the methods
 * wait until the program's engine or notifier has reacted. engine() is used inside inSdkThread,
 * while the devices' cores are used directly by the caller. The last entry of mDevices is the
 * current device: peer() reuses it, newDevice() puts another in its place. Where a card is
 * expected, the windows are listed before the event that raises it, and the card is then sought
 * among the newer ones.
 */
#include "LoopbackPeer.hpp"

#include "EngineCalls.hpp"
#include "ItemSearch.hpp"
#include "SdkThread.hpp"
#include "VideoPeer.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <fstream>

#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>

namespace {
// Bounds one wait, not one method: encryptedCallTo waits twice and can take up to 40 s before it
// gives up.
constexpr int EventTimeoutMs = 20000;

// End and Released both count, since a call passes through End before it is Released. Idle counts
// too, so a device whose state reads Idle holds nothing up.
bool ended(parlovox::Call::State state) {
    using State = parlovox::Call::State;
    return state == State::Idle || state == State::End || state == State::Released || state == State::Error;
}

// The windows on screen now: a card shown later is none of them. Guarded, since a new window may take the place of
// one deleted meanwhile.
QList<QPointer<QWindow>> shownWindows() {
    QList<QPointer<QWindow>> windows;
    for (auto window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            windows.append(window);
    return windows;
}

// A desktop card of the notifier shown since earlier, holding an item of that name: a window of its own.
QQuickWindow *newCard(const QList<QPointer<QWindow>> &earlier, const char *name) {
    QQuickWindow *card = nullptr;
    // Runs repeatedly while qWaitFor processes events, which lets the card appear meanwhile. When
    // several windows match in one pass, the last one listed wins.
    const auto found = [&]() {
        for (auto window : QGuiApplication::topLevelWindows())
            if (auto quick = qobject_cast<QQuickWindow *>(window);
                quick && quick->isVisible() && !earlier.contains(window) &&
                quick->property("notificationData").isValid() && itemNamed(quick->contentItem(), name))
                card = quick;
        return card != nullptr;
    };
    return QTest::qWaitFor(found, EventTimeoutMs) ? card : nullptr;
}

// The notifier owns its cards, which have no parent: the suites' scripts must not collect them.
QObject *notifierOwned(QQuickWindow *card) {
    if (card)
        QQmlEngine::setObjectOwnership(card, QQmlEngine::CppOwnership);
    return card;
}
} // namespace

LoopbackPeer::LoopbackPeer(int sipPort, QObject *parent) : QObject(parent), mProgramPort(sipPort) {}

// Calls end before the account is removed, and mDevices still exists here because members go after
// this body. The result of endCalls is not looked at, so the account is removed even when a call
// outlasts the wait.
LoopbackPeer::~LoopbackPeer() {
    endCalls();
    if (mProgramAccount)
        inSdkThread([account = mProgramAccount]() { engine()->removeAccount(account); });
}

// Makes the account on first use and keeps it. The identity comes back even when the engine
// refused the account, so a caller has to check mProgramAccount; the next call then tries again.
std::string LoopbackPeer::programAccount() {
    const std::string identity = "sip:quilbex7@127.0.0.1:" + std::to_string(mProgramPort);
    if (!mProgramAccount)
        mProgramAccount = inSdkThread([identity]() {
            auto params = engine()->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress(identity));
            params->enableRegister(false);
            auto account = engine()->createAccount(params);
            return engine()->addAccount(account) == 0 ? account : nullptr;
        });
    return identity;
}

// The reference stays valid when mDevices grows, since the vector moves only the pointers to the
// devices.
VideoPeer &LoopbackPeer::newDevice() {
    mDevices.push_back(std::make_unique<VideoPeer>("bob"));
    auto &device = *mDevices.back();
    device.core->setDefaultAccount(device.account);
    // Counted after the push, so the first device gets "device1". With a file each, no device
    // finds the ZRTP secrets of another.
    device.core->setZrtpSecretsFile(mSecrets.filePath(QStringLiteral("device%1").arg(mDevices.size())).toStdString());
    return device;
}

// The name is set on copies, which setParams then puts in force. Without an argument the display
// name is emptied, so a name from an earlier ringingCallCard does not stay.
VideoPeer &LoopbackPeer::peer(const QString &displayName) {
    auto &device = mDevices.empty() ? newDevice() : *mDevices.back();
    auto params = device.account->getParams()->clone();
    auto identity = params->getIdentityAddress()->clone();
    identity->setDisplayName(displayName.toStdString());
    params->setIdentityAddress(identity);
    device.account->setParams(params);
    return device;
}

QObject *LoopbackPeer::ringingCallCard(const QString &displayName) {
    auto &caller = peer(displayName);
    const auto earlier = shownWindows();
    // With video offered, so that an answer without it shows.
    if (!caller.callTo("sip:quilbex7@127.0.0.1:" + std::to_string(mProgramPort), true))
        return nullptr;
    return notifierOwned(newCard(earlier, "acceptButton"));
}

QObject *LoopbackPeer::encryptedCall() {
    return encryptedCallTo(newDevice());
}

QObject *LoopbackPeer::encryptedCallAfterLostSecrets() {
    auto &device = peer();
    // The device's file keeps its identity first, then what it shares with each peer: only the identity stays.
    std::ifstream kept(device.core->getZrtpSecretsFile());
    std::string identity;
    for (std::string line; identity.empty() && std::getline(kept, line);)
        if (line.rfind("zid ", 0) == 0)
            identity = line;
    // Reached when the file could not be read or holds no line starting with "zid ".
    if (identity.empty())
        return nullptr;
    // A second loss adds the suffix again, as in "device1-lost-lost", so the file in use is not
    // overwritten.
    const auto fresh = device.core->getZrtpSecretsFile() + "-lost";
    // The unnamed stream closes at the end of this statement, so the line is written out before
    // the core is given the file.
    std::ofstream(fresh) << identity << "\n";
    device.core->setZrtpSecretsFile(fresh);
    return encryptedCallTo(device);
}

// Invites the device with ZRTP, accepts there, then waits for the codes. The device's earlier call
// is remembered first, so that it is not taken for the new one when the device is used again.
QObject *LoopbackPeer::encryptedCallTo(VideoPeer &answerer) {
    const auto before = answerer.call();
    const auto target = answerer.uri();
    const auto call = inSdkThread([target]() {
        auto params = engine()->createCallParams(nullptr);
        params->setMediaEncryption(parlovox::MediaEncryption::ZRTP);
        return engine()->inviteAddressWithParams(parlovox::Factory::get()->createAddress(target), params);
    });
    if (!call ||
        !QTest::qWaitFor(
            [&]() { return answerer.call() != before && answerer.state() == parlovox::Call::State::IncomingReceived; },
            EventTimeoutMs))
        return nullptr;
    if (answerer.call()->accept() != 0)
        return nullptr;
    // The codes are known to the program's engine once the handshake is over; its core reads them then.
    auto core = inSdkThread([call]() { return CallCore::create(call); });
    if (!QTest::qWaitFor([&core]() { return !core->getLocalToken().isEmpty() && core->getRemoteTokens().size() == 4; },
                         EventTimeoutMs))
        return nullptr;
    // Without a parent: the suite's script owns the handle.
    return new CallGui(core);
}

QString LoopbackPeer::peerCode() const {
    const auto call = mDevices.empty() ? nullptr : mDevices.back()->call();
    return call ? QString::fromStdString(call->getLocalAuthenticationToken()) : QString();
}

// Accepts the first call found in IncomingReceived and leaves others alone; false when none rings
// or accept fails.
bool LoopbackPeer::answerInProgram() {
    return inSdkThread([]() {
        for (const auto &call : engine()->getCalls())
            if (call->getState() == parlovox::Call::State::IncomingReceived)
                return call->accept() == 0;
        return false;
    });
}

// True means the request was taken, not that the call is over: peerCallEnded tells that.
bool LoopbackPeer::hangUp() {
    const auto call = mDevices.empty() ? nullptr : mDevices.back()->call();
    return call && call->terminate() == 0;
}

bool LoopbackPeer::peerCallRunning() const {
    return !mDevices.empty() && mDevices.back()->state() == parlovox::Call::State::StreamsRunning;
}

// True before any device exists. While a call rings, this and peerCallRunning are both false.
bool LoopbackPeer::peerCallEnded() const {
    return mDevices.empty() || ended(mDevices.back()->state());
}

// The direction is the peer's own view: SendRecv and RecvOnly include receiving, while SendOnly
// gives false even with video enabled.
bool LoopbackPeer::peerReceivesVideo() const {
    const auto call = mDevices.empty() ? nullptr : mDevices.back()->call();
    const auto params = call ? call->getCurrentParams() : nullptr;
    const auto direction = params ? params->getVideoDirection() : parlovox::MediaDirection::Inactive;
    return params && params->videoEnabled() &&
           (direction == parlovox::MediaDirection::SendRecv || direction == parlovox::MediaDirection::RecvOnly);
}

QObject *LoopbackPeer::messageCard(const QString &text) {
    // A new conversation each time, so that no earlier card or conversation stands in the way.
    auto &sender = newDevice();
    auto params = sender.core->createConferenceParams(nullptr);
    params->enableChat(true);
    auto room = sender.core->createChatRoom(params, {parlovox::Factory::get()->createAddress(programAccount())});
    // mProgramAccount can be tested only now, since programAccount() above is what sets it.
    if (!mProgramAccount || !room)
        return nullptr;
    const auto earlier = shownWindows();
    room->createMessageFromUtf8(text.toStdString())->send();
    return notifierOwned(newCard(earlier, "preview"));
}

// Both sides must be done: the program's list has to be empty, while a device may still list a
// call that has ended. A device call in StreamsRunning keeps the wait going, one in Released does
// not.
bool LoopbackPeer::endCalls() {
    inSdkThread([]() { return engine()->terminateAllCalls(); });
    return QTest::qWaitFor(
        [this]() {
            if (!calls().empty())
                return false;
            for (const auto &device : mDevices)
                for (const auto &call : device->core->getCalls())
                    if (!ended(call->getState()))
                        return false;
            return true;
        },
        EventTimeoutMs);
}
