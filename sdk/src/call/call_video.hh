#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/call_params.hh>
#include <parlovox/call_stats.hh>

#include "call/media_security.hh"
#include "call/sdes.hh"
#include "call/sdp_video.hh"
#include "video/video_stream.hh"

namespace parlovox {
class VideoSourceDescriptor;
}

namespace parlovox::call {

class CallManager;

// The video side of one call: the m=video section of its offers and answers (the codecs switched on, VP8 and
// those of plug-ins, in the order of the video payload types), the stream that section settles, where its pictures are
// drawn, and what it sends: the chosen camera, or a shared screen or window. Video goes encrypted whenever the call's
// audio is: SDES keys of its own, a DTLS handshake of its own on the video port with the call's certificate, or SRTP
// keys derived from the audio's ZRTP session. No picture leaves in clear beside encrypted sound: a plain video line
// beside encrypted audio is refused.
class CallVideo {
public:
    struct Events {
        std::function<void(const std::shared_ptr<const CallStats> &stats)> statsUpdated;
        std::function<void()> frameDecoded;
        std::function<void(const std::string &source)> sourceFailed;
    };

    explicit CallVideo(CallManager &manager);
    ~CallVideo();
    CallVideo(const CallVideo &) = delete;
    CallVideo &operator=(const CallVideo &) = delete;

    // The stream on address; what it reports reaches events while owner lives, and its sizes and rates are written
    // into current. security is the call's audio encryption, which video follows.
    bool open(const std::string &address, std::weak_ptr<void> owner, std::shared_ptr<CallParams> current,
              MediaSecurity &security, Events events);
    // Our m=video section, to follow the audio section audioSection (direction audioDirection) of the same
    // description: an offer, or the answer to the peer's last offer. Empty when neither side has video.
    std::string localSection(const CallParams &params, const std::string &audioSection, MediaDirection audioDirection,
                             bool answer);
    // The peer's description: its video section, an offer or an answer to ours.
    void takeRemote(const std::string &body, bool offer);
    // The peer's video wishes, into its params.
    void describeRemote(CallParams &remote) const;
    // Starts, restarts or stops the stream for what the last exchange settled.
    void apply(const CallParams &params);
    void stop();

    std::shared_ptr<const CallStats> stats() const { return mStats; }
    std::shared_ptr<const VideoSourceDescriptor> source() const { return mSource; }
    void setSource(std::shared_ptr<const VideoSourceDescriptor> source) { mSource = std::move(source); }
    // The error onVideoDisplayErrorOccurred tells when a pointer given to draw in is no live renderer of ours.
    static constexpr int NotARenderer = 1;

    // The size of the video track a call recording starting now gets; nothing while no video is received.
    std::optional<media::AudioFileWriter::VideoTrack> recordingTrack() const;
    // The call recording the peer's video goes into; null stops.
    void record(std::shared_ptr<media::AudioFileWriter> recorder);

    // In a session with a conference focus: our video lines tell the layout asked and whether a screen is shared,
    // and the streams the focus forwards are drawn per device.
    void enableConferenceLines(bool enabled) { mConference = enabled; }
    void setForwardedDisplay(uint32_t ssrc, std::shared_ptr<video::FrameSlot> slot);
    void setMainSource(uint32_t ssrc);
    // Our own pictures as sent; null for none.
    void setPreview(std::shared_ptr<video::FrameSlot> slot);

    void *createRenderer();
    // False when renderer (not null) is no live renderer: nothing is drawn then.
    bool setRenderer(void *renderer);

private:
    // Our DTLS role on the video port and the certificate the peer must show there.
    struct DtlsRole {
        bool client = false;
        std::string peerFingerprint;
        bool operator==(const DtlsRole &) const = default;
    };
    struct Agreement {
        int number = -1;
        MediaDirection direction = MediaDirection::Inactive;
        std::string address;
        int port = 0;
        int rtcpPort = 0;
        std::optional<SrtpAgreement> srtp;
        std::optional<DtlsRole> dtls;
        // Keys derived from the audio's ZRTP session.
        bool zrtp = false;
        bool rtcpMux = false;
        bool nack = false;
        std::shared_ptr<const video::VideoCodec> codec;
    };
    // A codec we offer and take: its line in our offers and what codes the stream.
    struct LocalCodec {
        SdpCodec line;
        std::shared_ptr<const video::VideoCodec> codec;
    };
    struct Choice {
        SdpCodec theirs;
        const LocalCodec *local = nullptr;
    };
    // Ours that takes the peer's line; null when none does.
    const LocalCodec *localFor(const SdpCodec &theirs) const;
    // The first of the peer's codecs we take, in the peer's order.
    std::optional<Choice> firstShared(const std::vector<SdpCodec> &theirs) const;
    MediaDirection wanted(const CallParams &params, bool answering) const;
    std::shared_ptr<video::VideoSource> makeSource(const CallParams &params) const;
    void conferenceLines(SdpVideo &video, const CallParams &params) const;
    // Our DTLS lines for the video section; false without a certificate.
    bool writeDtls(SdpVideo &video, const std::optional<DtlsRole> &role);
    // The protection the agreement asks for: null for plain video; false when it cannot be built. rtcpProtection:
    // RTCP's own on its port (DTLS without rtcp-mux), else null.
    bool protection(std::shared_ptr<media::PacketProtection> &protection,
                    std::shared_ptr<media::PacketProtection> &rtcpProtection);

    CallManager &mManager;
    MediaSecurity *mSecurity = nullptr;
    std::weak_ptr<void> mOwner;
    std::unique_ptr<video::VideoStream> mStream;
    std::weak_ptr<CallParams> mCurrent;
    Events mEvents;
    // The codecs we offer, in priority order.
    std::vector<LocalCodec> mCodecs;
    // A video line once in the session stays in every later description (disabled with port 0).
    bool mInSession = false;
    bool mConference = false;
    std::optional<SdpVideo> mRemoteOffer;
    // The peer's last description, offer or answer, for its params.
    std::optional<SdpVideo> mRemoteLast;
    // What our last offer said, waiting for the answer.
    std::optional<SdpVideo> mPendingOffer;
    std::vector<SdpCrypto> mLocalCryptos;
    std::optional<Agreement> mAgreement;
    // The encryption of the audio beside our pending offer.
    MediaEncryption mOfferedBeside = MediaEncryption::None;
    // Kept across restarts, so that a handshake is made once per call and role.
    std::shared_ptr<media::PacketProtection> mDtls;
    std::shared_ptr<media::PacketProtection> mDtlsRtcp;
    std::optional<DtlsRole> mDtlsRole;
    std::shared_ptr<media::PacketProtection> mZrtpKeys;
    // What the running stream was started with, so that an exchange that changed nothing does not restart it.
    std::string mRunning;
    std::shared_ptr<const CallStats> mStats;
    std::shared_ptr<const VideoSourceDescriptor> mSource;
};

} // namespace parlovox::call
