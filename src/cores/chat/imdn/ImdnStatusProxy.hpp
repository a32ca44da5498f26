#pragma once

#include "AbstractObject.hpp"
#include "ImdnStatusList.hpp"
#include "LimitProxy.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The participants of one message that are in one delivery state, for the message's delivery panel: QML writes the
// message's whole delivery list and the state of the chosen tab. Rows keep the list's order; no paging.
class ImdnStatusProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    // Its properties take enumerations whose value names clash: QML reaches them only through their enumeration.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    QUILBEX7_ABSTRACT_OBJECT(ImdnStatusProxy)
    Q_PROPERTY(
        QList<ImdnStatus> imdnStatusList READ getImdnStatusList WRITE setImdnStatusList NOTIFY imdnStatusListChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::ChatMessageState filter READ getFilter WRITE setFilter NOTIFY filterChanged FINAL)

public:
    explicit ImdnStatusProxy(QObject *parent = nullptr);

    QList<ImdnStatus> getImdnStatusList() const;
    void setImdnStatusList(const QList<ImdnStatus> &statuses);

    ParlovoxEnums::ChatMessageState getFilter() const;
    void setFilter(ParlovoxEnums::ChatMessageState filter);

    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

signals:
    void imdnStatusListChanged();
    void filterChanged();

private:
    // The panel always binds it before it reads a row.
    ParlovoxEnums::ChatMessageState mFilter = ParlovoxEnums::ChatMessageState::StateIdle;
    QSharedPointer<ImdnStatusList> mList;
};
