#pragma once

#include "Thread.hpp"

#include <QObject>
#include <memory>

// QObject part of Listener: removeListener queues the detach, so whichever thread asks it runs in the thread the
// model lives in (the SDK thread). A call rather than a signal joined to itself spares every model a connection.
class ListenerPrivate : public QObject {
    Q_OBJECT
public:
    ListenerPrivate();

    void removeListener();
    virtual void onRemoveListener();
};

// Attaches a model to the SDK object it wraps: the listener is registered exactly while both the
// SDK object and the listener are set. Every call into the SDK here belongs to the SDK thread.
// A model spells this base `::Listener<...>`: inside the model, plain `Listener` also finds
// parlovox::Listener, the base of its listener interface, and moc's output would not compile.
template <typename Sdk, typename L> class Listener : public ListenerPrivate {
public:
    explicit Listener(std::shared_ptr<Sdk> monitor) { setMonitor(std::move(monitor)); }

    ~Listener() override {
        setListener(nullptr);
        setMonitor(nullptr);
    }

    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    void setMonitor(std::shared_ptr<Sdk> monitor) {
        Thread::mustBeInParlovoxThread(QStringLiteral("[Listener]: %1").arg(Q_FUNC_INFO));
        if (mMonitor && mListener)
            mMonitor->removeListener(mListener);
        mMonitor = std::move(monitor);
        if (mMonitor && mListener)
            mMonitor->addListener(mListener);
    }

    // Called right after the model's own std::shared_ptr exists: a model cannot register itself sooner.
    void setListener(const std::shared_ptr<L> &listener) {
        Thread::mustBeInParlovoxThread(QStringLiteral("[Listener]: %1").arg(Q_FUNC_INFO));
        if (mMonitor && mListener)
            mMonitor->removeListener(mListener);
        mListener = listener;
        if (mMonitor && mListener)
            mMonitor->addListener(mListener);
    }

    void onRemoveListener() override { setListener(nullptr); }

protected:
    std::shared_ptr<Sdk> mMonitor;
    std::shared_ptr<L> mListener;
};
