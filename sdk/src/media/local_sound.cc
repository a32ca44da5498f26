#include "media/local_sound.hh"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "logging/log.hh"
#include "media/media_file.hh"

namespace parlovox::media {

namespace {

constexpr std::string_view LocalSoundDomain = "media";
constexpr int PreferredRate = 48000;
constexpr int FrameMs = 10;
// Each of the two tones at this share of full scale, so their sum never clips.
constexpr double ToneAmplitude = 0.3;
// Fading in and out keeps the start and end of a tone from clicking.
constexpr int FadeMs = 5;

} // namespace

bool dtmfFrequencies(char key, double &low, double &high) {
    static constexpr std::string_view Keys = "123A456B789C*0#D";
    static constexpr double Rows[] = {697, 770, 852, 941};
    static constexpr double Columns[] = {1209, 1336, 1477, 1633};
    const auto at = Keys.find(key);
    if (key == '\0' || at == std::string_view::npos)
        return false;
    low = Rows[at / 4];
    high = Columns[at % 4];
    return true;
}

LocalSound::~LocalSound() {
    stop();
}

bool LocalSound::playTone(std::shared_ptr<SoundCard> card, char key, int durationMs) {
    double low = 0, high = 0;
    if (!dtmfFrequencies(key, low, high))
        return false;
    int64_t position = 0;
    return begin(Kind::Tone, std::move(card), [=](int16_t *out, size_t frames, int rate) mutable -> size_t {
        const int64_t total = durationMs > 0 ? int64_t(durationMs) * rate / 1000 : -1;
        const int64_t fade = int64_t(FadeMs) * rate / 1000;
        size_t n = 0;
        for (; n < frames && (total < 0 || position < total); ++n, ++position) {
            const double t = double(position) / rate;
            double gain = std::min(1.0, double(position) / double(fade));
            if (total > 0)
                gain = std::min(gain, double(total - position) / double(fade));
            const double value = ToneAmplitude * gain *
                                 (std::sin(2 * std::numbers::pi * low * t) + std::sin(2 * std::numbers::pi * high * t));
            out[n] = static_cast<int16_t>(std::lround(value * 32767));
        }
        return n;
    });
}

bool LocalSound::playFile(std::shared_ptr<SoundCard> card, const std::string &path, bool repeat) {
    auto reader = std::make_shared<AudioFileReader>();
    // The card's rate is known only once it is open: the file is opened again then if it differs.
    if (!reader->open(path, PreferredRate)) {
        log(LogLevel::Warning, LocalSoundDomain, "Cannot play " + path);
        return false;
    }
    return begin(Kind::File, std::move(card), [reader, path, repeat](int16_t *out, size_t frames, int rate) -> size_t {
        if (reader->outputRate() != rate && !reader->open(path, rate))
            return 0;
        size_t n = reader->read(out, frames);
        while (repeat && n < frames && reader->seek(0)) {
            const size_t more = reader->read(out + n, frames - n);
            if (more == 0)
                break;
            n += more;
        }
        return n;
    });
}

bool LocalSound::begin(Kind kind, std::shared_ptr<SoundCard> card,
                       std::function<size_t(int16_t *, size_t, int)> source) {
    std::lock_guard lock(mMutex);
    const bool replacing = mSound && mSound->playing;
    if (mSound)
        mSound->cancel = true;
    std::thread previous = std::move(mThread);
    std::unique_ptr<PlaybackStream> playback;
    if (!replacing) {
        // The sound before, if any, has handed its card back: this one starts on it before the caller goes on.
        if (previous.joinable())
            previous.join();
        playback = card ? card->openPlayback(PreferredRate) : nullptr;
        if (!playback) {
            mKind = Kind::None;
            log(LogLevel::Warning, LocalSoundDomain, "No card to play a local sound on");
            return false;
        }
    } else if (!card) {
        mThread = std::move(previous);
        mKind = Kind::None;
        log(LogLevel::Warning, LocalSoundDomain, "No card to play a local sound on");
        return false;
    }
    mKind = kind;
    auto sound = std::make_shared<Sound>();
    mSound = sound;
    // The sound replaced may be waiting a frame on its card: the new thread waits for it to hand the card back, so
    // that replacing a sound never holds up the caller, which may be a call answering.
    mThread = std::thread([sound, previous = std::move(previous), playback = std::move(playback),
                           card = std::move(card), source = std::move(source)]() mutable {
        if (previous.joinable())
            previous.join();
        if (!playback && !sound->cancel)
            playback = card->openPlayback(PreferredRate);
        if (!playback) {
            if (!sound->cancel)
                log(LogLevel::Warning, LocalSoundDomain, "The card did not open to play a local sound");
            sound->playing = false;
            return;
        }
        const int rate = playback->sampleRate();
        std::vector<int16_t> frame(static_cast<size_t>(rate * FrameMs / 1000));
        while (!sound->cancel) {
            const size_t n = source(frame.data(), frame.size(), rate);
            if (n == 0 || !playback->write(frame.data(), n))
                break;
            sound->frames += static_cast<int64_t>(n);
            if (n < frame.size())
                break;
        }
        // Closing the stream hands the card back before anyone is told the sound ended.
        playback.reset();
        sound->playing = false;
    });
    return true;
}

void LocalSound::stop(Kind kind) {
    std::lock_guard lock(mMutex);
    if (kind != Kind::None && kind != mKind)
        return;
    if (mSound)
        mSound->cancel = true;
    if (mThread.joinable())
        mThread.join();
    mKind = Kind::None;
}

bool LocalSound::isPlaying() const {
    std::lock_guard lock(mMutex);
    return mSound && mSound->playing;
}

int64_t LocalSound::framesPlayed() const {
    std::lock_guard lock(mMutex);
    return mSound ? mSound->frames.load() : 0;
}

} // namespace parlovox::media
