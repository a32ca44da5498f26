#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/audio_codec.hh"
#include "media/resampler.hh"
#include "media/rtp_transport.hh"

namespace parlovox::focus {

// The mix runs at one rate, one 20 ms frame at a time.
constexpr int MixRate = 16000;
constexpr std::size_t FrameSamples = MixRate / 50;

struct LegCodec {
    std::string name;
    int payloadType = 0;
    int clockRate = 8000;
};

// The audio of one participant's session at the focus: its RTP sockets, its codec both ways and the samples
// received and not mixed yet. A thread of its own reads the sockets; the mixer takes and gives frames.
class MixerLeg {
public:
    // Null when no port could be bound.
    static std::shared_ptr<MixerLeg> create(const std::string &id, const std::string &localAddress);
    ~MixerLeg();
    MixerLeg(const MixerLeg &) = delete;
    MixerLeg &operator=(const MixerLeg &) = delete;

    const std::string &id() const { return mId; }
    int port() const { return mTransport.rtpPort(); }
    media::RtpTransport &transport() { return mTransport; }

    // What the offer and answer settled, before the leg is mixed; false for a codec we do not have.
    bool setCodec(const LegCodec &codec);
    bool hasCodec() const { return mEncoder != nullptr; }
    void startReceiving();
    // Tells the thread to end without waiting for it: stopReceiving then waits less.
    void askToStop() { mRunning = false; }
    void stopReceiving();
    // One RTP packet as received (after unprotection); packets of other payload types are ignored.
    void receive(const uint8_t *data, std::size_t size);

    // The next frame of received samples at MixRate; false (and silence) when not enough came in.
    bool takeFrame(int16_t *frame);
    // Encodes a frame of the mix for this participant and sends it.
    void sendFrame(const int16_t *frame);

    // Silenced by the focus: the others stop hearing this leg.
    std::atomic<bool> mutedByFocus{false};
    // On hold (either side): the leg is neither heard nor served.
    std::atomic<bool> held{false};

private:
    explicit MixerLeg(const std::string &id);

    std::string mId;
    LegCodec mCodec;
    media::RtpTransport mTransport;
    std::unique_ptr<media::AudioDecoder> mDecoder;
    std::unique_ptr<media::AudioEncoder> mEncoder;
    std::unique_ptr<media::Resampler> mInbound;
    std::unique_ptr<media::Resampler> mOutbound;

    std::mutex mMutex;
    std::deque<int16_t> mPending;

    // Sending side, used by the mixer's thread only.
    std::uint32_t mSsrc = 0;
    std::uint16_t mSequence = 0;
    std::uint32_t mTimestamp = 0;
    std::vector<int16_t> mResampled;
    std::vector<uint8_t> mPayload;

    std::atomic<bool> mRunning{false};
    std::thread mThread;
};

} // namespace parlovox::focus
