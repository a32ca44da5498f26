#pragma once

#include <memory>
#include <string>

#include <parlovox/enums.hh>

namespace parlovox {

class RecorderParams {
public:
    // A MediaFileFormat number: 1 WAV, 2 Matroska (Opus).
    void setFileFormat(int format) { mFileFormat = static_cast<MediaFileFormat>(format); }
    MediaFileFormat getFileFormat() const { return mFileFormat; }
    // "" records audio only, the only kind there is for now.
    void setVideoCodec(const std::string &codec) { mVideoCodec = codec; }
    std::string getVideoCodec() const { return mVideoCodec; }
    // Capture card id; "" means the core's current capture device.
    void setAudioDevice(const std::string &id) { mAudioDevice = id; }
    std::string getAudioDevice() const { return mAudioDevice; }

private:
    MediaFileFormat mFileFormat = MediaFileFormat::Matroska;
    std::string mVideoCodec;
    std::string mAudioDevice;
};

// Records the capture card to a file. Destroying a recorder that is not Closed closes it, which finishes the file
// and frees the card.
class Recorder {
public:
    enum class State : int { Closed = 0, Paused = 1, Running = 2 };

    virtual ~Recorder() = default;
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // Creates the file; < 0 on failure.
    virtual int open(const std::string &path) = 0;
    virtual int start() = 0;
    virtual int pause() = 0;
    virtual void close() = 0;
    virtual State getState() const = 0;
    // Milliseconds recorded so far.
    virtual int getDuration() const = 0;
    // Input level in dB full scale (about -120 for silence).
    virtual float getCaptureVolume() const = 0;
    virtual std::string getFile() const = 0;

protected:
    Recorder() = default;
};

} // namespace parlovox
