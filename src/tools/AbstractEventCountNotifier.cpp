#include "AbstractEventCountNotifier.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"

AbstractEventCountNotifier::AbstractEventCountNotifier(QObject *parent) : QObject(parent) {}

EventCount AbstractEventCountNotifier::getCurrentEventCount() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return getEventCount();
}

EventCount AbstractEventCountNotifier::getEventCount() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    EventCount result;
    const auto coreModel = CoreModel::getInstance();
    const auto core = coreModel ? coreModel->getCore() : nullptr;
    if (!core)
        return result;
    result.coreStarted = coreModel->isStarted();
    // Unread chat messages join the count once the engine keeps conversations; missed calls always count.
    result.count = core->getMissedCallsCount();
    if (const auto settings = SettingsModel::getInstance())
        result.blinkEnabled = settings->isSystrayNotificationBlinkEnabled();
    return result;
}
