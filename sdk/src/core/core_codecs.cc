/*
 * Keeps the audio, video and text payload types a core offers and stores the switch of each in the
 * configuration. refresh() fills in the engine's own audio and video types once, then adds the
 * plug-in codecs found in the media factory that the lists lack; the public getters run it before
 * they read. registerPlugins() is the step that brings plug-in codecs into the factory, and it
 * makes the devices when there are none, while refresh() looks only at devices already made.
 */
#include "core/core_codecs.hh"

#include <algorithm>
#include <set>

#include <parlovox/config.hh>

#include "core/core_devices.hh"
#include "core/core_impl.hh"
#include "logging/log.hh"
#include "media/nf_graph.hh"
#include "media/payload_types.hh"
#include "media/plugin_loader.hh"

namespace parlovox::core {

namespace {

constexpr std::string_view CodecsDomain = "codecs";
constexpr const char *Section = "payload_types";
// Dynamic RTP numbers the engine's own codecs leave free.
constexpr int FirstDynamicNumber = 96;
constexpr int LastDynamicNumber = 127;
constexpr const char *PriorityPolicyKey = "codec_priority_policy";

// An audio type "opus" at 48000 Hz with 2 channels gives "audio_opus_48000_2". The RTP number is
// left out, so a plug-in codec finds its switch again even when it is given another dynamic number
// in the next run.
std::string keyOf(const PayloadType &type, const std::string &media) {
    return media + "_" + type.getMimeType() + "_" + std::to_string(type.getClockRate()) + "_" +
           std::to_string(type.getChannels());
}

} // namespace

CoreCodecs &CoreImpl::codecs() const {
    if (!mCodecs)
        mCodecs = std::make_shared<CoreCodecs>(*this);
    return *mCodecs;
}

CoreCodecs &CoreCodecs::of(const Core &core) {
    return static_cast<const CoreImpl &>(core).codecs();
}

// The lists are left for refresh() to fill: weak_from_this() is still empty during construction,
// so types adopted here would get a change handler that never saves.
CoreCodecs::CoreCodecs(const Core &core) : mCore(core) {}

void CoreCodecs::adopt(std::vector<std::shared_ptr<PayloadType>> &list, const std::shared_ptr<PayloadType> &type,
                       const char *media) {
    // The stored switch is applied before the change handler is set, so loading it does not write
    // it back. A type with no stored switch starts enabled.
    if (auto config = mCore.getConfig())
        type->enable(config->getBool(Section, keyOf(*type, media), true));
    // The priority is the position the type is about to take: the third one adopted gets 2.
    type->setPriority(static_cast<int>(list.size()));
    std::weak_ptr<const CoreCodecs> self = weak_from_this();
    // The handler holds the lists weakly, since a program may keep a payload type longer than the
    // core; a change made after that is simply not saved.
    type->setChangeHandler([self, kind = std::string(media)](const PayloadType &changed) {
        if (auto codecs = self.lock())
            codecs->save(changed, kind);
    });
    list.push_back(type);
}

void CoreCodecs::save(const PayloadType &type, const std::string &media) const {
    if (auto config = mCore.getConfig())
        config->setBool(Section, keyOf(type, media), type.enabled());
}

// The number must be free in all three lists, not just in the one the codec joins. With 96 and 97
// taken the answer is 98; once all 32 numbers are used it is -1.
int CoreCodecs::freeDynamicNumber() const {
    std::set<int> taken;
    for (const auto *list : {&mAudio, &mVideo, &mText})
        for (const auto &type : *list)
            taken.insert(type->getNumber());
    for (int number = FirstDynamicNumber; number <= LastDynamicNumber; ++number)
        if (!taken.contains(number))
            return number;
    return -1;
}

void CoreCodecs::registerPlugins() {
    auto *factory = CoreDevices::of(mCore).factory();
    // Each init function is meant to run once per factory, so a later call reaches just the
    // plug-ins loaded since.
    for (auto init : media::pluginsInProcess())
        if (factory->codecs.markInitialised(init))
            init(factory);
    refresh();
}

void CoreCodecs::refresh() {
    if (mAudio.empty())
        for (const auto &type : media::defaultAudioPayloadTypes())
            adopt(mAudio, type, "audio");
    if (mVideo.empty())
        for (const auto &type : media::defaultVideoPayloadTypes())
            adopt(mVideo, type, "video");
    // Plug-ins register with the media factory, which comes with the devices: none yet, no plug-in codec either.
    auto *devices = static_cast<const CoreImpl &>(mCore).madeDevices();
    if (!devices)
        return;
    for (const auto *codec : devices->factory()->codecs.all()) {
        auto &list = codec->media == NF_MEDIA_AUDIO ? mAudio : codec->media == NF_MEDIA_VIDEO ? mVideo : mText;
        // Name and clock rate decide, while the channel count plays no part. This test also keeps
        // repeated refreshes from listing a plug-in codec twice, and lets the engine's own type
        // win over a plug-in's equal one.
        const bool known = std::any_of(list.begin(), list.end(), [&](const auto &type) {
            return type->getMimeType() == codec->mime_type && type->getClockRate() == codec->clock_rate;
        });
        if (known)
            continue;
        const int number = freeDynamicNumber();
        if (number < 0) {
            // The codec stays unlisted, and the next refresh tries it again.
            log(LogLevel::Warning, CodecsDomain, std::string("no RTP number left for ") + codec->mime_type);
            continue;
        }
        const char *media = codec->media == NF_MEDIA_AUDIO   ? "audio"
                            : codec->media == NF_MEDIA_VIDEO ? "video"
                                                             : "text";
        // The two texts may be null, and a std::string must not be built from a null pointer.
        auto type = std::make_shared<PayloadType>(codec->mime_type, codec->clock_rate, codec->channels, number,
                                                  codec->recv_fmtp ? codec->recv_fmtp : "",
                                                  codec->description ? codec->description : "");
        // The address serves only as an identity for video(). It stays valid because the lists
        // never drop a type.
        mFromPlugins.insert(type.get());
        adopt(list, type, media);
        log(LogLevel::Message, CodecsDomain, std::string("codec ") + codec->mime_type + " from a plug-in");
    }
}

// Sorts a copy, so mVideo keeps its order and a change of policy takes effect at the next call.
// With engine types A and B and a plug-in's P, policy 0 gives A=0, B=1, P=2, and policy 1 gives
// P=0, A=1, B=2.
std::list<std::shared_ptr<PayloadType>> CoreCodecs::video() const {
    std::vector<std::shared_ptr<PayloadType>> ordered = mVideo;
    // Policy 1 prefers the plug-ins' encoders (H.264, hardware) to the engine's own.
    const auto config = mCore.getConfig();
    if (config && config->getInt("video", PriorityPolicyKey, 0) == 1)
        std::stable_partition(ordered.begin(), ordered.end(),
                              [this](const auto &type) { return mFromPlugins.contains(type.get()); });
    for (size_t index = 0; index < ordered.size(); ++index)
        ordered[index]->setPriority(static_cast<int>(index));
    return {ordered.begin(), ordered.end()};
}

} // namespace parlovox::core

namespace parlovox {

using core::CoreCodecs;

std::list<std::shared_ptr<PayloadType>> Core::getAudioPayloadTypes() const {
    auto &codecs = CoreCodecs::of(*this);
    codecs.refresh();
    return codecs.audio();
}

std::list<std::shared_ptr<PayloadType>> Core::getVideoPayloadTypes() const {
    auto &codecs = CoreCodecs::of(*this);
    codecs.refresh();
    return codecs.video();
}

std::list<std::shared_ptr<PayloadType>> Core::getTextPayloadTypes() const {
    auto &codecs = CoreCodecs::of(*this);
    codecs.refresh();
    return codecs.text();
}

// An empty path loads no folder but still registers the plug-ins already in the process. One that
// fails to load is logged and does not stop the others.
void Core::reloadNfPlugins(const std::string &path) {
    if (!path.empty())
        for (const auto &failure : media::loadPluginFolder(path))
            log(LogLevel::Warning, "codecs", "plug-in not loaded: " + failure);
    CoreCodecs::of(*this).registerPlugins();
}

} // namespace parlovox
