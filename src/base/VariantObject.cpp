/*
 * Joins two SafeObject halves through one SafeConnection. The GUI-side half emits the request; the
 * SDK-side half answers with setValue, which the GUI-side half stores and passes on as
 * valueChanged if it differs. The destructor flags both halves as deleted.
 */
#include "VariantObject.hpp"

#include "Thread.hpp"

#include <QJSEngine>

VariantObject::VariantObject(const QString &name, const QVariant &defaultValue) : QObject(nullptr), mRequestName(name) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // With deleteLater each half is destroyed through its own thread's event loop, whichever
    // thread drops the last reference.
    mCoreObject = QSharedPointer<SafeObject>(new SafeObject(defaultValue), &QObject::deleteLater);
    mModelObject = QSharedPointer<SafeObject>(new SafeObject(), &QObject::deleteLater);
    if (auto thread = Thread::getParlovoxThread())
        mModelObject->moveToThread(thread);
    // Deleted only through their shared pointers, never by the QML collector.
    QJSEngine::setObjectOwnership(mCoreObject.get(), QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(mModelObject.get(), QJSEngine::CppOwnership);
    mConnection = Connection::create(mCoreObject, mModelObject);

    // The step captures the half rather than this, because it may run after the destructor.
    SafeObject *core = mCoreObject.get();
    mConnection->forwardToCore(&SafeObject::setValue, [core](const QVariant &value) {
        if (!core->isDeleted())
            core->onSetValue(value);
    });
    connect(mCoreObject.get(), &SafeObject::valueChanged, this, &VariantObject::valueChanged);
}

VariantObject::~VariantObject() {
    // Flagged before the members are released, so that steps still pending do nothing.
    mCoreObject->setDeleted();
    mModelObject->setDeleted();
}

QVariant VariantObject::getValue() const {
    return mCoreObject->getValue();
}

void VariantObject::requestValue() {
    if (mCoreObject)
        emit mCoreObject->requestValue();
}

void VariantObject::setDefaultValue(const QVariant &value) {
    mCoreObject->setDefaultValue(value);
}

void VariantObject::requestAgain(const QWeakPointer<Connection> &weakConnection, SafeObject *core) {
    // Once the connection is gone, core is not dereferenced.
    auto connection = weakConnection.toStrongRef();
    if (!connection)
        return;
    connection->invokeToCore([core]() {
        if (!core->isDeleted())
            emit core->requestValue();
    });
}
