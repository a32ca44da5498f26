/*
 * Turns an offer/answer exchange into a running audio stream for one call. open() comes first: it
 * creates the stream and binds the port that localSdp() then advertises. takeRemoteSdp() stores
 * the peer's description, the security calls read it, agree() and setDirection() record the
 * outcome, and apply() combines these into stream parameters and starts the stream. Device changes
 * go through apply() again, so a move restarts the stream from the same stored state. Mute flags,
 * gains and chosen devices are kept here as well, so they can be set before the stream runs and
 * survive a restart.
 */
#include "call/call_media.hh"

#include <random>

#include <parlovox/audio_device.hh>
#include <parlovox/config.hh>
#include <parlovox/payload_type.hh>

#include "call/call_manager.hh"
#include "call/log_domain.hh"
#include "logging/log.hh"

namespace parlovox::call {

namespace {

// "sip/zrtp_key_agreements": ZRTP's key agreement types, preferred first, separated by commas (X255, DH3k).
std::vector<std::string> zrtpKeyAgreements(const Config &config) {
    // Empty entries are dropped but spaces are not trimmed. "X255,DH3k," gives two types: after
    // the last comma start equals the list's size, which substr() still accepts, and the empty
    // rest is skipped.
    std::vector<std::string> types;
    std::string list = config.getString("sip", "zrtp_key_agreements", "X255,DH3k");
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto comma = list.find(',', start);
        const std::string type = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!type.empty())
            types.push_back(type);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return types;
}

} // namespace

// The codec list is copied once, so offers and the reading of the peer's answers work from the
// same list even if the manager's codecs change during the call.
CallMedia::CallMedia(CallManager &manager) : mManager(manager), mOffered(manager.localCodecs()) {
    std::random_device random;
    mSdpSession = (static_cast<std::uint64_t>(random()) << 16) ^ random();
    // The version starts from the low 16 bits of the session id, leaving ample room to count up.
    // With id 0x12345678 it starts at 0x5678, and the first description carries 0x5679.
    mSdpVersion = mSdpSession & 0xffff;
}

CallMedia::~CallMedia() {
    // mSecurity is declared after mStream and so is destroyed before it, while the stream's
    // statistics listener uses mSecurity. Stopping here happens while both still exist.
    stop();
}

bool CallMedia::open(const std::string &address, const std::string &identity, std::weak_ptr<void> owner,
                     Events events) {
    mAddress = address;
    mSecurity.setContext({.sink = mManager.eventSink(),
                          .identity = [this, identity] { return mManager.dtlsIdentities().forIdentity(identity); },
                          .zrtpCache = [this] { return mManager.zrtpCache(); },
                          .zrtpKeyAgreements = zrtpKeyAgreements(mManager.host().callConfig()),
                          .settled =
                              [owner, events](bool ok, const std::string &why) {
                                  // The owner is held weakly so that these callbacks don't keep
                                  // the call alive; the lock keeps it alive just while the event
                                  // is delivered.
                                  if (auto alive = owner.lock())
                                      events.encryptionSettled(ok, why);
                              }});
    mStream = std::make_unique<media::AudioStream>(mManager.eventSink());
    mStream->setListener({.onStatsUpdated =
                              [this, owner, events](const CallStats &stats) {
                                  if (auto alive = owner.lock()) {
                                      // A copy of the stream's figures, which the security side
                                      // completes. A new CallStats is made for each update, so one
                                      // handed out earlier doesn't change under its reader.
                                      auto values = stats.values();
                                      mSecurity.describe(values);
                                      mStats = std::make_shared<CallStats>(values);
                                      events.statsUpdated(mStats);
                                  }
                              },
                          .onDtmfReceived =
                              [owner, events](char digit) {
                                  if (auto alive = owner.lock())
                                      events.dtmfReceived(digit);
                              }});
    // The listeners are in place before the port is bound, and the port must be bound before
    // localSdp() can announce it.
    return mStream->bind(mAddress);
}

