#pragma once

#include "RequestGeneration.hpp"
#include "SafeSharedPointer.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QThread>
#include <QTimer>
#include <QWeakPointer>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

// The one way across threads for objects that no SafeConnection joins (pages, tools, the application object).
namespace CrossThread {

// Runs work in the target's thread (at once when already there). The target must be alive when this is called;
// work still queued when it is destroyed never runs.
template <typename Work> void post(QObject *target, Work &&work) {
    if (target)
        QMetaObject::invokeMethod(target, std::forward<Work>(work), Qt::AutoConnection);
}

// What the receiver of a reply needs to know whether it still wants it; always read in the receiver's thread.
class ReplyGuard {
public:
    explicit ReplyGuard(QObject *receiver) : mReceiver(receiver) {}
    // The ticket is taken now, so every reply for an earlier ticket of this generation is stale from here on.
    ReplyGuard(QObject *receiver, RequestGeneration &generation)
        : mReceiver(receiver), mGeneration(&generation), mTicket(generation.next()) {}

    bool isWanted() const { return mReceiver && (!mGeneration || mGeneration->isCurrent(mTicket)); }
    QObject *receiver() const { return mReceiver.data(); }

private:
    QPointer<QObject> mReceiver;
    // A member of the receiver: read only once mReceiver says it is alive.
    const RequestGeneration *mGeneration = nullptr;
    RequestGeneration::Ticket mTicket = 0;
};

// A function for any thread that posts reply, with copies of its arguments, into the thread of the receiver, where
// it runs only while the receiver lives and, with a generation (a member of the receiver), while no newer request
// has been made. Made in the receiver's thread. Replies reach the receiver in the order they were sent.
template <typename Reply> auto replyTo(ReplyGuard guard, Reply &&reply) {
    // The relay lives in the receiver's thread but belongs to no object there, so posting to it never races the
    // receiver's destruction; the guard is read only there.
    // A reply still waiting when the application is taken down goes with its event, under the lock of the event
    // queue, where posting a deletion would wait for that lock forever: the relay is then left to the exit.
    std::shared_ptr<QObject> relay(new QObject(), [](QObject *object) {
        if (!QCoreApplication::closingDown())
            object->deleteLater();
    });
    if (QObject *receiver = guard.receiver())
        relay->moveToThread(receiver->thread());
    return [relay, guard = std::move(guard), reply = std::forward<Reply>(reply)](auto &&...values) {
        QMetaObject::invokeMethod(
            relay.get(),
            [relay, guard, reply, ... copies = std::decay_t<decltype(values)>(values)]() {
                if (guard.isWanted())
                    reply(copies...);
            },
            Qt::QueuedConnection);
    };
}

template <typename Reply> auto replyTo(QObject *receiver, Reply &&reply) {
    return replyTo(ReplyGuard(receiver), std::forward<Reply>(reply));
}

template <typename Reply> auto replyTo(QObject *receiver, RequestGeneration &generation, Reply &&reply) {
    return replyTo(ReplyGuard(receiver, generation), std::forward<Reply>(reply));
}

// Runs work in the worker's thread, then reply with its result (none for a void work) in the receiver's thread,
// under the rules of replyTo. Called in the receiver's thread; the worker must be alive.
template <typename Work, typename Reply> void request(QObject *worker, Work &&work, ReplyGuard guard, Reply &&reply) {
    post(worker,
         [work = std::forward<Work>(work), answer = replyTo(std::move(guard), std::forward<Reply>(reply))]() mutable {
             if constexpr (std::is_void_v<std::invoke_result_t<Work &>>) {
                 work();
                 answer();
             } else {
                 answer(work());
             }
         });
}

} // namespace CrossThread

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
        return connectToModel(signal, std::forward<Handler>(handler));
    }

    // The same, and the handler runs only while the core is alive, which it keeps alive until it returns: the core's
    // thread may be letting it go meanwhile. It outlives this connection, as a Qt connection does.
    template <typename Signal, typename Handler>
    QMetaObject::Connection makeConnectToCore(Signal signal, Handler &&handler) {
        return connectToCore(signal, holdingCore(std::forward<Handler>(handler)));
    }

    // Each emission of the model's signal runs handler in the core's thread, with copies of the signal's values taken
    // in the emitting thread; the order of emissions is kept.
    template <typename Signal, typename Handler>
    QMetaObject::Connection forwardToCore(Signal signal, Handler &&handler) {
        return connectToCore(signal, forwarder<true>(std::forward<Handler>(handler)));
    }

    // Each emission of the core's signal runs handler in the model's thread, with copies of the signal's values.
    template <typename Signal, typename Handler>
    QMetaObject::Connection forwardToModel(Signal signal, Handler &&handler) {
        return connectToModel(signal, forwarder<false>(std::forward<Handler>(handler)));
    }

    // Runs work in the model's thread, then reply with its result (none for a void work) in the core's thread; each
    // step only while both objects are alive.
    template <typename Work, typename Reply> void requestFromModel(Work &&work, Reply &&reply) {
        invokeToModel([this, work = std::forward<Work>(work), reply = std::forward<Reply>(reply)]() mutable {
            // The posted call holds this connection until it returns.
            if constexpr (std::is_void_v<std::invoke_result_t<Work &>>) {
                work();
                invokeToCore(std::move(reply));
            } else {
                invokeToCore([reply = std::move(reply), result = work()]() mutable { reply(std::move(result)); });
            }
        });
    }

    // The same for a core that moves on: the reply is dropped once a newer request of this generation, a member of
    // the core, has been made. Called in the core's thread.
    template <typename Work, typename Reply>
    void requestFromModel(RequestGeneration &generation, Work &&work, Reply &&reply) {
        const RequestGeneration::Ticket ticket = generation.next();
        const RequestGeneration *current = &generation;
        if constexpr (std::is_void_v<std::invoke_result_t<Work &>>) {
            requestFromModel(std::forward<Work>(work), [current, ticket, reply = std::forward<Reply>(reply)]() mutable {
                if (current->isCurrent(ticket))
                    reply();
            });
        } else {
            requestFromModel(std::forward<Work>(work),
                             [current, ticket, reply = std::forward<Reply>(reply)](auto &&result) mutable {
                                 if (current->isCurrent(ticket))
                                     reply(std::forward<decltype(result)>(result));
                             });
        }
    }

    // Cuts every connection from the core to the model and every one this made from the model to the core, while the
    // model is alive, for a core that moves to another model.
    void disconnectSides() {
        QMutexLocker guard(&mLocker);
        if (!mModelSide.lock())
            return;
        // One by one: cutting every link of a model shared by thousands of cores (the core model) in one call
        // walks all of that model's connections for each core.
        for (const auto &connection : std::as_const(mModelConnections))
            QObject::disconnect(connection);
        mModelConnections.clear();
        QObject::disconnect(mCoreObject, nullptr, mModelObject, nullptr);
        mModelSide.unlock();
    }

    // An owner may lock a side for a moment to reach its object, always while holding mLocker.
    SafeSharedPointer<A> mCoreSide;
    SafeSharedPointer<B> mModelSide;
    QMutex mLocker;
    // The model's signals to the core, made through makeConnectToCore.
    QList<QMetaObject::Connection> mModelConnections;

