/*
 * Decides, at each call state change, what the ringer and the tone player should sound. The ringer
 * is worked out from the whole list of calls; tones also depend on the call that changed. mRinging
 * and mTone remember what was last started, so an unchanged ring or ringback isn't restarted.
 * stop() silences both players and clears that memory.
 */
#include "call/call_sounds.hh"

#include <algorithm>

#include <parlovox/config.hh>

#include "call/call_impl.hh"

namespace parlovox::call {

namespace {

bool ended(Call::State state) {
    return state == Call::State::End || state == Call::State::Error || state == Call::State::Released;
}

} // namespace

void CallSounds::stateChanged(const std::vector<std::shared_ptr<CallImpl>> &calls, const CallImpl &changed,
                              Call::State state, const Config &config, const std::string &ringtone,
                              const std::string &folder, const Cards &cards) {
    const auto isRinging = [](const auto &call) { return call->ringing(); };
    // A call that comes while another one runs does not ring over it.
    const bool busyElsewhere = std::any_of(
        calls.begin(), calls.end(), [](const auto &call) { return !call->ringing() && !ended(call->getState()); });
    const bool ringingAllowed = config.getInt("sound", "disable_ringing", 0) == 0;
    const bool ring = ringingAllowed && !busyElsewhere && std::any_of(calls.begin(), calls.end(), isRinging);
    if (ring && !mRinging) {
        // Stores whether playback began, so a failed start is tried again at the next state
        // change.
        mRinging = mRinger.playFile(cards.ringer(), ringtone, true);
    } else if (!ring && mRinging) {
        mRinger.stop();
        mRinging = false;
    }

    const bool tones = config.getInt("sound", "tone_indications", 1) != 0;
    Tone tone = Tone::None;
    if (tones && std::any_of(calls.begin(), calls.end(), [](const auto &call) {
            return call->getDir() == Call::Dir::Outgoing && call->getState() == Call::State::OutgoingRinging;
        }))
        tone = Tone::RingBack;
    else if (tones && (state == Call::State::End || state == Call::State::Error))
        tone = changed.getDir() == Call::Dir::Outgoing && changed.getReason() == Reason::Busy ? Tone::Busy
               : changed.answered()                                                           ? Tone::End
                                                                                              : Tone::None;
    // An unchanged ringback or silence needs nothing, but a second busy or end tone is played
    // afresh.
    if (tone == mTone && (tone == Tone::RingBack || tone == Tone::None))
        return;
    // A busy outgoing call goes from ringback to the busy tone on Error. Released then asks for
    // None while mTone is Busy, and returning here keeps the tone from being cut short; only
    // ringback is stopped by None.
    if (tone == Tone::None && mTone != Tone::RingBack)
        return; // a busy or end tone plays out
    play(tone, folder, cards);
}

const char *CallSounds::fileOf(Tone tone) {
    switch (tone) {
    case Tone::RingBack:
        return "/ringback.wav";
    case Tone::Busy:
        return "/busy.wav";
    case Tone::End:
        return "/call_end.wav";
    case Tone::None:
        break;
    }
    return "";
}

void CallSounds::play(Tone tone, const std::string &folder, const Cards &cards) {
    mTone = tone;
    if (tone == Tone::None) {
        mTones.stop();
        return;
    }
    // fileOf() supplies the leading slash. Ringback alone loops, until another tone or a stop
    // replaces it.
    const std::string path = folder + fileOf(tone);
    // Forgetting a tone that failed to start lets ringback be tried again at the next state
    // change.
    if (!mTones.playFile(cards.playback(), path, tone == Tone::RingBack))
        mTone = Tone::None;
}

void CallSounds::stop() {
    mRinger.stop();
    mTones.stop();
    mRinging = false;
    mTone = Tone::None;
}

} // namespace parlovox::call
