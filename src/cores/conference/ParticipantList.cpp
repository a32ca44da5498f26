/*
 * Keeps the members of a conference as rows and carries requests to invite, remove or promote
 * them. Any member event leads to a complete rebuild: participant cores are made in the SDK thread
 * and then replace all rows in the GUI thread. Invited addresses get a placeholder row at once,
 * which lasts until the next rebuild or until its invitation times out. Requests cross to the SDK
 * thread as address text and are resolved there, so no engine object is touched from the GUI
 * thread.
 */
#include "ParticipantList.hpp"

#include "App.hpp"
#include "CrossThreadWait.hpp"
#include "ParticipantGui.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <algorithm>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/core.hh>
#include <parlovox/participant.hh>

namespace {
// How long an invited address keeps its row before the engine lists it.
constexpr int InvitationSeconds = 30;
} // namespace

QSharedPointer<ParticipantList> ParticipantList::create() {
    // Deletion is deferred to the list's own thread, since the last reference may be dropped in
    // another one.
    QSharedPointer<ParticipantList> list(new ParticipantList(), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    list->setSelf(list);
    return list;
}

QSharedPointer<ParticipantList> ParticipantList::create(const std::shared_ptr<ConferenceModel> &conferenceModel) {
    auto list = create();
    list->setConferenceModel(conferenceModel);
    return list;
}

ParticipantList::ParticipantList(QObject *parent) : ListProxy(parent) {
    // Shared pointers decide the lifetime, not the QML garbage collector.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ParticipantList::~ParticipantList() {
    mModelConnection = nullptr;
    mConferenceModel = nullptr;
}

// Rewires the list to the current mConferenceModel, so that member must be assigned first. With no
// conference the connection is created without handlers, and the signal emitted at the end reaches
// none of them.
void ParticipantList::setSelf(QSharedPointer<ParticipantList> me) {
    mSelf = me;
    // The former conference's events and the list's requests to it stop here.
    if (mModelConnection)
        mModelConnection->disconnectSides();
    mModelConnection = Connection::create(me, mConferenceModel);
    if (mConferenceModel) {
        // The rebuild runs where the request is emitted: from the GUI thread it is posted, from a member event in
        // the SDK thread it runs there. Handlers hold the connection only weakly, as the GUI thread may replace it.
        const QWeakPointer<Connection> weak = mModelConnection;
        ParticipantList *list = this;
        // A copy for the handlers, which may run in the SDK thread while the GUI thread replaces
        // the member.
        auto model = mConferenceModel;
        mModelConnection->makeConnectToModel(&ParticipantList::lUpdateParticipants, [weak, list, model]() {
            auto connection = weak.toStrongRef();
            if (!connection)
                return;
            Connection *raw = connection.get();
            connection->invokeToModel([raw, list, model]() {
                Thread::mustBeInParlovoxThread(list->getClassName());
                // Without a monitor the participant list stays empty, and the reset below clears
                // the rows.
                auto conference = model->getMonitor();
                QList<QSharedPointer<QObject>> participants;
                if (conference) {
                    // The server lists itself among the members; nobody is to call, remove or promote it.
                    for (const auto &participant : conference->getParticipantList())
                        if (participant && !participant->isFocus())
                            participants.append(ParticipantCore::create(participant));
                    // The local user is read separately, flagged as such and placed last: members
                    // A and B give the rows A, B, me.
                    if (auto me = conference->getMe())
                        participants.append(ParticipantCore::create(me, true));
                }
                // The reset replaces everything, invitation placeholders included; an invited
                // person keeps a row only if the engine now lists them.
                raw->invokeToCore([list, participants]() {
                    Thread::mustBeInMainThread(list->getClassName());
                    list->resetData(participants);
                });
            });
        });
        mModelConnection->makeConnectToModel(
            &ParticipantList::lSetParticipantAdminStatus, [weak, model](ParticipantCore *participant, bool status) {
                auto connection = weak.toStrongRef();
                if (!connection || !participant)
                    return;
                // Only the address text crosses to the SDK thread, not the core pointer, which
                // belongs to the GUI thread and might be gone by then.
                const QString sipAddress = participant->getSipAddress();
                connection->invokeToModel([model, sipAddress, status]() {
                    auto conference = model->getMonitor();
                    if (!conference)
                        return;
                    for (const auto &candidate : conference->getParticipantList()) {
                        auto address = candidate ? candidate->getAddress() : nullptr;
                        // The match is on exact text without display name or other header parts,
                        // so getSipAddress must keep that same form. The first match ends the
                        // search; no match changes nothing.
                        if (address && Utils::toQString(address->asStringUriOnly()) == sipAddress) {
                            model->setParticipantAdminStatus(candidate, status);
                            return;
                        }
                    }
                });
            });
        // Signal to signal: each of these three events asks for a full rebuild, so the rows need
        // no separate handling for joins, departures or role changes.
        mModelConnection->makeConnectToCore(&ConferenceModel::participantAdminStatusChanged,
                                            &ParticipantList::lUpdateParticipants);
        mModelConnection->makeConnectToCore(&ConferenceModel::participantAdded, &ParticipantList::lUpdateParticipants);
        mModelConnection->makeConnectToCore(&ConferenceModel::participantRemoved,
                                            &ParticipantList::lUpdateParticipants);
    }
    emit lUpdateParticipants();
}

// Unlike the device list, this has no shortcut for an unchanged conference: setting the same one
// again rewires the list and fetches the members anew.
void ParticipantList::setConferenceModel(const std::shared_ptr<ConferenceModel> &conferenceModel) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    mConferenceModel = conferenceModel;
    qDebug() << "[ParticipantList] : set Conference " << mConferenceModel.get();
    if (auto me = mSelf.toStrongRef())
        setSelf(me);
    // Clears the former conference's members right away; the new ones arrive later from the SDK
    // thread.
    resetData();
    if (mConferenceModel)
        emit lUpdateParticipants();
}

