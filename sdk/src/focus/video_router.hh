#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "focus/video_leg.hh"

namespace parlovox::focus {

// Forwards a conference's video without decoding it: each participant's packets go on to the others, under the
// SSRC the focus gave that device's camera or screen, with the payload number each receiver agreed. Every receiver
// gets every other camera and shared screen: the grid shows each device, and so does the active speaker's view, the
// speaker large and the others beside. Key-frame requests go back to the sender of the stream they name, and a
// receiver that starts to see a stream makes its sender send a key frame.
class VideoRouter {
public:
    VideoRouter();
    ~VideoRouter();
    VideoRouter(const VideoRouter &) = delete;
    VideoRouter &operator=(const VideoRouter &) = delete;

    // Starts the leg's thread; its format must be set.
    void add(const std::shared_ptr<VideoLeg> &leg);
    void remove(const std::string &legId);
    // After a new offer and answer changed what a leg sends, takes or shows.
    void formatChanged(const std::string &legId);
    void stop();

    // Packets forwarded since the start, for the benchmark and the tests.
    std::uint64_t forwarded() const { return mForwarded; }

    // One packet of a leg, on that leg's thread.
    void route(VideoLeg &from, std::vector<uint8_t> &packet, bool rtcp);

private:
    void forward(VideoLeg &from, const std::vector<uint8_t> &packet);
    void feedback(VideoLeg &from, const std::vector<uint8_t> &packet);
    // Asks the sender for a key frame, so that a receiver that just started to get its stream sees it at once.
    void requestKeyFrame(VideoLeg &source);

    mutable std::mutex mMutex;
    std::map<std::string, std::shared_ptr<VideoLeg>> mLegs;
    std::uint32_t mOwnSsrc;
    std::uint8_t mFirSequence = 0;
    std::atomic<std::uint64_t> mForwarded{0};
    std::vector<uint8_t> mScratch;
};

} // namespace parlovox::focus
