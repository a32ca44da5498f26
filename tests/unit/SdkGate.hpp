/*
 * Parks the SDK thread inside one queued call: the constructor waits until that call has begun,
 * and open(), which the destructor also runs, lets it finish.
 */
#pragma once

#include "App.hpp"
#include "Thread.hpp"

#include <QSemaphore>

#include <memory>
#include <utility>

// Holds the SDK thread in one event so that later posts stay queued until open().
class SdkGate {
public:
    SdkGate() {
        QMetaObject::invokeMethod(App::getParlovoxThread()->getContextObject(), [state = mState]() {
            state->entered.release();
            state->open.tryAcquire(1, 10000);
        });
        mClosed = mState->entered.tryAcquire(1, 5000);
    }
    ~SdkGate() { open(); }
    bool isClosed() const { return mClosed; }
    void open() {
        if (std::exchange(mClosed, false))
            mState->open.release();
    }

private:
    struct State {
        QSemaphore entered;
        QSemaphore open;
    };
    // Shared with the queued call, which may still be using the semaphores after the gate is gone.
    std::shared_ptr<State> mState = std::make_shared<State>();
    bool mClosed = false;
};
