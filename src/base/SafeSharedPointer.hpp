#pragma once

#include <QDebug>
#include <QSharedPointer>
#include <QWeakPointer>
#include <memory>
#include <utility>

// One side of a SafeConnection: a weak reference that turns strong while posted work is pending.
// It does not synchronise itself: every caller holds the connection's locker around lock and unlock.
template <typename T> class SafeSharedPointer {
public:
    explicit SafeSharedPointer(const QSharedPointer<T> &object) : mQtWeak(object) {}
    explicit SafeSharedPointer(const std::shared_ptr<T> &object) : mStdWeak(object) {}

    // True when the object is alive; it then stays alive until the matching unlock.
    bool lock() {
        if (mLockCount != 0) {
            ++mLockCount;
            return true;
        }
        if (!mQtWeak.isNull()) {
            mQtStrong = mQtWeak.toStrongRef();
            if (!mQtStrong)
                return false;
            ++mLockCount;
            return true;
        }
        if (mStdWeak.use_count() != 0) {
            mStdStrong = mStdWeak.lock();
            if (!mStdStrong)
                return false;
            ++mLockCount;
            return true;
        }
        return false;
    }

    void unlock() {
        if (mLockCount == 0) {
            qWarning().noquote() << "[SafeConnection] too much unlocking";
            return;
        }
        if (--mLockCount > 0)
            return;
        // Clear the field before the reference goes, in case releasing it deletes the object.
        QSharedPointer<T> qtReleased;
        qtReleased.swap(mQtStrong);
        qtReleased.reset();
        std::shared_ptr<T> stdReleased;
        stdReleased.swap(mStdStrong);
        stdReleased.reset();
    }

    // Null while unlocked.
    T *get() const { return mQtStrong ? mQtStrong.data() : mStdStrong.get(); }

    int getLockCount() const { return mLockCount; }

private:
    QSharedPointer<T> mQtStrong;
    QWeakPointer<T> mQtWeak;
    std::shared_ptr<T> mStdStrong;
    std::weak_ptr<T> mStdWeak;
    qint32 mLockCount = 0;
};
