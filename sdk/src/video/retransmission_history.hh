#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace parlovox::video {

// The last packets a stream sent, as they were before protection, so that a generic NACK can have them again.
// Written by the sending thread, read by the receiving one.
class RetransmissionHistory {
public:
    // About two seconds of video at the highest rate we send: older losses are repaired by a key frame instead.
    static constexpr std::size_t Capacity = 512;

    void keep(uint16_t sequence, const std::vector<uint8_t> &packet);
    // The packet sent with that number, while it is still kept.
    std::optional<std::vector<uint8_t>> find(uint16_t sequence) const;

private:
    struct Entry {
        bool used = false;
        uint16_t sequence = 0;
        std::vector<uint8_t> packet;
    };
    mutable std::mutex mMutex;
    std::array<Entry, Capacity> mEntries;
};

} // namespace parlovox::video
