/*
 * Connects a call chosen in QML to a ParticipantDeviceList and presents that list through a sort
 * filter. The proxy listens to the call's core, and whenever its conference changes it passes the
 * new conference model, or null, to the list. The list then refills itself asynchronously, and its
 * count changes make QML read `me` again.
 */
#include "ParticipantDeviceProxy.hpp"

#include "ParticipantDeviceGui.hpp"
#include "ParticipantDeviceList.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/conference/ConferenceCore.hpp"

#include <QDebug>

ParticipantDeviceProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order)
    : SortFilterProxy(list, order) {}

// No device is hidden here; the filter serves for ordering only.
bool ParticipantDeviceProxy::SortFilterList::filterAcceptsRow(int, const QModelIndex &) const {
    return true;
}

bool ParticipantDeviceProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    auto list = qobject_cast<ParticipantDeviceList *>(sourceModel());
    auto device = list ? qSharedPointerObjectCast<ParticipantDeviceCore>(list->getAt(right.row())) : nullptr;
    if (device && device->isMe())
        return true;
    // Falls back on the source order: row 1 against row 3 gives true, so the engine's order is
    // kept.
    return left.row() < right.row();
}

ParticipantDeviceProxy::ParticipantDeviceProxy(QObject *parent) : LimitProxy(parent) {
    mList = ParticipantDeviceList::create();
    // Later, so that a view reading `me` never does so inside the list's own change notification.
    connect(mList.get(), &ParticipantDeviceList::countChanged, this, &ParticipantDeviceProxy::meChanged,
            Qt::QueuedConnection);
    setFilterProxy(new SortFilterList(mList.get(), Qt::AscendingOrder));
}

ParticipantDeviceProxy::~ParticipantDeviceProxy() {
    // The filter is taken off first, as it reads from the list released next.
    setFilterProxy(nullptr);
    mList.reset();
}

// The result keeps one open %1 for the caller's message. With the name Grid the inner part becomes
// "Grid %1", and log().arg("Set conference") then ends in "Grid Set conference".
QString ParticipantDeviceProxy::log() const {
    return QStringLiteral("[%1]: %2").arg(getClassName(), QStringLiteral("%1 %2").arg(mQmlName, QStringLiteral("%1")));
}

void ParticipantDeviceProxy::setCurrentCall(CallGui *call) {
    qDebug().noquote() << log().arg(QStringLiteral("Set current call")) << this << " => " << call;
    if (call == mCurrentCall)
        return;
    CallCore *core = call ? call->getCore() : nullptr;
    // A different handle on the same core only swaps the handle: the connection and the rows stay,
    // so the view does not flicker through an empty list.
    if (mCurrentCall && call && core && core == mCallCore) {
        mCurrentCall = call;
        qDebug().noquote() << log().arg(QStringLiteral("Same call core"));
        emit currentCallChanged();
        return;
    }
    // Ends the former call's hold on the list; otherwise its later conference changes would still
    // switch the rows.
    if (mCallCore)
        disconnect(mCallCore, nullptr, this, nullptr);
    mCallCore = nullptr;
    mCurrentCall = call;
    if (core) {
        mCallCore = core;
        connect(core, &CallCore::conferenceChanged, this, [this, core]() { followConference(core); });
        // conferenceChanged reports only later changes, so a conference the call is already in
        // must be picked up here.
        followConference(core);
    }
    emit currentCallChanged();
}

// A call outside a conference passes null, which empties the list.
void ParticipantDeviceProxy::followConference(CallCore *core) {
    auto conference = core->getConferenceCore();
    qDebug().noquote() << log().arg(QStringLiteral("Set conference")) << this << " => " << conference.get();
    mList->setConferenceModel(conference ? conference->getModel() : nullptr);
}

ParticipantDeviceGui *ParticipantDeviceProxy::getMe() const {
    auto me = mList->getMe();
    return me ? new ParticipantDeviceGui(me) : nullptr;
}

void ParticipantDeviceProxy::setQmlName(const QString &name) {
    if (name == mQmlName)
        return;
    mQmlName = name;
    emit qmlNameChanged();
}
