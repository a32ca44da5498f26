/*
 * Turns a WAV file into mono samples at the output rate: read pulls a chunk from the reader,
 * averages its channels, resamples it into mPending and hands out from there, keeping the rest for
 * the next call. open sizes the buffers and then uses seek to set up the converter, so it must
 * succeed before read.
 */
#include "media/wav_source.hh"

#include <algorithm>

namespace parlovox::media {

namespace {

constexpr size_t ChunkFrames = 960;

} // namespace

bool WavSource::open(const std::string &path, int outputRate) {
    if (outputRate <= 0 || !mReader.open(path))
        return false;
    mOutputRate = outputRate;
    mInterleaved.resize(ChunkFrames * static_cast<size_t>(mReader.channels()));
    mMono.resize(ChunkFrames);
    return seek(0);
}

int64_t WavSource::durationMs() const {
    return mReader.sampleRate() > 0 ? static_cast<int64_t>(mReader.totalFrames()) * 1000 / mReader.sampleRate() : 0;
}

bool WavSource::seek(int64_t timeMs) {
    if (timeMs < 0 || mReader.sampleRate() <= 0)
        return false;
    // 1500 ms at 8000 Hz is frame 12000. A time past the end is held at the end and still returns
    // true; the next read then gives 0.
    mReader.seekFrame(static_cast<size_t>(timeMs * mReader.sampleRate() / 1000));
    // A new converter: its filter must not carry samples from before the jump.
    mResampler = std::make_unique<Resampler>(mReader.sampleRate(), mOutputRate);
    mPending.clear();
    mPendingStart = 0;
    mEnded = false;
    return true;
}

size_t WavSource::read(int16_t *samples, size_t frames) {
    const size_t channels = static_cast<size_t>(mReader.channels());
    size_t done = 0;
    // Only the end of the file makes the count fall short; a chunk that yields no output just
    // leads to the next one.
    while (done < frames) {
        if (mPendingStart < mPending.size()) {
            const size_t n = std::min(frames - done, mPending.size() - mPendingStart);
            std::copy_n(mPending.begin() + static_cast<std::ptrdiff_t>(mPendingStart), n, samples + done);
            mPendingStart += n;
            done += n;
            continue;
        }
        if (mEnded)
            break;
        mPending.clear();
        mPendingStart = 0;
        const size_t got = mReader.read(mInterleaved.data(), ChunkFrames);
        if (got == 0) {
            mEnded = true;
            break;
        }
        for (size_t i = 0; i < got; ++i) {
            int sum = 0;
            for (size_t c = 0; c < channels; ++c)
                sum += mInterleaved[i * channels + c];
            // The sum is an int, so eight full-scale channels fit. Samples of 1000 and 501 average
            // to 750, the fraction dropped.
            mMono[i] = static_cast<int16_t>(sum / static_cast<int>(channels));
        }
        mResampler->process(mMono.data(), got, mPending);
    }
    return done;
}

int64_t wavDurationMs(const std::string &path) {
    WavReader reader;
    if (!reader.open(path) || reader.sampleRate() <= 0)
        return -1;
    return static_cast<int64_t>(reader.totalFrames()) * 1000 / reader.sampleRate();
}

} // namespace parlovox::media
