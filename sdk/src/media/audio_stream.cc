/*
 * Runs one RTP audio stream on three threads. The send thread reads the microphone, encodes and
 * sends; the receive thread sorts RTP, telephone events and RTCP and fills the jitter buffer; the
 * play thread empties that buffer, conceals gaps, plays, and mixes both sides into a recording.
 * They meet in Shared, whose parts have separate mutexes, and posted events hold only a weak
 * pointer to it. start ends any earlier run before it changes settings, since the threads read
 * mParams without a lock.
 */
#include "media/audio_stream.hh"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <random>

#include <speex/speex_jitter.h>

#include "logging/log.hh"
#include "media/audio_codec.hh"
#include "media/audio_level.hh"
#include "media/echo_canceller.hh"
#include "media/file_sound_card.hh"
#include "media/log_domain.hh"
#include "media/media_file.hh"
#include "media/reception_stats.hh"
#include "media/resampler.hh"
#include "media/rtp_packet.hh"

namespace parlovox::media {

namespace {

// A DTMF event lasts this many packets, then its end is sent three times.
constexpr int DtmfPackets = 5;
// The end shares the frame of the fifth packet, so a digit sends four plain packets and then three
// copies of the end.
constexpr int DtmfEndRepeats = 3;
// Local audio waiting to be mixed into a recording is capped, so a stalled playback cannot grow it.
constexpr size_t RecordBacklogMs = 300;
// The highest rate the echo canceller runs at.
constexpr int EchoRate = 16000;

using Clock = std::chrono::steady_clock;

// Goes through floating-point seconds, so rates that do not divide evenly lose no more than a
// clock tick: 320 samples at 16000 Hz are 20 ms.
Clock::duration durationOfSamples(size_t samples, int rate) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(samples) / rate));
}

// Steady time, for measuring intervals only. RTCP timestamps that the peer sees come from ntpNow
// instead.
double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

bool sends(MediaDirection d) {
    return d == MediaDirection::SendRecv || d == MediaDirection::SendOnly;
}
bool receives(MediaDirection d) {
    return d == MediaDirection::SendRecv || d == MediaDirection::RecvOnly;
}

// One engine per thread, so no lock is needed. Used for the starting values of SSRC, sequence
// number and timestamp.
uint32_t randomU32() {
    static thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<uint32_t>(engine());
}

} // namespace

// All that the threads and the posted events have in common. It is held by shared_ptr so that an
// event still queued when the stream goes away finds its weak pointer expired instead of a dead
// object.
struct AudioStream::Shared {
    // Jitter buffer and what we know of the peer, shared by the receive and play threads.
    std::mutex mutex;
    JitterBuffer *jitter = nullptr;
    // Length of one packet in RTP clock units, set by start: 160 for 20 ms at 8000 Hz, 960 at
    // 48000 Hz.
    int jitterStep = 160;
    ReceptionStats reception;
    uint32_t lastReceivedTimestamp = 0;
    // With haveEvent, identifies the telephone event already reported, because the packets of one
    // event repeat its timestamp.
    uint32_t lastEventTimestamp = 0;
    bool haveEvent = false;
    // Middle 32 bits of the NTP time in the peer's last sender report, echoed in our report blocks
    // so the peer can work out its round trip; 0 until one has arrived.
    uint32_t lastSrMiddle = 0;
    double lastSrArrivalMs = 0;
    float roundTripMs = 0;
    float senderLossPercent = 0;
    float senderJitterMs = 0;
    uint64_t discarded = 0;
    uint64_t bytesReceived = 0;
    float jitterBufferMs = 0;

    // Written by the send thread and read by the receive thread for reports, hence atomic and
    // outside the mutex.
    std::atomic<uint64_t> packetsSent{0};
    std::atomic<uint64_t> octetsSent{0};
    std::atomic<uint64_t> bytesSent{0};
    std::atomic<uint32_t> lastSentTimestamp{0};
    uint32_t ssrc = randomU32();
    // Goes on across restarts: SRTP keys that outlive a restart (DTLS, ZRTP) would take a jump back for a replay.
    std::atomic<uint16_t> nextSequence{static_cast<uint16_t>(randomU32())};

    std::mutex dtmfMutex;
    std::deque<char> dtmfQueue;

    // Fed by the play thread, used by the send thread; null when off.
    std::shared_ptr<EchoCanceller> echo;

    std::mutex recordMutex;
    // Outlives restarts of the stream: a recording runs from startRecording to stopRecording or stop.
    std::shared_ptr<AudioFileWriter> recorder;
    int recordRate = 0;
    // Microphone audio at the card rate, appended by the send thread and taken by the play thread,
    // both under recordMutex.
    std::deque<int16_t> recordLocal;
    // Local audio is mixed in once two frames wait, so the capture and play threads' phases never starve it.
    bool recordLocalPrimed = false;

