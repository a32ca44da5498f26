#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <parlovox/call.hh>
#include <parlovox/call_params.hh>

#include "call/call_media.hh"
#include "call/call_transfer.hh"
#include "call/call_video.hh"
#include "core/listener_list.hh"
#include "sip/stack.hh"
#include "sip/tls_expectation.hh"
#include "storage/call_log_store.hh"

namespace parlovox::call {

class CallManager;

// One call: its INVITE dialog over a nua handle, the offer/answer of its audio stream, its states and its log. Its
// media and its transfers have their own classes.
class CallImpl final : public Call, public std::enable_shared_from_this<CallImpl>, public sip::HandleOwner {
public:
    struct Setup {
        Dir dir = Dir::Outgoing;
        std::shared_ptr<const Address> local;
        std::shared_ptr<const Address> remote;
        std::shared_ptr<Account> account;
        std::shared_ptr<CallParams> params;
    };

    CallImpl(CallManager &manager, Setup setup);
    ~CallImpl() override;

    // Outgoing: sends the INVITE. False when it could not go out (the call then ends in Error).
    bool start(const std::shared_ptr<const Address> &requestUri);
    // Incoming: takes the handle of a received INVITE. False when the offer was refused (488): the call then never
    // rings, and only its log is left.
    bool receive(nua_handle_t *handle, const sip_t *sip);
    // Incoming, once received: rings.
    void ring();
    // The stack goes away: end here and now.
    void abandon();
    // The core goes away: end as abandon() does, but with no state told, not even the history's update.
    void drop();
    void tick(std::chrono::steady_clock::time_point now);
    // When tick() has something to do: the end of the ringing time.
    std::optional<std::chrono::steady_clock::time_point> nextDue() const {
        return ringing() ? mRingUntil : std::nullopt;
    }
    bool released() const { return mState == State::Released; }
    bool onHold() const;
    // This call was asked for by a REFER of referrer, which hears of its progress.
    void notifyReferrer(const std::shared_ptr<CallImpl> &referrer);
    // Another call took this one's place (INVITE with Replaces): hang up as transferred.
    void endReplaced();
    nua_handle_t *nuaHandle() const { return mHandle; }
    // The peer's Contact is marked isfocus: a conference server answers for the conference it names.
    bool remoteIsFocus() const { return mRemoteIsFocus; }
    // Where the peer's device answers, its Contact URI; "" until known.
    const std::string &remoteContact() const { return mRemoteContact; }
    std::shared_ptr<const Address> localAddress() const { return mLocal; }
    // The call belongs to a conference: its log says so, now and once written. The call of a conference this side
    // asked for is logged as placed by us, though the server is the one that calls.
    void markConference(bool askedHere);
    // The conference's subject goes with the log; an empty one changes nothing.
    void setConferenceSubject(const std::string &subject);
    bool ended() const { return mEnded; }
    void notifyDtmf(int dtmf);
    void notifyTransferState(State state);
    void notifyStats(const std::shared_ptr<const CallStats> &stats);
    void notifyEncryption(bool on, const std::string &authenticationToken);
    // The core's current capture (or playback) device changed: a running stream on the core's device moves to it.
    void coreDeviceChanged(bool capture, const std::shared_ptr<AudioDevice> &device);

    Dir getDir() const override { return mDir; }
    State getState() const override { return mState; }
    State getTransferState() const override { return mTransfer.state(); }
    Reason getReason() const override { return mReason; }
    int getDuration() const override;
    float getCurrentQuality() const override;
    float getRecordVolume() const override { return mMedia.recordVolume(); }
    std::shared_ptr<const Address> getRemoteAddress() const override { return mRemote; }
    std::shared_ptr<const Address> getToAddress() const override { return mTo; }
    std::string getCallId() const override { return mCallId; }
    std::shared_ptr<CallLog> getCallLog() const override { return mLog; }
    std::shared_ptr<const CallParams> getParams() const override { return mParams; }
    std::shared_ptr<const CallParams> getCurrentParams() const override { return mCurrentParams; }
    std::shared_ptr<const CallParams> getRemoteParams() const override { return mRemoteParams; }
    std::shared_ptr<Conference> getConference() const override;
    // The video side, which a conference draws per device.
    CallVideo &video() { return mVideo; }
    std::shared_ptr<Core> getCore() const override;

