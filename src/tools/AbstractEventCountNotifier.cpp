/*
 * Reads missed calls, unread messages, the core's state and the blink switch into one EventCount
 * by value, which can then be handed to the GUI thread. The instance getters check the thread and
 * end in the static readEventCount, which does the reading.
 */
#include "AbstractEventCountNotifier.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"

#include <parlovox/core.hh>

AbstractEventCountNotifier::AbstractEventCountNotifier(QObject *parent) : QObject(parent) {}

EventCount AbstractEventCountNotifier::getCurrentEventCount() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return getEventCount();
}

EventCount AbstractEventCountNotifier::getEventCount() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return readEventCount();
}

// Makes no thread check of its own, so code calling it directly must already be in the SDK thread.
EventCount AbstractEventCountNotifier::readEventCount() {
    EventCount result;
    const auto coreModel = CoreModel::getInstance();
    const auto core = coreModel ? coreModel->getCore() : nullptr;
    // Without a core the defaults stand: count 0, not started, blinking on.
    if (!core)
        return result;
    result.coreStarted = coreModel->isStarted();
    // Missed calls always count; unread messages of every local account while chat is on.
    result.count = core->getMissedCallsCount();
    const auto settings = SettingsModel::getInstance();
    // Either kind of chat is enough. With 2 missed calls and 3 unread messages the count is 5, or
    // 2 when both are off or there are no settings.
    if (settings && (settings->getStandardChatEnabled() || settings->getSecureChatEnabled()))
        result.count += core->getUnreadChatMessageCountFromActiveLocals();
    if (settings)
        result.blinkEnabled = settings->isSystrayNotificationBlinkEnabled();
    return result;
}
