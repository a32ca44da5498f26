#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/call_params.hh>
#include <parlovox/call_stats.hh>

#include "call/gain_card.hh"
#include "call/media_security.hh"
#include "call/sdp.hh"
#include "media/audio_stream.hh"

namespace parlovox {
class AudioDevice;
}

namespace parlovox::call {

class CallManager;

// The media side of one call: its audio stream and devices, the session descriptions it offers and answers, the
// protection of its media, its recording and its statistics.
class CallMedia {
public:
    struct Events {
        std::function<void(const std::shared_ptr<const CallStats> &stats)> statsUpdated;
        std::function<void(char digit)> dtmfReceived;
        // A media-path handshake (DTLS) settled: ok, or why it failed.
        std::function<void(bool ok, const std::string &why)> encryptionSettled;
    };

    explicit CallMedia(CallManager &manager);
    ~CallMedia();
    CallMedia(const CallMedia &) = delete;
    CallMedia &operator=(const CallMedia &) = delete;

    // The stream on address; its statistics and received keys reach events while owner lives. identity
    // ("user@domain") picks our DTLS certificate. False when no RTP port could be bound.
    bool open(const std::string &address, const std::string &identity, std::weak_ptr<void> owner, Events events);
    const std::string &address() const { return mAddress; }

    // Our session description with the given direction, a new version each time. params says whether to offer
    // encryption; recording is told to the peer when the core says so. An offer asks for RTCP feedback when
    // feedback is set; an answer keeps the offer's profile.
    std::string localSdp(MediaDirection direction, const CallParams &params, bool recording, bool feedback,
                         const std::optional<AudioAgreement> &answer = std::nullopt);
    // Takes the peer's session description of body; one that cannot be used leaves its reason in sdpFault().
    bool takeRemoteSdp(const std::string &body, const std::string &callId);
    const SdpAudio *remoteAudio() const { return mRemoteSdp && mRemoteSdp->audio ? &*mRemoteSdp->audio : nullptr; }
    const std::string &sdpFault() const { return mSdpFault; }
    void refuseRemote(std::string fault) { mSdpFault = std::move(fault); }
    // The remote params of the description taken last.
    std::shared_ptr<CallParams> remoteParams() const;

    // The codecs our offers list, and what the peer's offer or answer settled with them.
    std::optional<AudioAgreement> chooseFromRemoteOffer() const { return chooseFromOffer(*remoteAudio(), mOffered); }
    std::optional<AudioAgreement> readRemoteAnswer() const { return readAnswer(*remoteAudio(), mOffered); }
    const std::optional<AudioAgreement> &agreement() const { return mAgreement; }
    void agree(std::optional<AudioAgreement> agreement) { mAgreement = std::move(agreement); }
    // Our side of the stream as the last exchange settled it.
    MediaDirection direction() const { return mDirection; }
    void setDirection(MediaDirection direction) { mDirection = direction; }

    // Security of the offer just taken: false when it must be refused (nothing of ours, or plain while we insist).
    bool takeOfferSecurity();
    // Security of the answer just taken: false when the call cannot go on.
    bool takeAnswerSecurity();
    bool encryptionMandatory() const;
    // Our last offer was encrypted; after it is refused with 488, the next ones are plain (when not mandatory).
    bool offeredEncryption() const { return mSecurity.offeredEncryption(); }
    void offerPlainFromNowOn() { mSecurity.offerPlainFromNowOn(); }
    // The call's ZRTP handshake; null when ZRTP was never negotiated.
    const std::shared_ptr<media::ZrtpSession> &zrtp() const { return mSecurity.zrtp(); }
    // The call's encryption, which the video stream follows.
    MediaSecurity &security() { return mSecurity; }

    // Starts or restarts the stream for what the last exchange settled, and writes it into current; false when
    // the SDP gives nothing usable.
    bool apply(CallParams &current);
    void stop();
    // Readies the stream's threads ahead of the answer (see media::AudioStream::prepare).
    void prepare();
    bool running() const { return mStream && mStream->isRunning(); }

    int sendDtmf(char digit) { return mStream ? mStream->sendDtmf(digit) : -1; }
    float recordVolume() const { return running() ? mStream->recordLevelDb() : -120.0f; }
    std::shared_ptr<const CallStats> stats() const { return mStats; }
    bool startRecording(const std::string &path,
                        std::optional<media::AudioFileWriter::VideoTrack> video = std::nullopt);
    // The file being recorded; null when none.
    std::shared_ptr<media::AudioFileWriter> recording() const { return mStream ? mStream->recording() : nullptr; }
    void stopRecording();

    bool microphoneMuted() const { return mMicMuted; }
    void setMicrophoneMuted(bool muted);
    bool speakerMuted() const { return mSpeakerMuted; }
    void setSpeakerMuted(bool muted);
    float microphoneGain() const { return mMicGain->load(); }
    void setMicrophoneGain(float gain) { mMicGain->store(std::max(gain, 0.0f)); }
    float speakerGain() const { return mSpeakerGain->load(); }
    void setSpeakerGain(float gain) { mSpeakerGain->store(std::max(gain, 0.0f)); }
    const std::shared_ptr<AudioDevice> &inputDevice() const { return mInputDevice; }
    const std::shared_ptr<AudioDevice> &outputDevice() const { return mOutputDevice; }
    // The call's own device (null: the core's): true when a running stream was moved to it (or tried to be).
    bool useDevice(bool capture, std::shared_ptr<AudioDevice> device, CallParams &current);
    // The device a running stream captures from or plays to, the core's when the call has none of its own.
    std::shared_ptr<AudioDevice> deviceInUse(bool capture) const;
    // The core's device changed: true when a running stream on the core's device was moved (or tried to be).
    bool followCoreDevice(bool capture, const std::shared_ptr<AudioDevice> &device, CallParams &current);

private:
    CallManager &mManager;
    std::unique_ptr<media::AudioStream> mStream;
    std::string mAddress;
    std::uint64_t mSdpSession = 0;
    std::uint64_t mSdpVersion = 0;
    std::vector<SdpCodec> mOffered;
    std::optional<SdpSession> mRemoteSdp;
    // Why the last description the peer sent was refused; empty when it was taken or none came.
    std::string mSdpFault;
    std::optional<AudioAgreement> mAgreement;
    MediaDirection mDirection = MediaDirection::SendRecv;
    MediaSecurity mSecurity;
    std::shared_ptr<const CallStats> mStats;
    bool mMicMuted = false;
    bool mSpeakerMuted = false;
    SharedGain mMicGain = std::make_shared<std::atomic<float>>(1.0f);
    SharedGain mSpeakerGain = std::make_shared<std::atomic<float>>(1.0f);
    std::shared_ptr<AudioDevice> mInputDevice;
    std::shared_ptr<AudioDevice> mOutputDevice;
};

} // namespace parlovox::call
