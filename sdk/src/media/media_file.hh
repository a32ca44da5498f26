#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <parlovox/enums.hh>

namespace parlovox::media {

// Writes mono 16-bit audio to a WAV file, or Opus in Matroska (.mka/.mkv), through FFmpeg's libraries; a Matroska
// file may carry a VP8 video track beside it, whose frames are written as they came. Audio and video may be written
// from two threads.
class AudioFileWriter {
public:
    // The size of the pictures of a video track.
    struct VideoTrack {
        int width = 0;
        int height = 0;
    };

    AudioFileWriter();
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter &) = delete;
    AudioFileWriter &operator=(const AudioFileWriter &) = delete;

    // Unknown picks from the extension (".wav" for WAV, Matroska otherwise).
    bool open(const std::string &path, MediaFileFormat format, int sampleRate,
              std::optional<VideoTrack> video = std::nullopt);
    bool write(const int16_t *samples, size_t frames);
    // One encoded VP8 frame of the video track, timed by its arrival; frames before the first key frame are
    // dropped, since nothing could show them. False when the file has no video track or the frame was dropped.
    bool writeVideo(const uint8_t *frame, size_t size, bool keyFrame);
    bool hasVideoTrack() const;
    // Finishes the file (sizes, duration, index); harmless when not open.
    void close();
    bool isOpen() const;
    int64_t durationMs() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Reads the first audio stream of a media file (WAV, Ogg/Opus, Matroska, MP3, ...) as mono 16-bit samples at the
// rate asked for.
class AudioFileReader {
public:
    AudioFileReader();
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader &) = delete;
    AudioFileReader &operator=(const AudioFileReader &) = delete;

    bool open(const std::string &path, int outputRate);
    void close();
    int64_t durationMs() const;
    bool hasVideo() const;
    int outputRate() const;
    // Continues exactly at that time.
    bool seek(int64_t timeMs);
    // Returns the frames read; 0 at the end of the file or on an error.
    size_t read(int16_t *samples, size_t frames);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The duration of a file's audio: a WAV file's header gives it, FFmpeg finds that of others by reading all their
// audio packets; -1 when it cannot open the file.
int64_t probeAudioDurationMs(const std::string &path);

} // namespace parlovox::media
