/*
 * Reads pictures from a V4L2 camera through buffers shared with the driver and turns them into
 * I420 frames. open settles format and size, maps and queues the buffers and starts the stream,
 * and calls close when one of these steps fails. grab takes a filled buffer, converts it into a
 * new frame and gives the buffer back. The latest converted picture stays in mLast and is handed
 * out again when no new one came.
 */
#include "video/v4l2_camera.hh"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "logging/log.hh"
#include "video/log_domain.hh"
#include "video/swscale_library.hh"

namespace parlovox::video {

namespace {

// Only a request: the driver may grant another number, and open goes by the count it gets back.
constexpr unsigned BufferCount = 4;

// Repeats a call that a signal interrupted, which would otherwise look like a device failure.
// Other errors stay in errno, where grab reads them.
int control(int fd, unsigned long request, void *argument) {
    int result;
    do
        result = ioctl(fd, request, argument);
    while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

bool V4l2Camera::probe(const std::string &path, Info &info) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    v4l2_capability capability{};
    const bool ok = control(fd, VIDIOC_QUERYCAP, &capability) == 0;
    ::close(fd);
    // The plain capabilities cover all nodes of a device, device_caps only this one. Without the
    // choice, a camera's metadata node would pass as a capture node.
    const unsigned caps =
        capability.capabilities & V4L2_CAP_DEVICE_CAPS ? capability.device_caps : capability.capabilities;
    if (!ok || !(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
        return false;
    info.card = reinterpret_cast<const char *>(capability.card);
    info.bus = reinterpret_cast<const char *>(capability.bus_info);
    return true;
}

V4l2Camera::~V4l2Camera() {
    close();
}

// Stops the stream before the buffers are unmapped and the descriptor closed. It also cleans up
// after a half-done open, and a repeated call does nothing, as mFd is then -1 and mScaler null.
// mLast is kept.
void V4l2Camera::close() {
    if (mFd >= 0) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        control(mFd, VIDIOC_STREAMOFF, &type);
        for (auto &[address, length] : mBuffers)
            munmap(address, length);
        mBuffers.clear();
        ::close(mFd);
        mFd = -1;
    }
    swsFreeContext(mScaler);
    mScaler = nullptr;
}

bool V4l2Camera::open(int width, int height, int framesPerSecond) {
    close();
    mFd = ::open(mPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (mFd < 0) {
        log(LogLevel::Warning, LogDomain, "camera " + mPath + " did not open: " + std::strerror(errno));
        return false;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<unsigned>(width);
    format.fmt.pix.height = static_cast<unsigned>(height);
    format.fmt.pix.field = V4L2_FIELD_NONE;
    bool set = false;
    // I420 goes first, as it needs no change of pixel format. The driver may report success yet
    // put another format in the structure, so the answer is compared with what was wanted.
    for (unsigned wanted : {V4L2_PIX_FMT_YUV420, V4L2_PIX_FMT_YUYV}) {
        format.fmt.pix.pixelformat = wanted;
        if (control(mFd, VIDIOC_S_FMT, &format) == 0 && format.fmt.pix.pixelformat == wanted) {
            set = true;
            break;
        }
    }
    if (!set || format.fmt.pix.width % 2 || format.fmt.pix.height % 2) {
        log(LogLevel::Warning, LogDomain, "camera " + mPath + " offers no picture format we read");
        close();
        return false;
    }
    // The driver may have changed the size as well: a request for 1280x720 can come back as
    // 640x480. From here on its values count, with a row length that may include padding.
    mFormat = format.fmt.pix.pixelformat;
    mWidth = static_cast<int>(format.fmt.pix.width);
    mHeight = static_cast<int>(format.fmt.pix.height);
    mBytesPerLine = static_cast<int>(format.fmt.pix.bytesperline);
    // 25 frames a second give a wait of 40 ms; zero or a negative rate counts as 1 and gives 1000
    // ms.
    mWaitMs = 1000 / std::max(framesPerSecond, 1);
    v4l2_streamparm rate{};
    rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    rate.parm.capture.timeperframe = {1, static_cast<unsigned>(std::max(framesPerSecond, 1))};
    // The result is ignored: a camera that cannot set its rate still streams at its own.
    control(mFd, VIDIOC_S_PARM, &rate);

    v4l2_requestbuffers request{};
    request.count = BufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (control(mFd, VIDIOC_REQBUFS, &request) < 0 || request.count == 0) {
        close();
        return false;
    }
    for (unsigned i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (control(mFd, VIDIOC_QUERYBUF, &buffer) < 0) {
            close();
            return false;
        }
        void *address = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, mFd, buffer.m.offset);
        if (address == MAP_FAILED) {
            close();
            return false;
        }
        // Recorded before it is queued, so that close unmaps it if queuing fails. Its position
        // equals the driver's buffer index, by which grab finds it.
        mBuffers.emplace_back(address, buffer.length);
        if (control(mFd, VIDIOC_QBUF, &buffer) < 0) {
            close();
            return false;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (control(mFd, VIDIOC_STREAMON, &type) < 0) {
        close();
        return false;
    }
    return true;
}

FramePtr V4l2Camera::grab() {
    if (mFd < 0)
        return nullptr;
    pollfd wait{mFd, POLLIN, 0};
    // A timeout or a failed poll repeats the last picture, which is null until the first one was
    // converted.
    if (poll(&wait, 1, mWaitMs) <= 0)
        return mLast;
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (control(mFd, VIDIOC_DQBUF, &buffer) < 0) {
        // The device was unplugged: nothing more will come.
        if (errno == ENODEV || errno == EIO)
            mGone = true;
        return mLast;
    }
    const auto *data = static_cast<const uint8_t *>(mBuffers[buffer.index].first);
    auto frame = std::make_shared<VideoFrame>(mWidth, mHeight);
    const AVPixelFormat from = mFormat == V4L2_PIX_FMT_YUYV ? AV_PIX_FMT_YUYV422 : AV_PIX_FMT_YUV420P;
    mScaler = swsGetCachedContext(mScaler, mWidth, mHeight, from, mWidth, mHeight, AV_PIX_FMT_YUV420P, SWS_POINT);
    if (mScaler && buffer.bytesused >= static_cast<unsigned>(mBytesPerLine * mHeight)) {
        const uint8_t *source[3] = {data, nullptr, nullptr};
        int sourceStrides[3] = {mBytesPerLine, 0, 0};
        if (from == AV_PIX_FMT_YUV420P) {
            // The colour planes follow the luma plane without a gap. For 640x480 with 640 bytes a
            // line, U starts at 307200 and V 320 * 480 / 2 = 76800 bytes later, at 384000.
            source[1] = data + mBytesPerLine * mHeight;
            source[2] = source[1] + mBytesPerLine / 2 * mHeight / 2;
            sourceStrides[1] = sourceStrides[2] = mBytesPerLine / 2;
        }
        uint8_t *target[3] = {frame->plane(0), frame->plane(1), frame->plane(2)};
        const int targetStrides[3] = {frame->stride(0), frame->stride(1), frame->stride(2)};
        swsScale(mScaler, source, sourceStrides, 0, mHeight, target, targetStrides);
        // A new frame is made each time, so pictures already handed out are not overwritten.
        mLast = frame;
    }
    // Given back even when nothing was converted, or the driver would run out of buffers and the
    // stream would stall. It must come after the conversion, since the driver may refill the
    // buffer at once.
    control(mFd, VIDIOC_QBUF, &buffer);
    return mLast;
}

} // namespace parlovox::video
