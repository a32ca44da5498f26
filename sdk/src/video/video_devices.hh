#pragma once

#include <memory>
#include <string>
#include <vector>

#include "video/video_source.hh"

namespace parlovox::video {

// The cameras as the user chooses them: the system's V4L2 capture devices, named "V4L2: " and their card name
// (with the bus when two cards share a name, so that an id stays the same from one start to the next), then the
// two made-up cameras that every machine has.
struct Camera {
    std::string id;
    // The device node; empty for a made-up camera.
    std::string path;
};

inline constexpr const char *TestPatternId = "Test pattern (no real camera)";
inline constexpr const char *StillPictureId = "Still picture (no real camera)";

std::vector<Camera> listCameras();
// A source for that camera id, null when the id names no camera any more; the test pattern's bars turned by
// patternShift places.
std::shared_ptr<VideoSource> openCamera(const std::vector<Camera> &cameras, const std::string &id,
                                        int patternShift = 0);

} // namespace parlovox::video
