#pragma once

#include "AbstractObject.hpp"
#include "SortFilterProxy.hpp"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class CallGui;
class CallList;

// The application's calls for one QML view: optionally without the current call, filtered by remote address.
class CallProxy : public SortFilterProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(CallProxy)
    Q_PROPERTY(CallGui *currentCall READ getCurrentCall WRITE setCurrentCall NOTIFY currentCallChanged FINAL)
    Q_PROPERTY(bool haveCall READ getHaveCall NOTIFY haveCallChanged FINAL)
    Q_PROPERTY(bool showCurrentCall READ getShowCurrentCall WRITE setShowCurrentCall NOTIFY showCurrentCallChanged FINAL)

public:
    CallProxy();
    ~CallProxy() override;

    void setSourceModel(QAbstractItemModel *model) override;

    CallGui *getCurrentCall();
    void setCurrentCall(CallGui *call);
    bool getHaveCall() const;
    bool getShowCurrentCall() const { return mShowCurrentCall; }
    void setShowCurrentCall(bool show);
    void resetCurrentCall();

signals:
    void lMergeAll();
    void currentCallChanged();
    void haveCallChanged();
    void showCurrentCallChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    CallList *callList() const;

    // Owned by the proxy, so QML's collector cannot take it while it is cached.
    QPointer<CallGui> mCurrentCall;
    bool mShowCurrentCall = true;
};
