#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <parlovox/enums.hh>

namespace parlovox::call {

// One payload of an m= line, with what its rtpmap and fmtp say (static numbers get their well-known names).
struct SdpCodec {
    int number = -1;
    std::string name;
    int clockRate = 8000;
    int channels = 1;
    std::string fmtp;

    bool isTelephoneEvent() const;
};

// One a=crypto line (RFC 4568): its tag, its suite and the inline key, base64 of master key and salt (lifetime,
// MKI and session parameters are not kept).
struct SdpCrypto {
    int tag = 0;
    std::string suite;
    std::string key;
};

bool isFeedbackProfile(std::string_view profile);
// profile ("RTP/AVP", "RTP/SAVPF", "UDP/TLS/RTP/SAVP"...) with or without its RTCP feedback.
std::string withFeedback(std::string_view profile, bool feedback);

struct SdpAudio {
    std::string address;
    // "IP4" or "IP6" as the c= line names it; empty without a c= line.
    std::string addressType;
    // 0: the stream is refused. Kept as the peer wrote it: checkAudio tells whether it can be used.
    int port = 0;
    // 0: port + 1.
    int rtcpPort = 0;
    std::string profile = "RTP/AVP";
    std::vector<SdpCodec> codecs;
    MediaDirection direction = MediaDirection::SendRecv;
    // a=record:on, the peer records the call.
    bool recording = false;
    std::vector<SdpCrypto> cryptos;
    // DTLS-SRTP (RFC 5763): the certificate's "sha-256 AB:CD:..." and the a=setup role (actpass, active, passive).
    std::string fingerprint;
    std::string setup;
    // ZRTP (RFC 6189): the a=zrtp-hash value, "1.10" and the hexadecimal hash of the Hello to come.
    std::string zrtpHash;
    // a=rtcp-mux (RFC 5761): RTCP shares the RTP port.
    bool rtcpMux = false;

    bool secure() const { return profile == "RTP/SAVP" || profile == "RTP/SAVPF"; }
    bool dtls() const { return profile == "UDP/TLS/RTP/SAVP" || profile == "UDP/TLS/RTP/SAVPF"; }
    bool plain() const { return profile == "RTP/AVP" || profile == "RTP/AVPF"; }
    // An RTCP feedback profile (RFC 4585, 5124): AVPF, SAVPF.
    bool feedback() const { return isFeedbackProfile(profile); }
};

// The part of a session description a call uses: the origin and its first audio stream.
struct SdpSession {
    std::string originAddress;
    std::uint64_t sessionId = 0;
    std::uint64_t version = 0;
    std::string connection;
    std::string connectionType;
    // A session-level a=fingerprint, which holds for every stream that has none of its own.
    std::string fingerprint;
    std::optional<SdpAudio> audio;
};

// One "x=value" line of a session description.
struct SdpLine {
    char type;
    std::string_view value;
};
// The line of text from `at` on, with `at` moved past it; lines that are not "x=..." are skipped, CRLF or LF
// endings alike. Nothing at the end of the text.
std::optional<SdpLine> nextSdpLine(std::string_view text, std::size_t &at);

// Nothing when the text is not a session description we can read (no v= line, broken m= line).
std::optional<SdpSession> parseSdp(std::string_view text);
std::string formatSdp(const SdpSession &session);

// Why the audio stream of a peer's description cannot be used, empty when it can: its ports must lie in 1-65535
// (0 stands for a disabled stream) and its connection must be an IP address of the type named, never a host name,
// so that no lookup happens and no port wraps.
std::string checkAudio(const SdpSession &session);

// The direction the other side of an exchange takes: sendonly answers recvonly and so on; sendrecv stays.
MediaDirection reverse(MediaDirection direction);
// What both sides allow: the tighter of the two.
MediaDirection intersect(MediaDirection a, MediaDirection b);

// What an exchange settled for the audio stream, seen from our side.
struct AudioAgreement {
    SdpCodec codec;
    // telephone-event, at the codec's clock rate when both sides have it, else at another rate both have; -1 when
    // none.
    int telephoneEvent = -1;
    int telephoneEventRate = 8000;
    // Payloads of our offer the peer may also send.
    std::vector<SdpCodec> alsoReceived;
};

// Picks, from the offer's codecs in the offer's order, the first one we support; nothing when none.
std::optional<AudioAgreement> chooseFromOffer(const SdpAudio &offer, const std::vector<SdpCodec> &ours);
// Reads the answer to our offer: the first codec of the answer we offered.
std::optional<AudioAgreement> readAnswer(const SdpAudio &answer, const std::vector<SdpCodec> &offered);

} // namespace parlovox::call
