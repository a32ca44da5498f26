/*
 * Cuts VP8 frames into RTP payloads and joins received payloads into frames again. The packetizer
 * marks the first packet of a frame and gives all its packets one picture id; the depacketizer
 * reads sequence numbers, start bit, marker and picture id to tell whether a frame is whole. Once
 * something is missing, drop() makes it refuse frames until a key frame. Packets behind the
 * expected sequence number are ignored, so any reordering has to be undone before push().
 */
#include "video/vp8_payload.hh"

#include <algorithm>

#include "video/vp8_codec.hh"

namespace parlovox::video {

namespace {

constexpr uint8_t ExtendedBit = 0x80;
constexpr uint8_t Vp8StartBit = 0x10;
constexpr uint8_t PictureIdBit = 0x80;
constexpr size_t DescriptorSize = 4;

// Size of the descriptor at the front of a payload and the picture id it carries; nothing when it is cut short.
std::optional<size_t> readDescriptor(const uint8_t *payload, size_t size, std::optional<uint16_t> &pictureId) {
    if (size < 1)
        return std::nullopt;
    size_t at = 1;
    if (payload[0] & ExtendedBit) {
        if (size < 2)
            return std::nullopt;
        const uint8_t flags = payload[1];
        at = 2;
        if (flags & PictureIdBit) {
            if (size < at + 1)
                return std::nullopt;
            // The top bit selects the two-byte form: 0x81 0x05 gives 261, while a lone 0x05 gives
            // 5.
            if (payload[at] & 0x80) {
                if (size < at + 2)
                    return std::nullopt;
                pictureId = static_cast<uint16_t>((payload[at] & 0x7f) << 8 | payload[at + 1]);
                at += 2;
            } else {
                pictureId = payload[at];
                at += 1;
            }
        }
        if (flags & 0x40)
            ++at; // TL0PICIDX
        if (flags & 0x30)
            ++at; // TID, Y and KEYIDX share one byte
    }
    // The optional bytes just above are counted without a look at the size; this catches a payload
    // that ends before them.
    if (at > size)
        return std::nullopt;
    return at;
}

} // namespace

std::vector<std::vector<uint8_t>> Vp8Packetizer::packetize(const uint8_t *frame, size_t size) {
    std::vector<std::vector<uint8_t>> packets;
    // A limit that leaves no room for data would make the subtraction below wrap or the division
    // fail.
    if (!frame || size == 0 || mMaxPayload <= DescriptorSize)
        return packets;
    const size_t room = mMaxPayload - DescriptorSize;
    // Even shares, so the last packet is not a runt.
    const size_t count = (size + room - 1) / room;
    // With the default limit room is 1196, so 2500 bytes need 3 packets with a share of 834: 834,
    // 834 and 832 bytes.
    const size_t share = (size + count - 1) / count;
    const uint16_t pictureId = mPictureId;
    // The id runs over 15 bits, so 0 follows 32767. An empty frame uses up no id.
    mPictureId = static_cast<uint16_t>((mPictureId + 1) & 0x7fff);
    for (size_t at = 0; at < size; at += share) {
        const size_t length = std::min(share, size - at);
        std::vector<uint8_t> packet;
        packet.reserve(DescriptorSize + length);
        packet.push_back(static_cast<uint8_t>(ExtendedBit | (at == 0 ? Vp8StartBit : 0)));
        packet.push_back(PictureIdBit);
        // The long form is used even for small ids, which keeps the descriptor at DescriptorSize
        // bytes.
        packet.push_back(static_cast<uint8_t>(0x80 | pictureId >> 8));
        packet.push_back(static_cast<uint8_t>(pictureId & 0xff));
        packet.insert(packet.end(), frame + at, frame + at + length);
        packets.push_back(std::move(packet));
    }
    return packets;
}

void Vp8Depacketizer::drop(Result &result) {
    mFrame.clear();
    mAssembling = false;
    mNeedKeyFrame = true;
    result.lost = true;
}

Vp8Depacketizer::Result Vp8Depacketizer::push(uint16_t sequence, uint32_t timestamp, bool marker,
                                              const uint8_t *payload, size_t size) {
    Result result;
    const bool inSequence = !mSequenceKnown || sequence == mNextSequence;
    // The signed 16-bit difference survives the wrap: with 65534 expected, 2 counts as 4 ahead;
    // with 2 expected, 65534 counts as 4 behind.
    if (mSequenceKnown && static_cast<int16_t>(sequence - mNextSequence) < 0)
        return result; // late or duplicate: already given up on or used
    mSequenceKnown = true;
    // Moves on before the descriptor is read, so an unreadable packet is not taken for a gap again
    // at the next one.
    mNextSequence = static_cast<uint16_t>(sequence + 1);
    std::optional<uint16_t> pictureId;
    const auto descriptor = readDescriptor(payload, size, pictureId);
    if (!descriptor) {
        drop(result);
        return result;
    }
    // The low three bits number the partition; a start bit on a later partition does not begin a
    // frame.
    const bool start = (payload[0] & Vp8StartBit) && (payload[0] & 0x07) == 0;
    if (!inSequence && mAssembling)
        drop(result);
    // A whole picture missing between two complete ones shows in the picture ids only.
    if (!inSequence && start && pictureId && mLastPictureId &&
        pictureId != static_cast<uint16_t>((*mLastPictureId + 1) & 0x7fff))
        drop(result);
    // The gap swallowed this frame's start. A gap right before a start whose picture id follows on
    // is let through.
    if (!inSequence && !start)
        drop(result);
    if (start) {
        mFrame.clear();
        mAssembling = true;
        mTimestamp = timestamp;
    } else if (!mAssembling || timestamp != mTimestamp) {
        // Continuation data without an open frame is of no use, but lost may already be set above
        // and still reaches the caller.
        return result;
    }
    mFrame.insert(mFrame.end(), payload + *descriptor, payload + size);
    if (pictureId)
        mLastPictureId = pictureId;
    if (!marker)
        return result;
    mAssembling = false;
    const bool key = isVp8KeyFrame(mFrame.data(), mFrame.size());
    // Each whole frame refused here reports the loss again, until a key frame gets through.
    if (mNeedKeyFrame && !key) {
        mFrame.clear();
        result.lost = true;
        return result;
    }
    mNeedKeyFrame = false;
    result.keyFrame = key;
    result.frame = std::move(mFrame);
    // A moved-from vector has no promised content, so it is emptied for the next frame.
    mFrame.clear();
    return result;
}

} // namespace parlovox::video
