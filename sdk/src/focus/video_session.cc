/*
 * Negotiates the video line of a focus session and sets up its leg to match. For a call the focus
 * places, offerVideo writes the line and takeVideoAnswer applies the reply, with the SDES keys
 * carried between them by the caller; for a participant's offer, answerVideo does both at once.
 * Both ways end in the same three steps on the leg (peer, protection, format) or in disable.
 * reinviteVideo wraps answerVideo for a running session and keeps the router in step.
 */
#include "focus/video_session.hh"

#include "call/sdes.hh"
#include "call/sdp_video.hh"
#include "logging/log.hh"
#include "media/srtp_session.hh"
#include "media/zrtp_shared_keys.hh"

namespace parlovox::focus {

namespace {

constexpr const char *Codec = "VP8";
// Ours in offers; the participant's own number is used once it answered.
constexpr int OfferedNumber = 100;

// A name other than active-speaker, or none at all, gives the grid.
Conference::Layout layoutNamed(const std::string &name) {
    return name == "active-speaker" ? Conference::Layout::ActiveSpeaker : Conference::Layout::Grid;
}

// RTCP goes to the RTP port with rtcp-mux, else to the port the line names, else to the next one
// up: video on 5004 without a named RTCP port gives 5005.
void setPeer(VideoLeg &leg, const call::SdpVideo &video) {
    const auto rtp = media::SocketAddress::numeric(video.address, video.port);
    const auto rtcp =
        video.rtcpMux ? rtp
                      : media::SocketAddress::numeric(video.address, video.rtcpPort ? video.rtcpPort : video.port + 1);
    leg.transport().setRtcpMux(video.rtcpMux);
    leg.transport().setRemote(rtp, rtcp);
}

// The line's DTLS handshake in that role with that peer: the running one when they did not change.
std::shared_ptr<media::PacketProtection> handshake(VideoLeg &leg, bool client, const std::string &peerFingerprint,
                                                   const VideoKeys &keys) {
    // Null here leaves the caller without protection, which makes it refuse the video.
    if (!keys.identity || !call::MediaSecurity::usableFingerprint(peerFingerprint))
        return nullptr;
    if (!leg.dtls || leg.dtls->client != client || leg.dtls->peerFingerprint != peerFingerprint)
        leg.dtls =
            VideoLeg::Dtls{client, peerFingerprint,
                           media::DtlsSrtp::create(
                               *keys.identity, client, peerFingerprint, keys.sink, [](bool ok, const std::string &why) {
                                   if (!ok)
                                       log(LogLevel::Warning, "focus", "video encryption of a leg failed: " + why);
                               })};
    return leg.dtls->protection;
}

// The empty format has payload number -1, so the router neither takes from the leg nor sends to
// it. leg.dtls stays, so a later exchange with the same role and fingerprint finds its handshake
// again.
void disable(VideoLeg &leg) {
    leg.setFormat({});
    leg.transport().setProtection(nullptr);
}

} // namespace

std::string offerVideo(const VideoLeg &leg, const std::string &address, const VideoKeys &offered,
                       std::vector<call::SdpCrypto> &sdes) {
    call::SdpVideo video;
    video.address = address;
    video.port = leg.port();
    video.codecs = {{OfferedNumber, Codec, 90000, 1, {}}};
    video.direction = MediaDirection::SendRecv;
    video.rtcpMux = true;
    // Cleared for every kind of encryption, since takeVideoAnswer reads a filled list as SDES
    // having been offered.
    sdes.clear();
    if (offered.audio == MediaEncryption::SRTP) {
        sdes = call::makeCryptoOffer();
        video.profile = "RTP/SAVP";
        video.cryptos = sdes;
    } else if (offered.audio == MediaEncryption::DTLS && offered.identity) {
        // The answerer picks its role, as for the audio (RFC 5763 5).
        video.profile = "UDP/TLS/RTP/SAVP";
        video.fingerprint = offered.identity->fingerprint;
        video.setup = "actpass";
    }
    return call::formatSdpVideo(video);
}

bool takeVideoAnswer(std::string_view answer, VideoLeg &leg, const std::vector<call::SdpCrypto> &sdes,
                     const VideoKeys &settled) {
    const auto video = call::parseSdpVideo(answer);
    // Port 0 is how SDP refuses a stream.
    const call::SdpCodec *codec = video ? video->codec(Codec) : nullptr;
    if (!video || video->port == 0 || !codec || !call::checkVideo(*video).empty() ||
        video->direction == MediaDirection::Inactive) {
        disable(leg);
        return false;
    }
    std::shared_ptr<media::PacketProtection> protection;
    // SDES needs both our offered keys and a secure answer. An answer that fits none of the
    // offered keys leaves protection null.
    if (!sdes.empty() && video->secure()) {
        if (const auto agreement = call::readCryptoAnswer(video->cryptos, sdes))
            protection = media::SrtpSession::create(agreement->suite, agreement->sendKey, agreement->receiveKey);
    } else if (video->dtls() && settled.audio == MediaEncryption::DTLS && video->rtcpMux) {
        // RFC 4145: a side that names no role is active.
        protection = handshake(leg, video->setup == "passive", video->fingerprint, settled);
    } else if (!video->secure() && !video->dtls() && settled.audio == MediaEncryption::ZRTP && settled.zrtp) {
        // The video hangs on the audio's ZRTP session here, so without one this branch is not
        // taken.
        protection = std::make_shared<media::ZrtpSharedKeys>(settled.zrtp, "video");
    }
    // Pictures follow the sound: never in clear beside encrypted audio.
    if (!protection && settled.audio != MediaEncryption::None) {
        disable(leg);
        return false;
    }
    // The format comes last: it is what makes sends() and receives() true, so a fresh leg gets no
    // traffic before its peer and protection are in place.
    setPeer(leg, *video);
    leg.transport().setProtection(protection);
    // The number and direction are the participant's own. If it answers VP8 as 96 to our 100,
    // packets to it are rewritten to 96.
    leg.setFormat({codec->number, video->direction, layoutNamed(video->layout), video->content == "slides"});
    return true;
}

std::string answerVideo(std::string_view offer, VideoLeg &leg, const std::string &address, const VideoKeys &keys) {
    const auto video = call::parseSdpVideo(offer);
    if (!video)
        return {};
    call::SdpVideo answer;
    answer.address = address;
    answer.profile = video->profile;
    const call::SdpCodec *codec = video->codec(Codec);
    std::optional<call::CryptoAnswer> crypto;
    // An offer whose crypto lines cannot be answered leaves crypto empty, and the line is refused
    // below as not keyed.
    if (video->secure())
        crypto = call::answerCryptoOffer(video->cryptos);
    std::shared_ptr<media::PacketProtection> protection;
    if (crypto) {
        protection = media::SrtpSession::create(crypto->agreement.suite, crypto->agreement.sendKey,
                                                crypto->agreement.receiveKey);
    } else if (video->dtls() && keys.audio == MediaEncryption::DTLS && keys.identity &&
               call::MediaSecurity::usableFingerprint(video->fingerprint) && video->rtcpMux) {
        // RFC 4145: a side that names no role is active; we take the role the offerer left us. With rtcp-mux one
        // handshake keys the whole line.
        const bool client = !(video->setup == "active" || video->setup.empty());
        // An offer of actpass or passive makes us the client, answered with active; active or no
        // setup makes us the server, answered with passive.
        protection = handshake(leg, client, video->fingerprint, keys);
        answer.fingerprint = keys.identity->fingerprint;
        answer.setup = client ? "active" : "passive";
    } else if (!video->secure() && !video->dtls() && keys.audio == MediaEncryption::ZRTP && keys.zrtp) {
        protection = std::make_shared<media::ZrtpSharedKeys>(keys.zrtp, "video");
    }
    // Pictures follow the sound: encrypted audio takes encrypted video only.
    const bool keyed =
        protection != nullptr || (!video->secure() && !video->dtls() && keys.audio == MediaEncryption::None);
    // Checked after the keys are worked out, because the outcome of that is one of the grounds for
    // refusal.
    if (!codec || video->port == 0 || !call::checkVideo(*video).empty() || !keyed) {
        disable(leg);
        answer.port = 0;
        // The DTLS branch above may have filled these already, and a refused line should carry
        // neither.
        answer.fingerprint.clear();
        answer.setup.clear();
        answer.codecs = codec ? std::vector<call::SdpCodec>{*codec} : video->codecs;
        // An m= line has to list at least one format even when it is refused, so ours stands in
        // when the offer named none.
        if (answer.codecs.empty())
            answer.codecs.push_back({OfferedNumber, Codec, 90000, 1, {}});
        answer.direction = MediaDirection::Inactive;
        return call::formatSdpVideo(answer);
    }
    answer.port = leg.port();
    answer.codecs = {*codec};
    // The answer speaks for the focus, the leg's format for the participant: an offer of SendOnly
    // is answered RecvOnly, while the leg keeps SendOnly.
    answer.direction = call::reverse(video->direction);
    answer.rtcpMux = video->rtcpMux;
    if (crypto)
        answer.cryptos = {crypto->line};
    setPeer(leg, *video);
    leg.transport().setProtection(protection);
    leg.setFormat({codec->number, video->direction, layoutNamed(video->layout), video->content == "slides"});
    return call::formatSdpVideo(answer);
}

std::string reinviteVideo(FocusConference &conference, FocusDevice &device, std::string_view offer,
                          const std::string &address, const VideoKeys &keys) {
    // An offer without video drops the leg. The router's remove joins the leg's thread before the
    // device lets go of it.
    if (!call::parseSdpVideo(offer)) {
        if (device.video)
            conference.router().remove(device.video->id());
        device.video.reset();
        return {};
    }
    // Noted before the leg may be created, since it decides below between formatChanged and add.
    const bool known = device.video != nullptr;
    if (!known && device.leg)
        device.video = VideoLeg::create(device.leg->id(), address);
    // Reached without a leg when the device has no audio leg to take the id from, or when no port
    // could be bound.
    if (!device.video)
        return {};
    const std::string answer = answerVideo(offer, *device.video, address, keys);
    // A new leg enters the router only once answerVideo accepted the line, because add starts its
    // thread and expects the format to be set.
    if (known)
        conference.router().formatChanged(device.video->id());
    else if (device.video->format().payloadNumber >= 0)
        conference.router().add(device.video);
    return answer;
}

// Meant for comparing before and after: a VP8 camera settled as 96 starts with "96" and ends with
// "camera", a refused leg starts with "-1", and a device without a leg gives an empty text.
std::string videoEntryOf(const FocusDevice &device) {
    if (!device.video)
        return {};
    const auto format = device.video->format();
    return std::to_string(format.payloadNumber) + " " + std::to_string(static_cast<int>(format.direction)) + " " +
           std::to_string(static_cast<int>(format.layout)) + (format.screen ? " screen" : " camera");
}

} // namespace parlovox::focus