    mutable std::mutex statsMutex;
    CallStats latest;

    // The listener lives here so posted events can check, on the core's thread, that it is still wanted.
    std::mutex listenerMutex;
    AudioStreamListener listener;
    // True from start until halt. Posted events test it under listenerMutex, so those of a stopped
    // stream are dropped.
    bool listening = false;

    ~Shared() {
        if (jitter)
            jitter_buffer_destroy(jitter);
    }
};

AudioStream::AudioStream(std::shared_ptr<EventSink> sink)
    : mSink(std::move(sink)), mShared(std::make_shared<Shared>()) {}

AudioStream::~AudioStream() {
    stop();
}

// Must succeed before start, which refuses to run while the transport has no RTP port.
bool AudioStream::bind(const std::string &localAddress, int rtpPort) {
    if (!mTransport.bind(localAddress, rtpPort)) {
        log(LogLevel::Error, LogDomain, "Cannot open RTP/RTCP sockets on " + localAddress);
        return false;
    }
    return true;
}

bool AudioStream::setRemote(const std::string &address, int rtpPort, int rtcpPort) {
    const SocketAddress rtp = SocketAddress::numeric(address, rtpPort);
    // An rtcpPort of 0 means the port after RTP's, so 5004 gives 5005. Both addresses are checked
    // before either is set, so a bad one leaves the old pair in place.
    const SocketAddress rtcp = SocketAddress::numeric(address, rtcpPort ? rtcpPort : rtpPort + 1);
    if (!rtp.valid() || !rtcp.valid())
        return false;
    mTransport.setRemote(rtp, rtcp);
    return true;
}

void AudioStream::setListener(AudioStreamListener listener) {
    std::lock_guard lock(mShared->listenerMutex);
    mShared->listener = std::move(listener);
}

// Creates the thread objects ahead of time; start calls it anyway and reuses what is there.
// Calling it twice does no harm.
void AudioStream::prepare() {
    if (!mThreads)
        mThreads = std::make_unique<Threads>();
}

// Also serves to restart with new parameters. The old run is halted before the checks, so a false
// return leaves the stream stopped, while a running recording stays open.
bool AudioStream::start(const AudioStreamParams &params) {
    halt();
    if (mTransport.rtpPort() == 0 || !isAudioCodecSupported(params.sendPayload.mimeType) ||
        params.sendPayload.number < 0 || params.ptimeMs <= 0) {
        log(LogLevel::Error, LogDomain, "Audio stream not started: no sockets or no codec we have");
        return false;
    }
    mParams = params;
    mTransport.setOutgoingFilter(params.outgoingFilter);
    mTransport.setProtection(params.protection);
    mTransport.setRtcpMux(params.rtcpMux);
    // RTCP gets protection of its own only when it does not share the RTP port.
    mTransport.setRtcpProtection(params.rtcpMux ? nullptr : params.rtcpProtection);
    {
        std::lock_guard lock(mShared->mutex);
        if (mShared->jitter)
            jitter_buffer_destroy(mShared->jitter);
        // The jitter buffer's step is fixed when it is created, so a change of codec or packet
        // time needs a new buffer. Packets still waiting in the old one are dropped with it.
        mShared->jitterStep = params.sendPayload.clockRate * params.ptimeMs / 1000;
        mShared->jitter = jitter_buffer_init(mShared->jitterStep);
        mShared->reception = ReceptionStats(params.sendPayload.clockRate);
        mShared->haveEvent = false;
    }
    // Wideband is what speech needs; narrowband codecs need less.
    const int echoRate = std::min(EchoRate, params.sendPayload.clockRate);
    // Echo can arise only when audio flows both ways and the microphone hears the loudspeakers;
    // otherwise the pointer stays null and both loops skip the canceller. Opus runs it at 16000
    // Hz, PCMU at 8000 Hz. It is set before the threads start, and each loop copies the pointer
    // once.
    mShared->echo = params.echoCancellation && sends(params.direction) && receives(params.direction) &&
                            params.captureCard && params.captureCard->hearsLoudspeakers()
                        ? std::make_shared<EchoCanceller>(
                              echoRate, static_cast<size_t>(echoRate * params.ptimeMs / 1000), params.echoDelayMs)
                        : nullptr;
    {
        std::lock_guard lock(mShared->listenerMutex);
        mShared->listening = true;
    }
    prepare();
    // Must be set before the threads run, since each loop ends as soon as it reads false.
    mRunning = true;
    if (sends(params.direction))
        mThreads->send.run([this] { sendLoop(); });
    mThreads->receive.run([this] { receiveLoop(); });
    // The receive and play threads run for every direction: a stream that only sends still needs
    // RTCP and statistics, and the play thread writes the recording.
    mThreads->play.run([this] { playLoop(); });
    log(LogLevel::Message, LogDomain,
        "Audio stream " + params.sendPayload.mimeType + " from port " + std::to_string(localRtpPort()) + " to " +
            mTransport.remoteRtp().toString());
    return true;
}

