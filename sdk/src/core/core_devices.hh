#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nuvaflux2/nuvaflux2.h>
#include <parlovox/audio_device.hh>
#include <parlovox/core.hh>

#include "media/echo_calibrator.hh"
#include "media/sound_card_manager.hh"

namespace parlovox::core {
class CoreDevices;
}

struct parlovox_core {
    parlovox::core::CoreDevices *devices;
};

namespace parlovox::core {

// The core's sound cards and its media factory, made on first use. Calls take their cards from here.
class CoreDevices {
public:
    static CoreDevices &of(const Core &core);
    explicit CoreDevices(const Core &core);
    ~CoreDevices();
    CoreDevices(const CoreDevices &) = delete;
    CoreDevices &operator=(const CoreDevices &) = delete;

    media::SoundCardManager &cards() { return *mCards; }
    // The card for the capture (playback) device in use, else the default one; never null.
    std::shared_ptr<media::SoundCard> captureCard() const;
    std::shared_ptr<media::SoundCard> playbackCard() const;
    // Points the file card at the files the configuration names, if any.
    void applyFileCard();

    nf_factory *factory() { return mFactory.get(); }
    parlovox_core *handle() { return &mHandle; }

    std::shared_ptr<const AudioDevice> input;
    std::shared_ptr<const AudioDevice> output;
    // The cards (id and capabilities) the listeners last heard of: a reload that finds others tells them.
    std::vector<std::string> knownCards;
    // The echo calibration running, if any.
    std::unique_ptr<media::EchoCalibrator> calibrator;

private:
    const Core &mCore;
    std::shared_ptr<media::SoundCardManager> mCards;
    std::unique_ptr<nf_factory> mFactory;
    parlovox_core mHandle{this};
};

} // namespace parlovox::core
