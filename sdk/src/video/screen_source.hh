#pragma once

#include <memory>

#include "video/video_source.hh"

namespace parlovox {
class VideoSourceDescriptor;
}

namespace parlovox::video {

// The pictures of an X11 screen (by index) or of one top-level window (by id) of the display in $DISPLAY, read
// through XCB. Null when the display cannot be reached, the screen does not exist or the id is no live top-level
// window: the number given is checked, never used as it is.
std::shared_ptr<VideoSource> openScreenSource(const VideoSourceDescriptor &descriptor);

} // namespace parlovox::video
