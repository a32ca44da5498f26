#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>

#include <parlovox/core.hh>

class QSocketNotifier;
class QTimer;

// Drives a core in the SDK thread. By default it calls iterate() when the engine's descriptor turns readable and
// when the engine's next timer is due, so the thread sleeps while nothing happens and an answer leaves as soon as
// the request that asks for it arrives. The fixed mode calls iterate() every IntervalMs instead.
class CoreIterator : public QObject {
    Q_OBJECT

public:
    enum class Mode { OnWake, Fixed };
    static constexpr int IntervalMs = 20;

    CoreIterator(std::shared_ptr<parlovox::Core> core, Mode mode, QObject *parent);
    ~CoreIterator() override;

    Mode mode() const;
    // Fixed mode: repeating every IntervalMs. Otherwise single-shot, armed to the engine's next due time.
    QTimer *timer() const;
    void stop();

private:
    void iterate();
    void armTimer();

    std::shared_ptr<parlovox::Core> mCore;
    Mode mMode;
    QTimer *mTimer = nullptr;
    QSocketNotifier *mNotifier = nullptr;
    QMetaObject::Connection mBeforeSleep;
    bool mIterating = false;
};
