#pragma once

extern "C" {
#include <libswscale/swscale.h>
}

// libswscale's picture conversion, from the library opened at the first conversion rather than with the engine:
// it brings FFmpeg's utility library and the hardware-decoding libraries behind it, which a run without video never
// needs. Each function behaves as its namesake in libswscale.
namespace parlovox::video {

// Null when the library cannot be opened (the reason is logged once), as when the conversion is not supported.
SwsContext *swsGetCachedContext(SwsContext *context, int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                int targetWidth, int targetHeight, AVPixelFormat targetFormat, int flags);
int swsScale(SwsContext *context, const uint8_t *const source[], const int sourceStrides[], int sliceY, int sliceHeight,
             uint8_t *const target[], const int targetStrides[]);
// Nothing for a null context.
void swsFreeContext(SwsContext *context);

} // namespace parlovox::video
