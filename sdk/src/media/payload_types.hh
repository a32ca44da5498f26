#pragma once

#include <memory>
#include <vector>

#include <parlovox/payload_type.hh>

namespace parlovox::media {

// The audio payload types the engine offers, in priority order: Opus, PCMU, PCMA, then telephone-event at 48 and
// 8 kHz (one for each audio clock rate).
std::vector<std::shared_ptr<PayloadType>> defaultAudioPayloadTypes();

} // namespace parlovox::media

namespace parlovox::media {

// The video payload types built into the engine: VP8 (RFC 7741). Codec plug-ins add theirs after it.
std::vector<std::shared_ptr<PayloadType>> defaultVideoPayloadTypes();

} // namespace parlovox::media
