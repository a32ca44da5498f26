#pragma once

#include "AbstractListProxy.hpp"
#include "AbstractObject.hpp"
#include "cores/chat/message/ImdnStatus.hpp"

#include <QList>
#include <QSharedPointer>

// The delivery states of one message, one row per participant, in the order they were written. GUI thread only.
class ImdnStatusList : public AbstractListProxy<ImdnStatus>, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ImdnStatusList)

public:
    static QSharedPointer<ImdnStatusList> create();

    ImdnStatusList();
    ~ImdnStatusList() override;

    // Every write resets the model, even with the list already held.
    void setImdnStatusList(const QList<ImdnStatus> &statuses);
    QList<ImdnStatus> getImdnStatusList() const;
};
