/*
 * Turns a participant's RTP packets into samples at the mix rate, and mixed frames back into RTP.
 * Inbound, the leg's own thread hands RTP packets to receive, which decodes, resamples and queues
 * them until takeFrame collects a frame. Outbound, sendFrame resamples, encodes and sends on the
 * caller's thread. The two directions share the codec settings, and the sample queue sits behind
 * the mutex. Until setCodec has succeeded, startReceiving and sendFrame do nothing.
 */
#include "focus/mixer_leg.hh"

#include <random>

#include "media/rtp_packet.hh"

namespace parlovox::focus {

namespace {

// More than this waiting means the peer sends faster than we mix: the oldest samples go.
constexpr std::size_t MaxPending = FrameSamples * 12;

std::uint32_t randomWord() {
    static thread_local std::mt19937 generator{std::random_device{}()};
    return generator();
}

} // namespace

MixerLeg::MixerLeg(const std::string &id) : mId(id) {}

std::shared_ptr<MixerLeg> MixerLeg::create(const std::string &id, const std::string &localAddress) {
    std::shared_ptr<MixerLeg> leg(new MixerLeg(id));
    if (!leg->mTransport.bind(localAddress, 0))
        return nullptr;
    leg->mSsrc = randomWord();
    leg->mSequence = static_cast<std::uint16_t>(randomWord());
    leg->mTimestamp = randomWord();
    return leg;
}

// While the leg runs, its thread uses the decoder without a lock, so the codec cannot be swapped:
// the call then just tells whether the same name and payload type are asked for. Both halves are
// built before any member changes, so a failure leaves the earlier codec in place.
bool MixerLeg::setCodec(const LegCodec &codec) {
    if (mRunning)
        return codec.name == mCodec.name && codec.payloadType == mCodec.payloadType;
    auto decoder = media::createAudioDecoder(codec.name);
    auto encoder = media::createAudioEncoder(codec.name, 0, MixRate);
    if (!decoder || !encoder)
        return false;
    mInbound = std::make_unique<media::Resampler>(decoder->sampleRate(), MixRate);
    mOutbound = std::make_unique<media::Resampler>(MixRate, encoder->sampleRate());
    mDecoder = std::move(decoder);
    mEncoder = std::move(encoder);
    mCodec = codec;
    return true;
}

MixerLeg::~MixerLeg() {
    // The thread reads from the transport, so it is joined before the transport closes.
    stopReceiving();
    mTransport.close();
}

void MixerLeg::startReceiving() {
    // The thread stays joinable after askToStop, so a leg can start again only once stopReceiving
    // has joined it.
    if (!hasCodec() || mThread.joinable())
        return;
    // Set before the thread exists, or its loop could find false and end at once.
    mRunning = true;
    mThread = std::thread([this] {
        std::vector<uint8_t> buffer;
        media::SocketAddress from;
        while (mRunning) {
            const auto kind = mTransport.receive(buffer, from, 50);
            if (kind != media::RtpTransport::Received::Rtp)
                continue;
            // Symmetric RTP: the participant is served where its packets come from.
            mTransport.latchRtp(from);
            receive(buffer.data(), buffer.size());
        }
    });
}

void MixerLeg::stopReceiving() {
    mRunning = false;
    if (mThread.joinable())
        mThread.join();
}

void MixerLeg::receive(const uint8_t *data, std::size_t size) {
    const auto packet = media::parseRtp(data, size);
    if (!packet || !mDecoder || packet->payloadType != mCodec.payloadType)
        return;
    std::vector<int16_t> decoded;
    if (!mDecoder->decode(packet->payload, packet->payloadSize, decoded))
        return;
    std::vector<int16_t> converted;
    mInbound->process(decoded.data(), decoded.size(), converted);
    // Decoding and resampling are done by now, so takeFrame waits for no more than the append and
    // the trim.
    std::lock_guard lock(mMutex);
    mPending.insert(mPending.end(), converted.begin(), converted.end());
    // The limit is 3840 samples, 240 ms: with 3840 waiting and 320 more added, the 320 at the
    // front are dropped.
    if (mPending.size() > MaxPending)
        mPending.erase(mPending.begin(), mPending.begin() + static_cast<long>(mPending.size() - MaxPending));
}

bool MixerLeg::takeFrame(int16_t *frame) {
    std::lock_guard lock(mMutex);
    // A partial frame stays queued: with 200 samples waiting the caller gets silence, and after
    // 320 more arrive it takes 320 and leaves 200.
    if (mPending.size() < FrameSamples) {
        std::fill(frame, frame + FrameSamples, int16_t(0));
        return false;
    }
    std::copy(mPending.begin(), mPending.begin() + FrameSamples, frame);
    mPending.erase(mPending.begin(), mPending.begin() + FrameSamples);
    return true;
}

void MixerLeg::sendFrame(const int16_t *frame) {
    if (!hasCodec())
        return;
    mResampled.clear();
    mOutbound->process(frame, FrameSamples, mResampled);
    mPayload.clear();
    if (mResampled.empty() || !mEncoder->encode(mResampled.data(), mResampled.size(), mPayload))
        return;
    const auto packet = media::buildRtp(static_cast<uint8_t>(mCodec.payloadType), false, mSequence++, mTimestamp, mSsrc,
                                        mPayload.data(), mPayload.size());
    // The step counts ticks of the codec's RTP clock, not encoded samples: a 320-sample frame is
    // 160 ticks at 8000 and 960 at 48000. The unsigned counters wrap around, as RTP expects.
    mTimestamp += static_cast<std::uint32_t>(FrameSamples * static_cast<std::size_t>(mCodec.clockRate) / MixRate);
    mTransport.sendRtp(packet);
}

} // namespace parlovox::focus
