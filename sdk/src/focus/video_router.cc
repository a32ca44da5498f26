#include "focus/video_router.hh"

#include <random>

#include "media/rtp_packet.hh"
#include "video/rtcp_feedback.hh"

namespace parlovox::focus {

namespace {

void writeWord(std::vector<uint8_t> &packet, std::size_t at, std::uint32_t value) {
    packet[at] = static_cast<uint8_t>(value >> 24);
    packet[at + 1] = static_cast<uint8_t>(value >> 16);
    packet[at + 2] = static_cast<uint8_t>(value >> 8);
    packet[at + 3] = static_cast<uint8_t>(value);
}

} // namespace

VideoRouter::VideoRouter() : mOwnSsrc(std::random_device{}() | 1u) {}

VideoRouter::~VideoRouter() {
    stop();
}

void VideoRouter::add(const std::shared_ptr<VideoLeg> &leg) {
    {
        std::lock_guard lock(mMutex);
        mLegs[leg->id()] = leg;
        // The newcomer sees the others from their next key frame on.
        for (auto &[id, other] : mLegs)
            if (other != leg && other->sends())
                requestKeyFrame(*other);
    }
    leg->start([this](VideoLeg &from, std::vector<uint8_t> &packet, bool rtcp) { route(from, packet, rtcp); });
}

void VideoRouter::remove(const std::string &legId) {
    std::shared_ptr<VideoLeg> leg;
    {
        std::lock_guard lock(mMutex);
        const auto found = mLegs.find(legId);
        if (found == mLegs.end())
            return;
        leg = found->second;
        mLegs.erase(found);
    }
    // Outside the lock: the leg's thread may be waiting for it in route().
    leg->stop();
}

void VideoRouter::formatChanged(const std::string &legId) {
    std::lock_guard lock(mMutex);
    const auto found = mLegs.find(legId);
    if (found == mLegs.end())
        return;
    // What this leg receives may have changed, and what it sends is new to the others.
    for (auto &[id, other] : mLegs)
        if (other->sends())
            requestKeyFrame(*other);
}

void VideoRouter::stop() {
    std::map<std::string, std::shared_ptr<VideoLeg>> legs;
    {
        std::lock_guard lock(mMutex);
        legs.swap(mLegs);
    }
    for (auto &[id, leg] : legs)
        leg->stop();
}

void VideoRouter::route(VideoLeg &from, std::vector<uint8_t> &packet, bool rtcp) {
    std::lock_guard lock(mMutex);
    if (rtcp)
        feedback(from, packet);
    else
        forward(from, packet);
}

void VideoRouter::forward(VideoLeg &from, const std::vector<uint8_t> &packet) {
    const auto format = from.format();
    const auto parsed = media::parseRtp(packet.data(), packet.size());
    if (!parsed || !from.sends() || parsed->payloadType != format.payloadNumber)
        return;
    const std::uint32_t ssrc = format.screen ? from.screenSsrc() : from.cameraSsrc();
    for (auto &[id, target] : mLegs) {
        if (target.get() == &from || !target->receives())
            continue;
        // Sequence numbers and timestamps stay the sender's: under its own SSRC each stream runs on unbroken.
        mScratch = packet;
        mScratch[1] = static_cast<uint8_t>((mScratch[1] & 0x80) | (target->format().payloadNumber & 0x7f));
        writeWord(mScratch, 8, ssrc);
        if (target->transport().sendRtp(mScratch))
            ++mForwarded;
    }
}

void VideoRouter::feedback(VideoLeg &from, const std::vector<uint8_t> &packet) {
    // Reports on the forwarded streams are the receivers' business with the focus; only key-frame requests go on.
    for (auto &[id, source] : mLegs)
        if (source.get() != &from && source->sends() &&
            (video::asksForKeyFrame(packet.data(), packet.size(), source->cameraSsrc()) ||
             video::asksForKeyFrame(packet.data(), packet.size(), source->screenSsrc())))
            requestKeyFrame(*source);
}

void VideoRouter::requestKeyFrame(VideoLeg &source) {
    const std::uint32_t ssrc = source.remoteSsrc();
    if (!ssrc)
        return;
    // A compound packet starts with a report; some senders heed only PLI, others only FIR.
    media::RtcpReport report;
    report.ssrc = mOwnSsrc;
    auto out = media::buildRtcp(report, "focus");
    const auto pli = video::buildPictureLossIndication(mOwnSsrc, ssrc);
    const auto fir = video::buildFullIntraRequest(mOwnSsrc, ssrc, mFirSequence++);
    out.insert(out.end(), pli.begin(), pli.end());
    out.insert(out.end(), fir.begin(), fir.end());
    source.transport().sendRtcp(out);
}

} // namespace parlovox::focus
