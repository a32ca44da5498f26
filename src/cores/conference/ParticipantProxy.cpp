/*
 * Offers QML the members of one call's conference: a ParticipantList holds the rows, and a
 * SortFilterList on top of it filters and orders them. Setting the current call connects to that
 * call's core and hands its conference model to the list, then does so again at each
 * conferenceChanged. Invitations, removals and administrator changes are passed to the same list.
 */
#include "ParticipantProxy.hpp"

#include "ParticipantCore.hpp"
#include "ParticipantList.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/conference/ConferenceCore.hpp"

#include <QDebug>

namespace {
QSharedPointer<ParticipantCore> participantAt(const QAbstractItemModel *model, int row) {
    auto list = qobject_cast<const ParticipantList *>(model);
    return list ? qSharedPointerObjectCast<ParticipantCore>(list->getAt(row)) : nullptr;
}
} // namespace

ParticipantProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order)
    : SortFilterProxy(list, order) {}

// A row the list has no participant for is left out, whatever mShowMe says.
bool ParticipantProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    auto participant = participantAt(sourceModel(), sourceRow);
    return participant && (mShowMe || !participant->getIsMe());
}

// The local user sorts after everybody else; between two others the later creation time comes
// first, so a member created at 12:05 stands above one created at 12:00. The isMe test must stay
// ahead of the time test, or a local user who joined last would move to the top.
bool ParticipantProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    auto first = participantAt(sourceModel(), left.row());
    auto second = participantAt(sourceModel(), right.row());
    if (!first || !second)
        return false;
    if (first->getIsMe() != second->getIsMe())
        return second->getIsMe();
    return first->getCreationTime() > second->getCreationTime();
}

ParticipantProxy::ParticipantProxy(QObject *parent) : LimitProxy(parent) {
    mList = ParticipantList::create();
    // Nothing of the program emits these two; QML may, to have the count read again.
    connect(this, &ParticipantProxy::chatRoomModelChanged, this, &LimitProxy::countChanged);
    connect(this, &ParticipantProxy::conferenceModelChanged, this, &LimitProxy::countChanged);
    mSortFilterList = new SortFilterList(mList.get(), Qt::AscendingOrder);
    setFilterProxy(mSortFilterList);
}

ParticipantProxy::~ParticipantProxy() {
    // The filter is detached while the list it was built on still exists, since it was given a
    // plain pointer to it.
    setFilterProxy(nullptr);
    mList.reset();
}

void ParticipantProxy::setCurrentCall(CallGui *call) {
    qDebug() << "[ParticipantProxy] set current call " << this << " => " << call;
    if (call == mCurrentCall)
        return;
    // Without this, a conference change in the previous call would still replace the members shown
    // for the new one.
    if (mCallCore)
        disconnect(mCallCore, nullptr, this, nullptr);
    mCallCore = nullptr;
    mCurrentCall = call;
    if (CallCore *core = call ? call->getCore() : nullptr) {
        mCallCore = core;
        connect(core, &CallCore::conferenceChanged, this, [this, core]() { followConference(core); });
        followConference(core);
    }
    emit currentCallChanged();
}

void ParticipantProxy::followConference(CallCore *core) {
    auto conference = core->getConferenceCore();
    qDebug() << "[ParticipantProxy]" << this << conference.get();
    // A call without a conference passes a null model to the list.
    mList->setConferenceModel(conference ? conference->getModel() : nullptr);
}

bool ParticipantProxy::getShowMe() const {
    return mSortFilterList->mShowMe;
}

void ParticipantProxy::setShowMe(bool show) {
    if (mSortFilterList->mShowMe == show)
        return;
    mSortFilterList->mShowMe = show;
    emit showMeChanged();
    mSortFilterList->invalidate();
    invalidateFilter();
}

void ParticipantProxy::addAddress(const QString &address) {
    mList->addAddress(address);
}

void ParticipantProxy::addAddresses(const QStringList &addresses) {
    mList->addAddresses(addresses);
}

void ParticipantProxy::removeParticipant(ParticipantCore *participant) {
    if (participant)
        mList->remove(participant);
}

void ParticipantProxy::setParticipantAdminStatus(ParticipantCore *participant, bool status) {
    if (participant)
        emit mList->lSetParticipantAdminStatus(participant, status);
}
