/*
 * Reads and writes 16-bit PCM WAV files through stdio, converting samples byte by byte so the
 * host's byte order does not matter. The reader walks the chunks in open, notes where the samples
 * start and how many bytes they take, and then serves reads and seeks inside that range. The
 * writer puts down a header with zero sizes first and overwrites it in close, when the frame count
 * is known.
 */
#include "media/wav_file.hh"

#include <algorithm>
#include <cstring>

namespace parlovox::media {

namespace {

void putLittleEndian16(uint8_t *p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void putLittleEndian32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t littleEndian32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t littleEndian16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

WavReader::~WavReader() {
    if (mFile)
        std::fclose(mFile);
}

bool WavReader::open(const std::string &path) {
    if (mFile)
        std::fclose(mFile);
    mFile = std::fopen(path.c_str(), "rb");
    if (!mFile)
        return false;
    uint8_t riff[12];
    if (std::fread(riff, 1, 12, mFile) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (;;) {
        uint8_t chunk[8];
        if (std::fread(chunk, 1, 8, mFile) != 8)
            return false;
        const uint32_t size = littleEndian32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fmt[16];
            if (size < 16 || std::fread(fmt, 1, 16, mFile) != 16)
                return false;
            const int format = littleEndian16(fmt);
            mChannels = littleEndian16(fmt + 2);
            mRate = static_cast<int>(littleEndian32(fmt + 4));
            const int bits = littleEndian16(fmt + 14);
            if ((format != 1 && format != 0xFFFE) || bits != 16 || mChannels < 1 || mChannels > 8 || mRate <= 0)
                return false;
            haveFormat = true;
            // Skips what follows the 16 bytes read, plus the pad byte RIFF puts after a chunk of
            // odd size: a size of 18 skips 2, a size of 19 skips 4.
            std::fseek(mFile, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size comes from the fmt chunk, so samples found before it cannot be
            // interpreted.
            if (!haveFormat)
                return false;
            mDataOffset = std::ftell(mFile);
            std::fseek(mFile, 0, SEEK_END);
            const long end = std::ftell(mFile);
            // Writers that never finished leave 0 or 0xFFFFFFFF: trust the file's length then.
            const size_t available = static_cast<size_t>(end - mDataOffset);
            mDataBytes = (size == 0 || size > available) ? available : size;
            // Drops an incomplete last frame, so mDataBytes is a whole number of frames: 1003
            // bytes of stereo become 1000.
            mDataBytes -= mDataBytes % (2u * static_cast<size_t>(mChannels));
            // Measuring the length left the file position at the end; this brings it back to the
            // first sample.
            rewind();
            return true;
        } else {
            std::fseek(mFile, static_cast<long>(size + (size & 1)), SEEK_CUR);
        }
    }
}

// Stops at mDataBytes rather than at the end of the file, so chunks that follow the samples are
// not taken for audio. The buffer must hold frames times channels values.
size_t WavReader::read(int16_t *samples, size_t frames) {
    if (!mFile)
        return 0;
    const size_t frameBytes = 2u * static_cast<size_t>(mChannels);
    const size_t left = (mDataBytes - mRead) / frameBytes;
    const size_t want = frames < left ? frames : left;
    std::vector<uint8_t> raw(want * frameBytes);
    const size_t got = std::fread(raw.data(), frameBytes, want, mFile);
    for (size_t i = 0; i < got * static_cast<size_t>(mChannels); ++i)
        samples[i] = static_cast<int16_t>(littleEndian16(&raw[2 * i]));
    mRead += got * frameBytes;
    return got;
}

void WavReader::rewind() {
    seekFrame(0);
}

void WavReader::seekFrame(size_t frame) {
    const size_t frameBytes = 2u * static_cast<size_t>(mChannels);
    // With 1000 bytes of stereo, frame 300 would lie at byte 1200 and is held at 1000, where read
    // finds nothing left.
    mRead = std::min(frame * frameBytes, mDataBytes);
    if (mFile)
        std::fseek(mFile, mDataOffset + static_cast<long>(mRead), SEEK_SET);
}

WavWriter::~WavWriter() {
    close();
}

bool WavWriter::open(const std::string &path, int sampleRate, int channels) {
    close();
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile)
        return false;
    mRate = sampleRate;
    mChannels = channels;
    mFrames = 0;
    writeHeader();
    return true;
}

// Serves both open, with zero frames, and close. For 100 stereo frames at 48000 Hz the data size
// is 400, the RIFF size 436, the byte rate 192000 and the frame size 4.
void WavWriter::writeHeader() {
    uint8_t h[44];
    const uint32_t dataBytes = static_cast<uint32_t>(mFrames * 2u * static_cast<size_t>(mChannels));
    std::memcpy(h, "RIFF", 4);
    putLittleEndian32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLittleEndian32(h + 16, 16);
    putLittleEndian16(h + 20, 1);
    putLittleEndian16(h + 22, static_cast<uint16_t>(mChannels));
    putLittleEndian32(h + 24, static_cast<uint32_t>(mRate));
    putLittleEndian32(h + 28, static_cast<uint32_t>(mRate * mChannels * 2));
    putLittleEndian16(h + 32, static_cast<uint16_t>(mChannels * 2));
    putLittleEndian16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    putLittleEndian32(h + 40, dataBytes);
    std::fseek(mFile, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, mFile);
    // Samples are appended after the header, so the position goes back to the end.
    std::fseek(mFile, 0, SEEK_END);
}

void WavWriter::write(const int16_t *samples, size_t frames) {
    if (!mFile)
        return;
    const size_t count = frames * static_cast<size_t>(mChannels);
    std::vector<uint8_t> raw(count * 2);
    for (size_t i = 0; i < count; ++i)
        putLittleEndian16(&raw[2 * i], static_cast<uint16_t>(samples[i]));
    std::fwrite(raw.data(), 1, raw.size(), mFile);
    mFrames += frames;
}

// Clearing mFile makes a second call, such as the destructor's, do nothing; mFrames stays, so
// framesWritten still answers afterwards.
void WavWriter::close() {
    if (!mFile)
        return;
    writeHeader();
    std::fclose(mFile);
    mFile = nullptr;
}

bool writeWavFile(const std::string &path, int sampleRate, int channels, const std::vector<int16_t> &samples) {
    WavWriter writer;
    if (!writer.open(path, sampleRate, channels))
        return false;
    // The division rounds down: five stereo samples give two frames, and the fifth is not written.
    // channels must not be zero.
    writer.write(samples.data(), samples.size() / static_cast<size_t>(channels));
    writer.close();
    return true;
}

bool readWavFile(const std::string &path, int &sampleRate, int &channels, std::vector<int16_t> &samples) {
    WavReader reader;
    if (!reader.open(path))
        return false;
    sampleRate = reader.sampleRate();
    channels = reader.channels();
    samples.resize(reader.totalFrames() * static_cast<size_t>(channels));
    // The second resize trims the vector to the frames really read, should the file yield fewer
    // than expected.
    samples.resize(reader.read(samples.data(), reader.totalFrames()) * static_cast<size_t>(channels));
    return true;
}

} // namespace parlovox::media
