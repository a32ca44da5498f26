#include <parlovox/audio_device.hh>
#include <parlovox/payload_type.hh>

namespace parlovox {

AudioDevice::AudioDevice(std::string driverName, std::string deviceName, int capabilities)
    : mDriverName(std::move(driverName)), mDeviceName(std::move(deviceName)), mCapabilities(capabilities) {}

PayloadType::PayloadType(std::string mimeType, int clockRate, int channels, int number, std::string recvFmtp,
                         std::string encoderDescription)
    : mMimeType(std::move(mimeType)), mClockRate(clockRate), mChannels(channels), mNumber(number),
      mRecvFmtp(std::move(recvFmtp)), mEncoderDescription(std::move(encoderDescription)) {}

int PayloadType::enable(bool enabled) {
    if (mEnabled == enabled)
        return 0;
    mEnabled = enabled;
    if (mChangeHandler)
        mChangeHandler(*this);
    return 0;
}

std::shared_ptr<PayloadType> PayloadType::clone() const {
    auto copy = std::make_shared<PayloadType>(*this);
    copy->mChangeHandler = nullptr;
    return copy;
}

} // namespace parlovox
