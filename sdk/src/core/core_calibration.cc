#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include "core/core_devices.hh"
#include "core/core_impl.hh"

namespace parlovox {

namespace {

constexpr const char *Sound = "sound";
// Read by calls for their echo canceller.
constexpr const char *DelayKey = "ec_delay_ms";

} // namespace

namespace core {

void CoreImpl::echoCalibrationResult(EcCalibratorStatus status, int delayMs) {
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onEcCalibrationResult(self, status, delayMs); });
}

} // namespace core

void Core::startEchoCancellerCalibration() {
    auto *impl = dynamic_cast<core::CoreImpl *>(this);
    auto &devices = core::CoreDevices::of(*this);
    if (!impl || devices.calibrator)
        return;
    std::weak_ptr<core::CoreImpl> weak = impl->weak_from_this();
    // Told from iterate, like every other event, never from inside this call.
    impl->post([weak] {
        if (auto core = weak.lock())
            core->echoCalibrationResult(EcCalibratorStatus::InProgress, 0);
    });
    // A call's sound would be heard as well as the test sound, and its devices are busy.
    if (getCallsNb() > 0) {
        impl->post([weak] {
            if (auto core = weak.lock())
                core->echoCalibrationResult(EcCalibratorStatus::Failed, 0);
        });
        return;
    }
    devices.calibrator = std::make_unique<media::EchoCalibrator>(
        devices.captureCard(), devices.playbackCard(), [weak](const media::EchoCalibrator::Result &result) {
            auto core = weak.lock();
            if (!core)
                return;
            core->post([weak, result] {
                auto core = weak.lock();
                if (!core)
                    return;
                if (auto config = core->getConfig(); config && result.status != EcCalibratorStatus::Failed)
                    config->setInt(Sound, DelayKey, result.delayMs);
                core::CoreDevices::of(*core).calibrator.reset();
                core->echoCalibrationResult(result.status, result.delayMs);
            });
        });
}

int Core::getEchoCancellationCalibration() const {
    auto config = getConfig();
    return config ? config->getInt(Sound, DelayKey, 0) : 0;
}

} // namespace parlovox
