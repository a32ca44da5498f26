#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <parlovox/recorder.hh>

#include "media/media_file.hh"
#include "media/sound_card.hh"

namespace parlovox::media {

// Records a capture card to WAV or Matroska/Opus from a thread of its own.
class RecorderImpl final : public Recorder {
public:
    RecorderImpl(std::shared_ptr<SoundCard> card, RecorderParams params);
    ~RecorderImpl() override;

    int open(const std::string &path) override;
    int start() override;
    int pause() override;
    void close() override;
    State getState() const override { return mState; }
    int getDuration() const override;
    float getCaptureVolume() const override { return mLevel; }
    std::string getFile() const override { return mPath; }

private:
    void stopThread();
    void run();

    std::shared_ptr<SoundCard> mCard;
    RecorderParams mParams;
    std::string mPath;
    std::atomic<State> mState{State::Closed};
    std::mutex mMutex; // guards the writer between the thread and close()
    AudioFileWriter mWriter;
    std::atomic<int64_t> mFrames{0};
    std::atomic<float> mLevel{-120.0f};
    std::atomic<bool> mRunning{false};
    std::thread mThread;
};

} // namespace parlovox::media
