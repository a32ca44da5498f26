#include "video/rtcp_feedback.hh"

namespace parlovox::video {

namespace {

constexpr uint8_t PayloadSpecificFeedback = 206;
constexpr uint8_t PliFormat = 1;
constexpr uint8_t FirFormat = 4;

void put32(std::vector<uint8_t> &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t get32(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

std::vector<uint8_t> buildPictureLossIndication(uint32_t senderSsrc, uint32_t mediaSsrc) {
    std::vector<uint8_t> out = {0x80 | PliFormat, PayloadSpecificFeedback, 0, 2};
    put32(out, senderSsrc);
    put32(out, mediaSsrc);
    return out;
}

std::vector<uint8_t> buildFullIntraRequest(uint32_t senderSsrc, uint32_t mediaSsrc, uint8_t sequence) {
    std::vector<uint8_t> out = {0x80 | FirFormat, PayloadSpecificFeedback, 0, 4};
    put32(out, senderSsrc);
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
        const size_t length = 4 * (size_t(p[2] << 8 | p[3]) + 1);
        if (offset + length > size)
            return false;
        const uint8_t format = p[0] & 0x1f;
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

} // namespace parlovox::video
