/*
 * Creates plug-in renderers and links each to the slot it draws from. The plug-in holds a handle
 * that shares the slot, while the engine finds the same slot by renderer pointer in a process-wide
 * map of weak references. The plug-in polls for pictures with nf_frame_slot_take and ends the link
 * with nf_frame_slot_release, after which the slot accepts no more pictures.
 */
#include "video/renderers.hh"

#include "logging/log.hh"
#include "media/nf_graph.hh"

struct nf_frame_slot {
    std::shared_ptr<parlovox::video::FrameSlot> slot;
    void *renderer = nullptr;
};

namespace parlovox::video {

namespace {

// Renderers are deleted by the program's render thread at any time: the engine only knows them through this map.
struct LiveRenderers {
    std::mutex mutex;
    std::map<void *, std::weak_ptr<FrameSlot>> slots;
};

LiveRenderers &live() {
    static LiveRenderers renderers;
    return renderers;
}

} // namespace

bool RendererRegistry::add(const nf_renderer_desc *desc) {
    if (!desc || !desc->name || !desc->create)
        return false;
    std::lock_guard lock(mMutex);
    // Only the pointer is kept, so the descriptor must stay valid while registered; a repeated
    // name replaces the earlier entry.
    mDescs[desc->name] = desc;
    return true;
}

bool RendererRegistry::empty() const {
    std::lock_guard lock(mMutex);
    return mDescs.empty();
}

void *RendererRegistry::create(const std::string &name) const {
    const nf_renderer_desc *desc = nullptr;
    {
        std::lock_guard lock(mMutex);
        const auto found = mDescs.find(name);
        // An unknown name falls back to the first descriptor in name order.
        desc = found != mDescs.end() ? found->second : mDescs.empty() ? nullptr : mDescs.begin()->second;
    }
    if (!desc) {
        log(LogLevel::Warning, "video", "no video renderer plug-in is loaded");
        return nullptr;
    }
    auto slot = std::make_shared<FrameSlot>();
    auto *handle = new nf_frame_slot{slot, nullptr};
    void *renderer = desc->create(handle);
    // On failure the handle is deleted here; on success it lives until nf_frame_slot_release.
    if (!renderer) {
        delete handle;
        return nullptr;
    }
    // Not yet handed to the program, so not yet released: the entry goes in before anyone can look for it.
    handle->renderer = renderer;
    auto &renderers = live();
    std::lock_guard lock(renderers.mutex);
    renderers.slots[renderer] = slot;
    return renderer;
}

std::shared_ptr<FrameSlot> slotOfRenderer(void *renderer) {
    if (!renderer)
        return nullptr;
    auto &renderers = live();
    std::lock_guard lock(renderers.mutex);
    const auto found = renderers.slots.find(renderer);
    return found != renderers.slots.end() ? found->second.lock() : nullptr;
}

} // namespace parlovox::video

extern "C" {

int nf_frame_slot_take(nf_frame_slot *slot, unsigned long long *serial, nf_picture_func out, void *userData) {
    if (!slot || !serial || !out)
        return 0;
    uint64_t known = *serial;
    const auto frame = slot->slot->takeNewer(known);
    if (!frame)
        return 0;
    *serial = known;
    const nf_picture picture = frame->picture();
    out(userData, &picture);
    return 1;
}

void nf_frame_slot_release(nf_frame_slot *slot) {
    if (!slot)
        return;
    // Others may still share the slot, so it is marked before the handle goes.
    slot->slot->detach();
    {
        auto &renderers = parlovox::video::live();
        std::lock_guard lock(renderers.mutex);
        const auto found = renderers.slots.find(slot->renderer);
        // A new renderer may have received the same address; comparing slots keeps its entry from
        // being erased.
        if (found != renderers.slots.end() && found->second.lock() == slot->slot)
            renderers.slots.erase(found);
    }
    delete slot;
}

int nf_factory_register_renderer(nf_factory *factory, const nf_renderer_desc *desc) {
    return factory && factory->renderers.add(desc) ? 0 : -1;
}

} // extern "C"
