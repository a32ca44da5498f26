#pragma once

#include "AbstractObject.hpp"

#include <QMetaType>
#include <QObject>

// What the tray shows, read in one go in the SDK thread so that the GUI thread never reads engine objects.
struct EventCount {
    int count = 0;
    bool coreStarted = false;
    bool blinkEnabled = true;
    friend bool operator==(const EventCount &, const EventCount &) = default;
};
Q_DECLARE_METATYPE(EventCount)

// How many events wait for the user: counted in the SDK thread, shown by a subclass in the GUI thread.
class AbstractEventCountNotifier : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AbstractEventCountNotifier)

public:
    explicit AbstractEventCountNotifier(QObject *parent = nullptr);

    // SDK thread.
    EventCount getCurrentEventCount() const;
    // SDK thread: missed calls and unread messages of every account, with the core's state and the blink switch.
    static EventCount readEventCount();
    // GUI thread.
    virtual void notifyEventCount(const EventCount &count) = 0;

protected:
    EventCount getEventCount() const;
};