// Final end, unlike halt: it also gives up the threads and closes the recording. The recording is
// closed after the play thread has finished, so the last mixed frame is in the file.
void AudioStream::stop() {
    halt();
    mThreads.reset();
    stopRecording();
}

// Ends the current run but keeps sockets, thread objects and recorder for the next start.
// Listening is switched off first, so events posted by the threads while they wind down are
// ignored.
void AudioStream::halt() {
    {
        std::lock_guard lock(mShared->listenerMutex);
        mShared->listening = false;
    }
    if (!mThreads)
        return;
    mRunning = false;
    // Waits for all three loops, after which start may replace mParams, the jitter buffer and the
    // canceller.
    for (auto *thread : {&mThreads->send, &mThreads->receive, &mThreads->play})
        thread->finish();
    // The next start mixes its own capture in from scratch.
    std::lock_guard lock(mShared->recordMutex);
    mShared->recordLocal.clear();
    mShared->recordLocalPrimed = false;
}

// Only queues the digit; the send thread picks it up at a packet boundary. Returns -1 for an
// unknown digit, a peer without telephone events, or a stream that is stopped or does not send.
int AudioStream::sendDtmf(char digit) {
    if (dtmfToEvent(digit) < 0 || mParams.telephoneEventNumber < 0 || !mRunning || !sends(mParams.direction))
        return -1;
    std::lock_guard lock(mShared->dtmfMutex);
    mShared->dtmfQueue.push_back(digit);
    return 0;
}

bool AudioStream::startRecording(const std::string &path, std::optional<AudioFileWriter::VideoTrack> video) {
    if (!mRunning)
        return false;
    // The new file is opened outside the lock, so slow disk access does not hold up the audio
    // threads, and a failure leaves a running recording untouched. On success the new writer
    // replaces the old one, which is closed.
    auto writer = std::make_shared<AudioFileWriter>();
    if (!writer->open(path, MediaFileFormat::Unknown, mParams.cardRate, video))
        return false;
    std::lock_guard lock(mShared->recordMutex);
    if (mShared->recorder)
        mShared->recorder->close();
    mShared->recorder = std::move(writer);
    mShared->recordRate = mParams.cardRate;
    // Microphone audio left from an earlier recording must not slip into the new one.
    mShared->recordLocal.clear();
    mShared->recordLocalPrimed = false;
    return true;
}

void AudioStream::stopRecording() {
    // The play thread writes under the same mutex, so the file cannot be closed in the middle of a
    // frame.
    std::lock_guard lock(mShared->recordMutex);
    if (mShared->recorder)
        mShared->recorder->close();
    mShared->recorder.reset();
    mShared->recordLocal.clear();
}

std::shared_ptr<AudioFileWriter> AudioStream::recording() const {
    std::lock_guard lock(mShared->recordMutex);
    return mShared->recorder;
}

bool AudioStream::isRecording() const {
    std::lock_guard lock(mShared->recordMutex);
    return mShared->recorder != nullptr;
}

// Returns a copy of the figures the receive thread last published, about once a second.
CallStats AudioStream::stats() const {
    std::lock_guard lock(mShared->statsMutex);
    return mShared->latest;
}

