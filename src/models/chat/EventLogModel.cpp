/*
 * Keeps a const event log alive by shared ownership and hands out further shares of it, with
 * construction and destruction both going through the Parlovox thread check.
 */
#include "EventLogModel.hpp"

#include "Thread.hpp"

#include <parlovox/chat_event_log.hh>

EventLogModel::EventLogModel(const std::shared_ptr<const parlovox::EventLog> &eventLog) : mEventLog(eventLog) {
    Thread::mustBeInParlovoxThread(getClassName());
}

EventLogModel::~EventLogModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
}

std::shared_ptr<const parlovox::EventLog> EventLogModel::getEventLog() const {
    return mEventLog;
}
