/*
 * Turns two key combinations into actions on a ringing call, across two threads. The event filter
 * sits on the application in the main thread and recognises the keys; withFirstIncomingCall then
 * carries the chosen action to the SDK thread, the only place where the core and its calls are
 * touched. Nothing comes back to the main thread: a failure ends as a warning in the log.
 */
#include "KeyboardShortcuts.hpp"

#include "App.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QCoreApplication>
#include <QKeyEvent>

#include <parlovox/address.hh>
#include <parlovox/call_params.hh>

std::shared_ptr<KeyboardShortcuts> KeyboardShortcuts::gInstance;
const QKeySequence KeyboardShortcuts::AcceptSequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
const QKeySequence KeyboardShortcuts::DeclineSequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D);

namespace {
QString describe(const std::shared_ptr<parlovox::Call> &call) {
    const auto remote = call->getRemoteAddress();
    return remote ? QString::fromStdString(remote->asStringUriOnly()) : QString();
}
} // namespace

std::shared_ptr<KeyboardShortcuts> KeyboardShortcuts::getInstance(QObject *window) {
    if (!gInstance)
        gInstance = std::make_shared<KeyboardShortcuts>(window);
    return gInstance;
}

KeyboardShortcuts::KeyboardShortcuts(QObject *window) : QObject(nullptr), mWindow(window) {
    // Qt ignores an event filter that lives in another thread than the object it watches, and the
    // application lives in the main thread.
    Thread::mustBeInMainThread(getClassName());
    if (auto app = QCoreApplication::instance())
        app->installEventFilter(this);
}

// The static pointer can hold the instance until the program's statics are destroyed, when the
// application object may already be gone; hence the check.
KeyboardShortcuts::~KeyboardShortcuts() {
    if (auto app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QObject *KeyboardShortcuts::getWindow() const {
    return mWindow;
}

bool KeyboardShortcuts::eventFilter(QObject *watched, QEvent *event) {
    // A key press reaches its window first and then the focused item: take it once, at the window. Key events
    // come only to the window that has the focus, so the keys work in any window of ours and never in the background.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !mWindow)
        return false;
    const auto keyEvent = static_cast<QKeyEvent *>(event);
    if (keyEvent->isAutoRepeat())
        return false;
    // The keypad flag only tells where the key sits, so it is dropped. The other modifiers must
    // match exactly: Ctrl+Shift+Alt+A is not the accept sequence.
    const QKeySequence pressed(QKeyCombination(keyEvent->modifiers() & ~Qt::KeypadModifier, Qt::Key(keyEvent->key())));
    if (pressed == AcceptSequence) {
        onAcceptActivated();
        // The press is consumed even when no call rings, so the focused item never sees this
        // combination.
        return true;
    }
    if (pressed == DeclineSequence) {
        onDeclineActivated();
        return true;
    }
    return false;
}

std::shared_ptr<parlovox::Call> KeyboardShortcuts::getFirstIncomingCall(const std::shared_ptr<parlovox::Core> &core) {
    if (!core)
        return nullptr;
    for (const auto &call : core->getCalls())
        if (call && call->getState() == parlovox::Call::State::IncomingReceived)
            return call;
    return nullptr;
}

void KeyboardShortcuts::withFirstIncomingCall(
    std::function<void(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &)> action) {
    auto thread = App::getParlovoxThread();
    auto context = thread ? thread->getContextObject() : nullptr;
    if (!context)
        return;
    // The call is looked up when the posted code runs, not when the key is pressed: one that
    // stopped ringing in between is no longer found, and the action is skipped.
    CrossThread::post(context, [action = std::move(action)]() {
        const auto coreModel = CoreModel::getInstance();
        const auto core = coreModel ? coreModel->getCore() : nullptr;
        if (const auto call = getFirstIncomingCall(core))
            action(core, call);
    });
}

void KeyboardShortcuts::onAcceptActivated() {
    // The log prefix is captured by value, so the action does not need this object in the SDK
    // thread.
    withFirstIncomingCall(
        [prefix = log()](const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &call) {
            qInfo().noquote() << prefix.arg("Accept call with shortcut :") << describe(call);
            // Always audio only, whatever the caller offers.
            auto params = core->createCallParams(call);
            params->enableVideo(false);
            if (call->acceptWithParams(params) != 0)
                qWarning().noquote() << prefix.arg("The call could not be accepted:") << describe(call);
        });
}

void KeyboardShortcuts::onDeclineActivated() {
    withFirstIncomingCall(
        [prefix = log()](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &call) {
            qInfo().noquote() << prefix.arg("Decline call with shortcut :") << describe(call);
            if (call->decline(parlovox::Reason::Declined) != 0)
                qWarning().noquote() << prefix.arg("The call could not be declined:") << describe(call);
        });
}
