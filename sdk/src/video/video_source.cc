/*
 * Draws two synthetic picture sources, a moving test pattern and a still card. Each open() paints
 * a picture once, which grab() then hands out, copied with a moving block for the pattern and
 * shared as it is for the card.
 */
#include "video/video_source.hh"

namespace parlovox::video {

bool TestPatternSource::open(int width, int height, int) {
    if (width < 16 || height < 16 || width % 2 || height % 2)
        return false;
    mBackground = std::make_shared<VideoFrame>(width, height);
    const int barsHeight = height * 3 / 4 / 2 * 2;
    for (int bar = 0; bar < 8; ++bar) {
        // Edges are rounded down to even, and a bar's right edge equals the next one's left: at
        // width 100, bar 1 spans 12 to 24 and bar 2 starts at 24.
        const int left = width * bar / 8 / 2 * 2, right = width * (bar + 1) / 8 / 2 * 2;
        const auto &rgb = Bars[(bar + mBarShift) % 8];
        mBackground->fill(left, 0, right - left, barsHeight, yuvOf(rgb[0], rgb[1], rgb[2]));
    }
    mBackground->fill(0, barsHeight, width, height - barsHeight, yuvOf(40, 40, 40));
    mTick = 0;
    return true;
}

FramePtr TestPatternSource::grab() {
    if (!mBackground)
        return nullptr;
    // The block is drawn on a copy, so the background stays unmarked and frames already handed out
    // do not change.
    auto frame = std::make_shared<VideoFrame>(*mBackground);
    const int width = frame->width(), height = frame->height();
    const int strip = height - height * 3 / 4 / 2 * 2;
    const int block = std::max(strip / 2 / 2 * 2, 2);
    const int travel = std::max(width - block, 1);
    // The block runs to and fro: at 640x480 travel is 580, and x = 600 folds back to 1160 - 600 =
    // 560.
    const int x = (mTick * 8) % (2 * travel);
    frame->fill((x < travel ? x : 2 * travel - x) / 2 * 2, height - strip + (strip - block) / 2 / 2 * 2, block, block,
                yuvOf(235, 235, 235));
    ++mTick;
    return frame;
}

bool StillPictureSource::open(int width, int height, int) {
    if (width < 16 || height < 16 || width % 2 || height % 2)
        return false;
    auto picture = std::make_shared<VideoFrame>(width, height);
    picture->fill(0, 0, width, height, yuvOf(70, 70, 80));
    picture->fill(width / 8 / 2 * 2, height / 8 / 2 * 2, width * 3 / 4 / 2 * 2, height * 3 / 4 / 2 * 2,
                  yuvOf(150, 150, 160));
    mPicture = picture;
    return true;
}

} // namespace parlovox::video
