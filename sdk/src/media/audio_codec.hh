#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace parlovox::media {

// Mono 16-bit PCM in and out, at sampleRate(); one call handles one RTP packet's worth.
class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;
    virtual int sampleRate() const = 0;
    // Appends the payload; false when encoding failed.
    virtual bool encode(const int16_t *pcm, size_t samples, std::vector<uint8_t> &payload) = 0;
};

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    virtual int sampleRate() const = 0;
    // Appends the decoded samples; false for a payload it cannot read.
    virtual bool decode(const uint8_t *payload, size_t size, std::vector<int16_t> &pcm) = 0;
    // Appends samples that hide a lost packet.
    virtual void conceal(size_t samples, std::vector<int16_t> &pcm) = 0;
};

// Codecs by RTP name, case-insensitive ("PCMU", "PCMA", "opus"); null for one we do not have. inputRate: the rate
// to encode from where the codec takes several (Opus: 8, 12, 16, 24 kHz); 0 or another for its own.
std::unique_ptr<AudioEncoder> createAudioEncoder(const std::string &mimeType, int bitrate = 0, int inputRate = 0);
std::unique_ptr<AudioDecoder> createAudioDecoder(const std::string &mimeType);
bool isAudioCodecSupported(const std::string &mimeType);

} // namespace parlovox::media
