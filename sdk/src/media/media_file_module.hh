#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "media/media_file.hh"

// The contract between the engine and its media-file module: the part that reads and writes encoded files over
// FFmpeg, built as a library of its own and loaded on the first use of such a file, so that neither the engine nor
// the program maps FFmpeg's many libraries at start-up. Both sides are built together from this header.
namespace parlovox::media {

// Opus in Matroska, with an optional VP8 video track. One caller at a time: the engine serialises the calls.
class EncodedFileWriter {
public:
    virtual ~EncodedFileWriter() = default;
    virtual bool open(const std::string &path, int sampleRate, std::optional<AudioFileWriter::VideoTrack> video) = 0;
    virtual bool write(const int16_t *samples, size_t frames) = 0;
    virtual bool writeVideo(const uint8_t *frame, size_t size, bool keyFrame) = 0;
    virtual bool hasVideoTrack() const = 0;
    virtual void close() = 0;
};

// The first audio stream of any file FFmpeg reads, as mono 16-bit samples at the rate asked for.
class EncodedFileReader {
public:
    virtual ~EncodedFileReader() = default;
    virtual bool open(const std::string &path, int outputRate) = 0;
    virtual void close() = 0;
    virtual int64_t durationMs() const = 0;
    virtual bool hasVideo() const = 0;
    virtual bool seek(int64_t timeMs) = 0;
    virtual size_t read(int16_t *samples, size_t frames) = 0;
};

struct MediaFileModule {
    int version = 0;
    std::unique_ptr<EncodedFileWriter> (*createWriter)() = nullptr;
    std::unique_ptr<EncodedFileReader> (*createReader)() = nullptr;
    int64_t (*probeAudioDurationMs)(const std::string &path) = nullptr;
};

// Raised whenever the contract above changes, so that a stale module is refused rather than misused.
inline constexpr int MediaFileModuleVersion = 1;
inline constexpr const char *MediaFileModuleEntry = "parlovox_media_file_module";
inline constexpr const char *MediaFileModuleName = "libparlovox-media-file.so";

// The module beside the engine's own library, loaded once; null when it is missing or unusable, with the reason
// logged once and kept in error.
const MediaFileModule *mediaFileModule(std::string *error = nullptr);

// Loads the module at path; the reason in error when it cannot be used. Each call loads afresh.
const MediaFileModule *loadMediaFileModule(const std::string &path, std::string &error);

// Where the engine looks for its module: beside its own library.
std::string mediaFileModulePath();

} // namespace parlovox::media
