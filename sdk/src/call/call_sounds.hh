#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/call.hh>

#include "media/local_sound.hh"

namespace parlovox {
class Config;
}

namespace parlovox::media {
class SoundCard;
}

namespace parlovox::call {

class CallImpl;

// The sounds the core makes around its calls. An incoming call rings with the ringtone on the ringer until it is
// answered or ends, unless ringing is off; with call tones on, an outgoing call the peer lets ring plays the
// ring-back tone, and a busy peer or a hang-up plays its tone, on the playback card.
class CallSounds {
public:
    // Looked up when a sound starts: the configuration names the cards.
    struct Cards {
        std::function<std::shared_ptr<media::SoundCard>()> ringer;
        std::function<std::shared_ptr<media::SoundCard>()> playback;
    };

    // A call moved to state: what plays now follows from all the calls. The ringtone is the file to ring with,
    // the folder the one of the shipped tones.
    void stateChanged(const std::vector<std::shared_ptr<CallImpl>> &calls, const CallImpl &changed, Call::State state,
                      const Config &config, const std::string &ringtone, const std::string &folder, const Cards &cards);
    // Silence, as the core stops.
    void stop();

    const media::LocalSound &ringer() const { return mRinger; }
    const media::LocalSound &tones() const { return mTones; }

private:
    enum class Tone { None, RingBack, Busy, End };

    static const char *fileOf(Tone tone);
    void play(Tone tone, const std::string &folder, const Cards &cards);

    media::LocalSound mRinger;
    media::LocalSound mTones;
    bool mRinging = false;
    Tone mTone = Tone::None;
};

} // namespace parlovox::call
