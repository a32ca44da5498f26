#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class PayloadTypeList;

// The codecs of one family and one availability, in the engine's order, over a list of its own. filterType is the
// exact sum of one family and one availability (Audio|NotDownloadable, Video|Downloadable, ...); any other value shows
// nothing.
class PayloadTypeProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(PayloadTypeProxy)

public:
    enum PayloadTypeProxyFiltering { All = 0, Audio = 2, Video = 4, Text = 8, Downloadable = 16, NotDownloadable = 32 };
    Q_ENUM(PayloadTypeProxyFiltering)

    class SortFilterList : public SortFilterProxy {
    public:
        explicit SortFilterList(QAbstractItemModel *list);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    };

    explicit PayloadTypeProxy(QObject *parent = nullptr);
    ~PayloadTypeProxy() override;

    // Builds this proxy's list again; other proxies keep theirs.
    Q_INVOKABLE void reload();

private:
    QSharedPointer<PayloadTypeList> mList;
};