std::string CallMedia::localSdp(MediaDirection direction, const CallParams &params, bool recording, bool feedback,
                                const std::optional<AudioAgreement> &answer) {
    SdpSession session;
    session.originAddress = mAddress;
    session.sessionId = mSdpSession;
    session.version = ++mSdpVersion;
    SdpAudio audio;
    audio.port = mStream ? mStream->localRtpPort() : 0;
    // A stream the offer disabled is disabled in the answer too.
    if (answer && mRemoteSdp && mRemoteSdp->audio && mRemoteSdp->audio->port == 0)
        audio.port = 0;
    audio.direction = direction;
    audio.recording = recording && mManager.host().callConfig().getBool("app", "record_aware", false);
    if (answer) {
        // An answer names the one agreed codec, plus telephone-event when its number isn't
        // negative. An offer lists the whole of mOffered.
        audio.codecs.push_back(answer->codec);
        audio.rtcpMux = mRemoteSdp && mRemoteSdp->audio && mRemoteSdp->audio->rtcpMux;
        if (answer->telephoneEvent >= 0)
            audio.codecs.push_back({answer->telephoneEvent, "telephone-event", answer->telephoneEventRate, 1, "0-15"});
        mSecurity.writeAnswer(audio);
        // In an answer the caller's feedback argument is overridden by what the peer offered.
        feedback = mRemoteSdp && mRemoteSdp->audio && mRemoteSdp->audio->feedback();
    } else {
        audio.codecs = mOffered;
        audio.rtcpMux = true;
        mSecurity.writeOffer(audio, params.getMediaEncryption(), encryptionMandatory());
    }
    // Done after writeOffer() or writeAnswer(), which are handed audio to modify, so that feedback
    // is added to the profile as they leave it.
    audio.profile = withFeedback(audio.profile, feedback);
    session.audio = audio;
    return formatSdp(session);
}

bool CallMedia::takeRemoteSdp(const std::string &body, const std::string &callId) {
    auto parsed = parseSdp(body);
    // An empty fault means accepted, so a good description also clears the reason left by an
    // earlier bad one.
    mSdpFault = parsed ? checkAudio(*parsed) : "not a session description";
    if (!mSdpFault.empty()) {
        log(LogLevel::Warning, LogDomain, "call " + callId + ": peer's session description refused, " + mSdpFault);
        return false;
    }
    // Replaced only on success: after a refused re-INVITE, the previous description stays in force
    // and a later apply() still uses it.
    mRemoteSdp = std::move(parsed);
    return true;
}

std::shared_ptr<CallParams> CallMedia::remoteParams() const {
    // Needs a description with audio to have been taken, as do the two security calls below; none
    // of them checks for it.
    auto remote = std::make_shared<CallParams>();
    remote->setAudioDirection(mRemoteSdp->audio->direction);
    remote->setRecording(mRemoteSdp->audio->recording);
    remote->setMediaEncryption(MediaSecurity::describedBy(*mRemoteSdp->audio));
    return remote;
}

bool CallMedia::encryptionMandatory() const {
    // The core's setting, whatever the call asked: plain media is neither sent nor accepted while it is on.
    return mManager.host().callConfig().getBool("sip", "media_encryption_mandatory", false);
}

bool CallMedia::takeOfferSecurity() {
    return mSecurity.takeOffer(*mRemoteSdp->audio, encryptionMandatory());
}

bool CallMedia::takeAnswerSecurity() {
    return mSecurity.takeAnswer(*mRemoteSdp->audio, encryptionMandatory());
}

void CallMedia::prepare() {
    if (mStream)
        mStream->prepare();
}

void CallMedia::stop() {
    if (mStream)
        mStream->stop();
}

