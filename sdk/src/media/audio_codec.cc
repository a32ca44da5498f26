/*
 * Wraps G.711 and Opus behind the common encoder and decoder interfaces, chosen by codec name in
 * the two factory functions. G.711 handles one byte per sample at 8000 Hz; Opus decodes at 48000
 * Hz and encodes from one of several rates. Decoders carry state from packet to packet and use it
 * in conceal, so one decoder must serve one stream, with its calls in playing order.
 */
#include "media/audio_codec.hh"

#include <algorithm>
#include <cctype>

#include <opus/opus.h>

#include "media/g711.hh"

namespace parlovox::media {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// One payload byte per sample: 20 ms at 8000 Hz are 160 samples and 160 bytes. Encoding cannot
// fail.
class G711Encoder final : public AudioEncoder {
public:
    explicit G711Encoder(bool ulaw) : mUlaw(ulaw) {}
    int sampleRate() const override { return 8000; }
    bool encode(const int16_t *pcm, size_t samples, std::vector<uint8_t> &payload) override {
        for (size_t i = 0; i < samples; ++i)
            payload.push_back(mUlaw ? g711::linearToUlaw(pcm[i]) : g711::linearToAlaw(pcm[i]));
        return true;
    }

private:
    bool mUlaw;
};

class G711Decoder final : public AudioDecoder {
public:
    explicit G711Decoder(bool ulaw) : mUlaw(ulaw) {}
    int sampleRate() const override { return 8000; }
    bool decode(const uint8_t *payload, size_t size, std::vector<int16_t> &pcm) override {
        for (size_t i = 0; i < size; ++i)
            pcm.push_back(mUlaw ? g711::ulawToLinear(payload[i]) : g711::alawToLinear(payload[i]));
        // Each byte gave one sample, so the last size entries of pcm are this packet, even when
        // the caller's vector already held earlier audio.
        mLast.assign(pcm.end() - static_cast<long>(std::min(size, pcm.size())), pcm.end());
        return true;
    }
    // Repeats the last packet, fading, which hides a single loss better than silence.
    void conceal(size_t samples, std::vector<int16_t> &pcm) override {
        mFade *= 0.5f;
        for (size_t i = 0; i < samples; ++i)
            pcm.push_back(mLast.empty() ? 0 : static_cast<int16_t>(mLast[i % mLast.size()] * mFade));
        if (mFade < 0.1f)
            mLast.clear();
    }

private:
    bool mUlaw;
    std::vector<int16_t> mLast;
    float mFade = 1.0f;
};

constexpr int OpusRate = 48000;
// The longest Opus packet is 120 ms.
constexpr int OpusMaxFrame = OpusRate * 120 / 1000;

// The input rates Opus takes besides its own.
bool isOpusInputRate(int rate) {
    // 48000 is absent because the encoder falls back to OpusRate for any rate not listed,
    // including 0.
    return rate == 8000 || rate == 12000 || rate == 16000 || rate == 24000;
}

class OpusEncoderImpl final : public AudioEncoder {
public:
    OpusEncoderImpl(int bitrate, int inputRate) : mRate(isOpusInputRate(inputRate) ? inputRate : OpusRate) {
        int error = 0;
        mEncoder = opus_encoder_create(mRate, 1, OPUS_APPLICATION_VOIP, &error);
        if (mEncoder) {
            // A bitrate of 0 or less selects 32000 bit/s.
            opus_encoder_ctl(mEncoder, OPUS_SET_BITRATE(bitrate > 0 ? bitrate : 32000));
            opus_encoder_ctl(mEncoder, OPUS_SET_INBAND_FEC(1));
            // In-band FEC has an effect only if the encoder expects losses, so the percentage goes
            // with the switch above.
            opus_encoder_ctl(mEncoder, OPUS_SET_PACKET_LOSS_PERC(5));
        }
    }
    ~OpusEncoderImpl() override {
        if (mEncoder)
            opus_encoder_destroy(mEncoder);
    }
    // Must be checked before encode, which hands mEncoder to the library as it is; the factory
    // drops an encoder that is not valid.
    bool valid() const { return mEncoder != nullptr; }
    int sampleRate() const override { return mRate; }
    bool encode(const int16_t *pcm, size_t samples, std::vector<uint8_t> &payload) override {
        uint8_t buffer[1500];
        // Opus takes only certain frame lengths, such as 960 samples for 20 ms at 48000 Hz, and
        // returns a negative code for others. The buffer size also caps the packet.
        const int size = opus_encode(mEncoder, pcm, static_cast<int>(samples), buffer, sizeof buffer);
        if (size < 0)
            return false;
        payload.insert(payload.end(), buffer, buffer + size);
        return true;
    }

private:
    int mRate;
    OpusEncoder *mEncoder = nullptr;
};

class OpusDecoderImpl final : public AudioDecoder {
public:
    OpusDecoderImpl() {
        int error = 0;
        mDecoder = opus_decoder_create(OpusRate, 1, &error);
    }
    ~OpusDecoderImpl() override {
        if (mDecoder)
            opus_decoder_destroy(mDecoder);
    }
    bool valid() const { return mDecoder != nullptr; }
    int sampleRate() const override { return OpusRate; }
    bool decode(const uint8_t *payload, size_t size, std::vector<int16_t> &pcm) override {
        // Large enough for the longest packet, 5760 samples, so a valid one always fits.
        int16_t buffer[OpusMaxFrame];
        const int samples = opus_decode(mDecoder, payload, static_cast<opus_int32>(size), buffer, OpusMaxFrame, 0);
        if (samples < 0)
            return false;
        pcm.insert(pcm.end(), buffer, buffer + samples);
        return true;
    }
    void conceal(size_t samples, std::vector<int16_t> &pcm) override {
        int16_t buffer[OpusMaxFrame];
        // One call can fill at most OpusMaxFrame samples. A null payload makes the decoder invent
        // audio from its own state.
        const int wanted = static_cast<int>(std::min<size_t>(samples, OpusMaxFrame));
        const int got = opus_decode(mDecoder, nullptr, 0, buffer, wanted, 0);
        pcm.insert(pcm.end(), buffer, buffer + std::max(got, 0));
        // Zeros fill the rest so that exactly samples entries are added. For 7000 samples, 5760
        // come from Opus and 1240 are silence; after an error all 7000 are silence.
        pcm.resize(pcm.size() + samples - static_cast<size_t>(std::max(got, 0)), 0);
    }

private:
    OpusDecoder *mDecoder = nullptr;
};

} // namespace

