#include "call/call_video.hh"

#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>
#include <parlovox/video.hh>

#include "call/call_manager.hh"
#include "core/core_video.hh"
#include "logging/log.hh"
#include "media/srtp_session.hh"
#include "video/renderers.hh"
#include "video/screen_source.hh"
#include "video/video_definition_table.hh"

namespace parlovox::call {

namespace {

constexpr std::string_view Domain = "video";
constexpr const char *Codec = "VP8";

bool audioEncryptedBySdes(const std::string &audioSection) {
    return audioSection.find(" RTP/SAVP") != std::string::npos;
}

// An encryption whose keys the video stream does not share: video stays out rather than go in clear.
bool audioEncryptedOtherwise(const std::string &audioSection) {
    return audioSection.find("UDP/TLS/") != std::string::npos || audioSection.find("a=zrtp-hash") != std::string::npos;
}

std::string sizeOf(int width, int height) {
    return video::nameOfSize(width, height);
}

} // namespace

CallVideo::CallVideo(CallManager &manager) : mManager(manager) {
    for (const auto &type : manager.host().coreHandle()->getVideoPayloadTypes())
        if (type->enabled() && type->getMimeType() == Codec)
            mNumber = type->getNumber();
}

CallVideo::~CallVideo() {
    stop();
}

bool CallVideo::open(const std::string &address, std::weak_ptr<void> owner, std::shared_ptr<CallParams> current,
                     Events events) {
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

std::string CallVideo::localSection(const CallParams &params, const std::string &audioSection,
                                    MediaDirection audioDirection, bool answer) {
    SdpVideo video;
    video.port = mStream ? mStream->localRtpPort() : 0;
    const bool secure = audioEncryptedBySdes(audioSection);
    const bool usable = mNumber >= 0 && mStream && !audioEncryptedOtherwise(audioSection);
    if (answer) {
        mPendingOffer.reset();
        if (!mRemoteOffer)
            return {};
        const SdpVideo &offer = *mRemoteOffer;
        mInSession = true;
        const SdpCodec *theirs = offer.codec(Codec);
        MediaDirection direction = intersect(reverse(offer.direction), wanted(params, true));
        direction = intersect(direction, audioDirection == MediaDirection::Invalid ? direction : audioDirection);
        std::optional<CryptoAnswer> crypto;
        if (offer.secure())
            crypto = answerCryptoOffer(offer.cryptos);
        const bool acceptable = usable && theirs && offer.port != 0 && direction != MediaDirection::Invalid &&
                                checkVideo(offer).empty() && (offer.secure() ? crypto.has_value() : !secure);
        video.profile = offer.profile;
        if (!acceptable) {
            mAgreement.reset();
            video.port = 0;
            video.codecs = theirs ? std::vector<SdpCodec>{*theirs} : offer.codecs;
            if (video.codecs.empty())
                video.codecs.push_back({mNumber >= 0 ? mNumber : 97, Codec, 90000, 1, {}});
            video.direction = MediaDirection::Inactive;
            return formatSdpVideo(video);
        }
        video.codecs = {*theirs};
        video.direction = direction;
        Agreement agreement{theirs->number, direction, offer.address, offer.port, offer.rtcpPort, std::nullopt};
        if (crypto) {
            video.cryptos = {crypto->line};
            agreement.srtp = crypto->agreement;
        }
        mAgreement = agreement;
        return formatSdpVideo(video);
    }
    MediaDirection direction = wanted(params, false);
    if (direction != MediaDirection::Invalid && audioDirection != MediaDirection::Invalid)
        direction = intersect(direction, audioDirection);
    const bool offered = usable && direction != MediaDirection::Invalid;
    if (!offered && !mInSession) {
        mPendingOffer.reset();
        return {};
    }
    mInSession = true;
    video.codecs = {{mNumber >= 0 ? mNumber : 97, Codec, 90000, 1, {}}};
    video.direction = offered ? direction : MediaDirection::Inactive;
    if (!offered)
        video.port = 0;
    if (secure && offered) {
        if (mLocalCryptos.empty())
            mLocalCryptos = makeCryptoOffer();
        video.profile = "RTP/SAVP";
        video.cryptos = mLocalCryptos;
    }
    mPendingOffer = video;
    return formatSdpVideo(video);
}

void CallVideo::takeRemote(const std::string &body, bool offer) {
    auto remote = parseSdpVideo(body);
    mRemoteLast = remote;
    if (offer) {
        mRemoteOffer = remote;
        return;
    }
    const auto ours = std::move(mPendingOffer);
    mPendingOffer.reset();
    if (!ours)
        return;
    mAgreement.reset();
    if (!remote || remote->port == 0 || ours->port == 0 || !checkVideo(*remote).empty())
        return;
    const SdpCodec *codec = remote->codec(Codec);
    if (!codec)
        return;
    Agreement agreement{codec->number,    intersect(ours->direction, reverse(remote->direction)),
                        remote->address,  remote->port,
                        remote->rtcpPort, std::nullopt};
    if (!ours->cryptos.empty()) {
        // A plain answer to our encrypted video is taken only with plain audio beside it.
        const auto session = parseSdp(body);
        const bool audioSecure = session && session->audio && session->audio->secure();
        if (remote->secure()) {
            agreement.srtp = readCryptoAnswer(remote->cryptos, ours->cryptos);
            if (!agreement.srtp)
                return;
        } else if (audioSecure) {
            return;
        }
    } else if (remote->secure()) {
        return;
    }
    mAgreement = agreement;
}

void CallVideo::describeRemote(CallParams &remote) const {
    if (!mRemoteLast || mRemoteLast->port == 0)
        return;
    remote.enableVideo(true);
    remote.setVideoDirection(mRemoteLast->direction);
}

std::shared_ptr<video::VideoSource> CallVideo::makeSource(const CallParams &params) const {
    if (params.screenSharingEnabled() && mSource)
        return video::openScreenSource(*mSource);
    if (!params.cameraEnabled() || !mManager.host().callConfig().getBool("video", "capture", true))
        return nullptr;
    return core::CoreVideo::of(*mManager.host().coreHandle()).openDevice();
}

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
            running ? std::make_shared<PayloadType>(Codec, 90000, 1, mAgreement->number, "", "") : nullptr);
    }
    if (!running) {
        stop();
        return;
    }
    const auto &config = mManager.host().callConfig();
    const std::string definition = config.getString("video", "size", "vga");
    const std::string signature =
        mAgreement->address + " " + std::to_string(mAgreement->port) + " " + std::to_string(mAgreement->rtcpPort) +
        " " + std::to_string(mAgreement->number) + " " + std::to_string(static_cast<int>(mAgreement->direction)) + " " +
        (mAgreement->srtp ? base64Encode(mAgreement->srtp->receiveKey) : "-") + " " + definition + " " +
        std::to_string(params.cameraEnabled()) + std::to_string(params.screenSharingEnabled()) + " " +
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
    streamParams.direction = mAgreement->direction;
    const auto &table = video::definitions();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == video::definitionNamed(definition).name)
            streamParams.definition = i;
    streamParams.framesPerSecond = std::clamp(config.getInt("video", "framerate", 25), 1, 60);
    if (mAgreement->srtp) {
        streamParams.protection = media::SrtpSession::create(mAgreement->srtp->suite, mAgreement->srtp->sendKey,
                                                             mAgreement->srtp->receiveKey);
        if (!streamParams.protection) {
            stop();
            return;
        }
    }
    if (mAgreement->direction == MediaDirection::SendRecv || mAgreement->direction == MediaDirection::SendOnly)
        streamParams.source = makeSource(params);
    mRunning = mStream->start(streamParams) ? signature : std::string();
}

void CallVideo::stop() {
    mRunning.clear();
    if (mStream)
        mStream->stop();
}

void *CallVideo::createRenderer() {
    return core::CoreVideo::of(*mManager.host().coreHandle()).createRenderer();
}

void CallVideo::setRenderer(void *renderer) {
    // With display switched off (Core::enableVideoDisplay) pictures are received but drawn nowhere.
    if (mStream)
        mStream->setDisplay(
            mManager.host().callConfig().getBool("video", "display", true) ? video::slotOfRenderer(renderer) : nullptr);
}

} // namespace parlovox::call