bool CallMedia::apply(CallParams &current) {
    // A remote port of 0 means the peer disabled the stream, so there is nothing to start. Every
    // failure return in this method leaves current untouched.
    if (!mStream || !mRemoteSdp || !mRemoteSdp->audio || mRemoteSdp->audio->port == 0 || !mAgreement)
        return false;
    const auto &remote = *mRemoteSdp->audio;
    if (!mStream->setRemote(remote.address, remote.port, remote.rtcpPort))
        return false;
    media::AudioStreamParams params;
    params.sendPayload = {mAgreement->codec.number, mAgreement->codec.name, mAgreement->codec.clockRate,
                          mAgreement->codec.channels};
    for (const auto &other : mAgreement->alsoReceived)
        params.receivePayloads.push_back({other.number, other.name, other.clockRate, other.channels});
    params.telephoneEventNumber = mAgreement->telephoneEvent;
    params.telephoneEventRate = mAgreement->telephoneEventRate;
    params.direction = mDirection;
    // Both offer and answer said a=rtcp-mux: the answer only says it when the offer did.
    params.rtcpMux = remote.rtcpMux;
    params.echoCancellation = mManager.host().callConfig().getBool("sound", "echo_cancellation", true);
    params.echoDelayMs = mManager.host().callConfig().getInt("sound", "ec_delay_ms", 0);
    // Filled in before start(), so a stream whose protection can't be provided is not started with
    // these parameters.
    if (!mSecurity.protection(params.protection, params.rtcpProtection, params.rtcpMux))
        return false;
    auto &cards = mManager.soundCards();
    params.captureCard = mInputDevice ? cards.find(mInputDevice->getId()) : nullptr;
    params.playbackCard = mOutputDevice ? cards.find(mOutputDevice->getId()) : nullptr;
    // Covers both a call without its own device and one whose device find() doesn't return: either
    // way the core's card is used.
    if (!params.captureCard)
        params.captureCard = mManager.captureCard();
    if (!params.playbackCard)
        params.playbackCard = mManager.playbackCard();
    // The wrappers receive the shared gain pointers, not their values, so setMicrophoneGain() and
    // setSpeakerGain() store into the same atomics without a restart.
    params.captureCard = std::make_shared<GainCard>(params.captureCard, mMicGain, mSpeakerGain);
    params.playbackCard = std::make_shared<GainCard>(params.playbackCard, mMicGain, mSpeakerGain);
    // The call's own sound replaces the ringing and tones the core plays.
    mManager.audioStarting();
    // A restart (device move, re-INVITE, resume) goes on writing the recording already open.
    if (!mStream->start(params))
        return false;
    // Repeated after each start, because the mute may have been chosen before there was a stream
    // to receive it.
    mStream->setMicrophoneMuted(mMicMuted);
    mStream->setSpeakerMuted(mSpeakerMuted);
    current.setAudioDirection(mDirection);
    // Reports the encryption that was settled, which may differ from what the call's params asked
    // for.
    current.setMediaEncryption(mSecurity.settled());
    current.setUsedAudioPayloadType(std::make_shared<PayloadType>(mAgreement->codec.name, mAgreement->codec.clockRate,
                                                                  mAgreement->codec.channels, mAgreement->codec.number,
                                                                  mAgreement->codec.fmtp));
    return true;
}

bool CallMedia::followCoreDevice(bool capture, const std::shared_ptr<AudioDevice> &device, CallParams &current) {
    // A call with its own device for this side ignores the core's change. A stopped one needs
    // nothing now, since apply() asks the manager for the core's card at its next start.
    if ((capture ? mInputDevice : mOutputDevice) || !running())
        return false;
    if (!apply(current))
        log(LogLevel::Warning, LogDomain, "the stream could not move to " + (device ? device->getId() : "no device"));
    return true;
}

bool CallMedia::useDevice(bool capture, std::shared_ptr<AudioDevice> device, CallParams &current) {
    const auto idInUse = [this, capture] {
        const auto used = deviceInUse(capture);
        return used ? used->getId() : std::string();
    };
    // Must be read before the assignment below. If the call runs on the core's card A and is given
    // A as its own, both ids match and the stream isn't restarted, yet followCoreDevice() will no
    // longer move it.
    const std::string before = idInUse();
    (capture ? mInputDevice : mOutputDevice) = std::move(device);
    const std::string after = idInUse();
    // When the stream isn't running the choice is still stored, and the next apply() uses it.
    if (before == after || !running())
        return false;
    if (!apply(current))
        log(LogLevel::Warning, LogDomain, "the stream could not move to " + after);
    return true;
}

std::shared_ptr<AudioDevice> CallMedia::deviceInUse(bool capture) const {
    if (const auto &own = capture ? mInputDevice : mOutputDevice)
        return own;
    const auto card = capture ? mManager.captureCard() : mManager.playbackCard();
    // A new object on each call, so devices from here must be compared by id, not by pointer.
    return card ? std::make_shared<AudioDevice>(card->device()) : nullptr;
}

bool CallMedia::startRecording(const std::string &path, std::optional<media::AudioFileWriter::VideoTrack> video) {
    if (path.empty() || !running())
        return false;
    return mStream->startRecording(path, video);
}

void CallMedia::stopRecording() {
    if (mStream)
        mStream->stopRecording();
}

void CallMedia::setMicrophoneMuted(bool muted) {
    // Remembered even without a stream; apply() hands it on once one starts.
    mMicMuted = muted;
    if (mStream)
        mStream->setMicrophoneMuted(muted);
}

void CallMedia::setSpeakerMuted(bool muted) {
    mSpeakerMuted = muted;
    if (mStream)
        mStream->setSpeakerMuted(muted);
}

} // namespace parlovox::call