private:
    template <typename ModelPointer>
    SafeConnection(const QSharedPointer<A> &core, const ModelPointer &model)
        : QObject(nullptr), mCoreSide(core), mModelSide(model), mCoreWeak(core), mCoreObject(core.get()),
          mModelObject(model.get()) {}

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

    template <typename Signal, typename Handler>
    QMetaObject::Connection connectToModel(Signal signal, Handler &&handler) {
        return QObject::connect(mCoreObject, signal, mModelObject, std::forward<Handler>(handler),
                                Qt::DirectConnection);
    }

    template <typename Signal, typename Handler>
    QMetaObject::Connection connectToCore(Signal signal, Handler &&handler) {
        auto connection =
            QObject::connect(mModelObject, signal, mCoreObject, std::forward<Handler>(handler), Qt::DirectConnection);
        QMutexLocker guard(&mLocker);
        mModelConnections.append(connection);
        return connection;
    }

    template <typename Handler, typename Values, std::size_t... index>
    static constexpr bool takes(std::index_sequence<index...>) {
        return std::is_invocable_v<const Handler &, std::tuple_element_t<index, Values>...>;
    }

    template <typename Handler, typename Values, std::size_t... index>
    static void call(const Handler &handler, Values &values, std::index_sequence<index...>) {
        handler(std::get<index>(values)...);
    }

    // Calls handler with as many of the signal's leading values as it takes, as Qt does for a slot.
    template <std::size_t count, typename Handler, typename Values>
    static void callLeading(const Handler &handler, Values &values) {
        if constexpr (takes<Handler, Values>(std::make_index_sequence<count>{}))
            call(handler, values, std::make_index_sequence<count>{});
        else if constexpr (count > 0)
            callLeading<count - 1>(handler, values);
        else
            static_assert(count > 0, "the handler takes none of the signal's values");
    }

    // The handler of a core's direct connection, run while the core is held. A member function is called on the
    // core, as Qt would.
    template <typename Handler> auto holdingCore(Handler &&handler) {
        if constexpr (std::is_member_function_pointer_v<std::decay_t<Handler>>) {
            A *core = mCoreObject;
            return holdingCore([core, handler](auto &&...values) -> decltype((core->*handler)(values...)) {
                return (core->*handler)(values...);
            });
        } else {
            return [core = mCoreWeak, handler = std::forward<Handler>(handler)](auto &&...values) -> void {
                const auto held = core.toStrongRef();
                if (!held)
                    return;
                auto arguments = std::forward_as_tuple(values...);
                callLeading<sizeof...(values)>(handler, arguments);
            };
        }
    }

    // The handler of a forwarding connection; it holds the connection weakly, so that a connection released by its
    // owner stops forwarding at once.
    template <bool toCore, typename Handler> auto forwarder(Handler &&handler) {
        return [self = mSelfRef, handler = std::forward<Handler>(handler)](auto &&...values) {
            auto connection = self.toStrongRef();
            if (!connection)
                return;
            connection->template invoke<toCore>(
                [handler, ... copies = std::decay_t<decltype(values)>(values)]() mutable { handler(copies...); });
        };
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
    QWeakPointer<A> mCoreWeak;
    // Only senders and contexts of Qt connections; never dereferenced for work.
    A *mCoreObject = nullptr;
    B *mModelObject = nullptr;
};
