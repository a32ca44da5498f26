#pragma once

#include "AbstractObject.hpp"

#include <QObject>

#include <memory>

namespace parlovox {
class EventLog;
}

// One entry of a room's history in the SDK thread; the history list pages and searches from it.
class EventLogModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(EventLogModel)

public:
    explicit EventLogModel(const std::shared_ptr<const parlovox::EventLog> &eventLog);
    ~EventLogModel() override;

    std::shared_ptr<const parlovox::EventLog> getEventLog() const;

private:
    std::shared_ptr<const parlovox::EventLog> mEventLog;
};
