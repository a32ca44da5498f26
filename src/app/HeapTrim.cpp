/*
 * A restartable single-shot timer calls malloc_trim(0) once its delay has run out undisturbed.
 */
#include "HeapTrim.hpp"

#include <malloc.h>

HeapTrim::HeapTrim(std::chrono::milliseconds delay, QObject *parent) : QObject(parent) {
    mTimer.setSingleShot(true);
    mTimer.setInterval(delay);
    connect(&mTimer, &QTimer::timeout, this, []() { malloc_trim(0); });
}

void HeapTrim::start() {
    mTimer.start();
}
