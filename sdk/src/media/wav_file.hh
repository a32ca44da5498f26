#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace parlovox::media {

// 16-bit PCM WAV files, the format of the file card and of plain recordings.
class WavReader {
public:
    ~WavReader();
    bool open(const std::string &path);
    int sampleRate() const { return mRate; }
    int channels() const { return mChannels; }
    // Interleaved samples; returns the frames read (0 at the end).
    size_t read(int16_t *samples, size_t frames);
    void rewind();
    // Continues at that frame (the end when past it).
    void seekFrame(size_t frame);
    size_t totalFrames() const { return mDataBytes / (2u * static_cast<size_t>(mChannels)); }

private:
    std::FILE *mFile = nullptr;
    int mRate = 0;
    int mChannels = 0;
    long mDataOffset = 0;
    size_t mDataBytes = 0;
    size_t mRead = 0;
};

class WavWriter {
public:
    ~WavWriter();
    bool open(const std::string &path, int sampleRate, int channels);
    void write(const int16_t *samples, size_t frames);
    // Writes the final sizes into the header.
    void close();
    bool isOpen() const { return mFile != nullptr; }
    size_t framesWritten() const { return mFrames; }

private:
    void writeHeader();
    std::FILE *mFile = nullptr;
    int mRate = 0;
    int mChannels = 0;
    size_t mFrames = 0;
};

// Whole-file helpers for tests and tools.
bool writeWavFile(const std::string &path, int sampleRate, int channels, const std::vector<int16_t> &samples);
bool readWavFile(const std::string &path, int &sampleRate, int &channels, std::vector<int16_t> &samples);

} // namespace parlovox::media