    int accept() override { return acceptWithParams(nullptr); }
    int acceptWithParams(std::shared_ptr<CallParams> params) override;
    int decline(Reason reason) override;
    int terminate() override;
    int terminateWithErrorInfo(std::shared_ptr<ErrorInfo> info) override;
    int pause() override;
    int resume() override;
    int update(std::shared_ptr<CallParams> params) override;
    int transferTo(std::shared_ptr<Address> target) override;
    int transferToAnother(std::shared_ptr<Call> dest) override;
    int sendDtmf(char digit) override;

    bool getMicrophoneMuted() const override { return mMedia.microphoneMuted(); }
    void setMicrophoneMuted(bool muted) override { mMedia.setMicrophoneMuted(muted); }
    bool getSpeakerMuted() const override { return mMedia.speakerMuted(); }
    void setSpeakerMuted(bool muted) override { mMedia.setSpeakerMuted(muted); }
    float getMicrophoneVolumeGain() const override { return mMedia.microphoneGain(); }
    void setMicrophoneVolumeGain(float gain) override { mMedia.setMicrophoneGain(gain); }
    float getSpeakerVolumeGain() const override { return mMedia.speakerGain(); }
    void setSpeakerVolumeGain(float gain) override { mMedia.setSpeakerGain(gain); }
    std::shared_ptr<const AudioDevice> getInputAudioDevice() const override { return mMedia.inputDevice(); }
    void setInputAudioDevice(std::shared_ptr<AudioDevice> device) override { useOwnDevice(true, std::move(device)); }
    std::shared_ptr<const AudioDevice> getOutputAudioDevice() const override { return mMedia.outputDevice(); }
    void setOutputAudioDevice(std::shared_ptr<AudioDevice> device) override { useOwnDevice(false, std::move(device)); }

    void startRecording() override;
    void stopRecording() override;
    // Another member records the conference this call carries: told as the peer's recording (getRemoteParams,
    // onRemoteRecording), as the focus itself never records.
    void setRecordedElsewhere(bool recorded);

    std::shared_ptr<const VideoSourceDescriptor> getVideoSource() const override { return mVideo.source(); }
    void setVideoSource(std::shared_ptr<const VideoSourceDescriptor> source) override;
    void *createNativeVideoWindowId() override { return mVideo.createRenderer(); }
    void setNativeVideoWindowId(void *id) override;

    bool getAuthenticationTokenVerified() const override;
    bool getZrtpCacheMismatchFlag() const override;
    std::string getLocalAuthenticationToken() const override;
    std::list<std::string> getRemoteAuthenticationTokens() const override;
    void checkAuthenticationTokenSelected(const std::string &token) override;
    void skipZrtpAuthentication() override;

    std::shared_ptr<const CallStats> getStats(StreamType type) const override;
    std::shared_ptr<const CallStats> getAudioStats() const override { return mMedia.stats(); }
    std::shared_ptr<const CallStats> getVideoStats() const override { return mVideo.stats(); }

    void addListener(std::shared_ptr<CallListener> listener) override { mListeners.add(std::move(listener)); }
    void removeListener(std::shared_ptr<CallListener> listener) override { mListeners.remove(listener); }

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

    // An incoming call waiting for an answer.
    bool ringing() const;
    bool answered() const { return mConnectedAt.has_value(); }

private:
    void saveConferenceLog();
    // The call's own capture (or playback) device: a running stream moves to it at once.
    void useOwnDevice(bool capture, std::shared_ptr<AudioDevice> device);
    bool openStream(const std::string &address);
    bool openVideo(const std::string &address);
    // Indication: a re-INVITE that only tells the peer whether we record; the call's state does not move.
    enum class Pending { None, Pause, Resume, Update, Indication };

