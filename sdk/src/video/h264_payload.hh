#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "video/video_codec.hh"

namespace parlovox::video {

// The H.264 RTP payload format in its non-interleaved mode (RFC 6184, packetization-mode=1): an access unit in
// Annex B is cut at its start codes into NAL units; small ones go together in STAP-A packets, one that fits goes
// alone, a larger one is cut into FU-A fragments.
class H264Packetizer : public VideoPacketizer {
public:
    // maxPayload: room for headers and data in one packet.
    explicit H264Packetizer(size_t maxPayload = 1200) : mMaxPayload(maxPayload) {}
    std::vector<std::vector<uint8_t>> packetize(const uint8_t *frame, size_t size) override;

private:
    size_t mMaxPayload;
};

// Gathers the NAL units of one access unit (the packets of one timestamp, up to the marker bit) back into Annex B.
// An access unit with a gap, a cut or malformed aggregate or fragment, or a payload type the mode does not have is
// dropped whole; after it, access units are refused until one with an IDR picture.
class H264Depacketizer : public VideoDepacketizer {
public:
    // An access unit larger than this is taken for garbage: far above what a call's bit rate gives.
    static constexpr size_t MaxFrameSize = 4 * 1024 * 1024;

    Depacketized push(uint16_t sequence, uint32_t timestamp, bool marker, const uint8_t *payload, size_t size) override;

private:
    void damage(Depacketized &result);
    void read(const uint8_t *payload, size_t size, Depacketized &result);
    // One NAL unit, or its first fragment when header is not null (then data follows the rebuilt header).
    bool append(const uint8_t *data, size_t size, const uint8_t *header = nullptr);
    void reset();

    std::vector<uint8_t> mFrame;
    bool mAssembling = false;
    bool mDamaged = false;
    bool mInFragment = false;
    uint8_t mFragmentType = 0;
    bool mIdr = false;
    uint32_t mTimestamp = 0;
    uint16_t mNextSequence = 0;
    bool mSequenceKnown = false;
    bool mNeedKeyFrame = true;
};

} // namespace parlovox::video
