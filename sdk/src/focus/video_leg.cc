/*
 * Runs one participant's video sockets. create binds the port and draws the SSRCs, setFormat
 * records what signalling settled, and start opens a thread that reads packets, latches the
 * transport onto their source and passes them to the handler. The format, the remote SSRC and the
 * running flag are atomics because that thread shares them with callers; stop ends and joins it.
 */
#include "focus/video_leg.hh"

#include <random>

#include "media/rtp_packet.hh"

namespace parlovox::focus {

namespace {

std::uint32_t randomSsrc() {
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uint32_t value = 0;
    while (value == 0)
        value = generator();
    return value;
}

bool sending(MediaDirection direction) {
    return direction == MediaDirection::SendRecv || direction == MediaDirection::SendOnly;
}

bool receiving(MediaDirection direction) {
    return direction == MediaDirection::SendRecv || direction == MediaDirection::RecvOnly;
}

} // namespace

VideoLeg::VideoLeg(const std::string &id) : mId(id) {}

std::shared_ptr<VideoLeg> VideoLeg::create(const std::string &id, const std::string &localAddress) {
    std::shared_ptr<VideoLeg> leg(new VideoLeg(id));
    if (!leg->mTransport.bind(localAddress, 0))
        return nullptr;
    leg->mCameraSsrc = randomSsrc();
    // The router labels a forwarded stream with one of these two, so they must differ.
    do
        leg->mScreenSsrc = randomSsrc();
    while (leg->mScreenSsrc == leg->mCameraSsrc);
    return leg;
}

VideoLeg::~VideoLeg() {
    // The thread reads from mTransport, so it has to end before the sockets close.
    stop();
    mTransport.close();
}

void VideoLeg::setFormat(const Format &format) {
    mPayloadNumber = format.payloadNumber;
    mDirection = format.direction;
    mLayout = format.layout;
    mScreen = format.screen;
}

VideoLeg::Format VideoLeg::format() const {
    return {mPayloadNumber, mDirection, mLayout, mScreen};
}

// A payload number of -1 means nothing is settled: a default Format neither sends nor receives.
bool VideoLeg::sends() const {
    return mPayloadNumber >= 0 && sending(mDirection);
}

bool VideoLeg::receives() const {
    return mPayloadNumber >= 0 && receiving(mDirection);
}

void VideoLeg::start(Handler handler) {
    // A second start keeps the running thread and drops the new handler.
    if (mThread.joinable())
        return;
    mRunning = true;
    mThread = std::thread([this, handler = std::move(handler)] {
        std::vector<uint8_t> buffer;
        media::SocketAddress from;
        while (mRunning) {
            const auto kind = mTransport.receive(buffer, from, 50);
            if (kind == media::RtpTransport::Received::Nothing)
                continue;
            // With rtcp-mux RTCP comes on the RTP port too.
            const bool rtcp =
                kind == media::RtpTransport::Received::Rtcp || media::isRtcp(buffer.data(), buffer.size());
            // Symmetric RTP: the participant is served where its packets come from.
            if (rtcp) {
                mTransport.latchRtcp(from);
            } else {
                mTransport.latchRtp(from);
                if (const auto packet = media::parseRtp(buffer.data(), buffer.size()))
                    mRemoteSsrc = packet->ssrc;
            }
            handler(*this, buffer, rtcp);
        }
    });
}

void VideoLeg::stop() {
    // Cleared first, or the join would wait on a loop that goes on. Not to be called from the
    // handler, where the thread would join itself.
    mRunning = false;
    if (mThread.joinable())
        mThread.join();
}

} // namespace parlovox::focus
