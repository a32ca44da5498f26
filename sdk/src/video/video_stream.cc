/*
 * Runs one RTP video stream on two threads: a send loop that grabs, scales, encodes and packetizes
 * pictures, and a receive loop that takes in RTP and RTCP, decodes, and sends reports and gathers
 * statistics about once a second. They meet in a Shared object: key-frame wishes and loss figures
 * pass from the receive loop to the send loop, packet counts and the retransmission history the
 * other way. start() makes a new Shared for each run and carries slots and numbering over; stop()
 * joins both threads. Listener calls are posted to the sink and dropped once their run has ended.
 */
#include "video/video_stream.hh"

#include <algorithm>
#include <chrono>
#include <map>
#include <random>

#include "logging/log.hh"
#include "media/reception_stats.hh"
#include "media/rtp_packet.hh"
#include "video/bit_rate_controller.hh"
#include "video/log_domain.hh"
#include "video/reorder_buffer.hh"
#include "video/retransmission_history.hh"
#include "video/rtcp_feedback.hh"
#include "video/swscale_library.hh"
#include "video/video_definition_table.hh"

namespace parlovox::video {

namespace {

// RTP video timestamps count in 90 kHz ticks, so one second is 90000.
constexpr int ClockRate = 90000;
// Key-frame requests are spaced so that one lost packet does not make the sender burst frame after frame.
constexpr auto KeyFrameRequestSpacing = std::chrono::milliseconds(500);
// How long a source may give no picture before the send loop reports it as failed.
constexpr auto SourceSilenceLimit = std::chrono::seconds(2);
// How long packets after a gap wait for the missing one to be sent again: a few round trips on a usual path, short
// enough that the picture does not visibly stall.
constexpr auto NackWait = std::chrono::milliseconds(150);

using Clock = std::chrono::steady_clock;

bool sends(MediaDirection d) {
    return d == MediaDirection::SendRecv || d == MediaDirection::SendOnly;
}
bool receives(MediaDirection d) {
    return d == MediaDirection::SendRecv || d == MediaDirection::RecvOnly;
}

// Taken from the steady clock, so a change of the system time does not upset jitter or report
// delays. Only differences between two values mean anything.
double nowMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// One engine per thread, so no lock is needed. It gives the random starting points for SSRC,
// sequence number and timestamp.
uint32_t randomU32() {
    static thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<uint32_t>(engine());
}

// Scales any picture to the encoder's size; the same picture when it fits already.
class Scaler {
public:
    ~Scaler() { swsFreeContext(mContext); }
    FramePtr scale(const FramePtr &in, int width, int height) {
        if (in->width() == width && in->height() == height)
            return in;
        // Keeps the context while the sizes stay the same; on a change swscale frees the old one
        // and makes a new one. The result must therefore replace mContext, even when it is null.
        mContext = swsGetCachedContext(mContext, in->width(), in->height(), AV_PIX_FMT_YUV420P, width, height,
                                       AV_PIX_FMT_YUV420P, SWS_BILINEAR);
        if (!mContext)
            return nullptr;
        auto out = std::make_shared<VideoFrame>(width, height);
        const uint8_t *source[3] = {in->plane(0), in->plane(1), in->plane(2)};
        const int sourceStrides[3] = {in->stride(0), in->stride(1), in->stride(2)};
        uint8_t *target[3] = {out->plane(0), out->plane(1), out->plane(2)};
        const int targetStrides[3] = {out->stride(0), out->stride(1), out->stride(2)};
        swsScale(mContext, source, sourceStrides, 0, in->height(), target, targetStrides);
        return out;
    }

private:
    SwsContext *mContext = nullptr;
};

} // namespace

// State shared by the public methods and the two threads of a run. Atomics are used without the
// lock; the slots, the recorder, lastDecoded and stats are guarded by mutex. timestampBase and
// clockStart are written before the threads start and only read by them.
struct VideoStream::Shared {
    // Cleared by stop(); posted tasks check it, so that no listener is called for a run that was
    // stopped.
    std::atomic<bool> alive{true};
    // Starts true so that the first encoded picture is asked to be a key frame. The receive loop
    // sets it and the send loop takes it with an exchange, so several requests between two
    // pictures cost one key frame.
    std::atomic<bool> keyFrameWanted{true};
    std::atomic<uint32_t> localSsrc{randomU32()};
    // One source's numbering and media clock run on across restarts: a peer would take packets numbered
    // anew under the same SSRC for late ones and drop them.
    std::atomic<uint16_t> nextSequence{static_cast<uint16_t>(randomU32())};
    uint32_t timestampBase = randomU32();
    Clock::time_point clockStart = Clock::now();
    std::atomic<uint32_t> remoteSsrc{0};
    std::atomic<float> senderLossPercent{0};
    std::atomic<bool> lossReported{false};
    std::atomic<uint64_t> packetsSent{0}, bytesSent{0}, framesSent{0};
    std::atomic<uint32_t> lastSentTimestamp{0};
    std::atomic<int> sentWidth{0}, sentHeight{0};
    RetransmissionHistory history;

