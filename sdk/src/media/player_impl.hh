#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <parlovox/player.hh>

#include "core/listener_list.hh"
#include "media/event_sink.hh"
#include "media/media_file.hh"
#include "media/sound_card.hh"

namespace parlovox::media {

// Plays a file on one card from a thread of its own; the end of the file reaches listeners through the sink.
class PlayerImpl final : public Player, public std::enable_shared_from_this<PlayerImpl> {
public:
    static std::shared_ptr<PlayerImpl> create(std::shared_ptr<SoundCard> card, std::shared_ptr<EventSink> sink);
    ~PlayerImpl() override;

    int open(const std::string &path) override;
    int start() override;
    int pause() override;
    int seek(int timeMs) override;
    void close() override;
    State getState() const override;
    int getCurrentPosition() const override;
    int getDuration() const override;
    bool getIsVideoAvailable() const override;
    void addListener(std::shared_ptr<PlayerListener> listener) override;
    void removeListener(std::shared_ptr<PlayerListener> listener) override;

    PlayerImpl(std::shared_ptr<SoundCard> card, std::shared_ptr<EventSink> sink);

private:
    void stopThread();
    void run();

    std::shared_ptr<SoundCard> mCard;
    std::shared_ptr<EventSink> mSink;
    mutable std::mutex mMutex; // guards the reader between the playing thread and seek()
    AudioFileReader mReader;
    std::string mPath;
    State mState = State::Closed;
    int mDurationMs = 0;
    bool mVideo = false;
    std::atomic<int64_t> mPositionFrames{0};
    std::atomic<bool> mPlaying{false};
    std::thread mThread;
    core::ListenerList<PlayerListener> mListeners;
};

} // namespace parlovox::media
