#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <parlovox/conference.hh>
#include <parlovox/enums.hh>

#include "media/rtp_transport.hh"

namespace parlovox::focus {

// The video of one participant's session at the focus: its RTP sockets and what the session settled. The focus
// never decodes it: packets that come in are handed on as they are, and the others' packets leave through it.
class VideoLeg {
public:
    // Null when no port could be bound.
    static std::shared_ptr<VideoLeg> create(const std::string &id, const std::string &localAddress);
    ~VideoLeg();
    VideoLeg(const VideoLeg &) = delete;
    VideoLeg &operator=(const VideoLeg &) = delete;

    const std::string &id() const { return mId; }
    int port() const { return mTransport.rtpPort(); }
    media::RtpTransport &transport() { return mTransport; }

    // The SSRCs the others receive this device's camera and its shared screen under: fixed by the focus, so that the
    // event package can name them before a packet came.
    std::uint32_t cameraSsrc() const { return mCameraSsrc; }
    std::uint32_t screenSsrc() const { return mScreenSsrc; }

    // What the last offer and answer settled. direction is the participant's: SendOnly sends to us only.
    struct Format {
        int payloadNumber = -1;
        MediaDirection direction = MediaDirection::Inactive;
        Conference::Layout layout = Conference::Layout::Grid;
        // What it sends is its screen rather than its camera.
        bool screen = false;
    };
    void setFormat(const Format &format);
    Format format() const;
    bool sends() const;
    bool receives() const;

    // The DTLS handshake of the line, kept across offers while the roles and the peer's certificate stay: a new
    // one would not be answered by a peer that keeps its own. Focus thread only.
    struct Dtls {
        bool client = false;
        std::string peerFingerprint;
        std::shared_ptr<media::PacketProtection> protection;
    };
    std::optional<Dtls> dtls;

    // The SSRC the participant's own packets carry, once one came; 0 before.
    std::uint32_t remoteSsrc() const { return mRemoteSsrc; }

    // Every RTP or RTCP packet the participant sends, unprotected, on the leg's thread.
    using Handler = std::function<void(VideoLeg &leg, std::vector<uint8_t> &packet, bool rtcp)>;
    void start(Handler handler);
    // Tells the thread to end without waiting for it: stop then waits less.
    void askToStop() { mRunning = false; }
    void stop();

private:
    explicit VideoLeg(const std::string &id);

    std::string mId;
    media::RtpTransport mTransport;
    std::uint32_t mCameraSsrc = 0;
    std::uint32_t mScreenSsrc = 0;
    std::atomic<std::uint32_t> mRemoteSsrc{0};
    std::atomic<int> mPayloadNumber{-1};
    std::atomic<MediaDirection> mDirection{MediaDirection::Inactive};
    std::atomic<Conference::Layout> mLayout{Conference::Layout::Grid};
    std::atomic<bool> mScreen{false};
    std::atomic<bool> mRunning{false};
    std::thread mThread;
};

} // namespace parlovox::focus
