#pragma once

#include "AbstractObject.hpp"

#include <QObject>

#include <memory>

namespace parlovox {
class CallLog;
}

// The SDK-thread half of one call-history entry: the one thing an entry asks of the engine is to forget its call.
class CallHistoryModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CallHistoryModel)

public:
    explicit CallHistoryModel(const std::shared_ptr<parlovox::CallLog> &callLog);

    void removeCallHistory();

private:
    std::shared_ptr<parlovox::CallLog> mCallLog;
};
