/*
 * Cuts encoded access units into RTP payloads and rebuilds them on the other side. The packetizer
 * keeps no state between frames: it splits at start codes, then groups, passes on or fragments
 * each unit. The depacketizer takes packets one by one through push, which checks sequence and
 * timestamp before read unpacks the payload and append adds it to mFrame. Any damage empties the
 * frame and makes the rest of that access unit be ignored; the marker bit then decides whether a
 * frame is handed out.
 */
#include "video/h264_payload.hh"

#include <algorithm>
#include <utility>

namespace parlovox::video {

namespace {

constexpr uint8_t ForbiddenBit = 0x80;
constexpr uint8_t NriBits = 0x60;
constexpr uint8_t TypeBits = 0x1f;
constexpr uint8_t StapA = 24;
constexpr uint8_t FuA = 28;
constexpr uint8_t H264StartBit = 0x80;
constexpr uint8_t EndBit = 0x40;
constexpr uint8_t Idr = 5;
constexpr uint8_t StartCode[] = {0, 0, 0, 1};

using Unit = std::pair<const uint8_t *, size_t>;

// The NAL units between the start codes; the whole as one unit when it has none.
std::vector<Unit> unitsOf(const uint8_t *data, size_t size) {
    std::vector<size_t> starts;
    // Only the three-byte form is searched for. With 0 0 0 1 the match begins at the second zero,
    // and the first is trimmed below as a trailing byte of the unit before. Bytes ahead of the
    // first start code are dropped.
    for (size_t at = 0; at + 3 <= size; ++at)
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1) {
            starts.push_back(at + 3);
            at += 2;
        }
    if (starts.empty())
        return size ? std::vector<Unit>{{data, size}} : std::vector<Unit>{};
    std::vector<Unit> units;
    for (size_t i = 0; i < starts.size(); ++i) {
        size_t end = i + 1 < starts.size() ? starts[i + 1] - 3 : size;
        // The zeros before the next start code are trailing bytes, not part of the unit.
        while (end > starts[i] && data[end - 1] == 0)
            --end;
        if (end > starts[i])
            units.emplace_back(data + starts[i], end - starts[i]);
    }
    return units;
}

} // namespace

std::vector<std::vector<uint8_t>> H264Packetizer::packetize(const uint8_t *frame, size_t size) {
    std::vector<std::vector<uint8_t>> packets;
    // A fragment needs two header bytes and at least one of data; a smaller limit would leave no
    // room to divide by below.
    if (!frame || size == 0 || mMaxPayload < 3)
        return packets;
    std::vector<Unit> group;
    size_t groupSize = 1; // the STAP-A header
    const auto flush = [&] {
        // A lone unit goes out bare, without the three bytes of aggregate overhead, so a unit of
        // exactly mMaxPayload bytes still fits although groupSize then exceeds the limit.
        if (group.size() == 1) {
            packets.emplace_back(group[0].first, group[0].first + group[0].second);
        } else if (group.size() > 1) {
            uint8_t header = StapA;
            // The aggregate carries the highest NRI of its units and the forbidden bit if one has
            // it: units starting 0x67 and 0x06 give 0x78.
            for (const auto &[unit, length] : group)
                header = static_cast<uint8_t>((header & ~NriBits) | std::max(header & NriBits, unit[0] & NriBits) |
                                              (unit[0] & ForbiddenBit));
            std::vector<uint8_t> packet{header};
            for (const auto &[unit, length] : group) {
                packet.push_back(static_cast<uint8_t>(length >> 8));
                packet.push_back(static_cast<uint8_t>(length & 0xff));
                packet.insert(packet.end(), unit, unit + length);
            }
            packets.push_back(std::move(packet));
        }
        group.clear();
        groupSize = 1;
    };
    for (const auto &[unit, length] : unitsOf(frame, size)) {
        if (length <= mMaxPayload) {
            if (!group.empty() && groupSize + 2 + length > mMaxPayload)
                flush();
            group.emplace_back(unit, length);
            groupSize += 2 + length;
            continue;
        }
        // Units already grouped must leave first, or the fragments would overtake them.
        flush();
        // FU-A: the unit's header is split between the indicator and the fragment header.
        const uint8_t indicator = static_cast<uint8_t>((unit[0] & (ForbiddenBit | NriBits)) | FuA);
        const size_t room = mMaxPayload - 2;
        const size_t data = length - 1;
        const size_t count = (data + room - 1) / room;
        // Spreads the data evenly instead of leaving a tiny last fragment. With a limit of 1200
        // and a unit of 3000 bytes, data is 2999, room 1198, count 3 and share 1000, giving pieces
        // of 1000, 1000 and 999. The unit exceeds the limit, so count is at least 2 and no
        // fragment is both start and end.
        const size_t share = (data + count - 1) / count;
        for (size_t at = 1; at < length; at += share) {
            const size_t piece = std::min(share, length - at);
            uint8_t header = unit[0] & TypeBits;
            if (at == 1)
                header |= H264StartBit;
            if (at + piece == length)
                header |= EndBit;
            std::vector<uint8_t> packet{indicator, header};
            packet.insert(packet.end(), unit + at, unit + at + piece);
            packets.push_back(std::move(packet));
        }
    }
    flush();
    return packets;
}

