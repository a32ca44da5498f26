#pragma once

#include "SafeConnection.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QWeakPointer>

#include <atomic>
#include <memory>
#include <utility>

// What a media core (the recorder, the sound player) keeps of its engine object, which the SDK thread builds after
// the core exists and may build again: the model of the latest build and the link between them, the state the core
// shows and the length the engine object reports. Work posted through a build's posters reaches that build's model,
// and nothing once a newer build has replaced it.
template <typename Core, typename Model, typename State> class MediaCoreState {
public:
    using Connection = SafeConnection<Core, Model>;

    explicit MediaCoreState(State initial) : mState(initial) {}

    // SDK thread: cuts the links between the core and the old model, before a new build; a handler of the old model
    // already running finishes.
    void detach(Core *core) {
        if (!mModel)
            return;
        QObject::disconnect(mModel.get(), nullptr, core, nullptr);
        QObject::disconnect(core, nullptr, mModel.get(), nullptr);
    }

    // SDK thread: the new build's model and the length it reports, linked to the core.
    void replace(const QSharedPointer<Core> &core, std::shared_ptr<Model> model, int duration) {
        mDuration = duration;
        mModel = std::move(model);
        mConnection = Connection::create(core, mModel);
    }

    // Empty until the first build.
    std::shared_ptr<Model> &getModel() { return mModel; }
    const QSharedPointer<Connection> &getConnection() const { return mConnection; }

    // Posters bound to the latest build: work(model) runs in the SDK thread, work() in the core's thread.
    auto toModel() const {
        return [connection = QWeakPointer<Connection>(mConnection), model = mModel.get()](auto work) {
            if (auto strong = connection.toStrongRef())
                strong->invokeToModel([model, work]() { work(model); });
        };
    }
    auto toCore() const {
        return [connection = QWeakPointer<Connection>(mConnection)](auto work) {
            if (auto strong = connection.toStrongRef())
                strong->invokeToCore(work);
        };
    }

    // GUI thread.
    State getState() const { return mState; }
    // Whether the state changed, so that the core announces it.
    bool setState(State state) { return std::exchange(mState, state) != state; }

    int getDuration() const { return mDuration; }
    // Whether the length changed, so that the core announces it.
    bool setDuration(int duration) { return mDuration.exchange(duration) != duration; }

    // The link goes before the model.
    void reset() {
        mConnection.reset();
        mModel.reset();
    }

private:
    std::shared_ptr<Model> mModel;
    QSharedPointer<Connection> mConnection;
    State mState;
    // Written by the build in the SDK thread, then by the core in its own.
    std::atomic<int> mDuration{0};
};