void AudioStream::sendLoop() {
    const AudioStreamParams &p = mParams;
    // With the canceller, the microphone is heard at the canceller's rate from the card on.
    const auto echo = mShared->echo;
    // Without a canceller the card runs at its configured rate. The stream may still settle on
    // another one, so everything below goes by capture->sampleRate().
    const int askedRate = echo ? echo->sampleRate() : p.cardRate;
    std::unique_ptr<CaptureStream> capture = p.captureCard ? p.captureCard->openCapture(askedRate) : nullptr;
    if (!capture) {
        log(LogLevel::Warning, LogDomain, "No capture card: sending silence");
        capture = NullSoundCard().openCapture(askedRate);
    }
    const int captureRate = capture->sampleRate();
    // One packet time at each stage's rate. With a 48000 Hz card, the canceller at 16000 Hz and 20
    // ms, captureFrame is 960 and workFrame 320.
    const auto captureFrame = static_cast<size_t>(captureRate * p.ptimeMs / 1000);
    const int workRate = echo ? echo->sampleRate() : captureRate;
    const auto workFrame = static_cast<size_t>(workRate * p.ptimeMs / 1000);
    Resampler toWork(captureRate, workRate);
    auto encoder = createAudioEncoder(p.sendPayload.mimeType, p.opusBitrate, workRate);
    const auto encoderFrame = static_cast<size_t>(encoder->sampleRate() * p.ptimeMs / 1000);
    // Follows the payload's clock, not the encoder's input rate: Opus fed at 16000 Hz takes 320
    // samples per packet, yet its timestamp moves by 960.
    const auto rtpStep = static_cast<uint32_t>(p.sendPayload.clockRate * p.ptimeMs / 1000);
    const auto eventStep = static_cast<uint32_t>(p.telephoneEventRate * p.ptimeMs / 1000);
    Resampler toEncoder(workRate, encoder->sampleRate());
    Resampler toRecorder(workRate, p.cardRate);

    uint16_t sequence = mShared->nextSequence;
    uint32_t timestamp = randomU32();
    // Events run on their own clock, which moves with the audio's: the same one when the rates agree.
    uint32_t eventClock = timestamp;
    bool first = true;
    std::vector<int16_t> captured(captureFrame);
    // The microphone's audio at workRate, not yet sent.
    std::vector<int16_t> work;
    // Audio at the encoder's rate waiting for a whole packet; resampling does not always yield
    // full frames, so a remainder stays for the next round.
    std::vector<int16_t> pending;
    std::vector<int16_t> forRecord;
    std::vector<uint8_t> payload;

    // The event being sent: digit, its first timestamp and how many packets went out.
    int dtmfEvent = -1;
    uint32_t dtmfTimestamp = 0;
    int dtmfSent = 0;

    auto sendPacket = [&](uint8_t pt, bool marker, uint32_t ts, const std::vector<uint8_t> &body) {
        const auto packet = buildRtp(pt, marker, sequence++, ts, mShared->ssrc, body.data(), body.size());
        // Stored after each packet so that the next run carries on from here; only this thread
        // writes it.
        mShared->nextSequence = sequence;
        mTransport.sendRtp(packet);
        mShared->packetsSent++;
        // Sender reports count payload only, while bytesSent includes the RTP header and feeds the
        // bandwidth figure.
        mShared->octetsSent += body.size();
        mShared->bytesSent += packet.size();
        // Sender reports speak of the audio's clock, also while an event is sent.
        mShared->lastSentTimestamp = timestamp;
    };

    // Level, recording, DTMF and encoding of one frame of the microphone at workRate.
    auto sendFrame = [&](int16_t *captured, size_t count) {
        // Muting sends silence instead of stopping the packets, so timestamps and reports go on.
        // It comes before the level and the recording, which therefore show silence too.
        if (mMicMuted)
            std::fill(captured, captured + count, int16_t(0));
        mRecordLevel = levelDb(captured, count);
        {
            std::lock_guard lock(mShared->recordMutex);
            if (mShared->recorder) {
                forRecord.clear();
                toRecorder.process(captured, count, forRecord);
                mShared->recordLocal.insert(mShared->recordLocal.end(), forRecord.begin(), forRecord.end());
                // At 16000 Hz the cap is 4800 samples. The oldest go first, which keeps the
                // recording close to the present.
                const size_t cap = static_cast<size_t>(p.cardRate) * RecordBacklogMs / 1000;
                while (mShared->recordLocal.size() > cap)
                    mShared->recordLocal.pop_front();
            }
        }
        toEncoder.process(captured, count, pending);
        while (pending.size() >= encoderFrame) {
            // The queue is looked at only between events, so digits go out one after another and
            // never overlap.
            if (dtmfEvent < 0) {
                std::lock_guard lock(mShared->dtmfMutex);
                if (!mShared->dtmfQueue.empty()) {
                    dtmfEvent = dtmfToEvent(mShared->dtmfQueue.front());
                    mShared->dtmfQueue.pop_front();
                    // Fixed for the whole event: the receiver knows packets of one key press by
                    // their common timestamp, while only the duration grows.
                    dtmfTimestamp = eventClock;
                    dtmfSent = 0;
                }
            }
            if (dtmfEvent >= 0) {
                // The event replaces the audio of its packets.
                TelephoneEvent event;
                event.event = static_cast<uint8_t>(dtmfEvent);
                // Time since the event began, this packet included. With 20 ms at 8000 Hz it runs
                // 160, 320, 480, 640 and ends at 800.
                event.duration = static_cast<uint16_t>(eventStep * static_cast<uint32_t>(dtmfSent + 1));
                const auto pt = static_cast<uint8_t>(p.telephoneEventNumber);
                if (dtmfSent + 1 < DtmfPackets) {
                    sendPacket(pt, dtmfSent == 0, dtmfTimestamp, buildTelephoneEvent(event));
                } else {
                    event.end = true;
                    // The copies differ only in their sequence number; the end survives the loss
                    // of two of them.
                    for (int i = 0; i < DtmfEndRepeats; ++i)
                        sendPacket(pt, false, dtmfTimestamp, buildTelephoneEvent(event));
                    dtmfEvent = -1;
                }
                ++dtmfSent;
            } else {
                payload.clear();
                // A frame that fails to encode is skipped, but the clocks below still advance, so
                // the receiver sees a gap in time and not shifted audio. The marker is set for the
                // first audio frame of the run.
                if (encoder->encode(pending.data(), encoderFrame, payload))
                    sendPacket(static_cast<uint8_t>(p.sendPayload.number), first, timestamp, payload);
                first = false;
            }
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(encoderFrame));
            // Both clocks move for event frames as well, so audio resumes at the right time after
            // a digit.
            timestamp += rtpStep;
            eventClock += eventStep;
        }
    };

    while (mRunning) {
        if (!capture->read(captured.data(), captureFrame)) {
            log(LogLevel::Warning, LogDomain, "Capture card failed: sending silence");
            // Reopened at the same rate, because captureFrame and the resampler were set up for
            // it.
            capture = NullSoundCard().openCapture(captureRate);
            continue;
        }
        // A card that cannot tell handed the frames over as soon as the last one was in.
        const Clock::time_point readTime =
            capture->readTime().value_or(Clock::now() - durationOfSamples(captureFrame, captureRate));
        // When the first sample waiting was picked up.
        Clock::time_point workTime = readTime - durationOfSamples(work.size(), workRate);
        toWork.process(captured.data(), captureFrame, work);
        for (; work.size() >= workFrame; workTime += durationOfSamples(workFrame, workRate)) {
            int16_t *frame = work.data();
            // The canceller sees the frame before muting, recording and encoding, along with the
            // time it needs to match it to what was played.
            if (echo)
                echo->capture(frame, workTime);
            sendFrame(frame, workFrame);
            work.erase(work.begin(), work.begin() + static_cast<long>(workFrame));
        }
    }
}

