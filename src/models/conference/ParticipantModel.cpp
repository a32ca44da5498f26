/*
 * Answers questions about one conference participant by asking the held engine object anew at each
 * call, so nothing here goes stale, and a model without a participant gives neutral values
 * instead.
 */
#include "ParticipantModel.hpp"

#include "Thread.hpp"
#include "models/text/TextBridge.hpp"

#include <parlovox/address.hh>

ParticipantModel::ParticipantModel(const std::shared_ptr<parlovox::Participant> &participant, QObject *parent)
    : QObject(parent), mParticipant(participant) {
    // An empty model skips the thread check here, but the destructor checks in either case: even
    // an empty model must be destroyed on the SDK thread.
    if (mParticipant)
        Thread::mustBeInParlovoxThread(getClassName());
}

ParticipantModel::~ParticipantModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
    mParticipant = nullptr;
}

std::shared_ptr<const parlovox::Address> ParticipantModel::getAddress() const {
    return mParticipant ? mParticipant->getAddress() : nullptr;
}

QString ParticipantModel::getSipAddress() const {
    auto address = getAddress();
    return address ? TextBridge::toQString(address->asString()) : QString();
}

bool ParticipantModel::getAdminStatus() const {
    return mParticipant && mParticipant->isAdmin();
}

// The engine's figure is read as seconds since the epoch: 86400 gives 2 January 1970, 00:00 UTC.
// Without a participant the date is invalid, not the epoch.
QDateTime ParticipantModel::getCreationTime() const {
    return mParticipant ? QDateTime::fromSecsSinceEpoch(mParticipant->getCreationTime()) : QDateTime();
}

int ParticipantModel::getDeviceCount() const {
    return mParticipant ? static_cast<int>(mParticipant->getDevices().size()) : 0;
}

std::list<std::shared_ptr<parlovox::ParticipantDevice>> ParticipantModel::getDevices() const {
    return mParticipant ? mParticipant->getDevices() : std::list<std::shared_ptr<parlovox::ParticipantDevice>>();
}

parlovox::SecurityLevel ParticipantModel::getSecurityLevel() const {
    return mParticipant ? mParticipant->getSecurityLevel() : parlovox::SecurityLevel::None;
}

bool ParticipantModel::isFocus() const {
    return mParticipant && mParticipant->isFocus();
}
