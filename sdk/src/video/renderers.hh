#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nuvaflux2/nuvaflux2.h>

#include "video/frame_slot.hh"

namespace parlovox::video {

// The renderer plug-ins one media factory knows, by name.
class RendererRegistry {
public:
    bool add(const nf_renderer_desc *desc);
    // A new renderer of that name (any registered one when the name is unknown), drawing from a new slot; null
    // when no plug-in registered or it failed.
    void *create(const std::string &name) const;
    bool empty() const;

private:
    mutable std::mutex mMutex;
    std::map<std::string, const nf_renderer_desc *> mDescs;
};

// The slot a live renderer draws from; null for null, and for a pointer that is no live renderer (one already
// destroyed, or never made by us), so that a stale pointer is never followed.
std::shared_ptr<FrameSlot> slotOfRenderer(void *renderer);

} // namespace parlovox::video
