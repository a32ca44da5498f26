/*
 * Keeps the rows of calls and the current call in the GUI thread, in step with the engine in the
 * SDK thread. Cores are built in the SDK thread and then handed over: a reload replaces the whole
 * list, while callCreated adds one row. After that, the state changes of each core decide which
 * call is current and when its row goes. The connections have to exist before lUpdate is first
 * emitted, so setSelf ends with it. Merging runs in the SDK thread and touches no row.
 */
#include "CallList.hpp"

#include "App.hpp"
#include "CallCore.hpp"
#include "CallGui.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <parlovox/account.hh>
#include <parlovox/call.hh>
#include <parlovox/conference.hh>
#include <parlovox/core.hh>

QSharedPointer<CallList> CallList::create() {
    // The last pointer may be dropped in another thread; deleteLater leaves the deletion to the
    // event loop of the GUI thread, where the destructor must run.
    QSharedPointer<CallList> list(new CallList(), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    list->setSelf(list);
    return list;
}

CallList::CallList() : ListProxy(nullptr) {
    Thread::mustBeInMainThread(getClassName());
    // The shared pointer owns the list, so the QML engine must not collect it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

CallList::~CallList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mModelConnection = nullptr;
    mCurrentCall = nullptr;
}

void CallList::setSelf(QSharedPointer<CallList> me) {
    mModelConnection = SafeConnection<CallList, CoreModel>::create(me, CoreModel::getInstance());
    auto connection = mModelConnection.get();
    CallList *list = this;
    connection->makeConnectToModel(&CallList::lUpdate, [connection, list]() {
        connection->invokeToModel([connection, list]() {
            Thread::mustBeInParlovoxThread(list->getClassName());
            auto core = CoreModel::getInstance()->getCore();
            if (!core)
                return;
            // Read in the same pass as the calls, to be matched by pointer. If there is none, or
            // it is one of the ended calls, currentCore stays null and the current call is
            // cleared.
            auto current = core->getCurrentCall();
            QList<QSharedPointer<QObject>> cores;
            QSharedPointer<CallCore> currentCore;
            for (const auto &call : core->getCalls()) {
                // A call that has already ended sends no more states: its row would never leave the list.
                const auto state = call->getState();
                if (state == parlovox::Call::State::End || state == parlovox::Call::State::Error ||
                    state == parlovox::Call::State::Released)
                    continue;
                auto callCore = list->createCallCore(call);
                if (call == current)
                    currentCore = callCore;
                cores.append(callCore);
            }
            connection->invokeToCore([list, cores, currentCore]() {
                Thread::mustBeInMainThread(list->getClassName());
                // Rows come first, so that whoever reacts to currentCallChanged finds the new call
                // in the list.
                list->resetData(cores);
                list->setHaveCall(!cores.isEmpty());
                list->setCurrentCall(currentCore);
            });
        });
    });
    connection->makeConnectToModel(&CallList::lMergeAll, [connection, list]() {
        connection->invokeToModel([connection, list]() { list->mergeAll(connection); });
    });
    // The reload this asks for is what turns haveCall on; callCreated adds a row without touching
    // it.
    connection->makeConnectToCore(&CoreModel::firstCallStarted, [connection, list]() {
        connection->invokeToCore([list]() { emit list->lUpdate(); });
    });
    connection->makeConnectToCore(&CoreModel::lastCallEnded, [connection, list]() {
        connection->invokeToCore([list]() {
            list->setHaveCall(false);
            list->setCurrentCall(QSharedPointer<CallCore>());
        });
    });
    connection->makeConnectToCore(&CoreModel::callCreated,
                                  [connection, list](const std::shared_ptr<parlovox::Call> &call) {
                                      auto callCore = list->createCallCore(call);
                                      connection->invokeToCore([list, callCore]() {
                                          // Tested before add(), which would make the count 1. The
                                          // first call is thus current before it is even answered;
                                          // a second one waits until it runs or resumes.
                                          if (list->rowCount() == 0)
                                              list->setCurrentCall(callCore);
                                          list->add(callCore);
                                      });
                                  });
    emit lUpdate();
}

void CallList::mergeAll(SafeConnection<CallList, CoreModel> *connection) {
    auto core = CoreModel::getInstance()->getCore();
    // Only answered calls can join: one still ringing or already ending would invite a party that is not talking.
    std::list<std::shared_ptr<parlovox::Call>> calls;
    for (const auto &call : core ? core->getCalls() : std::list<std::shared_ptr<parlovox::Call>>()) {
        using State = parlovox::Call::State;
        switch (call->getState()) {
        case State::Connected:
        case State::StreamsRunning:
        case State::Pausing:
        case State::Paused:
        case State::Resuming:
        case State::PausedByRemote:
        case State::UpdatedByRemote:
        case State::Updating:
            calls.push_back(call);
            break;
        default:
            break;
        }
    }
    std::shared_ptr<parlovox::Conference> conference;
    // The first conference that we administer takes the merge: with A in it, B paused and C
    // ringing, only B is added. A conference where getMe() is no admin is passed over.
    for (const auto &call : calls) {
        auto candidate = call->getConference();
        auto me = candidate ? candidate->getMe() : nullptr;
        if (me && me->isAdmin()) {
            conference = candidate;
            break;
        }
    }
    if (conference) {
        // Calls already in the conference stay as they are; the others join it.
        std::list<std::shared_ptr<parlovox::Call>> others;
        for (const auto &call : calls)
            if (call->getConference() != conference)
                others.push_back(call);
        if (!others.empty())
            conference->addParticipants(others);
        return;
    }
    auto account = core ? core->getDefaultAccount() : nullptr;
    auto params = account ? account->getParams() : nullptr;
    // The remote title is used when the default account has a conference factory address; with no
    // account or no address it is the local one.
    const QString subject =
        params && params->getAudioVideoConferenceFactoryAddress() ? tr("remote_group_call") : tr("local_group_call");
    conference = ToolModel::createConference(subject);
    if (conference) {
        conference->addParticipants(calls);
        return;
    }
    qWarning().noquote() << log().arg(QStringLiteral("Failed to merge calls"));
    // This runs in the SDK thread, so the popup is sent to the GUI thread.
    connection->invokeToCore([]() {
        Utils::showInformationPopup(tr("info_popup_error_title"), tr("info_popup_merge_calls_failed_message"), false);
    });
}

QSharedPointer<CallCore> CallList::createCallCore(const std::shared_ptr<parlovox::Call> &call) {
    auto core = CallCore::create(call);
    connect(core.get(), &CallCore::stateChanged, this, &CallList::onCallStateChanged);
    return core;
}

CallGui *CallList::getCurrentCall() const {
    // The handle gives itself to the JavaScript engine, which frees it; the list keeps just the
    // core.
    return mCurrentCall ? new CallGui(mCurrentCall) : nullptr;
}

void CallList::setCurrentCall(CallGui *call) {
    setCurrentCall(call ? call->getSharedCore() : QSharedPointer<CallCore>());
}

void CallList::setCurrentCall(QSharedPointer<CallCore> core) {
    // Cores are compared, not handles: writing back another handle of the same call changes
    // nothing and emits nothing.
    if (mCurrentCall == core)
        return;
    mCurrentCall = std::move(core);
    emit currentCallChanged();
}

void CallList::setHaveCall(bool haveCall) {
    if (mHaveCall == haveCall)
        return;
    mHaveCall = haveCall;
    emit haveCallChanged();
}

QSharedPointer<CallCore> CallList::getFirstIncomingCall() const {
    for (const auto &core : getSharedList<CallCore>())
        if (core && core->getState() == ParlovoxEnums::CallState::IncomingReceived)
            return core;
    return nullptr;
}

QSharedPointer<CallCore> CallList::getNextCall() const {
    for (const auto &core : getSharedList<CallCore>())
        if (core && core != mCurrentCall)
            return core;
    return nullptr;
}

void CallList::onCallStateChanged() {
    auto core = qobject_cast<CallCore *>(sender());
    if (!core)
        return;
    const auto state = core->getState();
    // A re-INVITE of a call that already ran, from either side, ends in StreamsRunning too; with two calls running
    // it would pull the foreground to whichever call was last updated. Only a call that starts or resumes takes it.
    const auto previous = core->getPreviousState();
    const bool updated =
        previous == ParlovoxEnums::CallState::Updating || previous == ParlovoxEnums::CallState::UpdatedByRemote;
    // With B current, A going from UpdatedByRemote to StreamsRunning leaves B in place, but A
    // would take the foreground if no call were current. A going from Connected to StreamsRunning
    // becomes current either way.
    if (state == ParlovoxEnums::CallState::Resuming ||
        (state == ParlovoxEnums::CallState::StreamsRunning && (!updated || !mCurrentCall))) {
        // A core that is no longer a row (a reload replaced it) never changes the current call.
        if (auto row = qSharedPointerObjectCast<CallCore>(get(core)))
            setCurrentCall(row);
    } else if (state == ParlovoxEnums::CallState::Released) {
        // Also keeps the core alive to the end of the branch, after remove() has dropped the
        // list's pointer.
        auto row = get(core);
        if (!row)
            return;
        disconnect(core, nullptr, this, nullptr);
        if (mCurrentCall.get() == core) {
            // Picked while mCurrentCall still names the released call, because getNextCall() skips
            // that one; were it cleared first, the released call could be chosen again. With no
            // other call left, next is null and so is the current call.
            auto next = getNextCall();
            if (next)
                emit next->lSetPaused(false);
            setCurrentCall(next);
        }
        remove(row);
    }
}

QVariant CallList::data(const QModelIndex &index, int role) const {
    const int row = index.row();
    if (!index.isValid() || row < 0 || index.column() < 0 || row >= rowCount() || role != Qt::DisplayRole)
        return QVariant();
    auto core = qSharedPointerObjectCast<CallCore>(getAt(row));
    return core ? QVariant::fromValue(new CallGui(core)) : QVariant();
}
