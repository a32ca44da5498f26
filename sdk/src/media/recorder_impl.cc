/*
 * Captures sound on a background thread and writes it to a file at a fixed 48 kHz. open() prepares
 * the file and leaves the recorder paused, start() launches run(), and pause() and close() end the
 * thread and wait for it. The mutex covers the writer, while state, level and frame count are
 * atomics that can be read from other threads.
 */
#include "media/recorder_impl.hh"

#include <vector>

#include "logging/log.hh"
#include "media/audio_level.hh"
#include "media/resampler.hh"

namespace parlovox::media {

namespace {
constexpr int RecordRate = 48000;
constexpr int RecorderChunkMs = 20;
} // namespace

RecorderImpl::RecorderImpl(std::shared_ptr<SoundCard> card, RecorderParams params)
    : mCard(std::move(card)), mParams(std::move(params)) {}

RecorderImpl::~RecorderImpl() {
    close();
}

int RecorderImpl::open(const std::string &path) {
    // Must come before the lock, since close() takes the same non-recursive mutex.
    close();
    std::lock_guard lock(mMutex);
    MediaFileFormat format = mParams.getFileFormat();
    if (!mWriter.open(path, format, RecordRate))
        return -1;
    mPath = path;
    mFrames = 0;
    mState = State::Paused;
    return 0;
}

int RecorderImpl::start() {
    if (mState == State::Closed || !mCard)
        return -1;
    if (mState == State::Running)
        return 0;
    // Set before the thread exists; otherwise run() could see false and end at once.
    mRunning = true;
    mState = State::Running;
    mThread = std::thread([this] { run(); });
    return 0;
}

int RecorderImpl::pause() {
    if (mState == State::Closed)
        return -1;
    stopThread();
    mState = State::Paused;
    return 0;
}

void RecorderImpl::close() {
    // Joins before locking: the thread needs the mutex to finish its last write, so the reverse
    // order could deadlock.
    stopThread();
    std::lock_guard lock(mMutex);
    mWriter.close();
    mState = State::Closed;
}

int RecorderImpl::getDuration() const {
    // Counts written frames, not elapsed time, so pauses add nothing; 72000 frames are 1500 ms.
    return static_cast<int>(mFrames * 1000 / RecordRate);
}

void RecorderImpl::stopThread() {
    mRunning = false;
    if (mThread.joinable())
        mThread.join();
}

void RecorderImpl::run() {
    auto capture = mCard->openCapture(RecordRate);
    if (!capture) {
        log(LogLevel::Error, "parlovox-media", "Recorder: cannot open " + mCard->id());
        mRunning = false;
        return;
    }
    // The stream may run at another rate than requested; at 44100 Hz a chunk is 882 frames.
    const int rate = capture->sampleRate();
    const auto chunk = static_cast<size_t>(rate * RecorderChunkMs / 1000);
    std::vector<int16_t> samples(chunk);
    std::unique_ptr<Resampler> resampler;
    std::vector<int16_t> converted;
    while (mRunning && capture->read(samples.data(), chunk)) {
        mLevel = levelDb(samples.data(), chunk);
        const int16_t *data = samples.data();
        size_t frames = chunk;
        if (rate != RecordRate) {
            // Kept across chunks, because the filter carries state from one to the next.
            if (!resampler)
                resampler = std::make_unique<Resampler>(rate, RecordRate);
            converted.clear();
            resampler->process(samples.data(), chunk, converted);
            data = converted.data();
            frames = converted.size();
        }
        std::lock_guard lock(mMutex);
        mWriter.write(data, frames);
        mFrames += static_cast<int64_t>(frames);
    }
}

} // namespace parlovox::media
