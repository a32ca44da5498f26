/*
 * Gives a core its sound cards and media factory, and answers its audio device requests along with
 * some plain configuration switches. The devices are made at first use through CoreDevices::of().
 * The input and output in use are held in memory, while the default and ringer devices are ids in
 * the configuration, looked up again at each request. A change of the device in use goes to the
 * call manager and then to the listeners; a reload of the cards is announced only when the list
 * differs from the last known one.
 */
#include "core/core_devices.hh"

#include <string>
#include <vector>

#include <parlovox/config.hh>
#include <parlovox/factory.hh>

#include "call/call_manager.hh"
#include "core/core_impl.hh"
#include "media/nf_graph.hh"

namespace parlovox::core {

namespace {

constexpr const char *Sound = "sound";
// The file card's microphone and loudspeaker files, for machines without sound.
constexpr const char *FileCaptureKey = "file_card_capture";
constexpr const char *FilePlaybackKey = "file_card_playback";

// Media events reach the core's thread at its next iterate, and go nowhere once the core is gone.
class CoreEventSink final : public media::EventSink {
public:
    // Weak because the core owns its devices and they own the factory this sink is handed to: a
    // strong pointer could close a circle that keeps the core alive for good.
    explicit CoreEventSink(std::weak_ptr<CoreImpl> core) : mCore(std::move(core)) {}
    void post(Task task) override {
        if (auto core = mCore.lock())
            core->post(std::move(task));
    }

private:
    std::weak_ptr<CoreImpl> mCore;
};

// The capabilities are part of each entry, so a card "mic" that goes from 1 to 3 turns "mic/1"
// into "mic/3" and counts as a change even though its id stayed. The order of the cards counts
// too, as the lists are compared element by element.
std::vector<std::string> deviceIds(const media::SoundCardManager &cards) {
    std::vector<std::string> ids;
    for (const auto &card : cards.cards())
        ids.push_back(card->id() + "/" + std::to_string(card->capabilities()));
    return ids;
}

std::shared_ptr<Config> configOf(const Core &core) {
    return core.getConfig();
}

} // namespace

CoreDevices &CoreImpl::devices() const {
    // mDevices is set only once the constructor has returned, so nothing that constructor calls
    // may come back through CoreDevices::of(): it would find no devices and start making them
    // again.
    if (!mDevices)
        mDevices = std::make_shared<CoreDevices>(*this);
    return *mDevices;
}

// CoreImpl is the one kind of Core there is.
CoreDevices &CoreDevices::of(const Core &core) {
    return static_cast<const CoreImpl &>(core).devices();
}

CoreDevices::CoreDevices(const Core &core) : mCore(core), mCards(std::make_shared<media::SoundCardManager>()) {
    // Same order as in reloadSoundDevices(): load, set the file card, then take the ids, so that
    // the first reload compares like with like.
    mCards->reload();
    applyFileCard();
    knownCards = deviceIds(*mCards);
    std::weak_ptr<CoreImpl> owner;
    // The core must already be held by a shared_ptr when its devices are made. During its own
    // construction weak_from_this() is empty, and the sink would then drop every media event.
    if (auto impl = dynamic_cast<const CoreImpl *>(&core))
        owner = const_cast<CoreImpl *>(impl)->weak_from_this();
    mFactory = std::make_unique<nf_factory>(mCards, std::make_shared<CoreEventSink>(owner));
}

CoreDevices::~CoreDevices() = default;

// Reads the file names anew at each call, so callers run it just before using a card to pick up a
// changed configuration. Without a configuration the file card stays as it is.
void CoreDevices::applyFileCard() {
    auto config = configOf(mCore);
    if (!config)
        return;
    mCards->fileCard()->setCaptureFile(config->getString(Sound, FileCaptureKey, ""));
    mCards->fileCard()->setPlaybackFile(config->getString(Sound, FilePlaybackKey, ""));
}

// The chosen device counts only while a card with its id exists. When it is gone the default card
// steps in, but the choice itself is kept, so the device is used again once a reload brings it
// back.
std::shared_ptr<media::SoundCard> CoreDevices::captureCard() const {
    if (input)
        if (auto card = mCards->find(input->getId()))
            return card;
    return mCards->find(mCore.getDefaultInputAudioDevice()->getId());
}

std::shared_ptr<media::SoundCard> CoreDevices::playbackCard() const {
    if (output)
        if (auto card = mCards->find(output->getId()))
            return card;
    return mCards->find(mCore.getDefaultOutputAudioDevice()->getId());
}

void CoreImpl::currentAudioDeviceChanged(bool capture, const std::shared_ptr<AudioDevice> &device) {
    // Calls move to the new device before the listeners hear of it. There may be no call manager
    // yet, or no longer one, when a device is chosen.
    if (mCalls)
        mCalls->coreDeviceChanged(capture, device);
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onAudioDeviceChanged(self, device); });
}

