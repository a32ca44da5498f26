/*
 * Reads and writes RTP packets, RTCP reports and telephone events as bytes in network order. The
 * parsers compare each length with the bytes at hand before reading the fields behind it, and the
 * builders return vectors of their own. parseRtcp() undoes the packing that buildRtcp() applies to
 * its report blocks, and ntpNow() gives the wall clock in the 64-bit form that sender reports
 * carry.
 */
#include "media/rtp_packet.hh"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace parlovox::media {

namespace {

// Assembled byte by byte, so neither host byte order nor alignment matters. The caller must have
// checked that the bytes are there.
uint16_t get16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
uint32_t get32(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void put16(std::vector<uint8_t> &out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

constexpr uint8_t RtcpSr = 200;
constexpr uint8_t RtcpRr = 201;
constexpr uint8_t RtcpSdes = 202;

} // namespace

std::optional<RtpPacketView> parseRtp(const uint8_t *data, size_t size) {
    // 12 bytes is the fixed header; the top two bits hold the version.
    if (size < 12 || (data[0] >> 6) != 2)
        return std::nullopt;
    const size_t csrcCount = data[0] & 0x0F;
    size_t header = 12 + 4 * csrcCount;
    if (size < header)
        return std::nullopt;
    if (data[0] & 0x10) {
        if (size < header + 4)
            return std::nullopt;
        // The length counts 32-bit words after the extension's own 4-byte header: a value of 2
        // moves the payload by 12 bytes.
        header += 4 + 4 * size_t(get16(data + header + 2));
        if (size < header)
            return std::nullopt;
    }
    size_t end = size;
    if (data[0] & 0x20) {
        // The last byte counts the padding including itself, so 0 is invalid. A count above the
        // bytes after the header would make payloadSize wrap; an equal one leaves an empty
        // payload.
        const size_t padding = data[size - 1];
        if (padding == 0 || padding > size - header)
            return std::nullopt;
        end -= padding;
    }
    RtpPacketView view;
    view.marker = (data[1] & 0x80) != 0;
    view.payloadType = data[1] & 0x7F;
    view.sequence = get16(data + 2);
    view.timestamp = get32(data + 4);
    view.ssrc = get32(data + 8);
    // Points into the caller's buffer, so the view must not outlive it.
    view.payload = data + header;
    view.payloadSize = end - header;
    return view;
}

std::vector<uint8_t> buildRtp(uint8_t payloadType, bool marker, uint16_t sequence, uint32_t timestamp, uint32_t ssrc,
                              const uint8_t *payload, size_t payloadSize) {
    std::vector<uint8_t> out;
    out.reserve(12 + payloadSize);
    // Version 2, without padding, extension or contributing sources.
    out.push_back(0x80);
    out.push_back(static_cast<uint8_t>((marker ? 0x80 : 0) | (payloadType & 0x7F)));
    put16(out, sequence);
    put32(out, timestamp);
    put32(out, ssrc);
    out.insert(out.end(), payload, payload + payloadSize);
    return out;
}

bool isRtcp(const uint8_t *data, size_t size) {
    // In RTP this byte holds the marker and the payload type, so a marked packet of type 72 to 76
    // would be taken for RTCP as well.
    return size >= 8 && (data[0] >> 6) == 2 && data[1] >= 200 && data[1] <= 204;
}

std::vector<uint8_t> buildRtcp(const RtcpReport &report, const std::string &cname) {
    std::vector<uint8_t> out;
    // The count field has 5 bits; blocks beyond 31 are left out.
    const size_t blocks = std::min<size_t>(report.blocks.size(), 31);
    // A sender report with one block has 1 + 5 + 6 = 12, for 52 bytes in all.
    const size_t words = 1 + (report.sender ? 5 : 0) + 6 * blocks; // length excludes the first word
    out.push_back(static_cast<uint8_t>(0x80 | blocks));
    out.push_back(report.sender ? RtcpSr : RtcpRr);
    put16(out, static_cast<uint16_t>(words));
    put32(out, report.ssrc);
    if (report.sender) {
        put32(out, static_cast<uint32_t>(report.ntpTime >> 32));
        put32(out, static_cast<uint32_t>(report.ntpTime));
        put32(out, report.rtpTimestamp);
        put32(out, report.packetCount);
        put32(out, report.octetCount);
    }
    for (size_t i = 0; i < blocks; ++i) {
        const auto &b = report.blocks[i];
        put32(out, b.ssrc);
        // Keeps the low 24 bits in two's complement: -1 becomes 0xFFFFFF.
        const uint32_t lost = static_cast<uint32_t>(b.cumulativeLost) & 0xFFFFFF;
        put32(out, uint32_t(b.fractionLost) << 24 | lost);
        put32(out, b.highestSequence);
        put32(out, b.jitter);
        put32(out, b.lastSenderReport);
        put32(out, b.delaySinceLastSenderReport);
    }
    // SDES: one chunk with CNAME, then the end item, padded to a word.
    const std::string name = cname.substr(0, 255);
    std::vector<uint8_t> chunk;
    put32(chunk, report.ssrc);
    chunk.push_back(1);
    // The length is a single byte, which is why the name is cut to 255.
    chunk.push_back(static_cast<uint8_t>(name.size()));
    chunk.insert(chunk.end(), name.begin(), name.end());
    chunk.push_back(0);
    // A name of 6 characters makes 4 + 2 + 6 + 1 = 13 bytes, padded to 16; one of 5 makes 12 and
    // needs nothing more.
    while (chunk.size() % 4)
        chunk.push_back(0);
    out.push_back(0x81);
    out.push_back(RtcpSdes);
    // The header word is not counted, so the length is that of the chunk alone.
    put16(out, static_cast<uint16_t>(chunk.size() / 4));
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

bool parseRtcp(const uint8_t *data, size_t size, std::vector<RtcpReport> &reports) {
    size_t offset = 0;
    // Walks the packets of a compound datagram. Reports are appended, and those read before a
    // malformed packet remain in the vector when the result is false.
    while (offset + 4 <= size) {
        const uint8_t *p = data + offset;
        if ((p[0] >> 6) != 2)
            return false;
        // At least 4, so the loop moves on with each packet.
        const size_t length = 4 * (size_t(get16(p + 2)) + 1);
        if (offset + length > size)
            return false;
        const size_t count = p[0] & 0x1F;
        // Other types, such as SDES, are stepped over by their length.
        if (p[1] == RtcpSr || p[1] == RtcpRr) {
            const bool sender = p[1] == RtcpSr;
            const size_t fixed = 8 + (sender ? 20 : 0);
            // Covers all the fixed offsets read below, so a count larger than the packet can hold
            // is refused.
            if (length < fixed + 24 * count)
                return false;
            RtcpReport report;
            report.ssrc = get32(p + 4);
            report.sender = sender;
            if (sender) {
                report.ntpTime = uint64_t(get32(p + 8)) << 32 | get32(p + 12);
                report.rtpTimestamp = get32(p + 16);
                report.packetCount = get32(p + 20);
                report.octetCount = get32(p + 24);
            }
            for (size_t i = 0; i < count; ++i) {
                const uint8_t *b = p + fixed + 24 * i;
                RtcpReportBlock block;
                block.ssrc = get32(b);
                block.fractionLost = b[4];
                uint32_t lost = get32(b + 4) & 0xFFFFFF;
                // Extends the sign from 24 to 32 bits: 0xFFFFFF becomes -1.
                if (lost & 0x800000)
                    lost |= 0xFF000000;
                block.cumulativeLost = static_cast<int32_t>(lost);
                block.highestSequence = get32(b + 8);
                block.jitter = get32(b + 12);
                block.lastSenderReport = get32(b + 16);
                block.delaySinceLastSenderReport = get32(b + 20);
                report.blocks.push_back(block);
            }
            reports.push_back(std::move(report));
        }
        offset += length;
    }
    // One to three stray bytes at the end give false; empty input gives true without reports.
    return offset == size;
}

std::optional<TelephoneEvent> parseTelephoneEvent(const uint8_t *payload, size_t size) {
    // Bytes after the first four are ignored.
    if (size < 4)
        return std::nullopt;
    TelephoneEvent event;
    event.event = payload[0];
    event.end = (payload[1] & 0x80) != 0;
    event.volume = payload[1] & 0x3F;
    event.duration = get16(payload + 2);
    return event;
}

std::vector<uint8_t> buildTelephoneEvent(const TelephoneEvent &event) {
    // Bit 0x40 is written as 0, and the parser drops it.
    std::vector<uint8_t> out{event.event, static_cast<uint8_t>((event.end ? 0x80 : 0) | (event.volume & 0x3F))};
    put16(out, event.duration);
    return out;
}

int dtmfToEvent(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    switch (digit) {
    case '*':
        return 10;
    case '#':
        return 11;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
        return 12 + (digit - 'A');
    default:
        // Lower-case letters end up here too.
        return -1;
    }
}

char eventToDtmf(int event) {
    static constexpr char Digits[] = "0123456789*#ABCD";
    // The reverse of dtmfToEvent(); a number outside 0 to 15 gives the null character, not '0'.
    return event >= 0 && event < 16 ? Digits[event] : 0;
}

uint64_t ntpNow() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    // NTP counts from 1900 and the system clock from 1970; the constant is the seconds between
    // them.
    const uint64_t seconds = static_cast<uint64_t>(duration_cast<std::chrono::seconds>(since).count()) + 2208988800ull;
    const uint64_t micros = static_cast<uint64_t>(duration_cast<microseconds>(since).count() % 1000000);
    // The fraction is in units of 2^-32 s: 500000 µs become 2^31. The shifted value stays below
    // 2^52, so it cannot overflow.
    return seconds << 32 | ((micros << 32) / 1000000);
}

} // namespace parlovox::media
