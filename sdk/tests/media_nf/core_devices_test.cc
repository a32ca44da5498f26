/*
 * Checks which sound cards a core offers and which choices and media settings survive it. Most
 * tests follow one pattern: a first core on a temporary folder is changed and its configuration
 * synced, then a second core on the same folder shows what was stored. The remaining one starts
 * from a configuration that names a missing card.
 */
#include <gtest/gtest.h>

#include <functional>

#include <parlovox/audio_device.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include "core/core_test_support.hh"

using namespace parlovox;
using namespace parlovox::test;

namespace {

// Compares the whole id and returns null when no listed device has it, so it also serves as a test
// of presence.
std::shared_ptr<AudioDevice> deviceWithId(const std::shared_ptr<Core> &core, const std::string &id) {
    for (auto &device : core->getExtendedAudioDevices())
        if (device->getId() == id)
            return device;
    return nullptr;
}

} // namespace

TEST(CoreDevicesTest, listsFileAndNullCardsAndKeepsTheChosenDefaultsAcrossCores) {
    TempFolder folder;
    {
        auto core = makeCore(folder);
        auto file = deviceWithId(core, "File: file");
        auto null = deviceWithId(core, "Null: null");
        ASSERT_TRUE(file && null);
        EXPECT_TRUE(file->hasCapability(AudioDevice::Capabilities::Record));
        EXPECT_TRUE(null->hasCapability(AudioDevice::Capabilities::Play));
        EXPECT_FALSE(core->getInputAudioDevice()) << "nothing in use before a choice";
        ASSERT_TRUE(core->getDefaultInputAudioDevice());

        // The stored defaults name the null card while the device in use is the file card. With
        // two different cards the second core can show which choice was kept.
        core->setDefaultInputAudioDevice(null);
        core->setDefaultOutputAudioDevice(null);
        core->setRingerDevice(null->getId());
        core->setInputAudioDevice(file);
        EXPECT_EQ(core->getInputAudioDevice()->getId(), "File: file");
        // The file must be up to date before the second core reads it.
        core->getConfig()->sync();
    }
    auto core = makeCore(folder);
    EXPECT_EQ(core->getDefaultInputAudioDevice()->getId(), "Null: null");
    EXPECT_EQ(core->getDefaultOutputAudioDevice()->getId(), "Null: null");
    EXPECT_EQ(core->getRingerDevice(), "Null: null");
    EXPECT_FALSE(core->getInputAudioDevice()) << "the device in use is not kept";
}

TEST(CoreDevicesTest, aDefaultThatIsGoneFallsBackToAPresentCard) {
    TempFolder folder;
    auto core = makeCore(folder, "[sound]\ncapture_dev_id=PulseAudio: unplugged\n");
    auto device = core->getDefaultInputAudioDevice();
    ASSERT_TRUE(device);
    // The replacement has to be a card the core lists, not just an object that carries the missing
    // card's id.
    EXPECT_TRUE(deviceWithId(core, device->getId()));
}

// Each media setting: its value on an empty configuration, and that a change is kept in the configuration.
TEST(CoreDevicesTest, mediaSettingsHaveTheirDefaultsAndAreKept) {
    // Getter and setter work on int so that switches, an enum and a size limit fit one table.
    // changed must differ from byDefault, or the second core could not tell a stored value from a
    // default.
    struct Case {
        const char *name;
        std::function<int(Core &)> get;
        std::function<void(Core &, int)> set;
        int byDefault;
        int changed;
    };
    const std::vector<Case> cases = {
        {"video", [](Core &c) { return int(c.videoEnabled()); },
         [](Core &c, int v) { c.enableVideoCapture(v), c.enableVideoDisplay(v); }, 1, 0},
        {"ipv6", [](Core &c) { return int(c.ipv6Enabled()); }, [](Core &c, int v) { c.enableIpv6(v); }, 0, 1},
        {"encryption", [](Core &c) { return int(c.getMediaEncryption()); },
         [](Core &c, int v) { c.setMediaEncryption(MediaEncryption(v)); }, 0, 1},
        {"mandatory", [](Core &c) { return int(c.isMediaEncryptionMandatory()); },
         [](Core &c, int v) { c.setMediaEncryptionMandatory(v); }, 0, 1},
        {"echo", [](Core &c) { return int(c.echoCancellationEnabled()); },
         [](Core &c, int v) { c.enableEchoCancellation(v); }, 1, 0},
        {"tones", [](Core &c) { return int(c.callToneIndicationsEnabled()); },
         [](Core &c, int v) { c.enableCallToneIndications(v); }, 1, 0},
        {"auto download", [](Core &c) { return c.getMaxSizeForAutoDownloadIncomingFiles(); },
         [](Core &c, int v) { c.setMaxSizeForAutoDownloadIncomingFiles(v); }, -1, 0},
    };
    for (const auto &item : cases) {
        // A new folder for each case, so that a setting stored by one case cannot hide the default
        // of the next.
        TempFolder folder;
        {
            auto core = makeCore(folder);
            EXPECT_EQ(item.get(*core), item.byDefault) << item.name;
            item.set(*core, item.changed);
            core->getConfig()->sync();
        }
        // Made after the inner scope has released the first core, so the value can come from the
        // stored configuration alone.
        auto core = makeCore(folder);
        EXPECT_EQ(item.get(*core), item.changed) << item.name;
    }
}
