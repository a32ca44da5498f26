#include "media/player_impl.hh"

#include <vector>

#include "logging/log.hh"
#include "media/file_sound_card.hh"

namespace parlovox::media {

namespace {
constexpr int PlayRate = 48000;
constexpr int PlayerChunkMs = 20;
} // namespace

std::shared_ptr<PlayerImpl> PlayerImpl::create(std::shared_ptr<SoundCard> card, std::shared_ptr<EventSink> sink) {
    return std::make_shared<PlayerImpl>(std::move(card), std::move(sink));
}

PlayerImpl::PlayerImpl(std::shared_ptr<SoundCard> card, std::shared_ptr<EventSink> sink)
    : mCard(std::move(card)), mSink(std::move(sink)) {}

PlayerImpl::~PlayerImpl() {
    close();
}

int PlayerImpl::open(const std::string &path) {
    if (mState != State::Closed && path == mPath)
        return 0;
    close();
    std::lock_guard lock(mMutex);
    if (!mReader.open(path, PlayRate))
        return -1;
    mPath = path;
    mDurationMs = static_cast<int>(mReader.durationMs());
    mVideo = mReader.hasVideo();
    mPositionFrames = 0;
    mState = State::Paused;
    return 0;
}

int PlayerImpl::start() {
    if (mState == State::Closed)
        return -1;
    if (mState == State::Playing)
        return 0;
    stopThread();
    mPlaying = true;
    mState = State::Playing;
    mThread = std::thread([this] { run(); });
    return 0;
}

int PlayerImpl::pause() {
    if (mState == State::Closed)
        return -1;
    stopThread();
    mState = State::Paused;
    return 0;
}

int PlayerImpl::seek(int timeMs) {
    if (mState == State::Closed)
        return -1;
    std::lock_guard lock(mMutex);
    if (!mReader.seek(timeMs))
        return -1;
    mPositionFrames = int64_t(timeMs) * PlayRate / 1000;
    return 0;
}

void PlayerImpl::close() {
    stopThread();
    std::lock_guard lock(mMutex);
    mReader.close();
    mState = State::Closed;
    mDurationMs = 0;
    mVideo = false;
    mPositionFrames = 0;
    mPath.clear();
}

Player::State PlayerImpl::getState() const {
    // A thread that reached the end has stopped playing on its own.
    if (mState == State::Playing && !mPlaying)
        return State::Paused;
    return mState;
}

int PlayerImpl::getCurrentPosition() const {
    return static_cast<int>(mPositionFrames * 1000 / PlayRate);
}
int PlayerImpl::getDuration() const {
    return mDurationMs;
}
bool PlayerImpl::getIsVideoAvailable() const {
    return mVideo;
}

void PlayerImpl::addListener(std::shared_ptr<PlayerListener> listener) {
    mListeners.add(std::move(listener));
}
void PlayerImpl::removeListener(std::shared_ptr<PlayerListener> listener) {
    mListeners.remove(listener);
}

void PlayerImpl::stopThread() {
    mPlaying = false;
    if (mThread.joinable())
        mThread.join();
    if (mState == State::Playing)
        mState = State::Paused;
}

void PlayerImpl::run() {
    std::unique_ptr<PlaybackStream> out = mCard ? mCard->openPlayback(PlayRate) : nullptr;
    if (!out) {
        log(LogLevel::Warning, "parlovox-media", "Player: no playback card, playing to nothing");
        out = NullSoundCard().openPlayback(PlayRate);
    }
    const auto chunk = static_cast<size_t>(PlayRate * PlayerChunkMs / 1000);
    std::vector<int16_t> samples(chunk);
    bool ended = false;
    while (mPlaying) {
        size_t got;
        {
            std::lock_guard lock(mMutex);
            got = mReader.read(samples.data(), chunk);
        }
        if (got == 0) {
            ended = true;
            break;
        }
        out->write(samples.data(), got);
        mPositionFrames += static_cast<int64_t>(got);
    }
    out.reset();
    if (!ended)
        return;
    {
        // Next start() plays from the beginning again (ring tones loop that way).
        std::lock_guard lock(mMutex);
        mReader.seek(0);
    }
    mPositionFrames = 0;
    mPlaying = false;
    std::weak_ptr<PlayerImpl> weak = weak_from_this();
    mSink->post([weak] {
        if (auto self = weak.lock()) {
            if (self->mState == State::Playing && !self->mPlaying)
                self->mState = State::Paused;
            std::shared_ptr<Player> player = self;
            self->mListeners.notify([&](PlayerListener &listener) { listener.onEofReached(player); });
        }
    });
}

} // namespace parlovox::media
