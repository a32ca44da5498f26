#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CallCore;
class CallGui;
class CoreModel;

namespace parlovox {
class Call;
}

// Every call the engine holds, one row per call, with the call shown in the foreground and whether any call is in
// progress. GUI thread, apart from the SDK halves it posts.
class CallList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(CallList)
    Q_PROPERTY(CallGui *currentCall READ getCurrentCall WRITE setCurrentCall NOTIFY currentCallChanged FINAL)

public:
    static QSharedPointer<CallList> create();

    CallList();
    ~CallList() override;

    void setSelf(QSharedPointer<CallList> me);

    CallGui *getCurrentCall() const;
    void setCurrentCall(CallGui *call);
    void setCurrentCall(QSharedPointer<CallCore> core);
    QSharedPointer<CallCore> getCurrentCallCore() const { return mCurrentCall; }
    bool getHaveCall() const { return mHaveCall; }
    void setHaveCall(bool haveCall);
    QSharedPointer<CallCore> getFirstIncomingCall() const;
    QSharedPointer<CallCore> getNextCall() const;

    QSharedPointer<CallCore> createCallCore(const std::shared_ptr<parlovox::Call> &call);
    void onCallStateChanged();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void lUpdate();
    void lMergeAll();
    void haveCallChanged();
    void currentCallChanged();

private:
    // SDK thread: the calls into one conference, the one this side runs when there is one.
    void mergeAll(SafeConnection<CallList, CoreModel> *connection);

    bool mHaveCall = false;
    QSharedPointer<CallCore> mCurrentCall;
    QSharedPointer<SafeConnection<CallList, CoreModel>> mModelConnection;
};
