#pragma once

class Thread;

// Ends the engine's side of the program at exit: the core's goodbye on the SDK thread, a grace period for what it
// posts, the thread joined, and the work still queued after it. GUI thread.
class EngineShutdown {
public:
    explicit EngineShutdown(Thread *parlovoxThread);

    // The core says goodbye (un-REGISTER, hang-ups) while the interface is taken down; the grace period ends once
    // it has and what the SDK thread posted meanwhile has run.
    void requestCoreStop() const;
    // Runs the grace period, at most half a second, then joins and deletes the SDK thread.
    void finish();

private:
    static void runLeftoverWork();

    Thread *mParlovoxThread;
};
