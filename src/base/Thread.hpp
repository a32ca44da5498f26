#pragma once

#include <QThread>
#include <atomic>

// The SDK thread: every call into the engine is made here, every engine callback arrives here.
class Thread : public QThread {
    Q_OBJECT
public:
    explicit Thread(QObject *parent);
    ~Thread() override;

    // A plain object living in the SDK thread, to post work into it; null until the thread runs.
    QObject *getContextObject() const;

    // Ends the event loop and returns once the system thread is gone, not only its run().
    void stopAndJoin();

    // The process's one SDK thread, registered by whoever starts the engine; null while there is none. The
    // thread checks below pass everywhere while none is registered (a test of a single class, or after shutdown).
    static Thread *getParlovoxThread();
    static void setParlovoxThread(Thread *thread);

    static bool isInParlovoxThread();
    static bool mustBeInParlovoxThread(const QString &context);
    static bool mustBeInMainThread(const QString &context);

protected:
    void run() override;

private:
    std::atomic<QObject *> mContextObject{nullptr};
    std::atomic<long> mSystemId{0};
};
