#include "video/h264_payload.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace parlovox::video;

// The input is a run of packets, each: a flags byte (bit 0 the marker, bit 1 a skipped sequence number, bit 2 a
// new timestamp), a length byte, then that many payload bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    H264Depacketizer depacketizer;
    std::uint16_t sequence = 65500;
    std::uint32_t timestamp = 0;
    for (std::size_t at = 0; at + 2 <= size;) {
        const std::uint8_t flags = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        at += 2;
        sequence = static_cast<std::uint16_t>(sequence + ((flags & 2) ? 2 : 1));
        if (flags & 4)
            timestamp += 3000;
        const auto result = depacketizer.push(sequence, timestamp, flags & 1, data + at, length);
        // What comes out is Annex B, within bounds.
        if (result.frame && (result.frame->size() < 5 || result.frame->size() > H264Depacketizer::MaxFrameSize ||
                             (*result.frame)[0] != 0 || (*result.frame)[3] != 1))
            std::abort();
        at += length;
    }
    // And any bytes, taken for an access unit, go out in packets that fit.
    H264Packetizer packetizer(100);
    for (const auto &packet : packetizer.packetize(data, size))
        if (packet.empty() || packet.size() > 100)
            std::abort();
    return 0;
}
