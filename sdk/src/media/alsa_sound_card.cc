/*
 * Lists the PCM devices of the ALSA hardware cards and opens them as blocking mono 16-bit streams.
 * probe makes one AlsaSoundCard for each usable device; openCapture and openPlayback check its
 * capabilities, then openPcm configures the handle that the stream object owns and closes. Each
 * successful read or write also notes when its first frame was picked up or will be heard, which
 * callers ask for right after the call.
 */
#include "media/alsa_sound_card.hh"

#include <chrono>
#include <optional>

#include <alsa/asoundlib.h>

#include "logging/log.hh"
#include "media/log_domain.hh"

namespace parlovox::media {

namespace {

// Handed to snd_pcm_set_params as the wanted overall latency in microseconds, so 60 ms.
constexpr unsigned LatencyUs = 60000;

using Clock = std::chrono::steady_clock;

// Frames between the application and the converter: still to read (capture) or still to play (playback).
std::optional<snd_pcm_sframes_t> delayOf(snd_pcm_t *pcm) {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm, &delay) < 0)
        return std::nullopt;
    return delay;
}

// Multiplies before dividing to keep precision, in long long so the product has room: 160 frames
// at 8000 Hz give 20000 microseconds. A negative count gives a negative duration.
std::chrono::microseconds alsaDuration(long long frames, int rate) {
    return std::chrono::microseconds(frames * 1000000 / rate);
}

// Returns a configured handle that the caller must close, or null after logging the reason. The
// handle can be open although the parameters were refused, so the error path closes it.
snd_pcm_t *openPcm(const std::string &name, snd_pcm_stream_t direction, int rate) {
    snd_pcm_t *pcm = nullptr;
    int error = snd_pcm_open(&pcm, name.c_str(), direction, 0);
    if (error >= 0)
        error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                   static_cast<unsigned>(rate), 1, LatencyUs);
    if (error < 0) {
        log(LogLevel::Warning, LogDomain, "ALSA " + name + ": " + snd_strerror(error));
        if (pcm)
            snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

// Takes ownership of the handle. Reads block until all requested frames are in.
class AlsaCapture final : public CaptureStream {
public:
    AlsaCapture(snd_pcm_t *pcm, int rate) : mPcm(pcm), mRate(rate) {}
    ~AlsaCapture() override { snd_pcm_close(mPcm); }
    int sampleRate() const override { return mRate; }
    bool read(int16_t *samples, size_t frames) override {
        size_t done = 0;
        while (done < frames) {
            snd_pcm_sframes_t got = snd_pcm_readi(mPcm, samples + done, frames - done);
            // snd_pcm_recover returns 0 once it has repaired an overrun, interruption or suspend,
            // so done stays put and the loop reads again. Errors it cannot repair stay negative
            // and end the read.
            if (got < 0)
                got = snd_pcm_recover(mPcm, static_cast<int>(got), 1);
            if (got < 0)
                return false;
            done += static_cast<size_t>(got);
        }
        // The frames just read and those still waiting in the device were all recorded since the
        // first one of this read. With 160 frames read, 80 waiting and 8000 Hz, that first frame
        // is 240 frames or 30 ms old.
        if (const auto delay = delayOf(mPcm))
            mTime = Clock::now() - alsaDuration(*delay + static_cast<long long>(frames), mRate);
        else
            mTime.reset();
        return true;
    }
    std::optional<Clock::time_point> readTime() const override { return mTime; }

private:
    snd_pcm_t *mPcm;
    int mRate;
    std::optional<Clock::time_point> mTime;
};

class AlsaPlayback final : public PlaybackStream {
public:
    AlsaPlayback(snd_pcm_t *pcm, int rate) : mPcm(pcm), mRate(rate) {}
    // Draining blocks until the queued audio has been played; closing at once would cut off its
    // end.
    ~AlsaPlayback() override {
        snd_pcm_drain(mPcm);
        snd_pcm_close(mPcm);
    }
    int sampleRate() const override { return mRate; }
    bool write(const int16_t *samples, size_t frames) override {
        size_t done = 0;
        while (done < frames) {
            snd_pcm_sframes_t put = snd_pcm_writei(mPcm, samples + done, frames - done);
            // As in the capture stream, a repaired underrun yields 0 and the remaining frames are
            // written again.
            if (put < 0)
                put = snd_pcm_recover(mPcm, static_cast<int>(put), 1);
            if (put < 0)
                return false;
            done += static_cast<size_t>(put);
        }
        // The delay already counts the frames just written, so they are taken off to find when the
        // first of them is heard. With a delay of 480 frames, 160 written and 8000 Hz, that is 320
        // frames or 40 ms from now.
        if (const auto delay = delayOf(mPcm))
            mTime = Clock::now() + alsaDuration(*delay - static_cast<long long>(frames), mRate);
        else
            mTime.reset();
        return true;
    }
    std::optional<Clock::time_point> writeTime() const override { return mTime; }

private:
    snd_pcm_t *mPcm;
    int mRate;
    std::optional<Clock::time_point> mTime;
};

} // namespace

