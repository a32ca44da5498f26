/*
 * Stores packets in a ring indexed by sequence % 512: 600 lands in entry 88 and replaces packet
 * 88, so find compares the full number.
 */
#include "video/retransmission_history.hh"

namespace parlovox::video {

void RetransmissionHistory::keep(uint16_t sequence, const std::vector<uint8_t> &packet) {
    std::lock_guard lock(mMutex);
    auto &entry = mEntries[sequence % Capacity];
    entry.used = true;
    entry.sequence = sequence;
    entry.packet = packet;
}

std::optional<std::vector<uint8_t>> RetransmissionHistory::find(uint16_t sequence) const {
    std::lock_guard lock(mMutex);
    const auto &entry = mEntries[sequence % Capacity];
    // Without used, an untouched entry 0 would match sequence 0.
    if (!entry.used || entry.sequence != sequence)
        return std::nullopt;
    return entry.packet;
}

} // namespace parlovox::video
