#include "core/core_video.hh"

#include <chrono>

#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/video.hh>

#include "core/core_codecs.hh"
#include "core/core_devices.hh"
#include "core/core_impl.hh"
#include "logging/log.hh"
#include "media/nf_graph.hh"
#include "media/plugin_loader.hh"
#include "video/log_domain.hh"
#include "video/renderers.hh"
#include "video/video_definition_table.hh"

namespace parlovox::core {

namespace {

constexpr int PreviewFramesPerSecond = 25;

} // namespace

CoreVideo &CoreImpl::video() const {
    if (!mVideo)
        mVideo = std::make_shared<CoreVideo>(*this);
    return *mVideo;
}

CoreVideo &CoreVideo::of(const Core &core) {
    return static_cast<const CoreImpl &>(core).video();
}

CoreVideo::CoreVideo(const Core &core) : mCore(core), mCameras(video::listCameras()) {}

CoreVideo::~CoreVideo() {
    stopPreview();
}

bool CoreVideo::reload() {
    auto cameras = video::listCameras();
    const bool changed = !std::equal(cameras.begin(), cameras.end(), mCameras.begin(), mCameras.end(),
                                     [](const auto &a, const auto &b) { return a.id == b.id; });
    mCameras = std::move(cameras);
    return changed;
}

std::string CoreVideo::device() const {
    const auto config = mCore.getConfig();
    const std::string chosen = config ? config->getString("video", "device", "") : "";
    for (const auto &camera : mCameras)
        if (camera.id == chosen)
            return chosen;
    return mCameras.front().path.empty() ? video::StillPictureId : mCameras.front().id;
}

void CoreVideo::setDevice(const std::string &id) {
    if (auto config = mCore.getConfig())
        config->setString("video", "device", id);
    if (mPreviewOn) {
        stopPreview();
        enablePreview(true);
    }
}

std::shared_ptr<video::VideoSource> CoreVideo::openDevice() const {
    const auto config = mCore.getConfig();
    return video::openCamera(mCameras, device(), config ? config->getInt("video", "test_pattern_shift", 0) : 0);
}

void CoreVideo::setPreviewSlot(std::shared_ptr<video::FrameSlot> slot) {
    std::lock_guard lock(mMutex);
    mPreviewSlot = std::move(slot);
}

std::shared_ptr<video::FrameSlot> CoreVideo::previewSlot() const {
    std::lock_guard lock(mMutex);
    return mPreviewSlot;
}

void *CoreVideo::createRenderer() {
    auto *factory = CoreDevices::of(mCore).factory();
    if (factory->renderers.empty() && !mPluginsAsked) {
        mPluginsAsked = true;
        if (const auto folder = Factory::get()->getNfpluginsDir(); !folder.empty())
            for (const auto &failure : media::loadPluginFolder(folder))
                log(LogLevel::Warning, video::LogDomain, "plug-in not loaded: " + failure);
        CoreCodecs::of(mCore).registerPlugins();
    }
    const auto config = mCore.getConfig();
    return factory->renderers.create(config ? config->getString("video", "displaytype", "NFQOGL") : "NFQOGL");
}

void CoreVideo::enablePreview(bool enabled) {
    mPreviewOn = enabled;
    if (!enabled) {
        stopPreview();
        return;
    }
    if (mPreviewRunning)
        return;
    auto source = openDevice();
    const auto &size =
        video::definitionNamed(mCore.getConfig() ? mCore.getConfig()->getString("video", "size", "vga") : "vga");
    if (!source || !source->open(size.width, size.height, PreviewFramesPerSecond)) {
        log(LogLevel::Warning, video::LogDomain, "the camera " + device() + " gives no preview");
        return;
    }
    mPreviewRunning = true;
    mPreviewThread = std::thread([this, source] {
        const auto period = std::chrono::milliseconds(1000 / PreviewFramesPerSecond);
        auto next = std::chrono::steady_clock::now();
        while (mPreviewRunning && !source->ended()) {
            next += period;
            std::this_thread::sleep_until(next);
            if (auto frame = source->grab())
                if (auto slot = previewSlot())
                    slot->put(frame);
        }
    });
}

void CoreVideo::stopPreview() {
    mPreviewRunning = false;
    if (mPreviewThread.joinable())
        mPreviewThread.join();
}

} // namespace parlovox::core

namespace parlovox {

using core::CoreVideo;

void Core::reloadVideoDevices() {
    if (CoreVideo::of(*this).reload())
        static_cast<core::CoreImpl &>(*this).audioDevicesListChanged();
}

std::list<std::string> Core::getVideoDevicesList() const {
    std::list<std::string> ids;
    for (const auto &camera : CoreVideo::of(*this).cameras())
        ids.push_back(camera.id);
    return ids;
}

std::string Core::getVideoDevice() const {
    return CoreVideo::of(*this).device();
}

void Core::setVideoDevice(const std::string &id) {
    CoreVideo::of(*this).setDevice(id);
}

void Core::usePreviewWindow(bool) {
    // The preview is always drawn by a renderer the program asks for; there is no window of the engine's own.
}

void Core::enableVideoPreview(bool enabled) {
    CoreVideo::of(*this).enablePreview(enabled);
}

bool Core::videoPreviewEnabled() const {
    return CoreVideo::of(*this).previewEnabled();
}

void *Core::createNativePreviewWindowId(void *) {
    return CoreVideo::of(*this).createRenderer();
}

void Core::setNativePreviewWindowId(void *id) {
    CoreVideo::of(*this).setPreviewSlot(video::slotOfRenderer(id));
}

std::shared_ptr<VideoSourceDescriptor> Factory::createVideoSourceDescriptor() {
    return std::make_shared<VideoSourceDescriptor>();
}

} // namespace parlovox