// bitrate and inputRate matter for Opus only; G.711 has both fixed. The caller must read
// sampleRate() from the result, as the rate asked for may not be the one used.
std::unique_ptr<AudioEncoder> createAudioEncoder(const std::string &mimeType, int bitrate, int inputRate) {
    const std::string name = lower(mimeType);
    if (name == "pcmu" || name == "pcma")
        return std::make_unique<G711Encoder>(name == "pcmu");
    if (name == "opus") {
        auto encoder = std::make_unique<OpusEncoderImpl>(bitrate, inputRate);
        if (encoder->valid())
            return encoder;
    }
    return nullptr;
}

std::unique_ptr<AudioDecoder> createAudioDecoder(const std::string &mimeType) {
    const std::string name = lower(mimeType);
    if (name == "pcmu" || name == "pcma")
        return std::make_unique<G711Decoder>(name == "pcmu");
    if (name == "opus") {
        auto decoder = std::make_unique<OpusDecoderImpl>();
        if (decoder->valid())
            return decoder;
    }
    return nullptr;
}

// AudioStream::start relies on this answer before its threads create codecs, so a name added here
// needs a branch in both factories.
bool isAudioCodecSupported(const std::string &mimeType) {
    const std::string name = lower(mimeType);
    return name == "pcmu" || name == "pcma" || name == "opus";
}

} // namespace parlovox::media
