// The renderer plug-in's entry: registers the renderer the engine makes for the program's video items.
#include <nuvaflux2/nuvaflux2.h>

#include "NativeVideoRenderer.hpp"

namespace {

void *createRenderer(nf_frame_slot *slot) {
    return static_cast<QQuickFramebufferObject::Renderer *>(new parlovox::videoqt::NativeVideoRenderer(slot));
}

const nf_renderer_desc Renderer = {"NFQOGL", createRenderer};

} // namespace

extern "C" __attribute__((visibility("default"))) void nf_plugin_init(nf_factory *factory) {
    nf_factory_register_renderer(factory, &Renderer);
}
