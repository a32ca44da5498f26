#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>

class CoreModel;

// The engine's codecs in its order (audio, video, the downloadable plug-ins the engine does not offer yet, text), built
// whole in the SDK thread on each lUpdate and after each successful remote configuration. Each row is handed to QML as
// a new PayloadTypeGui.
class PayloadTypeList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(PayloadTypeList)

public:
    static QSharedPointer<PayloadTypeList> create();

    explicit PayloadTypeList(QObject *parent = nullptr);
    ~PayloadTypeList() override;

    void setSelf(QSharedPointer<PayloadTypeList> me);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void lUpdate();

private:
    QSharedPointer<SafeConnection<PayloadTypeList, CoreModel>> mCoreModelConnection;
};
