#include "ConferenceInfoModel.hpp"

#include "ConferenceSchedulerModel.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"
#include "models/tool/ToolModel.hpp"

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_params.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/participant_info.hh>

namespace {
// The chat-room backend and conference security level of an end-to-end encrypted conversation.
constexpr int InvitationChatBackend = 2;
constexpr int InvitationSecurityLevel = 2;
} // namespace

ConferenceInfoModel::ConferenceInfoModel(const std::shared_ptr<parlovox::ConferenceInfo> &conferenceInfo,
                                         QObject *parent)
    : QObject(parent), mConferenceInfo(conferenceInfo) {
    Thread::mustBeInParlovoxThread(getClassName());
}

ConferenceInfoModel::~ConferenceInfoModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
    if (mConferenceSchedulerModel)
        mConferenceSchedulerModel->removeListener();
}

void ConferenceInfoModel::setConferenceScheduler(const std::shared_ptr<ConferenceSchedulerModel> &model) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (model == mConferenceSchedulerModel)
        return;
    if (mConferenceSchedulerModel) {
        disconnect(mConferenceSchedulerModel.get(), &ConferenceSchedulerModel::stateChanged, this, nullptr);
        disconnect(mConferenceSchedulerModel.get(), &ConferenceSchedulerModel::invitationsSent, this, nullptr);
        mConferenceSchedulerModel->removeListener();
    }
    mConferenceSchedulerModel = model;
    if (!mConferenceSchedulerModel) {
        deleteConferenceInfo();
        return;
    }
    connect(mConferenceSchedulerModel.get(), &ConferenceSchedulerModel::stateChanged, this,
            &ConferenceInfoModel::onSchedulerStateChanged, Qt::DirectConnection);
    connect(mConferenceSchedulerModel.get(), &ConferenceSchedulerModel::invitationsSent, this,
            &ConferenceInfoModel::invitationsSent);
    mConferenceSchedulerModel->setSelf(
        std::static_pointer_cast<parlovox::ConferenceSchedulerListener>(mConferenceSchedulerModel));
}

QDateTime ConferenceInfoModel::startOf(const parlovox::ConferenceInfo &conferenceInfo) {
    const auto start = conferenceInfo.getDateTime();
    return start < 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(qint64(start) * 1000);
}

QDateTime ConferenceInfoModel::getDateTime() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return startOf(*mConferenceInfo);
}

int ConferenceInfoModel::getDuration() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return static_cast<int>(mConferenceInfo->getDuration());
}

QString ConferenceInfoModel::getSubject() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return TextBridge::toQString(mConferenceInfo->getSubject());
}

QString ConferenceInfoModel::getDescription() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return TextBridge::toQString(mConferenceInfo->getDescription());
}

QString ConferenceInfoModel::getOrganizerAddress() const {
    const auto organizer = mConferenceInfo->getOrganizer();
    return organizer ? TextBridge::toQString(organizer->asStringUriOnly()) : QString();
}

QString ConferenceInfoModel::getOrganizerName() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return ToolModel::getDisplayName(mConferenceInfo->getOrganizer());
}

parlovox::ConferenceInfo::State ConferenceInfoModel::getState() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mConferenceInfo->getState();
}

std::list<std::shared_ptr<parlovox::ParticipantInfo>> ConferenceInfoModel::getParticipantInfos() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mConferenceInfo->getParticipantInfos();
}

void ConferenceInfoModel::setDateTime(const QDateTime &date) {
    mConferenceInfo->setDateTime(date.isValid() ? static_cast<time_t>(date.toMSecsSinceEpoch() / 1000) : -1);
    emit dateTimeChanged(date);
}

void ConferenceInfoModel::setDuration(int duration) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mConferenceInfo->setDuration(static_cast<unsigned>(duration));
    emit durationChanged(duration);
}

void ConferenceInfoModel::setSubject(const QString &subject) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mConferenceInfo->setSubject(TextBridge::toStdString(subject));
    emit subjectChanged(subject);
}

void ConferenceInfoModel::setDescription(const QString &description) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mConferenceInfo->setDescription(TextBridge::toStdString(description));
    emit descriptionChanged(description);
}

void ConferenceInfoModel::setOrganizer(const QString &organizerAddress) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto address = ToolModel::interpretUrl(organizerAddress);
    if (!address)
        return;
    mConferenceInfo->setOrganizer(address);
    emit organizerChanged(organizerAddress);
}

void ConferenceInfoModel::setParticipantInfos(
    const std::list<std::shared_ptr<parlovox::ParticipantInfo>> &participantInfos) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mConferenceInfo->setParticipantInfos(participantInfos);
    emit participantsChanged();
}

void ConferenceInfoModel::enableInvite(bool enable) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (enable == mInviteEnabled)
        return;
    mInviteEnabled = enable;
    emit inviteEnabledChanged(enable);
}

void ConferenceInfoModel::updateConferenceInfo() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mConferenceSchedulerModel)
        mConferenceSchedulerModel->setInfo(mConferenceInfo);
}

void ConferenceInfoModel::cancelConference() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!mConferenceSchedulerModel)
        return;
    mConferenceSchedulerModel->cancelConference(mConferenceInfo);
    emit conferenceInfoCanceled();
}

void ConferenceInfoModel::deleteConferenceInfo() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    CoreModel::getInstance()->getCore()->deleteConferenceInformation(mConferenceInfo);
    emit conferenceInfoDeleted();
}

void ConferenceInfoModel::onSchedulerStateChanged(parlovox::ConferenceScheduler::State state) {
    // The scheduler's copy carries what the server assigned, above all the meeting's address.
    if (const auto info = mConferenceSchedulerModel->getInfo())
        mConferenceInfo = info->clone();
    // A refused change leaves the stored meeting as it was, and so this model.
    if (state == parlovox::ConferenceScheduler::State::Error)
        if (const auto stored =
                CoreModel::getInstance()->getCore()->findConferenceInformationFromUri(mConferenceInfo->getUri()))
            mConferenceInfo = stored->clone();
    if (state == parlovox::ConferenceScheduler::State::Ready && mInviteEnabled && !sendInvitations())
        qWarning().noquote() << log().arg("No chat parameters: the invitations were not sent");
    emit schedulerStateChanged(state);
}

bool ConferenceInfoModel::sendInvitations() {
    const auto scheduler = mConferenceSchedulerModel->getMonitor();
    auto params = CoreModel::getInstance()->getCore()->createConferenceParams(nullptr);
    if (!scheduler || !params)
        return false;
    params->enableChat(true);
    params->enableGroup(false);
    params->setAccount(scheduler->getAccount());
    params->setSubject("Meeting invitation");
    const auto chatParams = params->getChatParams();
    if (!chatParams)
        return false;
    chatParams->deactivateEphemeral();
    chatParams->setBackend(InvitationChatBackend);
    // Invitations always travel end to end encrypted, whatever the meeting setting says.
    params->setSecurityLevel(InvitationSecurityLevel);
    scheduler->sendInvitations(params);
    return true;
}
