#include "media/file_sound_card.hh"

#include <algorithm>
#include <vector>

#include "logging/log.hh"
#include "media/log_domain.hh"
#include "media/wav_file.hh"

namespace parlovox::media {

namespace {

class SilenceCapture final : public CaptureStream {
public:
    explicit SilenceCapture(int rate) : mRate(rate), mPacer(rate) {}
    int sampleRate() const override { return mRate; }
    bool read(int16_t *samples, size_t frames) override {
        mTime = mPacer.pace(frames);
        std::fill(samples, samples + frames, int16_t(0));
        return true;
    }
    std::optional<std::chrono::steady_clock::time_point> readTime() const override { return mTime; }

private:
    int mRate;
    RealTimePacer mPacer;
    std::chrono::steady_clock::time_point mTime;
};

class WavLoopCapture final : public CaptureStream {
public:
    WavLoopCapture(std::unique_ptr<WavReader> reader) : mReader(std::move(reader)), mPacer(mReader->sampleRate()) {}
    int sampleRate() const override { return mReader->sampleRate(); }
    bool read(int16_t *samples, size_t frames) override {
        mTime = mPacer.pace(frames);
        const auto channels = static_cast<size_t>(mReader->channels());
        mBuffer.resize(frames * channels);
        size_t done = 0;
        while (done < frames) {
            const size_t got = mReader->read(mBuffer.data() + done * channels, frames - done);
            if (got == 0) {
                if (mReader->totalFrames() == 0)
                    break;
                mReader->rewind();
                continue;
            }
            done += got;
        }
        for (size_t i = 0; i < frames; ++i) {
            if (i >= done) {
                samples[i] = 0;
                continue;
            }
            int sum = 0;
            for (size_t c = 0; c < channels; ++c)
                sum += mBuffer[i * channels + c];
            samples[i] = static_cast<int16_t>(sum / static_cast<int>(channels));
        }
        return true;
    }

    std::optional<std::chrono::steady_clock::time_point> readTime() const override { return mTime; }

private:
    std::unique_ptr<WavReader> mReader;
    RealTimePacer mPacer;
    std::vector<int16_t> mBuffer;
    std::chrono::steady_clock::time_point mTime;
};

class PacedPlayback final : public PlaybackStream {
public:
    PacedPlayback(int rate, std::string path) : mRate(rate), mPacer(rate) {
        if (!path.empty() && !mWriter.open(path, rate, 1))
            log(LogLevel::Warning, LogDomain, "File card: cannot write " + path);
    }
    int sampleRate() const override { return mRate; }
    bool write(const int16_t *samples, size_t frames) override {
        // Like a card's buffer, the write plays once the one before it has.
        mTime = mPacer.pace(frames) + std::chrono::microseconds(frames * 1000000 / static_cast<size_t>(mRate));
        mWriter.write(samples, frames);
        return true;
    }
    std::optional<std::chrono::steady_clock::time_point> writeTime() const override { return mTime; }

private:
    int mRate;
    RealTimePacer mPacer;
    WavWriter mWriter;
    std::chrono::steady_clock::time_point mTime;
};

} // namespace

FileSoundCard::FileSoundCard(std::string name, std::string captureFile, std::string playbackFile)
    : mName(std::move(name)), mCaptureFile(std::move(captureFile)), mPlaybackFile(std::move(playbackFile)) {}

std::unique_ptr<CaptureStream> FileSoundCard::openCapture(int sampleRate) {
    const std::string path = captureFile();
    if (path.empty())
        return std::make_unique<SilenceCapture>(sampleRate);
    auto reader = std::make_unique<WavReader>();
    if (!reader->open(path)) {
        log(LogLevel::Warning, LogDomain, "File card: cannot read " + path + ", capturing silence");
        return std::make_unique<SilenceCapture>(sampleRate);
    }
    return std::make_unique<WavLoopCapture>(std::move(reader));
}

std::unique_ptr<PlaybackStream> FileSoundCard::openPlayback(int sampleRate) {
    return std::make_unique<PacedPlayback>(sampleRate, playbackFile());
}

void FileSoundCard::setCaptureFile(const std::string &path) {
    std::lock_guard lock(mMutex);
    mCaptureFile = path;
}

std::string FileSoundCard::captureFile() const {
    std::lock_guard lock(mMutex);
    return mCaptureFile;
}

void FileSoundCard::setPlaybackFile(const std::string &path) {
    std::lock_guard lock(mMutex);
    mPlaybackFile = path;
}

std::string FileSoundCard::playbackFile() const {
    std::lock_guard lock(mMutex);
    return mPlaybackFile;
}

std::unique_ptr<CaptureStream> NullSoundCard::openCapture(int sampleRate) {
    return std::make_unique<SilenceCapture>(sampleRate);
}

std::unique_ptr<PlaybackStream> NullSoundCard::openPlayback(int sampleRate) {
    return std::make_unique<PacedPlayback>(sampleRate, std::string());
}

} // namespace parlovox::media
