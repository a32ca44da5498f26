#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <parlovox/call_stats.hh>
#include <parlovox/enums.hh>

#include "media/event_sink.hh"
#include "media/media_file.hh"
#include "media/rtp_transport.hh"
#include "video/frame_slot.hh"
#include "video/video_codec.hh"
#include "video/video_source.hh"

namespace parlovox::video {

struct VideoStreamParams {
    int payloadNumber = 96;
    // What the pictures are coded in, both ways.
    std::shared_ptr<const VideoCodec> codec = VideoCodec::vp8();
    MediaDirection direction = MediaDirection::SendRecv;
    // What we send; null sends nothing (camera off) while the peer's pictures still come.
    std::shared_ptr<VideoSource> source;
    // Index in definitions() of the largest size sent.
    size_t definition = 1;
    int framesPerSecond = 25;
    std::string cname = "parlovox";
    std::shared_ptr<media::PacketProtection> protection;
    std::shared_ptr<media::PacketFilter> outgoingFilter;
    // RTCP on the RTP port (a=rtcp-mux agreed).
    bool rtcpMux = false;
    // Without rtcp-mux, RTCP's own protection on its port (a DTLS handshake of its own); null: protection.
    std::shared_ptr<media::PacketProtection> rtcpProtection;
    // Generic NACK agreed (RFC 4585): a lost packet is asked for again, and what the peer asks for is sent again.
    bool nack = false;
    // A source that gives nothing for a while, or ends, is replaced by the still picture (a camera that stopped):
    // the peer sees a card rather than a frozen picture. onSourceFailed is told all the same.
    bool stillPictureWhenSilent = false;
};

// What a second of the stream looked like, beside the common statistics.
struct VideoStreamStats {
    CallStats stats;
    int sentWidth = 0, sentHeight = 0;
    int receivedWidth = 0, receivedHeight = 0;
    float sentFramesPerSecond = 0;
    float receivedFramesPerSecond = 0;
};

// Told on the core's thread through the EventSink; nothing once stop() returned.
struct VideoStreamListener {
    std::function<void(const VideoStreamStats &)> onStatsUpdated;
    // The first picture after a start, and the first of each new size.
    std::function<void()> onFirstFrameDecoded;
    // The source gave nothing for two seconds, or ended.
    std::function<void()> onSourceFailed;
};

// A video stream with a peer, VP8 or a plug-in's codec: grab, scale, encode, packetize and send at the frame rate;
// receive, gather, decode and hand the newest picture to the display slot. RTCP reports every second, key-frame
// requests after a loss, and a bit rate and size that follow the loss the peer reports. With NACK, lost packets are
// asked for and sent again from a short history before a key frame is needed. Two threads; methods for one thread.
class VideoStream {
public:
    explicit VideoStream(std::shared_ptr<media::EventSink> sink);
    ~VideoStream();
    VideoStream(const VideoStream &) = delete;
    VideoStream &operator=(const VideoStream &) = delete;

    bool bind(const std::string &localAddress, int rtpPort = 0);
    int localRtpPort() const { return mTransport.rtpPort(); }
    bool setRemote(const std::string &address, int rtpPort, int rtcpPort = 0);
    void setListener(VideoStreamListener listener);
    // Restarts a running stream with the new parameters.
    bool start(const VideoStreamParams &params);
    void stop();
    bool isRunning() const { return mRunning; }

    // Where received pictures go; null draws nowhere. Any thread.
    void setDisplay(std::shared_ptr<FrameSlot> slot);
    // Where the pictures sent go, as they were grabbed (self-view); null for none. Any thread.
    void setPreview(std::shared_ptr<FrameSlot> slot);
    // The call recording that takes the peer's VP8 frames as they came (from a key frame on, which is asked for);
    // null for none. Any thread.
    void setRecorder(std::shared_ptr<media::AudioFileWriter> recorder);
    // A conference focus forwards the streams of several devices on one line, each under an SSRC of its own: the
    // pictures of that SSRC go to slot, decoded apart from the rest; null slot stops. Any thread.
    void setForwardedDisplay(uint32_t ssrc, std::shared_ptr<FrameSlot> slot);
    // Which of the forwarded SSRCs the display (the call's own picture) shows; 0 shows whatever comes. Any thread.
    void setMainSource(uint32_t ssrc);
    FramePtr lastDecodedFrame() const;
    VideoStreamStats stats() const;

private:
    struct Shared;
    void sendLoop();
    void receiveLoop();

    std::shared_ptr<media::EventSink> mSink;
    media::RtpTransport mTransport;
    std::shared_ptr<Shared> mShared;
    VideoStreamParams mParams;
    VideoStreamListener mListener;
    std::atomic<bool> mRunning{false};
    std::thread mSendThread;
    std::thread mReceiveThread;
};

} // namespace parlovox::video