    void setState(State state, const std::string &message);
    void createLog(const std::string &callId);
    // Our session description with the given direction, a new version each time.
    std::string localSdp(MediaDirection direction, const std::optional<AudioAgreement> &answer = std::nullopt);
    MediaDirection wantedDirection() const;
    // Starts or restarts the streams for what the last exchange settled (false when the SDP gives nothing usable);
    // tells the listeners when SDES keys start or encryption stops.
    bool applyMedia();
    // Takes the peer's session description when the message carries one we can use; one that is there but cannot
    // be used leaves its reason in the media's sdpFault().
    bool takeRemoteSdp(const sip_t *sip);
    void takeRemoteContact(const sip_t *sip);
    // The Contact parameter naming our end-to-end device, for peers that verify us; "" without one.
    std::string deviceInstance() const;
    // The peer's answer cannot carry our audio: the call ends, as not acceptable, by a CANCEL or a BYE.
    void endOnUnusableAnswer(bool cancel);
    // Our encrypted offer was refused with 488: the same call again with plain media, once, when encryption is
    // not mandatory. False when it does not apply.
    bool retryPlain(const sip_t *sip);
    // Our offer with RTCP feedback (the account's AVPF mode) was refused with 488: the same call again, once, in the
    // profile without it. False when it does not apply.
    bool retryWithoutFeedback(const sip_t *sip);
    // The same INVITE again on a new transaction, after a refusal sip.
    void offerAgain(const sip_t *sip);
    // Whether our offers name the feedback profiles.
    bool offersFeedback() const;
    // With record_aware, tells the peer by a re-INVITE that our recording started or stopped, once nothing else
    // is pending.
    void tellRecording();
    // A handshake on the media path settled: tell the listeners, or end a call whose media cannot be protected.
    void encryptionSettled(bool ok, const std::string &why);
    void sendInvite(const std::string &authorization, bool proxyAuthorization);
    bool answerChallenge(const sip_t *sip, bool proxy);
    void onInviteAnswer(int status, const std::string &phrase, const sip_t *sip);
    void onReinviteAnswer(int status, const std::string &phrase, const sip_t *sip);
    void onReinvite(const sip_t *sip);
    void onInfo(const sip_t *sip);
    void onNotify(const sip_t *sip);
    void onRefer(const sip_t *sip);
    // The dialog is over: End (or Error with the reason given before), then Released.
    void finish(const std::string &message);
    // Stops media and signalling and writes the log, telling no state.
    void close();
    // The same, telling not even of the log.
    void shutDown();
    void release();
    void fail(Reason reason, const std::string &message);
    int refuse(int status, const std::string &phrase);

    CallManager &mManager;
    Dir mDir;
    State mState = State::Idle;
    Reason mReason = Reason::None;
    bool mError = false;
    std::shared_ptr<const Address> mLocal;
    std::shared_ptr<const Address> mRemote;
    std::shared_ptr<const Address> mTo;
    std::shared_ptr<Account> mAccount;
    std::shared_ptr<CallParams> mParams;
    std::shared_ptr<CallParams> mCurrentParams;
    std::shared_ptr<CallParams> mRemoteParams;
    std::shared_ptr<storage::CallLogImpl> mLog;
    core::ListenerList<CallListener> mListeners;

    nua_handle_t *mHandle = nullptr;
    std::string mCallId;
    std::string mRequestUri;
    std::string mRoute;
    std::string mContact;
    // Where the peer's device answers (its Contact URI): the device a confirmed authentication code vouches for.
    std::string mRemoteContact;
    // The id of the peer's end-to-end device, when its Contact names one.
    std::string mRemoteInstance;
    // The peer's User-Agent (or Server) header: the name its device goes by.
    std::string mRemoteUserAgent;
    bool mRemoteIsFocus = false;
    bool mConference = false;
    bool mConferenceAskedHere = false;
    std::string mConferenceSubject;
    int mAuthAttempts = 0;
    // CSeq of the INVITE that answers a challenge; 0: the stack's own.
    std::uint32_t mNextCseq = 0;

    CallMedia mMedia;
    CallVideo mVideo;
    CallTransfer mTransfer;
    // The next hop of an outgoing call, whose TLS certificate must name it.
    sip::TlsExpectation mTlsExpectation;
    // What the Error state tells when the call ends on our refusal.
    std::string mErrorMessage;
    bool mPlainRetried = false;
    bool mFeedbackRetried = false;
    // What our last session description said about our recording.
    bool mToldRecording = false;
    bool mRecordedElsewhere = false;
    // What the peer's last session description said of its recording.
    bool mRemoteSdpRecording = false;
    // What the listeners last heard of the media's encryption.
    bool mToldEncrypted = false;
    // An offer received (incoming INVITE) waiting for our answer.
    bool mRemoteOffered = false;
    Pending mPending = Pending::None;
    // Our 2xx to the INVITE is not acknowledged yet: no new INVITE may start in the dialog before (RFC 3261 14.1).
    bool mAwaitingAck = false;
    std::shared_ptr<CallParams> mUpdateAfterAck;
    bool mPausedByUs = false;
    bool mPausedByPeer = false;
    bool mEnded = false;

    storage::CallOutcome mOutcome;
    std::optional<std::chrono::steady_clock::time_point> mConnectedAt;
    std::optional<std::chrono::steady_clock::time_point> mRingUntil;
};

} // namespace parlovox::call