void ParticipantList::addAddress(const QString &address) {
    addAddresses({address});
}

void ParticipantList::addAddresses(const QStringList &addresses) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // One look for all of them, before any row is added: the look serves this thread's events while it waits, and a
    // rebuild of the rows run between two additions would take the rows added before it away again.
    for (const QString &address : notListed(addresses))
        addInvitedRow(address);
}

// Expects an address that notListed has let through, as it does not check for duplicates itself.
// Without a conference the row is added and no invitation goes to the engine.
void ParticipantList::addInvitedRow(const QString &address) {
    auto participant = ParticipantCore::create(nullptr);
    // Connected before the countdown starts below, so that its end cannot be missed.
    connect(participant.get(), &ParticipantCore::invitationTimeout, this, &ParticipantList::onInvitationTimeout);
    participant->setSipAddress(address);
    add(participant);
    if (mConferenceModel) {
        auto model = mConferenceModel;
        mModelConnection->invokeToModel([model, address]() {
            auto target = ToolModel::interpretUrl(address);
            // Text that does not parse as an address sends no invitation.
            if (!target)
                return;
            auto core = CoreModel::getInstance()->getCore();
            // Someone this side is already calling joins through that call, not through an invitation.
            if (core)
                for (const auto &call : core->getCalls())
                    if (auto remote = call->getRemoteAddress(); remote && remote->weakEqual(target))
                        return;
            model->addParticipant(target);
        });
    }
    emit participant->lStartInvitation(InvitationSeconds);
    emit countChanged();
}

// Returns the addresses that parse and match neither a row nor an earlier entry of the same
// request. With a row for A and the request A, B, B, the result is a single B.
QStringList ParticipantList::notListed(const QStringList &addresses) const {
    // Shared pointers keep these rows alive even if the list is rebuilt during the wait.
    const auto rows = getSharedList<ParticipantCore>();
    QStringList fresh;
    // Parsing needs the SDK thread. The lambda may capture locals by reference only because this
    // call waits until it has finished.
    CrossThread::runAndWait(CoreModel::getInstance().get(), [&rows, &addresses, &fresh]() {
        std::vector<std::shared_ptr<const parlovox::Address>> known;
        for (const auto &row : rows)
            if (auto rowAddress = row ? ToolModel::interpretUrl(row->getSipAddress()) : nullptr)
                known.push_back(rowAddress);
        for (const QString &address : addresses) {
            auto wanted = ToolModel::interpretUrl(address);
            // Parsed addresses are compared, not their text, so different spellings of an equal
            // address count as one.
            if (!wanted || std::any_of(known.begin(), known.end(),
                                       [&wanted](const auto &other) { return other->weakEqual(wanted); }))
                continue;
            // Adding the accepted address to the known ones is what catches repeats later in the
            // same request.
            known.push_back(wanted);
            fresh.append(address);
        }
    });
    return fresh;
}

// Asks the conference to drop the member and leaves the rows alone; the row goes when
// participantRemoved triggers a rebuild. A null participant, an address without a row or a missing
// conference ends the call with no request sent.
void ParticipantList::remove(ParticipantCore *participant) {
    if (!participant)
        return;
    const QString sipAddress = participant->getSipAddress();
    bool matched = false;
    for (const auto &row : getSharedList<ParticipantCore>())
        if (row && row->getSipAddress() == sipAddress) {
            matched = true;
            break;
        }
    if (!matched || !mConferenceModel)
        return;
    auto model = mConferenceModel;
    mModelConnection->invokeToModel([model, sipAddress]() {
        if (auto address = ToolModel::interpretUrl(sipAddress))
            model->removeParticipant(address);
    });
}

// Calls the base class's remove on purpose: it takes out the local row, whereas this class's own
// remove would ask the conference to drop a member.
void ParticipantList::onInvitationTimeout(ParticipantCore *participant) {
    // Any member event since has rebuilt the rows: a placeholder still here was never listed by the engine.
    if (get(participant))
        ListProxy::remove(static_cast<QObject *>(participant));
}

// Each successful read creates a new handle that the JavaScript engine owns and that shares the
// row's core, so it stays usable after a rebuild has dropped the row.
QVariant ParticipantList::data(const QModelIndex &index, int role) const {
    const int row = index.row();
    if (row < 0 || index.column() < 0 || !index.model() || row >= rowCount() || role != Qt::DisplayRole)
        return QVariant();
    auto core = qSharedPointerObjectCast<ParticipantCore>(mList.at(row));
    return core ? QVariant::fromValue(new ParticipantGui(core)) : QVariant();
}
