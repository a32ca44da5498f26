/*
 * Queues the detach to the object's own thread; the base detach does nothing.
 */
#include "Listener.hpp"

ListenerPrivate::ListenerPrivate() : QObject(nullptr) {}

void ListenerPrivate::removeListener() {
    QMetaObject::invokeMethod(this, [this]() { onRemoveListener(); }, Qt::QueuedConnection);
}

void ListenerPrivate::onRemoveListener() {}
