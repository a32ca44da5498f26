#pragma once

#include <list>
#include <memory>
#include <string>

#include <parlovox/enums.hh>
#include <parlovox/listener.hh>

namespace parlovox {

class Address;
class AudioDevice;
class CallListener;
class CallLog;
class CallParams;
class CallStats;
class Conference;
class Core;
class ErrorInfo;
class VideoSourceDescriptor;

// One SIP call, the same object in every callback and list. The numbers of the enumerations are part of the
// interface: the program converts by number. Methods on a call that has ended return -1 or do nothing.
class Call {
public:
    enum class State : int {
        Idle = 0,
        IncomingReceived = 1,
        PushIncomingReceived = 2,
        OutgoingInit = 3,
        OutgoingProgress = 4,
        OutgoingRinging = 5,
        OutgoingEarlyMedia = 6,
        Connected = 7,
        StreamsRunning = 8,
        Pausing = 9,
        Paused = 10,
        Resuming = 11,
        Referred = 12,
        Error = 13,
        End = 14,
        PausedByRemote = 15,
        UpdatedByRemote = 16,
        IncomingEarlyMedia = 17,
        Updating = 18,
        Released = 19,
        EarlyUpdatedByRemote = 20,
        EarlyUpdating = 21,
    };

    // How a call ended, as its call log keeps it.
    enum class Status : int {
        Success = 0,
        Aborted = 1,
        Missed = 2,
        Declined = 3,
        EarlyAborted = 4,
        AcceptedElsewhere = 5,
        DeclinedElsewhere = 6,
    };

    enum class Dir : int { Outgoing = 0, Incoming = 1 };

    virtual ~Call();
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;

    virtual Dir getDir() const = 0;
    virtual State getState() const = 0;
    // State of the transfer this call asked the peer to make; Idle when none.
    virtual State getTransferState() const = 0;
    // Why the call ended; set before End or Error is told.
    virtual Reason getReason() const = 0;
    // Seconds since Connected, 0 before.
    virtual int getDuration() const = 0;
    // 0-5 from the last statistics; 0 before any.
    virtual float getCurrentQuality() const = 0;
    // Microphone level in dB full scale; -120 for silence or without media.
    virtual float getRecordVolume() const = 0;
    virtual std::shared_ptr<const Address> getRemoteAddress() const = 0;
    virtual std::shared_ptr<const Address> getToAddress() const = 0;
    // SIP Call-ID of the dialog.
    virtual std::string getCallId() const = 0;
    virtual std::shared_ptr<CallLog> getCallLog() const = 0;
    // Asked, negotiated and the peer's parameters; the peer's are null before its SDP arrived.
    virtual std::shared_ptr<const CallParams> getParams() const = 0;
    virtual std::shared_ptr<const CallParams> getCurrentParams() const = 0;
    virtual std::shared_ptr<const CallParams> getRemoteParams() const = 0;
    // Null outside a conference (there are none yet).
    virtual std::shared_ptr<Conference> getConference() const = 0;
    virtual std::shared_ptr<Core> getCore() const = 0;

    // Answering only works in IncomingReceived and IncomingEarlyMedia; -1 otherwise.
    virtual int accept() = 0;
    virtual int acceptWithParams(std::shared_ptr<CallParams> params) = 0;
    // Refuses a ringing incoming call: Declined sends 603, Busy 486, others their SIP code.
    virtual int decline(Reason reason) = 0;
    // BYE once answered, CANCEL (outgoing) or 603 (incoming) before.
    virtual int terminate() = 0;
    // A ringing incoming call is refused with exactly the info's code and phrase; otherwise as terminate().
    virtual int terminateWithErrorInfo(std::shared_ptr<ErrorInfo> info) = 0;
    // Hold: re-INVITE sendonly (inactive when the peer holds us too); Pausing then Paused.
    virtual int pause() = 0;
    // Resuming then StreamsRunning.
    virtual int resume() = 0;
    // re-INVITE with new parameters: Updating then StreamsRunning.
    virtual int update(std::shared_ptr<CallParams> params) = 0;
    // Blind transfer: REFER; a ringing incoming call is redirected with 302 instead.
    virtual int transferTo(std::shared_ptr<Address> target) = 0;
    // Attended transfer: REFER to dest's peer with Replaces naming dest's dialog.
    virtual int transferToAnother(std::shared_ptr<Call> dest) = 0;
    // One RFC 4733 event (SIP INFO when sip/use_info_dtmf is 1); only 0-9 * # A-D, -1 for anything else.
    virtual int sendDtmf(char digit) = 0;

    virtual bool getMicrophoneMuted() const = 0;
    virtual void setMicrophoneMuted(bool muted) = 0;
    virtual bool getSpeakerMuted() const = 0;
    virtual void setSpeakerMuted(bool muted) = 0;
    // Linear gains.
    virtual float getMicrophoneVolumeGain() const = 0;
    virtual void setMicrophoneVolumeGain(float gain) = 0;
    virtual float getSpeakerVolumeGain() const = 0;
    virtual void setSpeakerVolumeGain(float gain) = 0;
    // Per-call devices; null means the core's. Applied at the next start of the media.
    virtual std::shared_ptr<const AudioDevice> getInputAudioDevice() const = 0;
    virtual void setInputAudioDevice(std::shared_ptr<AudioDevice> device) = 0;
    virtual std::shared_ptr<const AudioDevice> getOutputAudioDevice() const = 0;
    virtual void setOutputAudioDevice(std::shared_ptr<AudioDevice> device) = 0;

