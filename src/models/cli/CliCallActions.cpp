/*
 * Carries out call commands on the core's own list of calls. findCalls turns an address into call
 * ids, and act and describe look those ids up afresh through callsOf, so no call object is held
 * between a question and its answer. A call that has ended meanwhile drops out of the result.
 * Without a core the lookups come back empty.
 */
#include "CliCallActions.hpp"

#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"

#include <memory>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/core.hh>

namespace {
std::shared_ptr<parlovox::Core> engine() {
    const auto coreModel = CoreModel::getInstance();
    return coreModel ? coreModel->getCore() : nullptr;
}

// The result follows the core's order, not that of callIds; an id without a call is skipped and a
// repeated id still gives its call once.
std::vector<std::shared_ptr<parlovox::Call>> callsOf(const QStringList &callIds) {
    std::vector<std::shared_ptr<parlovox::Call>> found;
    if (const auto core = engine())
        for (const auto &call : core->getCalls())
            if (call && callIds.contains(QString::fromStdString(call->getCallId())))
                found.push_back(call);
    return found;
}
} // namespace

void EngineCallActions::call(const QString &address) {
    ToolModel::createCall(address, {}, {}, {}, parlovox::MediaEncryption::None, nullptr);
}

QStringList EngineCallActions::findCalls(const QString &address) {
    const auto core = engine();
    if (!core)
        return {};
    QStringList ids;
    if (address == QStringLiteral("*")) {
        for (const auto &call : core->getCalls())
            if (call)
                ids << QString::fromStdString(call->getCallId());
        return ids;
    }
    const auto call = address.isEmpty() ? core->getCurrentCall() : ToolModel::getCallByRemoteAddress(address);
    if (call)
        ids << QString::fromStdString(call->getCallId());
    return ids;
}

bool EngineCallActions::act(Action action, const QStringList &callIds) {
    const auto calls = callsOf(callIds);
    // The loop runs over its own vector of shared pointers, so a call that leaves the core's list
    // when it ends does not disturb it.
    for (const auto &call : calls) {
        switch (action) {
        case Action::Accept:
            call->accept();
            break;
        case Action::Decline:
            call->decline(parlovox::Reason::Declined);
            break;
        case Action::Terminate:
            call->terminate();
            break;
        }
    }
    // True says that a call was found, not that the action succeeded on it.
    return !calls.empty();
}

QString EngineCallActions::describe(const QStringList &callIds) {
    QStringList peers;
    for (const auto &call : callsOf(callIds))
        if (const auto remote = call->getRemoteAddress())
            peers << QString::fromStdString(remote->asStringUriOnly());
    return peers.join(QStringLiteral(", "));
}
