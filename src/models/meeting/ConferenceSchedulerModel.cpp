/*
 * Passes meeting requests to one engine scheduler and turns the engine's callbacks into Qt
 * signals. setInfo and cancelConference return nothing: their result comes back later through
 * onStateChanged and onInvitationsSent, which are heard once setSelf has registered a listener.
 * Both requests must be made in the SDK thread.
 */
#include "ConferenceSchedulerModel.hpp"

#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"

#include <parlovox/address.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/core.hh>

ConferenceSchedulerModel::ConferenceSchedulerModel(const std::shared_ptr<parlovox::ConferenceScheduler> &scheduler)
    : ::Listener<parlovox::ConferenceScheduler, parlovox::ConferenceSchedulerListener>(scheduler) {
    Thread::mustBeInParlovoxThread(getClassName());
    // A null scheduler is tolerated here and below: requests then do nothing and getInfo gives
    // null.
    if (mMonitor)
        mMonitor->setAccount(CoreModel::getInstance()->getCore()->getDefaultAccount());
}

ConferenceSchedulerModel::~ConferenceSchedulerModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
}

void ConferenceSchedulerModel::setInfo(const std::shared_ptr<parlovox::ConferenceInfo> &confInfo) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mMonitor)
        mMonitor->setInfo(confInfo);
}

void ConferenceSchedulerModel::cancelConference(const std::shared_ptr<parlovox::ConferenceInfo> &confInfo) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mMonitor)
        mMonitor->cancelConference(confInfo);
}

QString ConferenceSchedulerModel::getUri() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto info = getInfo();
    // Two things can be absent, the info itself and its address. Either one yields a null uri here
    // and so an empty string, which callers can read as "no address yet".
    const auto uri = info ? info->getUri() : nullptr;
    return uri ? TextBridge::toQString(uri->asString()) : QString();
}

std::shared_ptr<const parlovox::ConferenceInfo> ConferenceSchedulerModel::getInfo() const {
    return mMonitor ? mMonitor->getInfo() : nullptr;
}

void ConferenceSchedulerModel::onStateChanged(const std::shared_ptr<parlovox::ConferenceScheduler> &,
                                              parlovox::ConferenceScheduler::State state) {
    emit stateChanged(state);
}

void ConferenceSchedulerModel::onInvitationsSent(
    const std::shared_ptr<parlovox::ConferenceScheduler> &,
    const std::list<std::shared_ptr<parlovox::Address>> &failedInvitations) {
    emit invitationsSent(failedInvitations);
}