    mutable std::mutex mutex;
    std::shared_ptr<FrameSlot> display;
    std::shared_ptr<FrameSlot> preview;
    std::shared_ptr<media::AudioFileWriter> recorder;
    // Slots by SSRC; a stream with an entry here gets its own decoder in the receive loop.
    std::map<uint32_t, std::shared_ptr<FrameSlot>> forwarded;
    // Zero means that any source is accepted as the main one.
    std::atomic<uint32_t> mainSource{0};
    std::atomic<bool> recorderKeyFrameWanted{false};
    FramePtr lastDecoded;
    VideoStreamStats stats;
};

// The shared state exists from here on, so slots and the recorder can be set before the first
// start().
VideoStream::VideoStream(std::shared_ptr<media::EventSink> sink)
    : mSink(std::move(sink)), mShared(std::make_shared<Shared>()) {}

// The threads use the transport until they are joined, so stop() has to come before the close.
VideoStream::~VideoStream() {
    stop();
    mTransport.close();
}

bool VideoStream::bind(const std::string &localAddress, int rtpPort) {
    return mTransport.bind(localAddress, rtpPort);
}

bool VideoStream::setRemote(const std::string &address, int rtpPort, int rtcpPort) {
    const auto rtp = media::SocketAddress::numeric(address, rtpPort);
    // An RTCP port of zero means the port after RTP, so 5004 gives 5005. When either address is
    // invalid the transport keeps what it had.
    const auto rtcp = media::SocketAddress::numeric(address, rtcpPort ? rtcpPort : rtpPort + 1);
    if (!rtp.valid() || !rtcp.valid())
        return false;
    mTransport.setRemote(rtp, rtcp);
    return true;
}

// The threads read the listener without a lock, so it has to be in place before start().
void VideoStream::setListener(VideoStreamListener listener) {
    mListener = std::move(listener);
}

// Takes effect with the next decoded picture, since the receive loop fetches the slot anew for
// each one. Null turns the display off.
void VideoStream::setDisplay(std::shared_ptr<FrameSlot> slot) {
    std::lock_guard lock(mShared->mutex);
    mShared->display = std::move(slot);
}

void VideoStream::setPreview(std::shared_ptr<FrameSlot> slot) {
    std::lock_guard lock(mShared->mutex);
    mShared->preview = std::move(slot);
}

void VideoStream::setRecorder(std::shared_ptr<media::AudioFileWriter> recorder) {
    std::lock_guard lock(mShared->mutex);
    // Removing the recorder also withdraws a key-frame wish that has not been taken yet.
    mShared->recorderKeyFrameWanted = recorder != nullptr;
    mShared->recorder = std::move(recorder);
}

// A null slot ends the forwarding. Later packets of that SSRC are then treated like any others:
// taken as the main stream if the main source allows it, otherwise ignored.
void VideoStream::setForwardedDisplay(uint32_t ssrc, std::shared_ptr<FrameSlot> slot) {
    std::lock_guard lock(mShared->mutex);
    if (slot)
        mShared->forwarded[ssrc] = std::move(slot);
    else
        mShared->forwarded.erase(ssrc);
}

void VideoStream::setMainSource(uint32_t ssrc) {
    mShared->mainSource = ssrc;
}

// Null until the current run has decoded a picture, because start() does not carry the last one
// over.
FramePtr VideoStream::lastDecodedFrame() const {
    std::lock_guard lock(mShared->mutex);
    return mShared->lastDecoded;
}

VideoStreamStats VideoStream::stats() const {
    std::lock_guard lock(mShared->mutex);
    return mShared->stats;
}

bool VideoStream::start(const VideoStreamParams &params) {
    // Joins the threads of an earlier run first, as mParams and mShared are replaced below.
    stop();
    mParams = params;
    // Each start has its own flag, so that tasks posted by an earlier run are dropped.
    auto previous = mShared;
    mShared = std::make_shared<Shared>();
    {
        // The setters write these under the lock of the old object, so they are copied under it
        // too.
        std::lock_guard lock(previous->mutex);
        mShared->display = previous->display;
        mShared->preview = previous->preview;
        mShared->recorder = previous->recorder;
        mShared->forwarded = previous->forwarded;
    }
    // Numbering, SSRC and media clock go on from the last run. Counters, history and statistics
    // start empty, and the new keyFrameWanted is true, so the peer gets a fresh picture to decode
    // from.
    mShared->mainSource = previous->mainSource.load();
    mShared->localSsrc = previous->localSsrc.load();
    mShared->nextSequence = previous->nextSequence.load();
    mShared->timestampBase = previous->timestampBase;
    mShared->clockStart = previous->clockStart;
    mTransport.setProtection(params.protection);
    mTransport.setRtcpMux(params.rtcpMux);
    // With RTCP multiplexed onto the RTP port, no separate RTCP protection is handed over.
    mTransport.setRtcpProtection(params.rtcpMux ? nullptr : params.rtcpProtection);
    mTransport.setOutgoingFilter(params.outgoingFilter);
    // A source that does not open does not fail the start: receiving still works, and the send
    // loop deals with the missing pictures.
    if (sends(params.direction) && params.source &&
        !params.source->open(definitions()[params.definition].width, definitions()[params.definition].height,
                             params.framesPerSecond))
        log(LogLevel::Warning, LogDomain, "the video source did not open: nothing is sent");
    mRunning = true;
    mSendThread = std::thread([this] { sendLoop(); });
    mReceiveThread = std::thread([this] { receiveLoop(); });
    return true;
}

void VideoStream::stop() {
    if (!mRunning)
        return;
    mRunning = false;
    // Tasks already posted but not yet run see this and do nothing.
    mShared->alive = false;
    // Both loops check mRunning between steps, so a join lasts at most about one frame period or
    // receive timeout plus the work in hand.
    if (mSendThread.joinable())
        mSendThread.join();
    if (mReceiveThread.joinable())
        mReceiveThread.join();
}

void VideoStream::sendLoop() {
    auto shared = mShared;
    const auto params = mParams;
    // A stream that does not send ends this thread at once; stop() still joins it.
    if (!sends(params.direction) || !params.source)
        return;
    BitRateController rate(params.definition);
    std::unique_ptr<VideoEncoder> encoder;
    const auto packetizer = params.codec->makePacketizer();
    Scaler scaler;
    uint16_t sequence = shared->nextSequence;
    const auto started = Clock::now();
    // 30 frames a second give 33333 microseconds; the lower bound of 1 avoids a division by zero.
    const auto period = std::chrono::microseconds(1000000 / std::max(params.framesPerSecond, 1));
    auto next = started;
    auto lastPicture = started;
    bool failureTold = false;
    auto source = params.source;
    std::vector<EncodedFrame> encoded;
    while (mRunning) {
        // The deadline moves by whole periods instead of being counted from now, so the time spent
        // encoding does not slow the rate. After a slow picture the next waits are shorter or
        // return at once until the loop has caught up.
        next += period;
        std::this_thread::sleep_until(next);
        if (!mRunning)
            break;
        // Each loss report is used once. If several came since the last tick, only the newest
        // figure reaches the controller.
        if (shared->lossReported.exchange(false))
            rate.onLoss(shared->senderLossPercent);
        const auto &definition = definitions()[rate.definition()];
        // The controller may change the definition as well as the bit rate. A new definition,
        // noticed by its width, needs a new encoder, whose first picture is asked to be a key
        // frame; a new bit rate alone is set on the running encoder.
        if (!encoder || encoder->width() != definition.width) {
            encoder =
                params.codec->makeEncoder(definition.width, definition.height, params.framesPerSecond, rate.bitRate());
            if (!encoder)
                return;
            shared->keyFrameWanted = true;
        } else if (encoder->bitRate() != rate.bitRate()) {
            encoder->setBitRate(rate.bitRate());
        }
        FramePtr picture = source->ended() ? nullptr : source->grab();
        if (!picture) {
            // A short silence only skips the tick. The failure is told once per run, at once for a
            // source that has ended, otherwise after two seconds without a picture; lastPicture
            // begins at the loop's start, so a source that never delivers gets the same two
            // seconds.
            if (!failureTold && (source->ended() || Clock::now() - lastPicture > SourceSilenceLimit)) {
                failureTold = true;
                // The still picture takes the source's place for the rest of the run, so the peer
                // goes on receiving video. The listener is told of the failure either way.
                if (params.stillPictureWhenSilent) {
                    auto still = std::make_shared<StillPictureSource>();
                    if (still->open(definition.width, definition.height, params.framesPerSecond))
                        source = still;
                }
                std::weak_ptr<Shared> weak = shared;
                // The callback is copied into the task, and the weak pointer keeps a queued task
                // from holding a finished run's state alive.
                if (auto told = mListener.onSourceFailed)
                    mSink->post([weak, told] {
                        if (auto alive = weak.lock(); alive && alive->alive)
                            told();
                    });
            }
            continue;
        }
        lastPicture = Clock::now();
        {
            // The preview gets the picture in the source's own size, before scaling.
            std::lock_guard lock(shared->mutex);
            if (shared->preview)
                shared->preview->put(picture);
        }
        const auto scaled = scaler.scale(picture, encoder->width(), encoder->height());
        if (!scaled)
            continue;
        encoded.clear();
        // The exchange takes the key-frame wish and clears it in one step, so a request that
        // arrives during encoding is kept for the next picture.
        if (!encoder->encode(*scaled, shared->keyFrameWanted.exchange(false), encoded))
            continue;
        // The timestamp follows elapsed time, not a frame count, so skipped ticks leave true gaps:
        // 0.5 s gives 45000 ticks. The 32-bit sum wraps around, as RTP timestamps do. Frames from
        // one encode call share it.
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - shared->clockStart).count();
        const uint32_t timestamp = shared->timestampBase + static_cast<uint32_t>(elapsed * ClockRate / 1000000);
        for (const auto &frame : encoded) {
            const auto payloads = packetizer->packetize(frame.data.data(), frame.data.size());
            for (size_t i = 0; i < payloads.size(); ++i) {
                // The marker bit goes on the last payload of a frame, so of three payloads only i
                // = 2 has it; the receiver can tell from it that the frame is complete. The
                // sequence number wraps from 65535 to 0.
                const auto packet =
                    media::buildRtp(static_cast<uint8_t>(params.payloadNumber), i + 1 == payloads.size(), sequence++,
                                    timestamp, shared->localSsrc, payloads[i].data(), payloads[i].size());
                // Stored after each packet, so that a restart goes on from the right number
                // wherever this loop stops.
                shared->nextSequence = sequence;
                // The number has already moved on, so the packet is kept under the one before; the
                // cast turns 0 - 1 into 65535. It is kept before sending, so that a peer's request
                // can find it at once.
                if (params.nack)
                    shared->history.keep(static_cast<uint16_t>(sequence - 1), packet);
                // A packet that could not be sent keeps its number and is only left out of the
                // counts; the peer sees a gap.
                if (mTransport.sendRtp(packet)) {
                    ++shared->packetsSent;
                    shared->bytesSent += packet.size();
                }
            }
            ++shared->framesSent;
        }
        // Read by the receive loop for its sender reports.
        shared->lastSentTimestamp = timestamp;
        shared->sentWidth = encoder->width();
        shared->sentHeight = encoder->height();
    }
}