void AudioStream::receiveLoop() {
    const AudioStreamParams &p = mParams;
    std::vector<uint8_t> buffer;
    SocketAddress from;
    bool rtpLatched = false;
    bool rtcpLatched = false;
    double nextReport = nowMs() + 1000;
    double lastReport = nowMs();
    uint64_t bytesSentBefore = 0;
    uint64_t bytesReceivedBefore = 0;

    // Clock rate of a payload type, or 0 for one that was not negotiated; the caller discards
    // those packets.
    auto clockOf = [&](int pt) -> int {
        if (pt == p.sendPayload.number)
            return p.sendPayload.clockRate;
        for (const auto &payload : p.receivePayloads)
            if (payload.number == pt)
                return payload.clockRate;
        if (pt == p.telephoneEventNumber)
            return p.telephoneEventRate;
        return 0;
    };

    auto handleRtcp = [&](const uint8_t *data, size_t size) {
        std::vector<RtcpReport> reports;
        std::lock_guard lock(mShared->mutex);
        if (!parseRtcp(data, size, reports)) {
            ++mShared->discarded;
            return;
        }
        // Only a report that parses may set the peer's RTCP address, and only the first one of a
        // run does.
        if (!rtcpLatched) {
            mTransport.latchRtcp(from);
            rtcpLatched = true;
        }
        mShared->bytesReceived += size;
        for (const auto &report : reports) {
            if (report.sender) {
                mShared->lastSrMiddle = ntpMiddle(report.ntpTime);
                mShared->lastSrArrivalMs = nowMs();
            }
            for (const auto &block : report.blocks) {
                // Blocks about other sources say nothing of what we send.
                if (block.ssrc != mShared->ssrc)
                    continue;
                // The fraction is in 256ths, so 64 means 25 percent. Jitter comes in clock units:
                // 80 at 8000 Hz is 10 ms.
                mShared->senderLossPercent = block.fractionLost * 100.0f / 256.0f;
                mShared->senderJitterMs = block.jitter * 1000.0f / static_cast<float>(p.sendPayload.clockRate);
                // Zero means the peer had no sender report from us yet. Otherwise now, minus our
                // report's time, minus how long the peer held it, leaves the round trip in 1/65536
                // s: 3277 units are about 50 ms. Ten seconds or more is ignored.
                if (block.lastSenderReport != 0) {
                    const uint32_t units =
                        ntpMiddle(ntpNow()) - block.lastSenderReport - block.delaySinceLastSenderReport;
                    // A negative round trip (clock steps) shows as a huge unsigned one: ignore it.
                    if (units < 65536u * 10u)
                        mShared->roundTripMs = units * 1000.0f / 65536.0f;
                }
            }
        }
    };

    while (mRunning) {
        const auto kind = mTransport.receive(buffer, from, 20);
        const double now = nowMs();
        // With multiplexing RTCP arrives on the RTP port, so the packet itself has to be examined.
        if (kind == RtpTransport::Received::Rtcp ||
            (kind == RtpTransport::Received::Rtp && isRtcp(buffer.data(), buffer.size()))) {
            handleRtcp(buffer.data(), buffer.size());
        } else if (kind == RtpTransport::Received::Rtp) {
            const auto packet = parseRtp(buffer.data(), buffer.size());
            const int clock = packet ? clockOf(packet->payloadType) : 0;
            if (!packet || clock == 0 || !receives(p.direction)) {
                std::lock_guard lock(mShared->mutex);
                ++mShared->discarded;
            } else {
                // Done only after the packet parsed and had a known payload type, so stray data
                // cannot set the address.
                if (!rtpLatched) {
                    mTransport.latchRtp(from);
                    rtpLatched = true;
                }
                std::optional<char> digit;
                const bool event = packet->payloadType == p.telephoneEventNumber;
                // Events on a clock of their own say nothing of the audio's jitter.
                const bool timed = !event || p.telephoneEventRate == p.sendPayload.clockRate;
                {
                    std::lock_guard lock(mShared->mutex);
                    auto &rx = mShared->reception;
                    // A new SSRC starts its own sequence and timestamps, so statistics, buffered
                    // audio and the last event of the old source no longer apply.
                    if (!rx.started() || rx.ssrc() != packet->ssrc) {
                        rx.reset(packet->ssrc, timed ? clock : p.sendPayload.clockRate);
                        jitter_buffer_reset(mShared->jitter);
                        mShared->haveEvent = false;
                    }
                    if (timed)
                        rx.onPacket(packet->sequence, packet->timestamp, now);
                    else
                        rx.onUntimedPacket(packet->sequence);
                    mShared->bytesReceived += buffer.size();
                    if (event) {
                        const auto event = parseTelephoneEvent(packet->payload, packet->payloadSize);
                        // Reports a digit on the first packet seen of its event, not at its end,
                        // so lost packets do not hide it. Later packets and repeated ends have the
                        // same timestamp and are passed over.
                        if (event && (!mShared->haveEvent || mShared->lastEventTimestamp != packet->timestamp)) {
                            mShared->haveEvent = true;
                            mShared->lastEventTimestamp = packet->timestamp;
                            if (const char c = eventToDtmf(event->event))
                                digit = c;
                        }
                    } else {
                        JitterBufferPacket jp{};
                        // Speex copies the payload as long as no destroy callback is set, so
                        // pointing into buffer is fine although the next receive overwrites it.
                        jp.data = reinterpret_cast<char *>(const_cast<uint8_t *>(packet->payload));
                        jp.len = static_cast<spx_uint32_t>(packet->payloadSize);
                        jp.timestamp = packet->timestamp;
                        jp.span = static_cast<spx_uint32_t>(mShared->jitterStep);
                        jp.sequence = packet->sequence;
                        // Carries the payload type through the buffer, so the play thread can
                        // choose the decoder.
                        jp.user_data = packet->payloadType;
                        jitter_buffer_put(mShared->jitter, &jp);
                        mShared->lastReceivedTimestamp = packet->timestamp;
                    }
                }
                // Posted after the lock on the shared state is released, so the sink never runs
                // under it.
                if (digit) {
                    std::weak_ptr<Shared> weak = mShared;
                    mSink->post([weak, c = *digit] {
                        if (auto shared = weak.lock()) {
                            std::unique_lock lock(shared->listenerMutex);
                            if (shared->listening && shared->listener.onDtmfReceived) {
                                auto callback = shared->listener.onDtmfReceived;
                                // The callback is copied and called unlocked, so it may itself
                                // call setListener or stop, which take this mutex.
                                lock.unlock();
                                callback(c);
                            }
                        }
                    });
                }
            }
        }

        // The report is made here, between packets, once a second at most. An iteration without a
        // packet reaches this point too, so reports go on when the peer is silent.
        if (now < nextReport)
            continue;
        const double interval = (now - lastReport) / 1000.0;
        lastReport = now;
        nextReport = now + 1000;

        RtcpReport report;
        CallStats::Values v;
        {
            std::lock_guard lock(mShared->mutex);
            report.ssrc = mShared->ssrc;
            // Before anything has been sent there is nothing to say as a sender, and the report
            // carries at most a reception block.
            report.sender = mShared->packetsSent > 0;
            report.ntpTime = ntpNow();
            report.rtpTimestamp = mShared->lastSentTimestamp;
            report.packetCount = static_cast<uint32_t>(mShared->packetsSent);
            report.octetCount = static_cast<uint32_t>(mShared->octetsSent);
            auto &rx = mShared->reception;
            if (rx.started())
                report.blocks.push_back(rx.makeReportBlock(
                    mShared->lastSrMiddle, mShared->lastSrMiddle ? (now - mShared->lastSrArrivalMs) / 1000.0 : 0));
            if (rx.started()) {
                // From the play position to the end of the newest packet. With the newest at 4800,
                // a step of 160 and the pointer at 4480, 480 units or 60 ms at 8000 Hz are
                // waiting. The cast turns a pointer that has run past the end into a negative
                // number, which the clamp makes 0.
                const int buffered =
                    static_cast<int>(mShared->lastReceivedTimestamp + mShared->jitterStep -
                                     static_cast<uint32_t>(jitter_buffer_get_pointer_timestamp(mShared->jitter)));
                mShared->jitterBufferMs =
                    std::clamp(buffered, 0, 60 * 48000) * 1000.0f / static_cast<float>(p.sendPayload.clockRate);
            }
            v.receiverLossRate = rx.lossPercent();
            v.receiverInterarrivalJitterMs = static_cast<float>(rx.jitterMs());
            v.senderLossRate = mShared->senderLossPercent;
            v.senderInterarrivalJitterMs = mShared->senderJitterMs;
            v.roundTripDelayMs = mShared->roundTripMs;
            v.jitterBufferSizeMs = mShared->jitterBufferMs;
            v.packetsReceived = rx.received();
            // The signed loss count is cut off at 0 before it becomes unsigned, or a negative one
            // would turn into a huge figure.
            v.packetsLost = static_cast<unsigned long long>(std::max<int64_t>(rx.lost(), 0));
            v.packetsDiscarded = mShared->discarded;
            const uint64_t received = mShared->bytesReceived;
            v.downloadBandwidth = static_cast<float>((received - bytesReceivedBefore) * 8 / 1000.0 / interval);
            bytesReceivedBefore = received;
        }
        const uint64_t sent = mShared->bytesSent;
        v.uploadBandwidth = static_cast<float>((sent - bytesSentBefore) * 8 / 1000.0 / interval);
        bytesSentBefore = sent;
        v.packetsSent = mShared->packetsSent;
        // The worse of the two directions counts for loss.
        v.quality = qualityRating(std::max(v.receiverLossRate, v.senderLossRate), v.receiverInterarrivalJitterMs,
                                  v.roundTripDelayMs);
        // An RTCP packet with neither sender data nor a block would tell the peer nothing.
        if (report.sender || !report.blocks.empty())
            mTransport.sendRtcp(buildRtcp(report, p.cname));
        const CallStats stats(v);
        {
            std::lock_guard lock(mShared->statsMutex);
            mShared->latest = stats;
        }
        std::weak_ptr<Shared> weak = mShared;
        mSink->post([weak, stats] {
            if (auto shared = weak.lock()) {
                std::unique_lock lock(shared->listenerMutex);
                if (shared->listening && shared->listener.onStatsUpdated) {
                    auto callback = shared->listener.onStatsUpdated;
                    lock.unlock();
                    callback(stats);
                }
            }
        });
    }
}

