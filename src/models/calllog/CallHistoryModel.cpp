/*
 * Deletes one entry from the engine's call history, in the SDK thread.
 */
#include "CallHistoryModel.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QDebug>

#include <parlovox/call_log.hh>
#include <parlovox/core.hh>

CallHistoryModel::CallHistoryModel(const std::shared_ptr<parlovox::CallLog> &callLog)
    : QObject(nullptr), mCallLog(callLog) {
    Thread::mustBeInParlovoxThread(getClassName());
}

void CallHistoryModel::removeCallHistory() {
    Thread::mustBeInParlovoxThread(getClassName() + QStringLiteral("::removeCallHistory"));
    qInfo() << "Removing call log:" << TextBridge::toQString(mCallLog->getCallId());
    // Without a core nothing is removed, and the caller is not told. This object keeps its handle
    // on the log afterwards.
    if (auto core = CoreModel::getInstance()->getCore())
        core->removeCallLog(mCallLog);
}
