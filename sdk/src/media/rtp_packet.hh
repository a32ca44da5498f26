#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace parlovox::media {

// A received RTP packet, pointing into the datagram it came in.
struct RtpPacketView {
    bool marker = false;
    uint8_t payloadType = 0;
    uint16_t sequence = 0;
    uint32_t timestamp = 0;
    uint32_t ssrc = 0;
    const uint8_t *payload = nullptr;
    size_t payloadSize = 0;
};

// Checks version, CSRC list, extension and padding against the datagram's length; nullopt for anything off.
std::optional<RtpPacketView> parseRtp(const uint8_t *data, size_t size);
std::vector<uint8_t> buildRtp(uint8_t payloadType, bool marker, uint16_t sequence, uint32_t timestamp, uint32_t ssrc,
                              const uint8_t *payload, size_t payloadSize);
// RTCP packet types 200-204 sit where RTP has marker and payload type: tells them apart on a shared port.
bool isRtcp(const uint8_t *data, size_t size);

struct RtcpReportBlock {
    uint32_t ssrc = 0;
    uint8_t fractionLost = 0;
    int32_t cumulativeLost = 0;
    uint32_t highestSequence = 0;
    uint32_t jitter = 0;
    uint32_t lastSenderReport = 0;
    uint32_t delaySinceLastSenderReport = 0;
};

// A sender report (with sender info) or a receiver report.
struct RtcpReport {
    uint32_t ssrc = 0;
    bool sender = false;
    uint64_t ntpTime = 0;
    uint32_t rtpTimestamp = 0;
    uint32_t packetCount = 0;
    uint32_t octetCount = 0;
    std::vector<RtcpReportBlock> blocks;
};

// A compound packet: the report, then SDES with the CNAME.
std::vector<uint8_t> buildRtcp(const RtcpReport &report, const std::string &cname);
// The SR and RR of a compound packet; false when its framing is broken.
bool parseRtcp(const uint8_t *data, size_t size, std::vector<RtcpReport> &reports);

// RFC 4733 telephone event.
struct TelephoneEvent {
    uint8_t event = 0;
    bool end = false;
    uint8_t volume = 10;
    uint16_t duration = 0;
};
std::optional<TelephoneEvent> parseTelephoneEvent(const uint8_t *payload, size_t size);
std::vector<uint8_t> buildTelephoneEvent(const TelephoneEvent &event);
// '0'-'9', '*', '#', 'A'-'D' and their event codes; -1 / 0 for anything else.
int dtmfToEvent(char digit);
char eventToDtmf(int event);

// 64-bit NTP time of the wall clock.
uint64_t ntpNow();
// The middle 32 bits, the unit of LSR and DLSR (1/65536 s).
inline uint32_t ntpMiddle(uint64_t ntp) {
    return static_cast<uint32_t>(ntp >> 16);
}

} // namespace parlovox::media
