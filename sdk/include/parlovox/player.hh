#pragma once

#include <memory>
#include <string>

#include <parlovox/listener.hh>

namespace parlovox {

class Player;

class PlayerListener : public Listener {
public:
    virtual void onEofReached(const std::shared_ptr<Player> &player) { (void)player; }
};

// Plays a sound file (WAV, Ogg/Opus, Matroska audio, MP3) on one sound card. Times in milliseconds.
class Player {
public:
    enum class State : int { Closed = 0, Paused = 1, Playing = 2 };

    virtual ~Player() = default;
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    // Opening the file already open keeps the position, so a paused player resumes where it stopped.
    virtual int open(const std::string &path) = 0;
    virtual int start() = 0;
    virtual int pause() = 0;
    virtual int seek(int timeMs) = 0;
    virtual void close() = 0;
    virtual State getState() const = 0;
    virtual int getCurrentPosition() const = 0;
    // 0 before open.
    virtual int getDuration() const = 0;
    virtual bool getIsVideoAvailable() const = 0;

    virtual void addListener(std::shared_ptr<PlayerListener> listener) = 0;
    virtual void removeListener(std::shared_ptr<PlayerListener> listener) = 0;

protected:
    Player() = default;
};

} // namespace parlovox
