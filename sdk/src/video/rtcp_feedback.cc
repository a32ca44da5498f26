/*
 * Writes and reads the RTCP feedback by which a video receiver asks for a key frame or for lost
 * packets. Each builder emits one big-endian packet whose length field counts its 32-bit words
 * minus one. The two readers walk a compound packet from header to header by that length, and stop
 * at a header whose version is not 2 or whose length overruns the data. No state is kept between
 * calls.
 */
#include "video/rtcp_feedback.hh"

namespace parlovox::video {

namespace {

constexpr uint8_t TransportFeedback = 205;
constexpr uint8_t GenericNackFormat = 1;
constexpr uint8_t PayloadSpecificFeedback = 206;
constexpr uint8_t PliFormat = 1;
constexpr uint8_t FirFormat = 4;

void put32(std::vector<uint8_t> &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// The upper bytes are widened before the shift: a promoted int would overflow for a top byte of
// 0x80 or more.
uint32_t get32(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

std::vector<uint8_t> buildPictureLossIndication(uint32_t senderSsrc, uint32_t mediaSsrc) {
    // 0x80 is protocol version 2 without padding. Length 2 stands for three words: the header and
    // two SSRCs.
    std::vector<uint8_t> out = {0x80 | PliFormat, PayloadSpecificFeedback, 0, 2};
    put32(out, senderSsrc);
    put32(out, mediaSsrc);
    return out;
}

std::vector<uint8_t> buildFullIntraRequest(uint32_t senderSsrc, uint32_t mediaSsrc, uint8_t sequence) {
    std::vector<uint8_t> out = {0x80 | FirFormat, PayloadSpecificFeedback, 0, 4};
    put32(out, senderSsrc);
    // A FIR leaves the media SSRC of the common header zero and names the stream in its entry,
    // which is where asksForKeyFrame looks.
    put32(out, 0);
    put32(out, mediaSsrc);
    out.insert(out.end(), {sequence, 0, 0, 0});
    return out;
}

bool asksForKeyFrame(const uint8_t *data, size_t size, uint32_t mediaSsrc) {
    size_t offset = 0;
    while (offset + 4 <= size) {
        const uint8_t *p = data + offset;
        if ((p[0] >> 6) != 2)
            return false;
        // A length field of 2 gives 4 * (2 + 1) = 12 bytes. The added one makes the step at least
        // 4, so the walk ends even on a zero field.
        const size_t length = 4 * (size_t(p[2] << 8 | p[3]) + 1);
        if (offset + length > size)
            return false;
        const uint8_t format = p[0] & 0x1f;
        // Twelve bytes reach the end of the media SSRC read at p + 8.
        if (p[1] == PayloadSpecificFeedback && length >= 12) {
            if (format == PliFormat && get32(p + 8) == mediaSsrc)
                return true;
            if (format == FirFormat)
                for (size_t entry = 12; entry + 8 <= length; entry += 8)
                    if (get32(p + entry) == mediaSsrc)
                        return true;
        }
        offset += length;
    }
    return false;
}

std::vector<uint8_t> buildGenericNack(uint32_t senderSsrc, uint32_t mediaSsrc, const std::vector<uint16_t> &lost) {
    // Each entry names one packet and, in its bit mask, up to 16 that follow it.
    std::vector<uint8_t> entries;
    // No increment here: the inner loop moves i past what it merged. For {100, 101, 103, 120} the
    // first entry is 100 with mask 0x0005, and 120, at distance 20, opens a second one.
    for (size_t i = 0; i < lost.size();) {
        const uint16_t first = lost[i];
        uint16_t mask = 0;
        for (++i; i < lost.size(); ++i) {
            // Unsigned 16-bit distance survives the wrap of sequence numbers: 1 after 65535 is
            // distance 2. A duplicate (0) or an older number (a huge distance) starts its own
            // entry.
            const uint16_t distance = static_cast<uint16_t>(lost[i] - first);
            if (distance == 0 || distance > 16)
                break;
            mask = static_cast<uint16_t>(mask | 1u << (distance - 1));
        }
        entries.insert(entries.end(), {uint8_t(first >> 8), uint8_t(first), uint8_t(mask >> 8), uint8_t(mask)});
    }
    if (entries.empty())
        return {};
    const size_t words = 2 + entries.size() / 4;
    std::vector<uint8_t> out = {0x80 | GenericNackFormat, TransportFeedback, uint8_t(words >> 8), uint8_t(words)};
    put32(out, senderSsrc);
    put32(out, mediaSsrc);
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

std::vector<uint16_t> nackedSequences(const uint8_t *data, size_t size, uint32_t mediaSsrc) {
    std::vector<uint16_t> sequences;
    size_t offset = 0;
    while (offset + 4 <= size) {
        const uint8_t *p = data + offset;
        // What was gathered from the packets before a broken one is still returned.
        if ((p[0] >> 6) != 2)
            break;
        const size_t length = 4 * (size_t(p[2] << 8 | p[3]) + 1);
        if (offset + length > size)
            break;
        if (p[1] == TransportFeedback && (p[0] & 0x1f) == GenericNackFormat && length >= 12 &&
            get32(p + 8) == mediaSsrc)
            for (size_t entry = 12; entry + 4 <= length; entry += 4) {
                const uint16_t first = static_cast<uint16_t>(p[entry] << 8 | p[entry + 1]);
                const uint16_t mask = static_cast<uint16_t>(p[entry + 2] << 8 | p[entry + 3]);
                // Bit 0 stands for first + 1, and the cast below wraps 65535 + 1 to 0.
                sequences.push_back(first);
                for (int bit = 0; bit < 16; ++bit)
                    if (mask & 1u << bit)
                        sequences.push_back(static_cast<uint16_t>(first + bit + 1));
            }
        offset += length;
    }
    return sequences;
}

} // namespace parlovox::video