    // Records both sides to getParams()->getRecordFile().
    virtual void startRecording() = 0;
    virtual void stopRecording() = 0;

    // No video yet: null, and setting a source does nothing.
    virtual std::shared_ptr<const VideoSourceDescriptor> getVideoSource() const = 0;
    virtual void setVideoSource(std::shared_ptr<const VideoSourceDescriptor> source) = 0;
    virtual void *createNativeVideoWindowId() = 0;
    virtual void setNativeVideoWindowId(void *id) = 0;

    // No ZRTP yet: nothing verified, no tokens.
    virtual bool getAuthenticationTokenVerified() const = 0;
    virtual bool getZrtpCacheMismatchFlag() const = 0;
    virtual std::string getLocalAuthenticationToken() const = 0;
    virtual std::list<std::string> getRemoteAuthenticationTokens() const = 0;
    virtual void checkAuthenticationTokenSelected(const std::string &token) = 0;
    virtual void skipZrtpAuthentication() = 0;

    // Last statistics of a stream; null before any.
    virtual std::shared_ptr<const CallStats> getStats(StreamType type) const = 0;
    virtual std::shared_ptr<const CallStats> getAudioStats() const = 0;
    virtual std::shared_ptr<const CallStats> getVideoStats() const = 0;

    virtual void addListener(std::shared_ptr<CallListener> listener) = 0;
    virtual void removeListener(std::shared_ptr<CallListener> listener) = 0;

protected:
    Call() = default;
};

class Headers;
class InfoMessage;

// Events of one call, delivered on the thread that calls Core::iterate. The slot order is part of the interface.
class CallListener : public Listener {
public:
    virtual void onDtmfReceived(const std::shared_ptr<Call> &call, int dtmf) { (void)call, (void)dtmf; }
    virtual void onGoclearAckSent(const std::shared_ptr<Call> &call) { (void)call; }
    virtual void onSecurityLevelDowngraded(const std::shared_ptr<Call> &call) { (void)call; }
    virtual void onEncryptionChanged(const std::shared_ptr<Call> &call, bool on,
                                     const std::string &authenticationToken) {
        (void)call, (void)on, (void)authenticationToken;
    }
    virtual void onAuthenticationTokenVerified(const std::shared_ptr<Call> &call, bool verified) {
        (void)call, (void)verified;
    }
    // Never told the key itself.
    virtual void onSendMasterKeyChanged(const std::shared_ptr<Call> &call, const std::string &key) {
        (void)call, (void)key;
    }
    virtual void onReceiveMasterKeyChanged(const std::shared_ptr<Call> &call, const std::string &key) {
        (void)call, (void)key;
    }
    virtual void onInfoMessageReceived(const std::shared_ptr<Call> &call,
                                       const std::shared_ptr<const InfoMessage> &message) {
        (void)call, (void)message;
    }
    virtual void onStateChanged(const std::shared_ptr<Call> &call, Call::State state, const std::string &message) {
        (void)call, (void)state, (void)message;
    }
    virtual void onStatsUpdated(const std::shared_ptr<Call> &call, const std::shared_ptr<const CallStats> &stats) {
        (void)call, (void)stats;
    }
    virtual void onTransferStateChanged(const std::shared_ptr<Call> &call, Call::State state) {
        (void)call, (void)state;
    }
    virtual void onReferRequested(const std::shared_ptr<Call> &call, const std::shared_ptr<const Address> &target) {
        (void)call, (void)target;
    }
    virtual void onAckProcessing(const std::shared_ptr<Call> &call, const std::shared_ptr<Headers> &ack,
                                 bool isReceived) {
        (void)call, (void)ack, (void)isReceived;
    }
    virtual void onTmmbrReceived(const std::shared_ptr<Call> &call, int streamIndex, int tmmbr) {
        (void)call, (void)streamIndex, (void)tmmbr;
    }
    virtual void onSnapshotTaken(const std::shared_ptr<Call> &call, const std::string &path) { (void)call, (void)path; }
    virtual void onNextVideoFrameDecoded(const std::shared_ptr<Call> &call) { (void)call; }
    virtual void onCameraNotWorking(const std::shared_ptr<Call> &call, const std::string &cameraName) {
        (void)call, (void)cameraName;
    }
    virtual void onVideoDisplayErrorOccurred(const std::shared_ptr<Call> &call, int errorCode) {
        (void)call, (void)errorCode;
    }
    virtual void onAudioDeviceChanged(const std::shared_ptr<Call> &call, const std::shared_ptr<AudioDevice> &device) {
        (void)call, (void)device;
    }
    virtual void onRemoteRecording(const std::shared_ptr<Call> &call, bool recording) { (void)call, (void)recording; }
    virtual void onBaudotDetected(const std::shared_ptr<Call> &call, int standard) { (void)call, (void)standard; }
};

} // namespace parlovox
