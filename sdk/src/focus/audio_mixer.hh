#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "focus/mixer_leg.hh"

namespace parlovox::focus {

// Mixes a conference's audio: every 20 ms each leg is sent the sum of all the others (never its own voice), and
// the levels tell who speaks and who is heard most.
class AudioMixer {
public:
    struct Event {
        enum class Kind { Speaking, ActiveSpeaker } kind;
        // The leg; empty for an active speaker who stopped with nobody after him.
        std::string leg;
        bool speaking = false;
    };
    // Called on the thread that mixes.
    using EventHandler = std::function<void(const Event &)>;

    explicit AudioMixer(EventHandler events);
    AudioMixer(const AudioMixer &) = delete;
    AudioMixer &operator=(const AudioMixer &) = delete;

    void add(const std::shared_ptr<MixerLeg> &leg);
    void remove(const std::string &legId);
    std::size_t size() const;

    // One frame for every leg, now: what the mixing pool does every 20 ms.
    void mixOnce();

private:
    struct Talk {
        float level = -120.0f;
        int loudFrames = 0;
        int quietFrames = 0;
        bool speaking = false;
    };

    EventHandler mEvents;
    mutable std::mutex mMutex;
    std::map<std::string, std::shared_ptr<MixerLeg>> mLegs;
    std::map<std::string, Talk> mTalk;
    std::string mActiveSpeaker;
    std::vector<int16_t> mFrames;
    std::vector<int32_t> mSum;
    std::vector<int16_t> mOut;
};

} // namespace parlovox::focus
