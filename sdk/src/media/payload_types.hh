#pragma once

#include <memory>
#include <vector>

#include <parlovox/payload_type.hh>

namespace parlovox::media {

// The audio payload types the engine offers, in priority order: Opus, PCMU, PCMA, then telephone-event at 48 and
// 8 kHz (one for each audio clock rate).
std::vector<std::shared_ptr<PayloadType>> defaultAudioPayloadTypes();

} // namespace parlovox::media
