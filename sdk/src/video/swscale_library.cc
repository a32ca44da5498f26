/*
 * Forwards three libswscale calls through function pointers that are looked up in the shared
 * library on first use. Only swsGetCachedContext copes with a library that cannot be opened, by
 * returning null. The other two dereference the table, so they need a context that came from it.
 */
#include "video/swscale_library.hh"

#include <string>

#include "core/system_library.hh"

namespace parlovox::video {

namespace {

struct Library {
    decltype(&::sws_getCachedContext) getCachedContext = nullptr;
    decltype(&::sws_scale) scale = nullptr;
    decltype(&::sws_freeContext) freeContext = nullptr;
};

// Stops at the first name that cannot be resolved and returns the library's error text; an empty
// string means success.
std::string fill(core::SystemLibrary &library, Library &f) {
    const bool resolved = library.resolve(f.getCachedContext, "sws_getCachedContext") &&
                          library.resolve(f.scale, "sws_scale") && library.resolve(f.freeContext, "sws_freeContext");
    return resolved ? std::string() : library.error();
}

// Null when the library cannot be had.
const Library *swscale() {
    // Built on the first call, and only once even when several threads arrive together.
    static const core::LibraryTable<Library> table(PARLOVOX_SWSCALE_SONAME, fill, "video",
                                                   "No picture can be converted");
    return table.functions();
}

} // namespace

SwsContext *swsGetCachedContext(SwsContext *context, int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                int targetWidth, int targetHeight, AVPixelFormat targetFormat, int flags) {
    const auto *functions = swscale();
    // The three trailing nulls choose no source filter, no target filter and default scaler
    // parameters.
    return functions ? functions->getCachedContext(context, sourceWidth, sourceHeight, sourceFormat, targetWidth,
                                                   targetHeight, targetFormat, flags, nullptr, nullptr, nullptr)
                     : nullptr;
}

int swsScale(SwsContext *context, const uint8_t *const source[], const int sourceStrides[], int sliceY, int sliceHeight,
             uint8_t *const target[], const int targetStrides[]) {
    // A context exists only once the library is open.
    return swscale()->scale(context, source, sourceStrides, sliceY, sliceHeight, target, targetStrides);
}

void swsFreeContext(SwsContext *context) {
    // Tested before swscale(), so that an owner that never converted a picture does not open the
    // library just to free nothing.
    if (context)
        swscale()->freeContext(context);
}

} // namespace parlovox::video