AlsaSoundCard::AlsaSoundCard(std::string name, std::string pcmName, int capabilities)
    : mName(std::move(name)), mPcmName(std::move(pcmName)), mCapabilities(capabilities) {}

std::unique_ptr<CaptureStream> AlsaSoundCard::openCapture(int sampleRate) {
    if (!(mCapabilities & static_cast<int>(AudioDevice::Capabilities::Record)))
        return nullptr;
    snd_pcm_t *pcm = openPcm(mPcmName, SND_PCM_STREAM_CAPTURE, sampleRate);
    return pcm ? std::make_unique<AlsaCapture>(pcm, sampleRate) : nullptr;
}

std::unique_ptr<PlaybackStream> AlsaSoundCard::openPlayback(int sampleRate) {
    if (!(mCapabilities & static_cast<int>(AudioDevice::Capabilities::Play)))
        return nullptr;
    snd_pcm_t *pcm = openPcm(mPcmName, SND_PCM_STREAM_PLAYBACK, sampleRate);
    return pcm ? std::make_unique<AlsaPlayback>(pcm, sampleRate) : nullptr;
}

std::vector<std::shared_ptr<SoundCard>> AlsaSoundCard::probe() {
    std::vector<std::shared_ptr<SoundCard>> cards;
    int index = -1;
    // Starting from -1 asks ALSA for the first card, and index is -1 again after the last. The
    // device loop below works the same way.
    while (snd_card_next(&index) >= 0 && index >= 0) {
        const std::string hw = "hw:" + std::to_string(index);
        snd_ctl_t *ctl = nullptr;
        if (snd_ctl_open(&ctl, hw.c_str(), 0) < 0)
            continue;
        snd_ctl_card_info_t *cardInfo;
        snd_ctl_card_info_alloca(&cardInfo);
        std::string cardName = hw;
        if (snd_ctl_card_info(ctl, cardInfo) >= 0)
            cardName = snd_ctl_card_info_get_name(cardInfo);
        int device = -1;
        while (snd_ctl_pcm_next_device(ctl, &device) >= 0 && device >= 0) {
            snd_pcm_info_t *pcmInfo;
            snd_pcm_info_alloca(&pcmInfo);
            int caps = 0;
            std::string pcmName;
            for (auto [stream, cap] : {std::pair{SND_PCM_STREAM_CAPTURE, AudioDevice::Capabilities::Record},
                                       std::pair{SND_PCM_STREAM_PLAYBACK, AudioDevice::Capabilities::Play}}) {
                snd_pcm_info_set_device(pcmInfo, static_cast<unsigned>(device));
                snd_pcm_info_set_subdevice(pcmInfo, 0);
                snd_pcm_info_set_stream(pcmInfo, stream);
                // The query fails when the device has no stream in that direction, which is how
                // its capabilities are found. With both directions present, the playback name is
                // the one kept.
                if (snd_ctl_pcm_info(ctl, pcmInfo) >= 0) {
                    caps |= static_cast<int>(cap);
                    pcmName = snd_pcm_info_get_name(pcmInfo);
                }
            }
            if (caps)
                cards.push_back(std::make_shared<AlsaSoundCard>(
                    cardName + ": " + pcmName, "plughw:" + std::to_string(index) + "," + std::to_string(device), caps));
        }
        snd_ctl_close(ctl);
    }
    return cards;
}

} // namespace parlovox::media
