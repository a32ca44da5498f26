#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "video/video_codec.hh"

namespace parlovox::video {

// The VP8 RTP payload format (RFC 7741). Every packet carries the extended descriptor with a 15-bit picture id,
// so a receiver sees a missing picture even when a whole frame was lost.
class Vp8Packetizer : public VideoPacketizer {
public:
    // maxPayload: room for descriptor and data in one packet.
    explicit Vp8Packetizer(size_t maxPayload = 1200) : mMaxPayload(maxPayload) {}
    std::vector<std::vector<uint8_t>> packetize(const uint8_t *frame, size_t size) override;

private:
    size_t mMaxPayload;
    uint16_t mPictureId = 0;
};

// Gathers the packets of one frame. A frame comes out only when every packet of it arrived in sequence; after a
// gap, frames are refused until a key frame, since the decoder would draw garbage from a broken reference.
class Vp8Depacketizer : public VideoDepacketizer {
public:
    using Result = Depacketized;
    Result push(uint16_t sequence, uint32_t timestamp, bool marker, const uint8_t *payload, size_t size) override;

private:
    void drop(Result &result);

    std::vector<uint8_t> mFrame;
    bool mAssembling = false;
    uint32_t mTimestamp = 0;
    uint16_t mNextSequence = 0;
    bool mSequenceKnown = false;
    bool mNeedKeyFrame = true;
    std::optional<uint16_t> mLastPictureId;
};

} // namespace parlovox::video
