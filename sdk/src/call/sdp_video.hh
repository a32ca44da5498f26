#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "call/sdp.hh"

namespace parlovox::call {

// The first m=video section of a session description, as the video stream of a call reads it.
struct SdpVideo {
    std::string address;
    std::string addressType;
    // 0: refused or disabled.
    int port = 0;
    int rtcpPort = 0;
    std::string profile = "RTP/AVP";
    std::vector<SdpCodec> codecs;
    MediaDirection direction = MediaDirection::SendRecv;
    std::vector<SdpCrypto> cryptos;
    // DTLS-SRTP: the section's a=fingerprint (else the session's) and a=setup role, as for audio.
    std::string fingerprint;
    std::string setup;
    // a=rtcp-mux (RFC 5761): RTCP shares the RTP port.
    bool rtcpMux = false;
    // a=rtcp-fb:<payload> nack (RFC 4585): lost packets may be asked for again.
    bool nack = false;
    // a=content (RFC 4796): "slides" for a shared screen, empty for the camera.
    std::string content;
    // a=conference-layout: how a conference focus should choose what it forwards on this line, "grid" or
    // "active-speaker"; empty outside conferences.
    std::string layout;

    bool secure() const { return profile == "RTP/SAVP" || profile == "RTP/SAVPF"; }
    bool dtls() const { return profile == "UDP/TLS/RTP/SAVP" || profile == "UDP/TLS/RTP/SAVPF"; }
    bool plain() const { return profile == "RTP/AVP" || profile == "RTP/AVPF"; }
    // The payload of that name at 90 kHz; null when absent.
    const SdpCodec *codec(std::string_view name) const;
};

// The value of one parameter of an a=fmtp line ("a=1;b=2"), its name compared without regard to case; nothing when
// absent.
std::optional<std::string> fmtpParameter(std::string_view fmtp, std::string_view name);

// Nothing when the text has no m=video line. The section's own c= line, else the session's, gives the address;
// the session's direction is the default, as for audio.
std::optional<SdpVideo> parseSdpVideo(std::string_view text);
// The m=video section, to follow the audio one. A port of 0 writes a refused stream with its codecs only.
std::string formatSdpVideo(const SdpVideo &video);
// Why a video stream cannot be used, empty when it can (ports in range, an IP literal of the type named).
std::string checkVideo(const SdpVideo &video);

} // namespace parlovox::call
