/*
 * Negotiates the video section of a call's SDP and runs the stream that follows from it.
 * localSection writes our offer or answer and takeRemote reads the peer's; whichever completes the
 * exchange leaves its result in mAgreement, or clears it when video is refused. apply then turns
 * that agreement and the call's parameters into a running stream, or stops it. The encryption of
 * video follows that of the audio section, which is why our audio section has to be written first
 * and passed in. open must come before any of this can give video, since it creates the stream and
 * binds the port that the descriptions name.
 */
#include "call/call_video.hh"

#include <strings.h>

#include <algorithm>

#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>
#include <parlovox/video.hh>

#include "call/call_manager.hh"
#include "core/core_devices.hh"
#include "core/core_video.hh"
#include "logging/log.hh"
#include "media/dtls_srtp.hh"
#include "media/nf_graph.hh"
#include "media/srtp_session.hh"
#include "media/zrtp_shared_keys.hh"
#include "text/base64.hh"
#include "video/log_domain.hh"
#include "video/renderers.hh"
#include "video/screen_source.hh"
#include "video/video_definition_table.hh"

namespace parlovox::call {

namespace {

// The engine's own codec, always there for the refusal of an offer that named none.
constexpr const char *BuiltIn = "VP8";

// Encoding names in SDP are compared without regard to case, so "vp8" from a peer matches our
// "VP8".
bool sameName(const std::string &a, const std::string &b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The encryption of the audio section of one of our descriptions.
// What the audio section of our description settled, which the video section follows.
struct AudioBeside {
    MediaEncryption encryption = MediaEncryption::None;
    bool feedback = false;
};

// Reads back the audio section we have just written instead of asking for its settings again. A
// description that doesn't parse or has no audio gives no encryption and no feedback.
AudioBeside audioBeside(const std::string &description) {
    const auto session = parseSdp(description);
    if (!session || !session->audio)
        return {};
    return {MediaSecurity::describedBy(*session->audio), session->audio->feedback()};
}

std::string sizeOf(int width, int height) {
    return video::nameOfSize(width, height);
}

} // namespace

// Takes the enabled payload types in the core's order, which becomes the order of our offers. A
// type with neither the built-in codec nor a plugin behind it is left out, so each entry of
// mCodecs can be run. The list is made once: a payload type switched on or off later doesn't
// change this object.
CallVideo::CallVideo(CallManager &manager) : mManager(manager) {
    const auto &core = *manager.host().coreHandle();
    for (const auto &type : core.getVideoPayloadTypes()) {
        if (!type->enabled())
            continue;
        std::shared_ptr<const video::VideoCodec> codec;
        if (type->getMimeType() == BuiltIn)
            codec = video::VideoCodec::vp8();
        else if (const auto *desc =
                     core::CoreDevices::of(core).factory()->codecs.find(NF_MEDIA_VIDEO, type->getMimeType().c_str()))
            codec = video::VideoCodec::fromPlugin(*desc,
                                                  core::CoreDevices::of(core).factory()->codecs.bitRateFunction(desc));
        if (codec)
            mCodecs.push_back({{type->getNumber(), type->getMimeType(), 90000, 1, type->getRecvFmtp()}, codec});
    }
}

// Finds our codec for one line of the peer's, or null. The returned pointer points into mCodecs,
// which is filled in the constructor, so it holds as long as this object. An H264 line without
// packetization-mode=1 is turned down at once, since a missing parameter means mode 0.
const CallVideo::LocalCodec *CallVideo::localFor(const SdpCodec &theirs) const {
    if (theirs.clockRate != 90000)
        return nullptr;
    for (const auto &local : mCodecs) {
        if (!sameName(local.line.name, theirs.name))
            continue;
        // Single NAL units only (mode 0) would need an encoder that keeps every unit within a packet.
        if (sameName(theirs.name, "H264") && fmtpParameter(theirs.fmtp, "packetization-mode") != "1")
            return nullptr;
        return &local;
    }
    return nullptr;
}

// The peer's order decides, not ours. If it lists H264 in mode 0 and then VP8, and we have both,
// the H264 line is passed over and VP8 is chosen. The choice keeps the peer's line as well,
// because its payload number is the one used.
std::optional<CallVideo::Choice> CallVideo::firstShared(const std::vector<SdpCodec> &theirs) const {
    for (const auto &candidate : theirs)
        if (const auto *local = localFor(candidate))
            return Choice{candidate, local};
    return std::nullopt;
}

CallVideo::~CallVideo() {
    stop();
}

// Keeps security as a plain pointer, so it must outlive this object's use of it. The stream's
// listeners capture this, which is why each one locks owner before touching a member: if the call
// is already gone the event is dropped, and if not, the lock keeps it alive until the callback
// returns. The parameters are captured weakly too, so the stream doesn't prolong their life.
bool CallVideo::open(const std::string &address, std::weak_ptr<void> owner, std::shared_ptr<CallParams> current,
                     MediaSecurity &security, Events events) {
    mSecurity = &security;
    mOwner = owner;
    mCurrent = current;
    mEvents = std::move(events);
    mStream = std::make_unique<video::VideoStream>(mManager.eventSink());
    std::weak_ptr<CallParams> weakCurrent = current;
    mStream->setListener(
        {.onStatsUpdated =
             [this, owner, weakCurrent](const video::VideoStreamStats &stats) {
                 auto alive = owner.lock();
                 if (!alive)
                     return;
                 // A width of 0 means there is no picture in that direction yet, and is passed on
                 // as no definition instead of a size of 0 by 0.
                 if (auto params = weakCurrent.lock())
                     params->setVideoFigures(
                         stats.sentWidth ? std::make_shared<VideoDefinition>(sizeOf(stats.sentWidth, stats.sentHeight),
                                                                             stats.sentWidth, stats.sentHeight)
                                         : nullptr,
                         stats.receivedWidth
                             ? std::make_shared<VideoDefinition>(sizeOf(stats.receivedWidth, stats.receivedHeight),
                                                                 stats.receivedWidth, stats.receivedHeight)
                             : nullptr,
                         stats.sentFramesPerSecond, stats.receivedFramesPerSecond);
                 mStats = std::make_shared<CallStats>(stats.stats);
                 if (mEvents.statsUpdated)
                     mEvents.statsUpdated(mStats);
             },
         .onFirstFrameDecoded =
             [this, owner] {
                 if (auto alive = owner.lock(); alive && mEvents.frameDecoded)
                     mEvents.frameDecoded();
             },
         .onSourceFailed =
             [this, owner] {
                 auto alive = owner.lock();
                 if (!alive || !mEvents.sourceFailed)
                     return;
                 mEvents.sourceFailed(mSource ? "screen sharing"
                                              : core::CoreVideo::of(*mManager.host().coreHandle()).device());
             }});
    return mStream->bind(address);
}

// The direction we would like before the peer's and the audio's are taken into account; Invalid
// means no video at all. Video that the parameters don't ask for can still come about when
// answering, through the automatic acceptance setting, but not in an offer of ours.
MediaDirection CallVideo::wanted(const CallParams &params, bool answering) const {
    const auto &config = mManager.host().callConfig();
    MediaDirection direction = MediaDirection::Invalid;
    if (params.videoEnabled())
        direction = params.getVideoDirection();
    else if (answering && config.getBool("video", "automatically_accept", true))
        direction = static_cast<MediaDirection>(config.getInt("video", "automatically_accept_direction", 2));
    if (direction == MediaDirection::Invalid)
        return direction;
    // Camera off (and nothing shared) keeps the peer's pictures coming and stops ours.
    if (!params.cameraEnabled() && !params.screenSharingEnabled())
        direction = intersect(direction, MediaDirection::RecvOnly);
    return direction;
}

void CallVideo::conferenceLines(SdpVideo &video, const CallParams &params) const {
    if (!mConference)
        return;
    video.layout = params.getConferenceVideoLayout() == Conference::Layout::ActiveSpeaker ? "active-speaker" : "grid";
    // Sharing is announced as soon as it is asked for: the source may follow once the others have been told.
    if (params.screenSharingEnabled())
        video.content = "slides";
}

// Writes our fingerprint and role into the section, and returns false, leaving the section
// untouched, when there is no DTLS identity. An answer passes the role it has worked out. An offer
// passes none for a new association, and the present one when an association already runs.
bool CallVideo::writeDtls(SdpVideo &video, const std::optional<DtlsRole> &role) {
    const auto &identity = mSecurity ? mSecurity->dtlsIdentity() : std::nullopt;
    if (!identity)
        return false;
    // An answer keeps the offer's DTLS profile (with or without feedback).
    if (!video.dtls())
        video.profile = "UDP/TLS/RTP/SAVP";
    video.fingerprint = identity->fingerprint;
    // A running association keeps its roles; a new one lets the answerer choose (RFC 5763 5).
    video.setup = role ? (role->client ? "active" : "passive") : "actpass";
    return true;
}

std::string CallVideo::localSection(const CallParams &params, const std::string &audioSection,
                                    MediaDirection audioDirection, bool answer) {
    SdpVideo video;
    video.port = mStream ? mStream->localRtpPort() : 0;
    const AudioBeside audio = audioBeside(audioSection);
    const MediaEncryption beside = audio.encryption;
    const bool usable = !mCodecs.empty() && mStream && mSecurity;
    if (answer) {
        // Answering drops an offer of ours that is still open, so a late answer to it finds
        // nothing to settle.
        mPendingOffer.reset();
        if (!mRemoteOffer)
            return {};
        const SdpVideo &offer = *mRemoteOffer;
        // Once video has had a section, it keeps one: SDP doesn't let a later offer drop a media
        // line, so from here on an offer without video writes a section with port 0 instead of
        // nothing.
        mInSession = true;
        const auto choice = firstShared(offer.codecs);
        // The offer is turned round to our point of view, then narrowed by what we want and by the
        // audio direction. An offer of SendOnly becomes RecvOnly for us, even if we would like to
        // send as well. An Invalid audio direction narrows nothing.
        MediaDirection direction = intersect(reverse(offer.direction), wanted(params, true));
        direction = intersect(direction, audioDirection == MediaDirection::Invalid ? direction : audioDirection);
        std::optional<CryptoAnswer> crypto;
        if (offer.secure())
            crypto = answerCryptoOffer(offer.cryptos);
        // RFC 4145: a side that names no role is active. We take the role the offerer left us.
        std::optional<DtlsRole> dtls;
        // An offer of "active" or of no role makes us the server; "actpass" or "passive" makes us
        // the client, and writeDtls then answers "active". DTLS video is taken only when the audio
        // beside it uses DTLS too.
        if (offer.dtls() && beside == MediaEncryption::DTLS && MediaSecurity::usableFingerprint(offer.fingerprint))
            dtls = DtlsRole{!(offer.setup == "active" || offer.setup.empty()), offer.fingerprint};
        // Plain video goes beside plain audio, or beside ZRTP audio whose session keys it.
        const bool keyed = offer.secure() ? crypto.has_value()
                           : offer.dtls()
                               ? dtls.has_value()
                               : offer.plain() && (beside == MediaEncryption::None || beside == MediaEncryption::ZRTP);
        video.profile = offer.profile;
        // writeDtls stands last because it changes the section, so it runs only when all else is
        // acceptable. It returns false without an identity, and then the offer is refused.
        const bool acceptable = usable && choice && offer.port != 0 && direction != MediaDirection::Invalid &&
                                checkVideo(offer).empty() && keyed && (!dtls || writeDtls(video, dtls));
        // A refusal still needs a section in the answer, with port 0 and at least one codec: the
        // shared one, else those of the offer, else VP8 under number 97. Clearing the agreement
        // makes the next apply stop a stream left from an earlier exchange.
        if (!acceptable) {
            mAgreement.reset();
            video.port = 0;
            video.fingerprint.clear();
            video.setup.clear();
            video.codecs = choice ? std::vector<SdpCodec>{choice->theirs} : offer.codecs;
            if (video.codecs.empty())
                video.codecs.push_back({97, BuiltIn, 90000, 1, {}});
            video.direction = MediaDirection::Inactive;
            return formatSdpVideo(video);
        }
        // The offer's number, with what we can take of the codec.
        video.codecs = {{choice->theirs.number, choice->local->line.name, 90000, 1, choice->local->line.fmtp}};
        video.direction = direction;
        conferenceLines(video, params);
        Agreement agreement{
            choice->theirs.number, direction, offer.address, offer.port, offer.rtcpPort, {}, {}, false, false, false,
            choice->local->codec};
        if (crypto) {
            video.cryptos = {crypto->line};
            agreement.srtp = crypto->agreement;
        }
        agreement.dtls = dtls;
        // Video carries no ZRTP lines of its own here: a plain offer beside ZRTP audio is what
        // marks it as keyed by that session.
        agreement.zrtp = !offer.secure() && !offer.dtls() && beside == MediaEncryption::ZRTP;
        agreement.rtcpMux = video.rtcpMux = offer.rtcpMux;
        // Our answer asks for generic NACK too; it is used when the offer did.
        agreement.nack = offer.nack;
        mAgreement = agreement;
        return formatSdpVideo(video);
    }
    MediaDirection direction = wanted(params, false);
    if (direction != MediaDirection::Invalid && audioDirection != MediaDirection::Invalid)
        direction = intersect(direction, audioDirection);
    // With DTLS audio, video can be offered only if we have an identity to write. Otherwise it is
    // left out, or written with port 0 if the session already has a video section.
    const bool offered = usable && direction != MediaDirection::Invalid &&
                         (beside != MediaEncryption::DTLS || mSecurity->dtlsIdentity());
    if (!offered && !mInSession) {
        mPendingOffer.reset();
        return {};
    }
    mInSession = true;
    video.codecs.clear();
    for (const auto &local : mCodecs)
        video.codecs.push_back(local.line);
    if (video.codecs.empty())
        video.codecs.push_back({97, BuiltIn, 90000, 1, {}});
    video.direction = offered ? direction : MediaDirection::Inactive;
    video.rtcpMux = offered;
    if (!offered)
        video.port = 0;
    if (offered && beside == MediaEncryption::SRTP) {
        // The keys are made once and used again in later offers, so a new offer alone doesn't
        // change them.
        if (mLocalCryptos.empty())
            mLocalCryptos = makeCryptoOffer();
        video.profile = "RTP/SAVP";
        video.cryptos = mLocalCryptos;
    } else if (offered && beside == MediaEncryption::DTLS) {
        // mDtlsRole counts only while an association exists. Without one the offer says "actpass"
        // and the answerer picks.
        writeDtls(video, mDtls ? mDtlsRole : std::nullopt);
    }
    // Done after the profile has been set for SRTP or DTLS, so that the feedback variant is made
    // from the final profile.
    video.profile = withFeedback(video.profile, audio.feedback);
    conferenceLines(video, params);
    // Kept for takeRemote, which accepts ZRTP keys for video only if the offer was written beside
    // ZRTP audio.
    mOfferedBeside = beside;
    mPendingOffer = video;
    return formatSdpVideo(video);
}

// Stores an offer for localSection to answer, or settles our pending offer with an answer. An
// answer without a pending offer changes nothing in the agreement.
void CallVideo::takeRemote(const std::string &body, bool offer) {
    auto remote = parseSdpVideo(body);
    mRemoteLast = remote;
    if (offer) {
        mRemoteOffer = remote;
        return;
    }
    const auto ours = std::move(mPendingOffer);
    // Moving from an optional leaves it holding a moved-from value, so it has to be reset for the
    // offer to count as used up.
    mPendingOffer.reset();
    if (!ours)
        return;
    // Cleared before the checks, so that each early return below means no video: the next apply
    // finds no agreement and stops the stream.
    mAgreement.reset();
    if (!remote || remote->port == 0 || ours->port == 0 || !checkVideo(*remote).empty())
        return;
    // The answer names what was taken of our offer; its first one that we offered is the one sent.
    std::optional<Choice> choice;
    for (const auto &candidate : remote->codecs)
        if (const auto *local = localFor(candidate);
            local && std::any_of(ours->codecs.begin(), ours->codecs.end(),
                                 [&](const SdpCodec &offered) { return sameName(offered.name, local->line.name); })) {
            choice = Choice{candidate, local};
            break;
        }
    if (!choice)
        return;
    // Both directions are seen from our side: if we offered SendRecv and the peer answers
    // RecvOnly, the reversed SendOnly is what remains. The payload number is the one in the
    // answer.
    Agreement agreement{choice->theirs.number,
                        intersect(ours->direction, reverse(remote->direction)),
                        remote->address,
                        remote->port,
                        remote->rtcpPort,
                        {},
                        {},
                        false,
                        false,
                        false,
                        choice->local->codec};
    const auto session = parseSdp(body);
    const MediaEncryption audio =
        session && session->audio ? MediaSecurity::describedBy(*session->audio) : MediaEncryption::None;
    if (!ours->cryptos.empty() || ours->dtls()) {
        // A plain answer to our encrypted video is taken only with plain audio beside it.
        if (remote->secure() && !ours->cryptos.empty()) {
            agreement.srtp = readCryptoAnswer(remote->cryptos, ours->cryptos);
            if (!agreement.srtp)
                return;
        } else if (remote->dtls() && ours->dtls()) {
            if (!MediaSecurity::usableFingerprint(remote->fingerprint))
                return;
            // The answerer took a role; an answer naming none is active (RFC 4145).
            agreement.dtls = DtlsRole{remote->setup == "passive", remote->fingerprint};
        } else if (remote->secure() || remote->dtls() || audio != MediaEncryption::None) {
            return;
        }
    } else if (remote->secure() || remote->dtls()) {
        return;
    } else if (mOfferedBeside == MediaEncryption::ZRTP && audio == MediaEncryption::ZRTP) {
        agreement.zrtp = true;
    } else if (audio != MediaEncryption::None) {
        return;
    }
    // One port for RTP and RTCP needs both sides to agree; if either leaves it out, RTCP keeps its
    // own port.
    agreement.rtcpMux = ours->rtcpMux && remote->rtcpMux;
    agreement.nack = remote->nack;
    mAgreement = agreement;
}

// Describes the last section received, whether offer or answer. If there was none, or its port was
// 0, the parameters stay as they were given.
void CallVideo::describeRemote(CallParams &remote) const {
    if (!mRemoteLast || mRemoteLast->port == 0)
        return;
    remote.enableVideo(true);
    remote.setVideoDirection(mRemoteLast->direction);
}

std::shared_ptr<video::VideoSource> CallVideo::makeSource(const CallParams &params) const {
    // Until a screen or window has been chosen, a share sends nothing rather than the camera.
    if (params.screenSharingEnabled())
        return mSource ? video::openScreenSource(*mSource) : nullptr;
    if (!params.cameraEnabled() || !mManager.host().callConfig().getBool("video", "capture", true))
        return nullptr;
    return core::CoreVideo::of(*mManager.host().coreHandle()).openDevice();
}

// Brings the stream in line with the agreement, and can be called again after each exchange or
// change of parameters. The current parameters are updated first, also when video is off, so that
// they then show no video and no payload type.
void CallVideo::apply(const CallParams &params) {
    auto current = mCurrent.lock();
    const bool running = mStream && mAgreement && mAgreement->port != 0 &&
                         mAgreement->direction != MediaDirection::Inactive &&
                         mAgreement->direction != MediaDirection::Invalid;
    if (current) {
        current->enableVideo(running);
        if (running)
            current->setVideoDirection(mAgreement->direction);
        current->setUsedVideoPayloadType(
            running ? std::make_shared<PayloadType>(mAgreement->codec->name(), 90000, 1, mAgreement->number, "", "")
                    : nullptr);
        if (mConference)
            current->setConferenceVideoLayout(params.getConferenceVideoLayout());
    }
    if (!running) {
        stop();
        return;
    }
    const auto &config = mManager.host().callConfig();
    const std::string definition = config.getString("video", "size", "vga");
    // Joins the values whose change has to restart the stream: remote address and ports, codec,
    // direction, keys, size, camera and sharing. If it equals the one the stream was started with,
    // nothing is touched and the pictures go on through a mere refresh of the session. Another
    // setting that should take effect during a call has to be added here.
    const std::string signature =
        mAgreement->address + " " + std::to_string(mAgreement->port) + " " + std::to_string(mAgreement->rtcpPort) +
        " " + mAgreement->codec->name() + " " + std::to_string(mAgreement->number) + " " +
        std::to_string(static_cast<int>(mAgreement->direction)) + " " +
        (mAgreement->srtp ? text::base64Encode(mAgreement->srtp->receiveKey) : "-") + " " +
        (mAgreement->dtls
             ? (mAgreement->dtls->client ? "dtls-client " : "dtls-server ") + mAgreement->dtls->peerFingerprint
             : "-") +
        (mAgreement->zrtp ? " zrtp " : " - ") + (mAgreement->rtcpMux ? "mux " : "") +
        (mAgreement->nack ? "nack " : "") + definition + " " + std::to_string(params.cameraEnabled()) +
        std::to_string(params.screenSharingEnabled()) + " " +
        (mSource ? std::to_string(static_cast<int>(mSource->getScreenSharingType())) + ":" +
                       std::to_string(mSource->value())
                 : "camera");
    if (signature == mRunning && mStream->isRunning())
        return;
    if (!mStream->setRemote(mAgreement->address, mAgreement->port, mAgreement->rtcpPort)) {
        stop();
        return;
    }
    video::VideoStreamParams streamParams;
    streamParams.payloadNumber = mAgreement->number;
    streamParams.codec = mAgreement->codec;
    streamParams.direction = mAgreement->direction;
    // The stream takes its definition as an index into the table, so the configured name is looked
    // up and then searched for by name.
    const auto &table = video::definitions();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == video::definitionNamed(definition).name)
            streamParams.definition = i;
    streamParams.rtcpMux = mAgreement->rtcpMux;
    streamParams.nack = mAgreement->nack;
    streamParams.stillPictureWhenSilent = !(params.screenSharingEnabled() && mSource);
    // 25 unless configured; 0 becomes 1 and 120 becomes 60.
    streamParams.framesPerSecond = std::clamp(config.getInt("video", "framerate", 25), 1, 60);
    // Comes before the source is opened and the stream started, so that failing to set up an
    // agreed encryption ends in no video and not in plain RTP.
    if (!protection(streamParams.protection, streamParams.rtcpProtection)) {
        log(LogLevel::Warning, video::LogDomain, "no protection for the video stream: video stays off");
        stop();
        return;
    }
    // The source is opened only if we send, so a call that only receives doesn't open the camera.
    if (mAgreement->direction == MediaDirection::SendRecv || mAgreement->direction == MediaDirection::SendOnly)
        streamParams.source = makeSource(params);
    // A failed start leaves the signature empty, so the next apply tries again even with the same
    // values.
    mRunning = mStream->start(streamParams) ? signature : std::string();
    if (!mRunning.empty())
        log(LogLevel::Message, video::LogDomain,
            std::string("video stream started, ") + (mAgreement->srtp   ? "SRTP with SDES keys"
                                                     : mAgreement->dtls ? "DTLS-SRTP"
                                                     : mAgreement->zrtp ? "SRTP with keys of the ZRTP session"
                                                                        : "plain RTP"));
}

// Fills in the packet protection for the agreement. False means that agreed keys can't be had;
// true with both pointers null means plain RTP. rtcpProtection is set only for DTLS without
// rtcp-mux.
bool CallVideo::protection(std::shared_ptr<media::PacketProtection> &protection,
                           std::shared_ptr<media::PacketProtection> &rtcpProtection) {
    protection.reset();
    rtcpProtection.reset();
    if (mAgreement->srtp) {
        protection = media::SrtpSession::create(mAgreement->srtp->suite, mAgreement->srtp->sendKey,
                                                mAgreement->srtp->receiveKey);
        return protection != nullptr;
    }
    if (mAgreement->dtls) {
        const auto &identity = mSecurity->dtlsIdentity();
        if (!identity)
            return false;
        const auto settled = [owner = mOwner](bool ok, const std::string &why) {
            if (!ok && owner.lock())
                log(LogLevel::Warning, video::LogDomain, "video encryption failed, " + why);
        };
        const auto &role = *mAgreement->dtls;
        // An association is kept over restarts of the stream as long as role and peer fingerprint
        // stay the same, so a change of size, for example, needs no new handshake. When either
        // changes, the RTCP association is dropped along with it, since it was made for the old
        // peer values.
        if (!mDtls || mDtlsRole != mAgreement->dtls) {
            mDtls =
                media::DtlsSrtp::create(*identity, role.client, role.peerFingerprint, mManager.eventSink(), settled);
            mDtlsRtcp.reset();
            mDtlsRole = mAgreement->dtls;
        }
        // Without rtcp-mux the RTCP port has a handshake of its own.
        if (!mAgreement->rtcpMux && !mDtlsRtcp)
            mDtlsRtcp =
                media::DtlsSrtp::create(*identity, role.client, role.peerFingerprint, mManager.eventSink(), settled);
        protection = mDtls;
        rtcpProtection = mAgreement->rtcpMux ? nullptr : mDtlsRtcp;
        return protection != nullptr && (mAgreement->rtcpMux || rtcpProtection != nullptr);
    }
    if (mAgreement->zrtp) {
        if (!mSecurity->zrtp())
            return false;
        // Made once from the audio's ZRTP session and used again at later restarts.
        if (!mZrtpKeys)
            mZrtpKeys = std::make_shared<media::ZrtpSharedKeys>(mSecurity->zrtp(), "video");
        protection = mZrtpKeys;
    }
    return true;
}

// Leaves the agreement and the DTLS and ZRTP objects in place, so a later apply can start again
// from them. Calling it without a stream, or twice, does no harm to the state kept here.
void CallVideo::stop() {
    mRunning.clear();
    if (mStream)
        mStream->stop();
}

// Gives the size for a recording's video track, or nothing if no VP8 is being received. Codecs are
// compared by pointer, which fits because the constructor takes the built-in codec from the same
// vp8() call.
std::optional<media::AudioFileWriter::VideoTrack> CallVideo::recordingTrack() const {
    // The recording's video track is VP8: other video leaves the recording with sound only.
    if (mRunning.empty() || !mAgreement || mAgreement->codec != video::VideoCodec::vp8() ||
        (mAgreement->direction != MediaDirection::SendRecv && mAgreement->direction != MediaDirection::RecvOnly))
        return std::nullopt;
    // mStream needs no check: mRunning is filled only by apply after a successful start.
    const auto stats = mStream->stats();
    if (stats.receivedWidth > 0 && stats.receivedHeight > 0)
        return media::AudioFileWriter::VideoTrack{stats.receivedWidth, stats.receivedHeight};
    // Nothing decoded yet: the size we ask for; a player scales pictures of another size.
    const auto &definition = video::definitionNamed(mManager.host().callConfig().getString("video", "size", "vga"));
    return media::AudioFileWriter::VideoTrack{definition.width, definition.height};
}

// Like the display and preview setters below, this passes straight to the stream and is dropped if
// open hasn't created one; nothing is stored here to be applied later.
void CallVideo::record(std::shared_ptr<media::AudioFileWriter> recorder) {
    if (mStream)
        mStream->setRecorder(std::move(recorder));
}

void CallVideo::setForwardedDisplay(uint32_t ssrc, std::shared_ptr<video::FrameSlot> slot) {
    if (mStream)
        mStream->setForwardedDisplay(ssrc, std::move(slot));
}

void CallVideo::setMainSource(uint32_t ssrc) {
    if (mStream)
        mStream->setMainSource(ssrc);
}

void CallVideo::setPreview(std::shared_ptr<video::FrameSlot> slot) {
    if (mStream)
        mStream->setPreview(std::move(slot));
}

void *CallVideo::createRenderer() {
    return core::CoreVideo::of(*mManager.host().coreHandle()).createRenderer();
}

// A null renderer clears the display and counts as success, while a renderer without a slot gives
// false. The result speaks only of the renderer: it is true as well when there is no stream or
// display is switched off.
bool CallVideo::setRenderer(void *renderer) {
    auto slot = video::slotOfRenderer(renderer);
    // With display switched off (Core::enableVideoDisplay) pictures are received but drawn nowhere.
    if (mStream)
        mStream->setDisplay(mManager.host().callConfig().getBool("video", "display", true) ? slot : nullptr);
    return !renderer || slot;
}

} // namespace parlovox::call
