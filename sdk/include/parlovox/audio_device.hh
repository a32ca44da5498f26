#pragma once

#include <string>

namespace parlovox {

// A sound card as the engine lists it. The id, "<driver>: <name>", is stable and is what settings store.
class AudioDevice {
public:
    enum class Capabilities : int { Record = 1, Play = 2 };

    AudioDevice(std::string driverName, std::string deviceName, int capabilities);

    std::string getId() const { return mDriverName + ": " + mDeviceName; }
    std::string getDeviceName() const { return mDeviceName; }
    // "PulseAudio", "ALSA", "File" or "Null".
    std::string getDriverName() const { return mDriverName; }
    bool hasCapability(Capabilities capability) const { return (mCapabilities & static_cast<int>(capability)) != 0; }
    // Bit mask of Capabilities.
    int getCapabilities() const { return mCapabilities; }

private:
    std::string mDriverName;
    std::string mDeviceName;
    int mCapabilities;
};

} // namespace parlovox