void VideoStream::receiveLoop() {
    auto shared = mShared;
    const auto params = mParams;
    const auto &codec = *params.codec;
    auto decoder = codec.makeDecoder();
    auto depacketizer = codec.makeDepacketizer();
    // The recording's video track is VP8.
    const bool recordable = codec.name() == "VP8";
    media::ReceptionStats reception(ClockRate);
    std::vector<uint8_t> buffer;
    media::SocketAddress from;
    bool rtpLatched = false, rtcpLatched = false;
    auto lastReport = Clock::now();
    auto lastKeyFrameRequest = Clock::time_point();
    // Zero until a sender report has come; the report block then carries a delay of zero.
    uint32_t lastSrMiddle = 0;
    double lastSrArrivalMs = 0;
    float roundTripMs = 0;
    uint64_t bytesReceived = 0, framesReceived = 0;
    uint64_t lastBytesSent = 0, lastBytesReceived = 0, lastFramesSent = 0, lastFramesReceived = 0;
    int shownWidth = 0, shownHeight = 0;
    uint8_t firSequence = 0;
    std::vector<FramePtr> pictures;
    std::weak_ptr<Shared> weak = shared;
    // Queues a listener call that runs only while this run is alive. An unset callback is skipped,
    // since calling an empty std::function throws.
    auto post = [&](std::function<void()> task) {
        if (!task)
            return;
        mSink->post([weak, task = std::move(task)] {
            if (auto alive = weak.lock(); alive && alive->alive)
                task();
        });
    };

    // Each forwarded stream has its own decoder; a broken picture asks its sender (through the focus) for a key frame.
    struct Forwarded {
        std::unique_ptr<VideoDecoder> decoder;
        std::unique_ptr<VideoDepacketizer> depacketizer;
        Clock::time_point lastKeyFrameRequest;
    };
    // Used by this thread alone, hence no lock. An entry is made with the first packet of its SSRC
    // and stays until the loop ends, even if its slot is removed.
    std::map<uint32_t, Forwarded> forwarded;
    // Decodes a forwarded packet in the order of arrival, without the reorder buffer or requests
    // to send again. If its SSRC is also the main source, the picture goes to the main display as
    // well, so one decoder serves both.
    auto handForwarded = [&](const media::RtpPacketView &packet, const std::shared_ptr<FrameSlot> &slot) {
        auto &stream = forwarded[packet.ssrc];
        if (!stream.depacketizer) {
            stream.decoder = codec.makeDecoder();
            stream.depacketizer = codec.makeDepacketizer();
        }
        auto result = stream.depacketizer->push(packet.sequence, packet.timestamp, packet.marker, packet.payload,
                                                packet.payloadSize);
        bool broken = result.lost;
        if (result.frame && stream.decoder) {
            pictures.clear();
            // decode() stands first so that it runs even when loss was already found; with broken
            // in front, the short circuit would skip it.
            broken = !stream.decoder->decode(result.frame->data(), result.frame->size(), pictures) || broken;
            const bool main = shared->mainSource == packet.ssrc;
            for (auto &picture : pictures) {
                slot->put(picture);
                if (!main)
                    continue;
                ++framesReceived;
                std::shared_ptr<FrameSlot> display;
                {
                    std::lock_guard lock(shared->mutex);
                    shared->lastDecoded = picture;
                    display = shared->display;
                }
                if (display)
                    display->put(picture);
            }
        }
        const auto now = Clock::now();
        // The spacing is counted per stream, so trouble in one does not hold back the request for
        // another.
        if (broken && now - stream.lastKeyFrameRequest > KeyFrameRequestSpacing) {
            stream.lastKeyFrameRequest = now;
            // The compound packet begins with a report, here one without blocks, and the picture
            // loss indication follows.
            media::RtcpReport report;
            report.ssrc = shared->localSsrc;
            auto out = media::buildRtcp(report, params.cname);
            const auto pli = buildPictureLossIndication(shared->localSsrc, packet.ssrc);
            out.insert(out.end(), pli.begin(), pli.end());
            mTransport.sendRtcp(out);
        }
    };

    ReorderBuffer reorder(NackWait);
    // Depacketizes and decodes one packet of the peer's stream, in order; asks for a key frame when the picture broke.
    auto handOn = [&](const std::vector<uint8_t> &bytes) {
        // Parsed from the bytes again, because packets held for reordering come back as plain
        // buffers.
        const auto packet = media::parseRtp(bytes.data(), bytes.size());
        if (!packet)
            return;
        auto result = depacketizer->push(packet->sequence, packet->timestamp, packet->marker, packet->payload,
                                         packet->payloadSize);
        bool broken = result.lost;
        // The recorder gets the encoded frame before and regardless of decoding. The pointer is
        // copied under the lock and written to outside it, so setters need not wait for the write.
        if (result.frame && recordable) {
            std::shared_ptr<media::AudioFileWriter> recorder;
            {
                std::lock_guard lock(shared->mutex);
                recorder = shared->recorder;
            }
            if (recorder)
                recorder->writeVideo(result.frame->data(), result.frame->size(), result.keyFrame);
        }
        if (result.frame && decoder) {
            pictures.clear();
            // As for forwarded streams, decode() must stand first to run after a loss too. A
            // failed decode counts as a broken picture.
            broken = !decoder->decode(result.frame->data(), result.frame->size(), pictures) || broken;
            for (auto &picture : pictures) {
                ++framesReceived;
                std::shared_ptr<FrameSlot> display;
                {
                    // The lock covers the two pointers and not put(), so a slot is never called
                    // with it held.
                    std::lock_guard lock(shared->mutex);
                    shared->lastDecoded = picture;
                    display = shared->display;
                }
                if (display)
                    display->put(picture);
                // Fires for the first picture and again on each change of size, such as from
                // 640x480 to 1280x720, because the shown size starts at zero.
                if (picture->width() != shownWidth || picture->height() != shownHeight) {
                    shownWidth = picture->width();
                    shownHeight = picture->height();
                    post(mListener.onFirstFrameDecoded);
                }
            }
        }
        const auto now = Clock::now();
        // A recording that just began needs a key frame to start its video track.
        const bool forRecording = shared->recorderKeyFrameWanted.exchange(false);
        // The wish of a new recording ignores the spacing but restarts it, so a broken picture
        // right after does not ask again.
        if (forRecording || (broken && now - lastKeyFrameRequest > KeyFrameRequestSpacing)) {
            lastKeyFrameRequest = now;
            // A loss report first, as a compound packet must start; then both kinds of request, since
            // some senders heed only one.
            media::RtcpReport report;
            report.ssrc = shared->localSsrc;
            auto out = media::buildRtcp(report, params.cname);
            const auto pli = buildPictureLossIndication(shared->localSsrc, packet->ssrc);
            // The number goes up with each request, so the sender can tell a new one from a
            // repeat; it wraps after 255.
            const auto fir = buildFullIntraRequest(shared->localSsrc, packet->ssrc, firSequence++);
            out.insert(out.end(), pli.begin(), pli.end());
            out.insert(out.end(), fir.begin(), fir.end());
            mTransport.sendRtcp(out);
        }
    };

    while (mRunning) {
        // While packets are held the wait is short, so that one whose time is up is released
        // within about 10 ms. The timeout also lets the loop notice stop() and send its reports
        // when nothing arrives.
        const auto kind = mTransport.receive(buffer, from, reorder.holding() ? 10 : 50);
        // With RTCP on the RTP port, the transport reports RTP and the content has to tell the two
        // apart.
        const bool rtcp = kind == media::RtpTransport::Received::Rtcp ||
                          (kind == media::RtpTransport::Received::Rtp && media::isRtcp(buffer.data(), buffer.size()));
        // Handled whatever the direction, since a stream that only sends needs the peer's loss
        // reports and key-frame requests.
        if (rtcp) {
            if (!rtcpLatched) {
                mTransport.latchRtcp(from);
                rtcpLatched = true;
            }
            if (asksForKeyFrame(buffer.data(), buffer.size(), shared->localSsrc))
                shared->keyFrameWanted = true;
            // The packet goes out again as it was, under its old sequence number, and is not added
            // to the counts. Numbers no longer in the history are passed over.
            if (params.nack)
                for (const uint16_t sequence : nackedSequences(buffer.data(), buffer.size(), shared->localSsrc))
                    if (const auto again = shared->history.find(sequence))
                        mTransport.sendRtp(*again);
            std::vector<media::RtcpReport> reports;
            media::parseRtcp(buffer.data(), buffer.size(), reports);
            for (const auto &report : reports) {
                // The time stamp and arrival of the peer's sender report go back in our next
                // report block, from which the peer can work out its round trip.
                if (report.sender) {
                    lastSrMiddle = media::ntpMiddle(report.ntpTime);
                    lastSrArrivalMs = nowMs();
                }
                for (const auto &block : report.blocks) {
                    // Blocks about other senders' streams say nothing about ours.
                    if (block.ssrc != shared->localSsrc)
                        continue;
                    // The fraction is in 256ths, so 64 means 25 percent. The flag is set after the
                    // value, so a send loop that sees the flag reads this figure or a newer one.
                    shared->senderLossPercent = block.fractionLost * 100.0f / 256.0f;
                    shared->lossReported = true;
                    // Zero means the peer has not yet had a sender report from us, so there is
                    // nothing to measure.
                    if (block.lastSenderReport) {
                        const uint32_t now = media::ntpMiddle(media::ntpNow());
                        // All three are in units of 1/65536 s, and unsigned subtraction stays
                        // right across a wrap. A difference of 4096 gives 4096 * 1000 / 65536 =
                        // 62.5 ms.
                        const uint32_t rtt = now - block.lastSenderReport - block.delaySinceLastSenderReport;
                        roundTripMs = static_cast<float>(rtt) * 1000.0f / 65536.0f;
                    }
                }
            }
        } else if (kind == media::RtpTransport::Received::Rtp && receives(params.direction)) {
            const auto packet = media::parseRtp(buffer.data(), buffer.size());
            std::shared_ptr<FrameSlot> forwardedSlot;
            uint32_t mainSource = 0;
            if (packet) {
                // The slot is copied out under the lock, so it stays alive while the packet is
                // decoded even if it is removed meanwhile.
                std::lock_guard lock(shared->mutex);
                const auto found = shared->forwarded.find(packet->ssrc);
                if (found != shared->forwarded.end())
                    forwardedSlot = found->second;
                mainSource = shared->mainSource;
            }
            // Forwarded streams are looked at first, so a main source that has a slot takes this
            // path and not the one below.
            if (packet && packet->payloadType == params.payloadNumber && forwardedSlot) {
                if (!rtpLatched) {
                    mTransport.latchRtp(from);
                    rtpLatched = true;
                }
                bytesReceived += buffer.size();
                handForwarded(*packet, forwardedSlot);
            } else if (packet && packet->payloadType == params.payloadNumber &&
                       (!mainSource || packet->ssrc == mainSource)) {
                // The address is latched once per run, and only by a packet with the agreed
                // payload type from an accepted source.
                if (!rtpLatched) {
                    mTransport.latchRtp(from);
                    rtpLatched = true;
                }
                // A new SSRC has its own numbering, so statistics, depacketizer and reorder buffer
                // start over; old sequence numbers would make its packets look late or lost. The
                // decoder is kept.
                if (!reception.started() || reception.ssrc() != packet->ssrc) {
                    reception.reset(packet->ssrc, ClockRate);
                    depacketizer = codec.makeDepacketizer();
                    reorder.reset();
                    shared->remoteSsrc = packet->ssrc;
                }
                // Counted on arrival, before reordering, so that jitter and loss describe the
                // network and not the wait in the buffer.
                reception.onPacket(packet->sequence, packet->timestamp, nowMs());
                bytesReceived += buffer.size();
                if (!params.nack) {
                    handOn(buffer);
                } else if (const auto missing = reorder.push(packet->sequence, buffer, Clock::now());
                           !missing.empty()) {
                    media::RtcpReport report;
                    report.ssrc = shared->localSsrc;
                    auto out = media::buildRtcp(report, params.cname);
                    const auto nack = buildGenericNack(shared->localSsrc, packet->ssrc, missing);
                    out.insert(out.end(), nack.begin(), nack.end());
                    mTransport.sendRtcp(out);
                }
            }
        }
        // Runs on each pass, also after a timeout, so that packets behind a gap are released when
        // the wait ends even if nothing more arrives.
        if (params.nack)
            for (const auto &held : reorder.pop(Clock::now()))
                handOn(held);

        const auto now = Clock::now();
        // Everything below runs about once a second; the true interval is measured, as the loop
        // can come here late.
        if (now - lastReport < std::chrono::seconds(1))
            continue;
        const double seconds = std::chrono::duration<double>(now - lastReport).count();
        lastReport = now;
        media::RtcpReport report;
        report.ssrc = shared->localSsrc;
        const uint64_t sentPackets = shared->packetsSent, sentBytes = shared->bytesSent;
        // A sender report only once something was sent; until then it goes out as a receiver
        // report.
        if (sentPackets) {
            report.sender = true;
            report.ntpTime = media::ntpNow();
            report.rtpTimestamp = shared->lastSentTimestamp;
            // The report fields have 32 bits, so the 64-bit counts wrap in them.
            report.packetCount = static_cast<uint32_t>(sentPackets);
            report.octetCount = static_cast<uint32_t>(sentBytes);
        }
        if (reception.started())
            report.blocks.push_back(
                reception.makeReportBlock(lastSrMiddle, lastSrMiddle ? (nowMs() - lastSrArrivalMs) / 1000.0 : 0));
        if (mTransport.remoteRtcp().valid())
            mTransport.sendRtcp(media::buildRtcp(report, params.cname));

        VideoStreamStats stats;
        CallStats::Values values;
        values.type = StreamType::Video;
        // Kilobits per second: 125000 bytes in one second give 1000. The download figure includes
        // forwarded streams.
        values.uploadBandwidth = static_cast<float>((sentBytes - lastBytesSent) * 8 / 1000.0 / seconds);
        values.downloadBandwidth = static_cast<float>((bytesReceived - lastBytesReceived) * 8 / 1000.0 / seconds);
        values.senderLossRate = shared->senderLossPercent;
        // Forwarded packets do not pass through reception, so loss, jitter and packet counts here
        // leave them out.
        values.receiverLossRate = reception.started() ? reception.lossPercent() : 0;
        values.receiverInterarrivalJitterMs = reception.started() ? static_cast<float>(reception.jitterMs()) : 0;
        values.roundTripDelayMs = roundTripMs;
        values.packetsSent = sentPackets;
        values.packetsReceived = reception.received();
        // The loss count can fall below zero when duplicates arrive, and would become huge as an
        // unsigned number, so it is held at zero.
        values.packetsLost =
            reception.started() ? static_cast<unsigned long long>(std::max<int64_t>(reception.lost(), 0)) : 0;
        // The worse direction decides, and each 4 percent of loss costs one point: 8 percent gives
        // 3, and 20 percent or more gives 0.
        values.quality = std::clamp(5.0f - std::max(values.senderLossRate, values.receiverLossRate) / 4.0f, 0.0f, 5.0f);
        stats.stats = CallStats(values);
        stats.sentWidth = shared->sentWidth;
        stats.sentHeight = shared->sentHeight;
        stats.receivedWidth = shownWidth;
        stats.receivedHeight = shownHeight;
        stats.sentFramesPerSecond = static_cast<float>((shared->framesSent - lastFramesSent) / seconds);
        stats.receivedFramesPerSecond = static_cast<float>((framesReceived - lastFramesReceived) / seconds);
        // Kept for the next interval's rates, which are differences between running totals.
        lastBytesSent = sentBytes;
        lastBytesReceived = bytesReceived;
        lastFramesSent = shared->framesSent;
        lastFramesReceived = framesReceived;
        {
            std::lock_guard lock(shared->mutex);
            shared->stats = stats;
        }
        // The task holds its own copies of callback and figures, so later rounds do not change
        // what it reports.
        if (auto told = mListener.onStatsUpdated)
            post([told, stats] { told(stats); });
    }
}

} // namespace parlovox::video
