#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace parlovox::video {

// Payload-specific feedback (RFC 4585, RFC 5104) asking the sender of mediaSsrc for a key frame.
std::vector<uint8_t> buildPictureLossIndication(uint32_t senderSsrc, uint32_t mediaSsrc);
std::vector<uint8_t> buildFullIntraRequest(uint32_t senderSsrc, uint32_t mediaSsrc, uint8_t sequence);
// True when a compound packet holds a PLI for mediaSsrc or a FIR entry naming it.
bool asksForKeyFrame(const uint8_t *data, size_t size, uint32_t mediaSsrc);

// Generic NACK (RFC 4585 6.2.1) asking the sender of mediaSsrc to send these packets again.
std::vector<uint8_t> buildGenericNack(uint32_t senderSsrc, uint32_t mediaSsrc, const std::vector<uint16_t> &lost);
// The sequence numbers the generic NACKs of a compound packet ask of mediaSsrc.
std::vector<uint16_t> nackedSequences(const uint8_t *data, size_t size, uint32_t mediaSsrc);

} // namespace parlovox::video
