#include "conference/participant_device_impl.hh"

namespace parlovox::conference {

namespace {

ParticipantDevice::State stateOf(const std::string &status) {
    using State = ParticipantDevice::State;
    if (status == "connected")
        return State::Present;
    if (status == "on-hold")
        return State::OnHold;
    if (status == "muted-via-focus")
        return State::MutedByFocus;
    if (status == "alerting")
        return State::Alerting;
    if (status == "disconnecting")
        return State::Leaving;
    if (status == "disconnected")
        return State::Left;
    return State::Joining;
}

MediaDirection directionOf(const std::string &status) {
    if (status == "sendrecv")
        return MediaDirection::SendRecv;
    if (status == "sendonly")
        return MediaDirection::SendOnly;
    if (status == "recvonly")
        return MediaDirection::RecvOnly;
    return MediaDirection::Inactive;
}

} // namespace

ParticipantDeviceImpl::Changes ParticipantDeviceImpl::take(const focus::EndpointEntry &entry) {
    Changes changes;
    if (entry.displayText)
        mName = *entry.displayText;
    if (entry.joiningTime)
        mJoined = *entry.joiningTime;
    if (entry.status && stateOf(*entry.status) != mState) {
        mState = stateOf(*entry.status);
        changes.state = true;
    }
    // The focus's silencing counts as muted too.
    const bool muted = entry.muted.value_or(mMuted) || mState == State::MutedByFocus;
    if (muted != mMuted) {
        mMuted = muted;
        changes.muted = true;
    }
    if (entry.speaking && *entry.speaking != mSpeaking) {
        mSpeaking = *entry.speaking;
        changes.speaking = true;
    }
    if (entry.media) {
        MediaDirection audio = MediaDirection::Inactive;
        for (const auto &media : *entry.media)
            if (media.type == "audio")
                audio = directionOf(media.status);
        if (audio != mAudio) {
            mAudio = audio;
            changes.media = true;
        }
    }
    return changes;
}

void ParticipantDeviceImpl::tell(const Changes &changes) {
    auto self = shared_from_this();
    if (changes.speaking)
        mListeners.notify([&](ParticipantDeviceListener &l) { l.onIsSpeakingChanged(self, mSpeaking); });
    if (changes.muted)
        mListeners.notify([&](ParticipantDeviceListener &l) { l.onIsMuted(self, mMuted); });
    if (changes.state)
        mListeners.notify([&](ParticipantDeviceListener &l) { l.onStateChanged(self, mState); });
    if (changes.media) {
        mListeners.notify(
            [&](ParticipantDeviceListener &l) { l.onStreamCapabilityChanged(self, mAudio, StreamType::Audio); });
        mListeners.notify([&](ParticipantDeviceListener &l) {
            l.onStreamAvailabilityChanged(self, mAudio != MediaDirection::Inactive, StreamType::Audio);
        });
    }
}

} // namespace parlovox::conference
