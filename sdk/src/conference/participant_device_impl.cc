#include "conference/participant_device_impl.hh"

#include "core/core_video.hh"
#include "video/renderers.hh"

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
        MediaDirection video = MediaDirection::Inactive;
        std::uint32_t source = 0;
        bool screen = false;
        for (const auto &media : *entry.media) {
            if (media.type == "audio") {
                audio = directionOf(media.status);
            } else if (media.type == "video") {
                video = directionOf(media.status);
                source = media.srcId.value_or(0);
                screen = media.content == "slides";
            }
        }
        if (audio != mAudio) {
            mAudio = audio;
            changes.media = true;
        }
        if (video != mVideo || source != mVideoSource) {
            mVideo = video;
            mVideoSource = source;
            changes.video = true;
        }
        if (screen != mScreen) {
            mScreen = screen;
            changes.screen = true;
        }
    }
    return changes;
}

bool ParticipantDeviceImpl::getStreamAvailability(StreamType type) const {
    if (type == StreamType::Audio)
        return mAudio != MediaDirection::Inactive;
    // Video is there when the device sends some and the focus forwards it under an SSRC of its own.
    return type == StreamType::Video && mVideoSource != 0 &&
           (mVideo == MediaDirection::SendRecv || mVideo == MediaDirection::SendOnly);
}

void *ParticipantDeviceImpl::createNativeVideoWindowId() {
    const auto core = mCore.lock();
    return core ? core::CoreVideo::of(*core).createRenderer() : nullptr;
}

void ParticipantDeviceImpl::setNativeVideoWindowId(void *id) {
    auto slot = video::slotOfRenderer(id);
    if (id && !slot) {
        auto self = shared_from_this();
        mListeners.notify([&](ParticipantDeviceListener &l) { l.onVideoDisplayErrorOccurred(self, NotARenderer); });
    }
    if (slot == mSlot)
        return;
    mSlot = std::move(slot);
    if (mRendererChanged)
        mRendererChanged();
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
    if (changes.video) {
        mListeners.notify(
            [&](ParticipantDeviceListener &l) { l.onStreamCapabilityChanged(self, mVideo, StreamType::Video); });
        mListeners.notify([&](ParticipantDeviceListener &l) {
            l.onStreamAvailabilityChanged(self, getStreamAvailability(StreamType::Video), StreamType::Video);
        });
    }
    if (changes.screen)
        mListeners.notify([&](ParticipantDeviceListener &l) { l.onScreenSharingChanged(self, mScreen); });
}

} // namespace parlovox::conference