void AudioStream::playLoop() {
    const AudioStreamParams &p = mParams;
    std::unique_ptr<PlaybackStream> playback =
        p.playbackCard && receives(p.direction) ? p.playbackCard->openPlayback(p.cardRate) : nullptr;
    // A silent card stands in when there is none or nothing is to be heard, so the loop goes on
    // and a recording still gets the local side.
    if (!playback)
        playback = NullSoundCard().openPlayback(p.cardRate);
    const int outRate = playback->sampleRate();
    const auto outFrame = static_cast<size_t>(outRate * p.ptimeMs / 1000);
    const auto echo = mShared->echo;
    // One decoder per payload type, kept for the run because decoders hold state between packets.
    std::map<int, std::unique_ptr<AudioDecoder>> decoders;
    AudioDecoder *lastDecoder = nullptr;
    std::unique_ptr<Resampler> resampler;
    std::vector<int16_t> ready;
    std::vector<int16_t> decoded;
    std::vector<char> data(2048);
    std::vector<int16_t> frame(outFrame);
    std::vector<int16_t> local(outFrame);
    std::unique_ptr<Resampler> toRecording;
    std::vector<int16_t> recorded;

    auto decoderFor = [&](int pt) -> AudioDecoder * {
        auto found = decoders.find(pt);
        if (found != decoders.end())
            return found->second.get();
        std::string mime;
        if (pt == p.sendPayload.number)
            mime = p.sendPayload.mimeType;
        // An entry here overrides the send payload of the same number. An unknown type gives a
        // null decoder, which is remembered as well.
        for (const auto &payload : p.receivePayloads)
            if (payload.number == pt)
                mime = payload.mimeType;
        auto decoder = createAudioDecoder(mime);
        AudioDecoder *raw = decoder.get();
        decoders[pt] = std::move(decoder);
        return raw;
    };

    while (mRunning) {
        // Each pass takes one packet time from the jitter buffer, and as many passes run as a full
        // output frame needs. What is left over stays in ready.
        while (ready.size() < outFrame) {
            decoded.clear();
            bool started;
            int result = JITTER_BUFFER_MISSING;
            JitterBufferPacket jp{};
            {
                std::lock_guard lock(mShared->mutex);
                // Until the first packet the buffer is neither read nor ticked, so its clock does
                // not run ahead of the stream.
                started = mShared->reception.started();
                if (started) {
                    jp.data = data.data();
                    // Capacity going in, the packet's length coming out.
                    jp.len = static_cast<spx_uint32_t>(data.size());
                    spx_int32_t offset = 0;
                    result = jitter_buffer_get(mShared->jitter, &jp, mShared->jitterStep, &offset);
                    // Moves the play position on by one step; it belongs to each get, also when
                    // the packet was missing.
                    jitter_buffer_tick(mShared->jitter);
                }
            }
            AudioDecoder *decoder = nullptr;
            if (result == JITTER_BUFFER_OK) {
                decoder = decoderFor(static_cast<int>(jp.user_data));
                if (decoder && decoder->decode(reinterpret_cast<const uint8_t *>(jp.data), jp.len, decoded))
                    lastDecoder = decoder;
                else
                    decoder = nullptr;
            }
            // Any result but a decoded packet is hidden by the decoder that last worked, which
            // knows the latest sound.
            if (!decoder && lastDecoder) {
                decoder = lastDecoder;
                decoder->conceal(static_cast<size_t>(decoder->sampleRate() * p.ptimeMs / 1000), decoded);
            }
            if (!decoder) {
                // Nothing has ever been decoded, so one frame of silence is added, which is enough
                // to leave the loop.
                ready.resize(ready.size() + outFrame, 0);
                break;
            }
            // Opus and G.711 decode at different rates, so a switch of codec in mid-stream needs a
            // new resampler.
            if (!resampler || resampler->inputRate() != decoder->sampleRate())
                resampler = std::make_unique<Resampler>(decoder->sampleRate(), outRate);
            resampler->process(decoded.data(), decoded.size(), ready);
        }
        std::copy_n(ready.begin(), outFrame, frame.begin());
        ready.erase(ready.begin(), ready.begin() + static_cast<long>(outFrame));
        // Measured before muting, so the level still shows that the peer is talking.
        mPlaybackLevel = levelDb(frame.data(), frame.size());
        // Muting comes before the recording and the canceller, so both get what is actually
        // played.
        if (mSpeakerMuted)
            std::fill(frame.begin(), frame.end(), int16_t(0));
        {
            std::lock_guard lock(mShared->recordMutex);
            if (mShared->recorder) {
                // At 16000 Hz and 20 ms the microphone joins in once 640 samples wait. From then
                // on each frame takes up to 320, and whatever is missing stays silent.
                if (mShared->recordLocal.size() >= 2 * outFrame)
                    mShared->recordLocalPrimed = true;
                const size_t n = mShared->recordLocalPrimed ? std::min(outFrame, mShared->recordLocal.size()) : 0;
                std::fill(local.begin(), local.end(), int16_t(0));
                std::copy_n(mShared->recordLocal.begin(), n, local.begin());
                mShared->recordLocal.erase(mShared->recordLocal.begin(),
                                           mShared->recordLocal.begin() + static_cast<long>(n));
                // local holds the microphone or zeros, and the received frame is added to it;
                // frame itself stays unmixed, as it is still to be played.
                mixInto(local.data(), frame.data(), outFrame);
                if (mShared->recordRate == outRate) {
                    mShared->recorder->write(local.data(), outFrame);
                } else {
                    // A recording begun before a restart keeps the rate it was opened with.
                    if (!toRecording || toRecording->outputRate() != mShared->recordRate)
                        toRecording = std::make_unique<Resampler>(outRate, mShared->recordRate);
                    recorded.clear();
                    toRecording->process(local.data(), outFrame, recorded);
                    mShared->recorder->write(recorded.data(), recorded.size());
                }
            }
        }
        if (!playback->write(frame.data(), outFrame)) {
            log(LogLevel::Warning, LogDomain, "Playback card failed: dropping received audio");
            // Opened at the same rate, as outFrame and the resamplers depend on it.
            playback = NullSoundCard().openPlayback(outRate);
        }
        // A card that cannot tell plays the frame about when it takes it.
        if (echo)
            echo->playback(frame.data(), outFrame, outRate, playback->writeTime().value_or(Clock::now()));
    }
}

} // namespace parlovox::media
