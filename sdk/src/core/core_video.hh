#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "video/frame_slot.hh"
#include "video/video_devices.hh"

namespace parlovox {
class Core;
}

namespace parlovox::core {

// The core's cameras, the one chosen, and the local preview: a thread that draws the chosen camera into the
// preview renderer while the preview is on.
class CoreVideo {
public:
    static CoreVideo &of(const Core &core);
    explicit CoreVideo(const Core &core);
    ~CoreVideo();
    CoreVideo(const CoreVideo &) = delete;
    CoreVideo &operator=(const CoreVideo &) = delete;

    const std::vector<video::Camera> &cameras() const { return mCameras; }
    // True when the list changed.
    bool reload();
    // The chosen camera, else the first real one, else the still picture.
    std::string device() const;
    void setDevice(const std::string &id);
    std::shared_ptr<video::VideoSource> openDevice() const;

    void enablePreview(bool enabled);
    bool previewEnabled() const { return mPreviewOn; }
    // Where the preview draws; also where a call draws what it sends.
    void setPreviewSlot(std::shared_ptr<video::FrameSlot> slot);
    std::shared_ptr<video::FrameSlot> previewSlot() const;
    // A renderer of the plug-in video/displaytype names. The first time none is registered, the plug-ins of the
    // factory's Nfplugins folder and those already in the process are asked to register.
    void *createRenderer();

private:
    void stopPreview();

    const Core &mCore;
    std::vector<video::Camera> mCameras;
    bool mPreviewOn = false;
    bool mPluginsAsked = false;
    std::atomic<bool> mPreviewRunning{false};
    std::thread mPreviewThread;
    mutable std::mutex mMutex;
    std::shared_ptr<video::FrameSlot> mPreviewSlot;
};

} // namespace parlovox::core
