#pragma once

#include <QtGlobal>

// Numbers the requests an object sends to another thread, so that an answer to a request a newer one has replaced
// is recognised and dropped. Lives in its owner's thread; a ticket travels with the request by value.
class RequestGeneration {
public:
    using Ticket = quint64;

    // A new request: every earlier ticket becomes stale.
    Ticket next();
    bool isCurrent(Ticket ticket) const;

private:
    Ticket mCurrent = 0;
};
