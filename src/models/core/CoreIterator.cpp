#include "CoreIterator.hpp"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QTimer>

CoreIterator::CoreIterator(std::shared_ptr<parlovox::Core> core, Mode mode, QObject *parent)
    : QObject(parent), mCore(std::move(core)), mMode(mode) {
    mTimer = new QTimer(this);
    connect(mTimer, &QTimer::timeout, this, &CoreIterator::iterate);
    const int descriptor = mCore->getIterateDescriptor();
    auto dispatcher = QAbstractEventDispatcher::instance(thread());
    if (descriptor < 0 || !dispatcher)
        mMode = Mode::Fixed;
    if (mMode == Mode::Fixed) {
        mTimer->setInterval(IntervalMs);
        mTimer->start();
        return;
    }
    mTimer->setSingleShot(true);
    // Engine timers are protocol timers (retransmissions, time-outs): a coarse timer could fire early, find
    // nothing due and only arm again.
    mTimer->setTimerType(Qt::PreciseTimer);
    mNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &CoreIterator::iterate);
    // Any call into the core may set a timer of its own; asking before every sleep catches them all.
    mBeforeSleep = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CoreIterator::armTimer);
    armTimer();
}

CoreIterator::~CoreIterator() {
    stop();
}

CoreIterator::Mode CoreIterator::mode() const {
    return mMode;
}

QTimer *CoreIterator::timer() const {
    return mTimer;
}

void CoreIterator::stop() {
    disconnect(mBeforeSleep);
    mBeforeSleep = {};
    mTimer->stop();
    if (mNotifier)
        mNotifier->setEnabled(false);
}

void CoreIterator::iterate() {
    // A listener that runs a nested event loop must not start a second iteration inside the first.
    if (mIterating)
        return;
    mIterating = true;
    if (mNotifier)
        mNotifier->setEnabled(false);
    mCore->iterate();
    if (mNotifier && mBeforeSleep)
        mNotifier->setEnabled(true);
    mIterating = false;
}

void CoreIterator::armTimer() {
    if (mIterating || !mBeforeSleep)
        return;
    const int delay = mCore->getNextIterateDelayMs();
    if (delay < 0)
        mTimer->stop();
    else
        mTimer->start(delay);
}
