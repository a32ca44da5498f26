#include "focus/audio_mixer.hh"

#include <algorithm>

#include "media/audio_level.hh"

namespace parlovox::focus {

namespace {

// A voice above this level for a few frames speaks; below it for a while, it stopped. The pause keeps a speaker
// from flickering between words.
constexpr float SpeakingLevel = -42.0f;
constexpr int FramesToStart = 3;
constexpr int FramesToStop = 20;
// A new active speaker must be this much louder than the current one, who keeps the place otherwise.
constexpr float TakeOverMargin = 3.0f;

} // namespace

AudioMixer::AudioMixer(EventHandler events) : mEvents(std::move(events)) {}

void AudioMixer::add(const std::shared_ptr<MixerLeg> &leg) {
    std::lock_guard lock(mMutex);
    mLegs[leg->id()] = leg;
    mTalk[leg->id()] = Talk{};
}

void AudioMixer::remove(const std::string &legId) {
    std::shared_ptr<MixerLeg> leg;
    {
        std::lock_guard lock(mMutex);
        const auto found = mLegs.find(legId);
        if (found == mLegs.end())
            return;
        leg = found->second;
        mLegs.erase(found);
        mTalk.erase(legId);
        if (mActiveSpeaker == legId)
            mActiveSpeaker.clear();
    }
    leg->stopReceiving();
}

std::size_t AudioMixer::size() const {
    std::lock_guard lock(mMutex);
    return mLegs.size();
}

void AudioMixer::mixOnce() {
    std::vector<Event> events;
    {
        std::lock_guard lock(mMutex);
        const std::size_t count = mLegs.size();
        mFrames.resize(count * FrameSamples);
        mSum.assign(FrameSamples, 0);
        mOut.resize(FrameSamples);
        std::vector<bool> heard(count, false);
        std::size_t index = 0;
        for (auto &[id, leg] : mLegs) {
            int16_t *frame = mFrames.data() + index * FrameSamples;
            const bool got = leg->takeFrame(frame);
            heard[index] = got && !leg->mutedByFocus && !leg->held;
            Talk &talk = mTalk[id];
            talk.level = heard[index] ? media::levelDb(frame, FrameSamples) : -120.0f;
            if (talk.level > SpeakingLevel) {
                ++talk.loudFrames;
                talk.quietFrames = 0;
            } else {
                ++talk.quietFrames;
                talk.loudFrames = 0;
            }
            const bool speaking = talk.speaking ? talk.quietFrames < FramesToStop : talk.loudFrames >= FramesToStart;
            if (speaking != talk.speaking) {
                talk.speaking = speaking;
                events.push_back({Event::Kind::Speaking, id, speaking});
            }
            if (heard[index])
                for (std::size_t i = 0; i < FrameSamples; ++i)
                    mSum[i] += frame[i];
            ++index;
        }
        index = 0;
        for (auto &[id, leg] : mLegs) {
            if (!leg->held) {
                const int16_t *own = mFrames.data() + index * FrameSamples;
                for (std::size_t i = 0; i < FrameSamples; ++i) {
                    const int32_t value = mSum[i] - (heard[index] ? own[i] : 0);
                    mOut[i] = static_cast<int16_t>(std::clamp(value, -32768, 32767));
                }
                leg->sendFrame(mOut.data());
            }
            ++index;
        }

        std::string loudest;
        float loudestLevel = -120.0f;
        for (const auto &[id, talk] : mTalk)
            if (talk.speaking && talk.level > loudestLevel) {
                loudest = id;
                loudestLevel = talk.level;
            }
        const auto current = mTalk.find(mActiveSpeaker);
        const bool currentSpeaks = current != mTalk.end() && current->second.speaking;
        if (!loudest.empty() && loudest != mActiveSpeaker &&
            (!currentSpeaks || loudestLevel > current->second.level + TakeOverMargin)) {
            mActiveSpeaker = loudest;
            events.push_back({Event::Kind::ActiveSpeaker, loudest, true});
        }
    }
    if (mEvents)
        for (const auto &event : events)
            mEvents(event);
}

} // namespace parlovox::focus
