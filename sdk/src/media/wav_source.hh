#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/resampler.hh"
#include "media/wav_file.hh"

namespace parlovox::media {

// A 16-bit PCM WAV file read as mono samples at the rate asked for, without the media-file module: the ring and the
// call tones are WAV, and loading FFmpeg's libraries for them held up the first call of a process.
class WavSource {
public:
    // False when the file is not a 16-bit PCM WAV file.
    bool open(const std::string &path, int outputRate);
    int64_t durationMs() const;
    // Continues exactly at that time.
    bool seek(int64_t timeMs);
    // Returns the frames read; 0 at the end of the file.
    size_t read(int16_t *samples, size_t frames);

private:
    WavReader mReader;
    std::unique_ptr<Resampler> mResampler;
    int mOutputRate = 0;
    // Read buffers, sized once at open: reads run on the sound thread at every frame.
    std::vector<int16_t> mInterleaved;
    std::vector<int16_t> mMono;
    // Samples converted but not read yet.
    std::vector<int16_t> mPending;
    size_t mPendingStart = 0;
    bool mEnded = false;
};

// The duration a WAV file's header gives; -1 when it is not a 16-bit PCM WAV file.
int64_t wavDurationMs(const std::string &path);

} // namespace parlovox::media
