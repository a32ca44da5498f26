/*
 * Lists the cameras a user can choose and makes a source for the chosen one. listCameras probes
 * the video nodes in /dev, sorts them, derives an id for each and adds the two made-up cameras.
 * openCamera finds an id in such a list and returns the matching source, which has not been opened
 * yet.
 */
#include "video/video_devices.hh"

#include <algorithm>
#include <filesystem>
#include <map>

#include "video/v4l2_camera.hh"

namespace parlovox::video {

std::vector<Camera> listCameras() {
    std::vector<std::pair<std::string, V4l2Camera::Info>> found;
    std::error_code error;
    // With the error code, a /dev that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto &entry : std::filesystem::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename();
        if (name.rfind("video", 0) != 0)
            continue;
        V4l2Camera::Info info;
        if (V4l2Camera::probe(entry.path(), info))
            found.emplace_back(entry.path(), info);
    }
    // Node numbers change with plugging order; bus and card names do not.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        // The path decides last and is compared as text, so /dev/video10 comes before /dev/video2.
        return std::tie(a.second.bus, a.second.card, a.first) < std::tie(b.second.bus, b.second.card, b.first);
    });
    // Counts nodes, not devices: one camera with two nodes also reaches 2 and gets its bus in the
    // id. Both nodes then share that id, and the second is dropped below.
    std::map<std::string, int> sameCard;
    for (const auto &[path, info] : found)
        ++sameCard[info.card];
    std::vector<Camera> cameras;
    for (const auto &[path, info] : found) {
        std::string id = "V4L2: " + info.card;
        if (sameCard[info.card] > 1)
            id += " (" + info.bus + ")";
        // A device with several capture nodes (metadata, a second format) is listed once: its first node.
        if (std::none_of(cameras.begin(), cameras.end(), [&](const Camera &c) { return c.id == id; }))
            cameras.push_back({id, path});
    }
    cameras.push_back({TestPatternId, {}});
    cameras.push_back({StillPictureId, {}});
    return cameras;
}

// The id must be in the list, even for a made-up camera. patternShift matters to the test pattern
// alone.
std::shared_ptr<VideoSource> openCamera(const std::vector<Camera> &cameras, const std::string &id, int patternShift) {
    for (const auto &camera : cameras) {
        if (camera.id != id)
            continue;
        if (id == TestPatternId)
            return std::make_shared<TestPatternSource>(patternShift);
        if (id == StillPictureId)
            return std::make_shared<StillPictureSource>();
        return std::make_shared<V4l2Camera>(camera.path);
    }
    return nullptr;
}

} // namespace parlovox::video
