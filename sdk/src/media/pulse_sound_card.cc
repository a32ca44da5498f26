#include "media/pulse_sound_card.hh"

#include <chrono>
#include <map>
#include <optional>
#include <utility>

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include "logging/log.hh"
#include "media/log_domain.hh"

namespace parlovox::media {

namespace {

constexpr auto ProbeTimeout = std::chrono::seconds(2);

using Clock = std::chrono::steady_clock;

// The server's latency for the stream, or nothing when it cannot say.
std::optional<std::chrono::microseconds> latencyOf(pa_simple *simple) {
    int error = 0;
    const pa_usec_t usec = pa_simple_get_latency(simple, &error);
    if (usec == static_cast<pa_usec_t>(-1))
        return std::nullopt;
    return std::chrono::microseconds(usec);
}

std::chrono::microseconds pulseDuration(size_t frames, int rate) {
    return std::chrono::microseconds(static_cast<long long>(frames) * 1000000 / rate);
}

pa_sample_spec monoSpec(int rate) {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<uint32_t>(rate);
    spec.channels = 1;
    return spec;
}

// 20 ms fragments keep the delay low without starving the server.
pa_buffer_attr lowLatency(int rate, bool capture) {
    pa_buffer_attr attr;
    const uint32_t fragment = static_cast<uint32_t>(rate / 50 * 2);
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = capture ? static_cast<uint32_t>(-1) : fragment * 3;
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = capture ? fragment : static_cast<uint32_t>(-1);
    return attr;
}

class PulseCapture final : public CaptureStream {
public:
    PulseCapture(pa_simple *simple, int rate) : mSimple(simple), mRate(rate) {}
    ~PulseCapture() override { pa_simple_free(mSimple); }
    int sampleRate() const override { return mRate; }
    bool read(int16_t *samples, size_t frames) override {
        int error = 0;
        if (pa_simple_read(mSimple, samples, frames * 2, &error) < 0)
            return false;
        // What is still in the server was recorded after these frames.
        if (const auto latency = latencyOf(mSimple))
            mTime = Clock::now() - *latency - pulseDuration(frames, mRate);
        else
            mTime.reset();
        return true;
    }
    std::optional<Clock::time_point> readTime() const override { return mTime; }

private:
    pa_simple *mSimple;
    int mRate;
    std::optional<Clock::time_point> mTime;
};

class PulsePlayback final : public PlaybackStream {
public:
    PulsePlayback(pa_simple *simple, int rate) : mSimple(simple), mRate(rate) {}
    ~PulsePlayback() override {
        int error = 0;
        pa_simple_drain(mSimple, &error);
        pa_simple_free(mSimple);
    }
    int sampleRate() const override { return mRate; }
    bool write(const int16_t *samples, size_t frames) override {
        int error = 0;
        if (pa_simple_write(mSimple, samples, frames * 2, &error) < 0)
            return false;
        // The latency runs to the last sample just written.
        if (const auto latency = latencyOf(mSimple))
            mTime = Clock::now() + *latency - pulseDuration(frames, mRate);
        else
            mTime.reset();
        return true;
    }
    std::optional<Clock::time_point> writeTime() const override { return mTime; }

private:
    pa_simple *mSimple;
    int mRate;
    std::optional<Clock::time_point> mTime;
};

struct ProbeState {
    std::map<std::string, std::pair<std::string, std::string>> byDescription; // description -> (sink, source)
    int pending = 0;
};

} // namespace

PulseSoundCard::PulseSoundCard(std::string description, std::string sinkName, std::string sourceName)
    : mDescription(std::move(description)), mSinkName(std::move(sinkName)), mSourceName(std::move(sourceName)) {}

int PulseSoundCard::capabilities() const {
    return (mSourceName.empty() ? 0 : static_cast<int>(AudioDevice::Capabilities::Record)) |
           (mSinkName.empty() ? 0 : static_cast<int>(AudioDevice::Capabilities::Play));
}

std::unique_ptr<CaptureStream> PulseSoundCard::openCapture(int sampleRate) {
    if (mSourceName.empty())
        return nullptr;
    const pa_sample_spec spec = monoSpec(sampleRate);
    const pa_buffer_attr attr = lowLatency(sampleRate, true);
    int error = 0;
    pa_simple *simple = pa_simple_new(nullptr, "Parlovox", PA_STREAM_RECORD, mSourceName.c_str(), "capture", &spec,
                                      nullptr, &attr, &error);
    if (!simple) {
        log(LogLevel::Warning, LogDomain, "PulseAudio capture on " + mSourceName + ": " + pa_strerror(error));
        return nullptr;
    }
    return std::make_unique<PulseCapture>(simple, sampleRate);
}

std::unique_ptr<PlaybackStream> PulseSoundCard::openPlayback(int sampleRate) {
    if (mSinkName.empty())
        return nullptr;
    const pa_sample_spec spec = monoSpec(sampleRate);
    const pa_buffer_attr attr = lowLatency(sampleRate, false);
    int error = 0;
    pa_simple *simple = pa_simple_new(nullptr, "Parlovox", PA_STREAM_PLAYBACK, mSinkName.c_str(), "playback", &spec,
                                      nullptr, &attr, &error);
    if (!simple) {
        log(LogLevel::Warning, LogDomain, "PulseAudio playback on " + mSinkName + ": " + pa_strerror(error));
        return nullptr;
    }
    return std::make_unique<PulsePlayback>(simple, sampleRate);
}

std::vector<std::shared_ptr<SoundCard>> PulseSoundCard::probe() {
    std::vector<std::shared_ptr<SoundCard>> cards;
    pa_mainloop *loop = pa_mainloop_new();
    if (!loop)
        return cards;
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "Parlovox probe");
    ProbeState state;
    const auto deadline = std::chrono::steady_clock::now() + ProbeTimeout;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        bool ready = false;
        while (std::chrono::steady_clock::now() < deadline) {
            const pa_context_state_t s = pa_context_get_state(context);
            if (s == PA_CONTEXT_READY) {
                ready = true;
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(s))
                break;
            pa_mainloop_prepare(loop, 100000);
            pa_mainloop_poll(loop);
            pa_mainloop_dispatch(loop);
        }
        if (ready) {
            state.pending = 2;
            pa_operation *sinks = pa_context_get_sink_info_list(
                context,
                [](pa_context *, const pa_sink_info *info, int eol, void *data) {
                    auto *st = static_cast<ProbeState *>(data);
                    if (eol) {
                        --st->pending;
                        return;
                    }
                    st->byDescription[info->description ? info->description : info->name].first = info->name;
                },
                &state);
            pa_operation *sources = pa_context_get_source_info_list(
                context,
                [](pa_context *, const pa_source_info *info, int eol, void *data) {
                    auto *st = static_cast<ProbeState *>(data);
                    if (eol) {
                        --st->pending;
                        return;
                    }
                    // A sink's monitor is no microphone.
                    if (info->monitor_of_sink != PA_INVALID_INDEX)
                        return;
                    st->byDescription[info->description ? info->description : info->name].second = info->name;
                },
                &state);
            while (state.pending > 0 && std::chrono::steady_clock::now() < deadline &&
                   PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
                pa_mainloop_prepare(loop, 100000);
                pa_mainloop_poll(loop);
                pa_mainloop_dispatch(loop);
            }
            if (sinks)
                pa_operation_unref(sinks);
            if (sources)
                pa_operation_unref(sources);
            if (state.pending == 0)
                for (const auto &[description, names] : state.byDescription)
                    cards.push_back(std::make_shared<PulseSoundCard>(description, names.first, names.second));
        }
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return cards;
}

} // namespace parlovox::media
