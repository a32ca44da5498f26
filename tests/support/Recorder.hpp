#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <vector>

// Values copied in any thread as events go by, read in another.
template <typename T> class Recorder {
public:
    void add(const T &value) {
        QMutexLocker lock(&mMutex);
        mValues.push_back(value);
    }
    std::vector<T> values() const {
        QMutexLocker lock(&mMutex);
        return mValues;
    }
    void clear() {
        QMutexLocker lock(&mMutex);
        mValues.clear();
    }

private:
    mutable QMutex mMutex;
    std::vector<T> mValues;
};
