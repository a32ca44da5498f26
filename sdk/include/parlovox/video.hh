#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <parlovox/enums.hh>

namespace parlovox {

// A picture size as calls name it ("720p", "vga", "qvga", "qcif"; other sizes as "WIDTHxHEIGHT").
class VideoDefinition {
public:
    VideoDefinition(std::string name, int width, int height) : mName(std::move(name)), mWidth(width), mHeight(height) {}
    std::string getName() const { return mName; }
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }

private:
    std::string mName;
    int mWidth;
    int mHeight;
};

// What a call sends instead of the camera when it shares: a screen (Display, data = its index) or an X11
// top-level window (Window, data = its id), both as pointer-width integers. The values are kept as given; the
// call checks them when it starts sharing and refuses a screen that does not exist or a window that is not live.
class VideoSourceDescriptor {
public:
    void setScreenSharing(VideoSourceScreenSharingType type, void *data) {
        mType = type;
        mData = data;
    }
    VideoSourceScreenSharingType getScreenSharingType() const { return mType; }
    void *getScreenSharing() const { return mData; }
    std::shared_ptr<VideoSourceDescriptor> clone() const { return std::make_shared<VideoSourceDescriptor>(*this); }

    // The screen index or window id as a number: a screen index of -1 comes back as -1.
    std::intptr_t value() const { return reinterpret_cast<std::intptr_t>(mData); }

private:
    VideoSourceScreenSharingType mType = VideoSourceScreenSharingType::Display;
    void *mData = nullptr;
};

} // namespace parlovox
