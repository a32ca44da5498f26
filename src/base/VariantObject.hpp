#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "SafeObject.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <utility>

// A value QML can bind to before it exists: shown at once with its default, computed in the SDK thread,
// then delivered to the GUI thread as `value`.
//
// A producer forwards, with mConnection->forwardToModel, &SafeObject::requestValue to a step that emits
// mModelObject's setValue with the result; then it calls requestValue(). Steps never reach through the
// VariantObject, which may be gone by then.
class VariantObject : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ getValue NOTIFY valueChanged FINAL)
    QUILBEX7_ABSTRACT_OBJECT(VariantObject)

public:
    using Connection = SafeConnection<SafeObject, SafeObject>;

    explicit VariantObject(const QString &name, const QVariant &defaultValue = QVariant());
    ~VariantObject() override;

    QVariant getValue() const;
    void requestValue();
    // For a producer that already knows the answer in the GUI thread: no signal, QML reads it next time.
    void setDefaultValue(const QVariant &value);

    // A function for the SDK thread that asks the producer again; it stays safe once this object is gone.
    auto makeRequester() const {
        return [connection = mConnection.toWeakRef(), core = mCoreObject.get()]() { requestAgain(connection, core); };
    }

    // Each emission of the SDK-thread sender's signal asks for the value again.
    template <typename Sender, typename Signal> void makeUpdate(Sender *sender, Signal signal) {
        makeUpdate(sender, signal, makeRequester());
    }

    // The handler runs in the SDK thread and decides itself, typically through makeRequester(), whether to ask again.
    template <typename Sender, typename Signal, typename Handler>
    void makeUpdate(Sender *sender, Signal signal, Handler &&handler) {
        QObject::connect(sender, signal, mCoreObject.get(), std::forward<Handler>(handler), Qt::DirectConnection);
    }

signals:
    void valueChanged(const QVariant &value);

private:
    static void requestAgain(const QWeakPointer<Connection> &weakConnection, SafeObject *core);

    // Declaration order is release order in reverse: connection, SDK-side half, GUI-side half.
    QString mRequestName;
    QSharedPointer<SafeObject> mCoreObject;

public:
    QSharedPointer<SafeObject> mModelObject;
    QSharedPointer<Connection> mConnection;
};
