/*
 * The working filters of an audio graph on 16-bit samples: card capture and playback, a metered
 * volume, and a rate and channel converter. The ticker calls preprocess once, process on each tick
 * and postprocess at the end; samples come in through take and leave through push. callMethod can
 * arrive on another thread meanwhile, so what it shares with process is atomic or behind a mutex.
 * A card may open at another rate than asked; the filter then stores that rate and raises an
 * event, and it is for the listener to set the converter to match.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "logging/log.hh"
#include "media/audio_level.hh"
#include "media/log_domain.hh"
#include "media/nf_graph.hh"
#include "media/resampler.hh"

namespace parlovox::media::nf {

namespace {

// Cards are asked for this rate; one that picks another says so with NF_FILTER_OUTPUT_FMT_CHANGED.
constexpr int PreferredRate = 48000;

// Rounds and then clamps, so loud samples saturate instead of wrapping round: 20000 at a gain of 2
// gives 40000 and is stored as 32767.
void applyGain(std::vector<int16_t> &samples, float gain) {
    if (gain == 1.0f)
        return;
    for (auto &sample : samples)
        sample = static_cast<int16_t>(std::clamp(std::lround(sample * gain), -32768L, 32767L));
}

// T has to be the very type the caller's pointer refers to, since void * cannot be checked: int
// for rates and channel counts, float for gains and levels.
template <typename T> bool answer(void *arg, T value) {
    if (!arg)
        return false;
    *static_cast<T *>(arg) = value;
    return true;
}

template <typename T> bool read(void *arg, T &value) {
    if (!arg)
        return false;
    value = *static_cast<const T *>(arg);
    return true;
}

// The methods both card filters answer: their rate, one channel, and their own gain's setter and getter.
int cardMethod(unsigned int method, void *arg, const std::atomic<int> &rate, std::atomic<float> &gain,
               unsigned int setGain, unsigned int getGain) {
    if (method == NF_FILTER_GET_SAMPLE_RATE)
        return answer(arg, rate.load()) ? 0 : -1;
    if (method == NF_FILTER_GET_NCHANNELS)
        return answer(arg, 1) ? 0 : -1;
    // The two gain ids are parameters, not constants, so they cannot be case labels in a switch.
    if (method == setGain) {
        float value = 0;
        if (!read(arg, value))
            return -1;
        gain = value;
        return 0;
    }
    if (method == getGain)
        return answer(arg, gain.load()) ? 0 : -1;
    return -1;
}

// A source with no input. If the card fails to open or stops, the filter stays in the graph and
// pushes nothing.
class CardReader final : public nf_filter {
public:
    explicit CardReader(nf_snd_card *card) : nf_filter(card->factory, 0, 1), mCard(card->card) {}

    void preprocess() override {
        // mRate is both the rate asked for and the rate obtained. It outlives postprocess, so a
        // second run asks for the card's last rate and raises no event if it gets it.
        mStream = mCard->openCapture(mRate);
        if (!mStream) {
            log(LogLevel::Warning, LogDomain, "Cannot open " + mCard->id() + " for capture");
            return;
        }
        if (mStream->sampleRate() != mRate) {
            // Stored before the event goes out, because a synchronous callback may ask for the
            // rate at once.
            mRate = mStream->sampleRate();
            notify(NF_FILTER_OUTPUT_FMT_CHANGED);
        }
    }
    void process() override {
        if (!mStream)
            return;
        // One tick is 10 ms, a hundredth of the rate: 480 samples at 48000, 441 at 44100.
        mBuffer.resize(static_cast<size_t>(mRate / 100));
        if (!mStream->read(mBuffer.data(), mBuffer.size())) {
            log(LogLevel::Warning, LogDomain, "Capture from " + mCard->id() + " stopped");
            // Later ticks now return early, so the warning is logged once and the card is not
            // tried again before the next preprocess.
            mStream.reset();
            return;
        }
        applyGain(mBuffer, mGain);
        push(0, mBuffer.data(), mBuffer.size());
    }
    void postprocess() override { mStream.reset(); }
    int callMethod(unsigned int method, void *arg) override {
        return cardMethod(method, arg, mRate, mGain, NF_AUDIO_CAPTURE_SET_VOLUME_GAIN,
                          NF_AUDIO_CAPTURE_GET_VOLUME_GAIN);
    }

private:
    std::shared_ptr<SoundCard> mCard;
    std::unique_ptr<CaptureStream> mStream;
    // Atomic because callMethod may read it while the ticker thread is storing the card's rate.
    std::atomic<int> mRate{PreferredRate};
    std::atomic<float> mGain{1.0f};
    std::vector<int16_t> mBuffer;
};

// A sink with no output. It writes as many samples as the tick brought, without padding or
// conversion, so they must already be mono at mRate.
class CardWriter final : public nf_filter {
public:
    explicit CardWriter(nf_snd_card *card) : nf_filter(card->factory, 1, 0), mCard(card->card) {}

    void preprocess() override {
        mStream = mCard->openPlayback(mRate);
        if (!mStream) {
            log(LogLevel::Warning, LogDomain, "Cannot open " + mCard->id() + " for playback");
            return;
        }
        if (mStream->sampleRate() != mRate) {
            mRate = mStream->sampleRate();
            notify(NF_FILTER_OUTPUT_FMT_CHANGED);
        }
    }
    void process() override {
        // Taken before the stream is checked, so that the queue is drained even with no card open;
        // otherwise it would grow on every tick.
        auto samples = take(0);
        if (!mStream || samples.empty())
            return;
        applyGain(samples, mGain);
        if (!mStream->write(samples.data(), samples.size())) {
            log(LogLevel::Warning, LogDomain, "Playback on " + mCard->id() + " stopped");
            mStream.reset();
        }
    }
    void postprocess() override { mStream.reset(); }
    int callMethod(unsigned int method, void *arg) override {
        return cardMethod(method, arg, mRate, mGain, NF_AUDIO_PLAYBACK_SET_VOLUME_GAIN,
                          NF_AUDIO_PLAYBACK_GET_VOLUME_GAIN);
    }

private:
    std::shared_ptr<SoundCard> mCard;
    std::unique_ptr<PlaybackStream> mStream;
    std::atomic<int> mRate{PreferredRate};
    std::atomic<float> mGain{1.0f};
};

// Passes its input on at a gain, and measures the input's level on the way.
class Volume final : public nf_filter {
public:
    explicit Volume(nf_factory *factory) : nf_filter(factory, 1, 1) {}

    void process() override {
        auto samples = take(0);
        if (samples.empty())
            return;
        // Measured ahead of the gain, so a gain of 0 silences the output while the meter still
        // follows the input. A tick without samples leaves the last reading standing.
        mLevelDb = levelDb(samples.data(), samples.size());
        applyGain(samples, mGain);
        push(0, samples.data(), samples.size());
    }
    int callMethod(unsigned int method, void *arg) override {
        float gain = 0;
        switch (method) {
        case NF_VOLUME_GET:
            return answer(arg, mLevelDb.load()) ? 0 : -1;
        case NF_VOLUME_SET_GAIN:
            // Zero is accepted and mutes; a refused value leaves the current gain in force.
            if (!read(arg, gain) || gain < 0)
                return -1;
            mGain = gain;
            return 0;
        default:
            return -1;
        }
    }

private:
    std::atomic<float> mLevelDb{-120.0f};
    std::atomic<float> mGain{1.0f};
};

// Rate and channel conversion; the rates may change while the graph runs (a card that opened at another rate).
class ResampleFilter final : public nf_filter {
public:
    explicit ResampleFilter(nf_factory *factory) : nf_filter(factory, 1, 1) {}

    void process() override {
        auto samples = take(0);
        Settings settings;
        {
            // One copy under the lock gives the whole block a consistent set of rates and
            // channels, and callMethod need not wait for the conversion.
            std::lock_guard lock(mMutex);
            settings = mSettings;
        }
        if (samples.empty())
            return;
        // Built on first use and again when a rate changes. A channel change keeps it, as it is
        // fed mono either way.
        if (!mResampler || mResampler->inputRate() != settings.inRate || mResampler->outputRate() != settings.outRate)
            mResampler = std::make_unique<Resampler>(settings.inRate, settings.outRate);
        std::vector<int16_t> mono;
        // Interleaved pairs are averaged into mono: 1000 and 3000 give 2000. The sum is an int, so
        // two samples of 32767 do not overflow.
        if (settings.inChannels == 2) {
            mono.resize(samples.size() / 2);
            for (size_t i = 0; i < mono.size(); ++i)
                mono[i] = static_cast<int16_t>((samples[2 * i] + samples[2 * i + 1]) / 2);
        } else {
            mono = std::move(samples);
        }
        std::vector<int16_t> out;
        mResampler->process(mono.data(), mono.size(), out);
        // Each mono sample is written to both sides, so 480 samples become 960 values.
        if (settings.outChannels == 2) {
            std::vector<int16_t> stereo(out.size() * 2);
            for (size_t i = 0; i < out.size(); ++i)
                stereo[2 * i] = stereo[2 * i + 1] = out[i];
            out = std::move(stereo);
        }
        push(0, out.data(), out.size());
    }
    int callMethod(unsigned int method, void *arg) override {
        int value = 0;
        // The setters only pick a target in the switch and share the check and the store below it;
        // the getters return from inside.
        int *target = nullptr;
        std::lock_guard lock(mMutex);
        switch (method) {
        case NF_FILTER_SET_SAMPLE_RATE:
            target = &mSettings.inRate;
            break;
        case NF_FILTER_SET_OUTPUT_SAMPLE_RATE:
            target = &mSettings.outRate;
            break;
        case NF_FILTER_SET_NCHANNELS:
            target = &mSettings.inChannels;
            break;
        case NF_FILTER_SET_OUTPUT_NCHANNELS:
            target = &mSettings.outChannels;
            break;
        // The getters report the input side, not the output side.
        case NF_FILTER_GET_SAMPLE_RATE:
            return answer(arg, mSettings.inRate) ? 0 : -1;
        case NF_FILTER_GET_NCHANNELS:
            return answer(arg, mSettings.inChannels) ? 0 : -1;
        default:
            return -1;
        }
        // Channel counts must be 1 or 2, while a rate may be any positive number. A refused value
        // changes nothing.
        const bool channels = target == &mSettings.inChannels || target == &mSettings.outChannels;
        if (!read(arg, value) || (channels ? (value != 1 && value != 2) : value <= 0))
            return -1;
        *target = value;
        return 0;
    }

private:
    struct Settings {
        int inRate = PreferredRate;
        int outRate = PreferredRate;
        int inChannels = 1;
        int outChannels = 1;
    };
    // Guards mSettings alone; mResampler is used only in process and needs no lock.
    std::mutex mMutex;
    Settings mSettings;
    std::unique_ptr<Resampler> mResampler;
};

} // namespace

// Capability bit 1 admits a reader and bit 2 a writer, so a card reporting 3 can have both. The
// caller owns the filter returned.
nf_filter *createCardReader(nf_snd_card *card) {
    return card && card->card && (card->card->capabilities() & 1) ? new CardReader(card) : nullptr;
}

nf_filter *createCardWriter(nf_snd_card *card) {
    return card && card->card && (card->card->capabilities() & 2) ? new CardWriter(card) : nullptr;
}

nf_filter *createResampler(nf_factory *factory) {
    return new ResampleFilter(factory);
}

nf_filter *createVolume(nf_factory *factory) {
    return new Volume(factory);
}

} // namespace parlovox::media::nf