void CoreImpl::audioDevicesListChanged() {
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onAudioDevicesListUpdated(self); });
}

} // namespace parlovox::core

namespace parlovox {

using core::CoreDevices;

namespace {

// The configured card when it is there, else the first with the capability (system cards first).
std::shared_ptr<const AudioDevice> defaultDevice(const Core &core, const char *key,
                                                 AudioDevice::Capabilities capability) {
    auto &cards = CoreDevices::of(core).cards();
    std::shared_ptr<media::SoundCard> card;
    if (auto config = core.getConfig())
        card = cards.find(config->getString("sound", key, ""));
    // Capabilities are bits: a configured card without the wanted one, such as a microphone named
    // as playback device, is treated like a missing card.
    if (!card || !(card->capabilities() & static_cast<int>(capability)))
        card = cards.defaultCard(capability);
    return std::make_shared<AudioDevice>(card->device());
}

// Choosing the device in use again changes nothing; another one moves the calls and is told with the device now in
// use (the default one when the choice is cleared).
void changeCurrentDevice(Core &core, std::shared_ptr<const AudioDevice> &current, std::shared_ptr<AudioDevice> device,
                         bool capture) {
    // Ids are compared and not pointers, because getExtendedAudioDevices() makes new objects at
    // each call. The old id must be copied first: current refers to the member of CoreDevices that
    // is overwritten below.
    const std::string before = current ? current->getId() : std::string();
    const std::string after = device ? device->getId() : std::string();
    current = device;
    if (before == after)
        return;
    auto *impl = dynamic_cast<core::CoreImpl *>(&core);
    if (!impl)
        return;
    // The choice is already cleared at this point, so captureCard() and playbackCard() resolve to
    // the default device.
    if (!device)
        device = std::make_shared<AudioDevice>(
            (capture ? CoreDevices::of(core).captureCard() : CoreDevices::of(core).playbackCard())->device());
    impl->currentAudioDeviceChanged(capture, device);
}

// Without a configuration the value is dropped, and configInt() goes on answering its default.
// Switches pass a bool here and are stored as 1 or 0.
void setConfigInt(const Core &core, const char *section, const char *key, int value) {
    if (auto config = core.getConfig())
        config->setInt(section, key, value);
}

int configInt(const Core &core, const char *section, const char *key, int defaultValue) {
    auto config = core.getConfig();
    return config ? config->getInt(section, key, defaultValue) : defaultValue;
}

} // namespace

std::list<std::shared_ptr<AudioDevice>> Core::getExtendedAudioDevices() const {
    std::list<std::shared_ptr<AudioDevice>> devices;
    for (const auto &card : CoreDevices::of(*this).cards().cards())
        devices.push_back(std::make_shared<AudioDevice>(card->device()));
    return devices;
}

std::shared_ptr<const AudioDevice> Core::getInputAudioDevice() const {
    return CoreDevices::of(*this).input;
}

std::shared_ptr<const AudioDevice> Core::getOutputAudioDevice() const {
    return CoreDevices::of(*this).output;
}

// The answer can differ from the stored id when that card is absent or cannot record. The stored
// id is not touched, so it applies again when the card returns.
std::shared_ptr<const AudioDevice> Core::getDefaultInputAudioDevice() const {
    return defaultDevice(*this, "capture_dev_id", AudioDevice::Capabilities::Record);
}

std::shared_ptr<const AudioDevice> Core::getDefaultOutputAudioDevice() const {
    return defaultDevice(*this, "playback_dev_id", AudioDevice::Capabilities::Play);
}

// Null clears the choice and goes back to the default device; a device that cannot record is
// ignored without notice.
void Core::setInputAudioDevice(std::shared_ptr<AudioDevice> device) {
    if (!device || device->hasCapability(AudioDevice::Capabilities::Record))
        changeCurrentDevice(*this, CoreDevices::of(*this).input, std::move(device), true);
}

void Core::setOutputAudioDevice(std::shared_ptr<AudioDevice> device) {
    if (!device || device->hasCapability(AudioDevice::Capabilities::Play))
        changeCurrentDevice(*this, CoreDevices::of(*this).output, std::move(device), false);
}

// Unlike setInputAudioDevice(), null is ignored here, and only the id is stored: this function
// moves no call and tells no listener.
void Core::setDefaultInputAudioDevice(std::shared_ptr<AudioDevice> device) {
    auto config = getConfig();
    if (config && device && device->hasCapability(AudioDevice::Capabilities::Record))
        config->setString("sound", "capture_dev_id", device->getId());
}

void Core::setDefaultOutputAudioDevice(std::shared_ptr<AudioDevice> device) {
    auto config = getConfig();
    if (config && device && device->hasCapability(AudioDevice::Capabilities::Play))
        config->setString("sound", "playback_dev_id", device->getId());
}

// Gives the id of the card that would really ring, which is not the text given to
// setRingerDevice() when that names no card able to play.
std::string Core::getRingerDevice() const {
    return defaultDevice(*this, "ringer_dev_id", AudioDevice::Capabilities::Play)->getId();
}

void Core::setRingerDevice(const std::string &id) {
    if (auto config = getConfig())
        config->setString("sound", "ringer_dev_id", id);
}

std::string Core::getRing() const {
    auto config = getConfig();
    const std::string fallback = Factory::get()->getSoundResourcesDir() + "/ring.wav";
    return config ? config->getString("sound", "local_ring", fallback) : fallback;
}

void Core::setRing(const std::string &path) {
    if (auto config = getConfig())
        config->setString("sound", "local_ring", path);
}

void Core::reloadSoundDevices() {
    auto &devices = CoreDevices::of(*this);
    devices.cards().reload();
    devices.applyFileCard();
    auto found = core::deviceIds(devices.cards());
    if (found == devices.knownCards)
        return;
    // Stored before the listeners run, so one that calls reloadSoundDevices() again does not have
    // the same change announced twice.
    devices.knownCards = std::move(found);
    if (auto *impl = dynamic_cast<core::CoreImpl *>(this))
        impl->audioDevicesListChanged();
}

// Either direction is enough: with capture 0 and display 1 video is still enabled. Both count as
// on until stored otherwise.
bool Core::videoEnabled() const {
    return configInt(*this, "video", "capture", 1) != 0 || configInt(*this, "video", "display", 1) != 0;
}

void Core::enableVideoCapture(bool enabled) {
    setConfigInt(*this, "video", "capture", enabled);
}

void Core::enableVideoDisplay(bool enabled) {
    setConfigInt(*this, "video", "display", enabled);
}

bool Core::ipv6Enabled() const {
    return configInt(*this, "sip", "use_ipv6", 0) != 0;
}

void Core::enableIpv6(bool enabled) {
    setConfigInt(*this, "sip", "use_ipv6", enabled);
}

bool Core::callToneIndicationsEnabled() const {
    return configInt(*this, "sound", "tone_indications", 1) != 0;
}

void Core::enableCallToneIndications(bool enabled) {
    setConfigInt(*this, "sound", "tone_indications", enabled);
}

// Answers -1 as long as no size is stored.
int Core::getMaxSizeForAutoDownloadIncomingFiles() const {
    return configInt(*this, "app", "auto_download_incoming_files_max_size", -1);
}

void Core::setMaxSizeForAutoDownloadIncomingFiles(int size) {
    setConfigInt(*this, "app", "auto_download_incoming_files_max_size", size);
}

// Makes the devices when there are none yet, since the handle belongs to them.
parlovox_core *Core::getCHandle() const {
    return CoreDevices::of(*this).handle();
}

} // namespace parlovox

// Null for a null core or for a handle without devices. The factory remains owned by the devices,
// so the caller must neither free it nor use it after they are gone.
extern "C" nf_factory *parlovox_core_get_nf_factory(parlovox_core *core) {
    return core && core->devices ? core->devices->factory() : nullptr;
}
