#include <parlovox/core.hh>
#include <parlovox/recorder.hh>

#include "core/core_devices.hh"
#include "media/nf_graph.hh"
#include "media/player_impl.hh"
#include "media/recorder_impl.hh"

namespace parlovox {

using core::CoreDevices;

std::shared_ptr<Player> Core::createLocalPlayer(const std::string &soundCardName, const std::string &, void *) {
    auto &devices = CoreDevices::of(*this);
    devices.applyFileCard();
    auto card = devices.cards().find(soundCardName);
    if (!card || !(card->capabilities() & static_cast<int>(AudioDevice::Capabilities::Play)))
        card = devices.cards().find(getDefaultOutputAudioDevice()->getId());
    return media::PlayerImpl::create(card, devices.factory()->events);
}

std::shared_ptr<RecorderParams> Core::createRecorderParams() {
    return std::make_shared<RecorderParams>();
}

std::shared_ptr<Recorder> Core::createRecorder(std::shared_ptr<RecorderParams> params) {
    if (!params)
        return nullptr;
    auto &devices = CoreDevices::of(*this);
    devices.applyFileCard();
    auto card = devices.cards().find(params->getAudioDevice());
    if (!card || !(card->capabilities() & static_cast<int>(AudioDevice::Capabilities::Record)))
        card = devices.captureCard();
    return std::make_shared<media::RecorderImpl>(card, *params);
}

} // namespace parlovox