// Clears what belongs to one access unit. The sequence state and mNeedKeyFrame survive, since they
// span access units.
void H264Depacketizer::reset() {
    mFrame.clear();
    mAssembling = false;
    mDamaged = false;
    mInFragment = false;
    mIdr = false;
}

void H264Depacketizer::damage(Depacketized &result) {
    mFrame.clear();
    mDamaged = true;
    mNeedKeyFrame = true;
    result.lost = true;
}

// The size is checked before anything is written, so a refused call leaves mFrame as it was.
bool H264Depacketizer::append(const uint8_t *data, size_t size, const uint8_t *header) {
    const size_t added = (header ? sizeof StartCode + 1 : 0) + size;
    if (mFrame.size() + added > MaxFrameSize)
        return false;
    if (header) {
        mFrame.insert(mFrame.end(), std::begin(StartCode), std::end(StartCode));
        mFrame.push_back(*header);
    }
    mFrame.insert(mFrame.end(), data, data + size);
    return true;
}

void H264Depacketizer::read(const uint8_t *payload, size_t size, Depacketized &result) {
    if (size < 1 || (payload[0] & ForbiddenBit)) {
        damage(result);
        return;
    }
    const uint8_t type = payload[0] & TypeBits;
    // May leave a start code without its unit when it fails; callers answer with damage, which
    // empties the frame.
    const auto unit = [&](const uint8_t *data, size_t length) {
        if ((data[0] & ForbiddenBit) || !append(StartCode, sizeof StartCode) || !append(data, length))
            return false;
        mIdr = mIdr || (data[0] & TypeBits) == Idr;
        return true;
    };
    if (type >= 1 && type <= 23) {
        if (mInFragment || !unit(payload, size))
            damage(result);
        return;
    }
    if (type == StapA) {
        size_t at = 1;
        if (mInFragment || at == size) {
            damage(result);
            return;
        }
        while (at < size) {
            // A length field cut short reads as 0 and is refused like a real zero, so unit can
            // rely on having a first byte.
            const size_t length = at + 2 <= size ? size_t(payload[at]) << 8 | payload[at + 1] : 0;
            if (length == 0 || at + 2 + length > size || !unit(payload + at + 2, length)) {
                damage(result);
                return;
            }
            at += 2 + length;
        }
        return;
    }
    if (type == FuA && size >= 3) {
        const uint8_t fu = payload[1];
        const bool start = fu & H264StartBit, end = fu & EndBit;
        const uint8_t fragmentType = fu & TypeBits;
        // The original header is rebuilt from both bytes: 0x7c and 0x85 give 0x60 | 5, which is
        // 0x65.
        const uint8_t header = static_cast<uint8_t>((payload[0] & NriBits) | fragmentType);
        // A start must not interrupt an open fragment or also be the end; a continuation needs an
        // open fragment of the same type. The header is written only for the start.
        const bool fits = start ? !mInFragment && !end && fragmentType != 0 && append(payload + 2, size - 2, &header)
                                : mInFragment && fragmentType == mFragmentType && append(payload + 2, size - 2);
        if (!fits) {
            damage(result);
            return;
        }
        mInFragment = !end;
        mFragmentType = fragmentType;
        mIdr = mIdr || fragmentType == Idr;
        return;
    }
    // STAP-B, MTAP and FU-B belong to the interleaved mode; 0 and 30-31 are not in use.
    damage(result);
}

Depacketized H264Depacketizer::push(uint16_t sequence, uint32_t timestamp, bool marker, const uint8_t *payload,
                                    size_t size) {
    Depacketized result;
    // The signed 16-bit difference survives wrap-around: when 0 is expected, 65534 gives -2 and is
    // dropped, while 2 counts as a gap.
    if (mSequenceKnown && static_cast<int16_t>(sequence - mNextSequence) < 0)
        return result; // late or duplicate: already given up on or used
    const bool inSequence = !mSequenceKnown || sequence == mNextSequence;
    mSequenceKnown = true;
    mNextSequence = static_cast<uint16_t>(sequence + 1);
    if (mAssembling && timestamp != mTimestamp) {
        // The last access unit never saw its marker: it lost its end.
        reset();
        mNeedKeyFrame = true;
        result.lost = true;
    }
    if (!mAssembling) {
        reset();
        mAssembling = true;
        mTimestamp = timestamp;
    }
    // Packets in between may have held a whole access unit, or part of this one.
    if (!inSequence)
        damage(result);
    if (!mDamaged)
        read(payload, payload ? size : 0, result);
    if (!marker)
        return result;
    // A marker arriving inside an open fragment means the unit is cut, even if no gap was seen.
    const bool usable = !mDamaged && !mInFragment && !mFrame.empty();
    const bool idr = mIdr;
    if (usable && (!mNeedKeyFrame || idr)) {
        mNeedKeyFrame = false;
        result.keyFrame = idr;
        result.frame = std::move(mFrame);
    } else {
        mNeedKeyFrame = true;
        result.lost = true;
    }
    // Also makes the moved-from mFrame ready for use again.
    reset();
    return result;
}

} // namespace parlovox::video
