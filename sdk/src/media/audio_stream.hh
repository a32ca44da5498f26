#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/call_stats.hh>
#include <parlovox/enums.hh>
#include <parlovox/payload_type.hh>

#include "media/event_sink.hh"
#include "media/media_file.hh"
#include "media/rtp_transport.hh"
#include "media/sound_card.hh"
#include "media/standby_thread.hh"

namespace parlovox::media {

// One RTP payload number and what it carries.
struct RtpPayload {
    int number = -1;
    std::string mimeType;
    int clockRate = 8000;
    int channels = 1;

    static RtpPayload from(const PayloadType &type) {
        return {type.getNumber(), type.getMimeType(), type.getClockRate(), type.getChannels()};
    }
};

struct AudioStreamParams {
    // What we send; also accepted on reception.
    RtpPayload sendPayload;
    // Other payloads the peer may send (its choice from our offer).
    std::vector<RtpPayload> receivePayloads;
    // telephone-event; -1 when not negotiated. Its own clock rate times its events, whatever the audio's.
    int telephoneEventNumber = -1;
    int telephoneEventRate = 8000;
    MediaDirection direction = MediaDirection::SendRecv;
    std::shared_ptr<SoundCard> captureCard;
    std::shared_ptr<SoundCard> playbackCard;
    int ptimeMs = 20;
    int cardRate = 48000;
    int opusBitrate = 32000;
    std::string cname = "parlovox";
    std::shared_ptr<PacketFilter> outgoingFilter;
    // Cancels the loudspeaker's echo in what the microphone picks up; the microphone's audio then goes at the rate
    // the codec needs up to 16 kHz. echoDelayMs: the echo's delay calibration measured on these cards, 0 if unknown.
    bool echoCancellation = false;
    int echoDelayMs = 0;
    // SRTP; null for plain RTP.
    std::shared_ptr<PacketProtection> protection;
    // RTCP on the RTP port (a=rtcp-mux agreed).
    bool rtcpMux = false;
    // Without rtcp-mux, RTCP's own protection on its port (a DTLS handshake of its own); null: protection.
    std::shared_ptr<PacketProtection> rtcpProtection;
};

// Told on the core's thread, through the EventSink; nothing is told once stop() returned.
struct AudioStreamListener {
    std::function<void(const CallStats &)> onStatsUpdated;
    std::function<void(char)> onDtmfReceived;
};

// An audio stream between a capture and a playback card and a peer's RTP address: capture, resample, encode, send;
// receive, jitter buffer, decode, resample, play; RTCP reports, statistics every second, RFC 4733 DTMF, mute,
// level metering and recording of both sides. Runs on three threads of its own; the methods are for one thread.
class AudioStream {
public:
    explicit AudioStream(std::shared_ptr<EventSink> sink);
    ~AudioStream();
    AudioStream(const AudioStream &) = delete;
    AudioStream &operator=(const AudioStream &) = delete;

    // Opens the sockets; port 0 picks a free even pair. localAddress decides IPv4 or IPv6.
    bool bind(const std::string &localAddress, int rtpPort = 0);
    int localRtpPort() const { return mTransport.rtpPort(); }
    int localRtcpPort() const { return mTransport.rtcpPort(); }
    // rtcpPort 0 means rtpPort + 1. The address is an IP literal, the ports in 1-65535: false otherwise.
    bool setRemote(const std::string &address, int rtpPort, int rtcpPort = 0);
    std::string remoteRtpAddress() const { return mTransport.remoteRtp().toString(); }

    void setListener(AudioStreamListener listener);
    // Makes the stream's threads now, while nothing waits on this thread, rather than in the first start.
    void prepare();
    // Starting a running stream restarts it with the new parameters; a recording in progress goes on into the
    // same file.
    bool start(const AudioStreamParams &params);
    // Ends the threads and finishes the recording.
    void stop();
    bool isRunning() const { return mRunning; }

    // '0'-'9', '*', '#', 'A'-'D'; -1 for anything else or without negotiated telephone-event.
    int sendDtmf(char digit);
    void setMicrophoneMuted(bool muted) { mMicMuted = muted; }
    bool isMicrophoneMuted() const { return mMicMuted; }
    void setSpeakerMuted(bool muted) { mSpeakerMuted = muted; }
    bool isSpeakerMuted() const { return mSpeakerMuted; }
    // Capture level in dB full scale, after mute; -120 for silence.
    float recordLevelDb() const { return mRecordLevel; }
    // Playback level in dB full scale.
    float playbackLevelDb() const { return mPlaybackLevel; }

    // Records both sides mixed (Matroska/Opus, or WAV for ".wav"); only while running. Restarts keep writing to
    // the file until stopRecording or stop. With video, the Matroska file gets a video track of that size, which
    // the call's video stream fills through recording().
    bool startRecording(const std::string &path, std::optional<AudioFileWriter::VideoTrack> video = std::nullopt);
    void stopRecording();
    bool isRecording() const;
    // The file being recorded; null when none.
    std::shared_ptr<AudioFileWriter> recording() const;

    // Latest statistics (also posted every second).
    CallStats stats() const;

private:
    struct Shared;
    // Stops the threads, keeping the recording open.
    void halt();
    void sendLoop();
    void receiveLoop();
    void playLoop();

    std::shared_ptr<EventSink> mSink;
    RtpTransport mTransport;
    std::shared_ptr<Shared> mShared;
    AudioStreamParams mParams;
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mMicMuted{false};
    std::atomic<bool> mSpeakerMuted{false};
    std::atomic<float> mRecordLevel{-120.0f};
    std::atomic<float> mPlaybackLevel{-120.0f};
    struct Threads {
        StandbyThread send;
        StandbyThread receive;
        StandbyThread play;
    };
    // Last: the threads are gone before what their loops use.
    std::unique_ptr<Threads> mThreads;
};

} // namespace parlovox::media
