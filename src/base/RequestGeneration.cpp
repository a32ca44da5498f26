/*
 * Advances one counter and compares tickets with it.
 */
#include "RequestGeneration.hpp"

RequestGeneration::Ticket RequestGeneration::next() {
    // Incremented before returning, so the first ticket is 1.
    return ++mCurrent;
}

bool RequestGeneration::isCurrent(Ticket ticket) const {
    return ticket == mCurrent;
}
