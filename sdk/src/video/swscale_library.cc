#include "video/swscale_library.hh"

#include <string>

#include "core/system_library.hh"
#include "logging/log.hh"

namespace parlovox::video {

namespace {

struct Library {
    decltype(&::sws_getCachedContext) getCachedContext = nullptr;
    decltype(&::sws_scale) scale = nullptr;
    decltype(&::sws_freeContext) freeContext = nullptr;
};

// Null when the library cannot be had.
const Library *library() {
    static const Library *const loaded = []() -> const Library * {
        static Library functions;
        core::SystemLibrary opened(PARLOVOX_SWSCALE_SONAME);
        if (opened.resolve(functions.getCachedContext, "sws_getCachedContext") &&
            opened.resolve(functions.scale, "sws_scale") && opened.resolve(functions.freeContext, "sws_freeContext"))
            return &functions;
        log(LogLevel::Error, "video", "No picture can be converted: " + opened.error());
        return nullptr;
    }();
    return loaded;
}

} // namespace

SwsContext *swsGetCachedContext(SwsContext *context, int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                int targetWidth, int targetHeight, AVPixelFormat targetFormat, int flags) {
    const auto *functions = library();
    return functions ? functions->getCachedContext(context, sourceWidth, sourceHeight, sourceFormat, targetWidth,
                                                   targetHeight, targetFormat, flags, nullptr, nullptr, nullptr)
                     : nullptr;
}

int swsScale(SwsContext *context, const uint8_t *const source[], const int sourceStrides[], int sliceY, int sliceHeight,
             uint8_t *const target[], const int targetStrides[]) {
    // A context exists only once the library is open.
    return library()->scale(context, source, sourceStrides, sliceY, sliceHeight, target, targetStrides);
}

void swsFreeContext(SwsContext *context) {
    if (context)
        library()->freeContext(context);
}

} // namespace parlovox::video
