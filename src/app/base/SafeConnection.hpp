#pragma once

#include "SafeSharedPointer.hpp"

#include <QDebug>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QSharedPointer>
#include <QTimer>
#include <QWeakPointer>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

// Joins a GUI-thread object (core side, A) and an SDK-thread object (model side, B). Work posted to
// either side runs only while both objects are alive, and keeps both alive until it has run.
template <typename A, typename B> class SafeConnection : public QObject {
public:
    static QSharedPointer<SafeConnection> create(const QSharedPointer<A> &core, const QSharedPointer<B> &model) {
        return adopt(new SafeConnection(core, model));
    }
    static QSharedPointer<SafeConnection> create(const QSharedPointer<A> &core, const std::shared_ptr<B> &model) {
        return adopt(new SafeConnection(core, model));
    }

    ~SafeConnection() override {
        QMutexLocker guard(&mLocker);
        const QString coreType = QString::fromLatin1(typeid(A).name());
        const QString modelType = QString::fromLatin1(typeid(B).name());
        if (mModelSide.getLockCount() != 0)
            reportStillInMemory(mModelSide.get(), "[SafeConnection] Destroyed 1s ago but a Model is still in memory.",
                                coreType, modelType);
        if (mCoreSide.getLockCount() != 0)
            reportStillInMemory(mCoreSide.get(), "[SafeConnection] Destroyed 1s ago but a Core is still in memory.",
                                coreType, modelType);
    }

    SafeConnection(const SafeConnection &) = delete;
    SafeConnection &operator=(const SafeConnection &) = delete;

    // Locks both sides or neither.
    bool tryLock() {
        QMutexLocker guard(&mLocker);
        const bool core = mCoreSide.lock();
        const bool model = mModelSide.lock();
        if (core && model)
            return true;
        if (core)
            mCoreSide.unlock();
        if (model)
            mModelSide.unlock();
        return false;
    }

    // Runs callable in the model object's thread (at once when already there), if both objects are alive.
    template <typename Callable> void invokeToModel(Callable &&callable) {
        invoke<false>(std::forward<Callable>(callable));
    }

    // Runs callable in the core object's thread (at once when already there), if both objects are alive.
    template <typename Callable> void invokeToCore(Callable &&callable) {
        invoke<true>(std::forward<Callable>(callable));
    }

    // The handler runs in the emitting thread; the connection ends with either object.
    template <typename Signal, typename Handler>
    QMetaObject::Connection makeConnectToModel(Signal signal, Handler &&handler) {
        return QObject::connect(mCoreObject, signal, mModelObject, std::forward<Handler>(handler),
                                Qt::DirectConnection);
    }

    template <typename Signal, typename Handler>
    QMetaObject::Connection makeConnectToCore(Signal signal, Handler &&handler) {
        return QObject::connect(mModelObject, signal, mCoreObject, std::forward<Handler>(handler),
                                Qt::DirectConnection);
    }

    // An owner may lock a side for a moment to reach its object, always while holding mLocker.
    SafeSharedPointer<A> mCoreSide;
    SafeSharedPointer<B> mModelSide;
    QMutex mLocker;

private:
    template <typename ModelPointer>
    SafeConnection(const QSharedPointer<A> &core, const ModelPointer &model)
        : QObject(nullptr), mCoreSide(core), mModelSide(model), mCoreObject(core.get()), mModelObject(model.get()) {}

    static QSharedPointer<SafeConnection> adopt(SafeConnection *connection) {
        QSharedPointer<SafeConnection> pointer(connection, &QObject::deleteLater);
        connection->mSelfRef = pointer;
        return pointer;
    }

    static void reportStillInMemory(QObject *object, const char *text, const QString &coreType,
                                    const QString &modelType) {
        // The object is the timer's context: deleting it within the second cancels the report.
        QTimer::singleShot(1000, object, [text, coreType, modelType]() {
            qCritical().noquote() << text << "Core:" << coreType << "Model:" << modelType;
        });
    }

    void unlockSides() {
        QMutexLocker guard(&mLocker);
        mCoreSide.unlock();
        mModelSide.unlock();
    }

    // Holds the connection and both locks until it has run; one discarded unrun gives its locks back.
    template <typename Callable> class PostedCall {
    public:
        PostedCall(QSharedPointer<SafeConnection> connection, Callable callable)
            : mConnection(std::move(connection)), mCallable(std::move(callable)) {}
        PostedCall(PostedCall &&other) noexcept
            : mConnection(std::move(other.mConnection)), mCallable(std::move(other.mCallable)), mRan(other.mRan) {}
        PostedCall(const PostedCall &) = delete;
        PostedCall &operator=(const PostedCall &) = delete;
        PostedCall &operator=(PostedCall &&) = delete;

        ~PostedCall() {
            if (mConnection && !mRan)
                mConnection->unlockSides();
        }

        void operator()() {
            mCallable();
            mRan = true;
            mConnection->unlockSides();
        }

    private:
        QSharedPointer<SafeConnection> mConnection;
        Callable mCallable;
        bool mRan = false;
    };

    template <bool toCore, typename Callable> void invoke(Callable &&callable) {
        if (!tryLock())
            return;
        // Both sides are locked, so their strong fields cannot change until our unlock.
        QObject *target = toCore ? static_cast<QObject *>(mCoreSide.get()) : static_cast<QObject *>(mModelSide.get());
        auto self = mSelfRef.toStrongRef();
        if (!self) {
            unlockSides();
            return;
        }
        QMetaObject::invokeMethod(target,
                                  PostedCall<std::decay_t<Callable>>(std::move(self), std::forward<Callable>(callable)),
                                  Qt::AutoConnection);
    }

    QWeakPointer<SafeConnection> mSelfRef;
    // Only senders and contexts of Qt connections; never dereferenced for work.
    A *mCoreObject = nullptr;
    B *mModelObject = nullptr;
};
