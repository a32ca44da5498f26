#pragma once

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>

namespace parlovox::core {

// The payload types a core offers, per media in priority order: the engine's own, then those of the codec
// plug-ins registered with its media factory; for video, the plug-ins' first under the priority policy 1. The
// switch of each is kept in the configuration.
class CoreCodecs : public std::enable_shared_from_this<CoreCodecs> {
public:
    static CoreCodecs &of(const Core &core);
    explicit CoreCodecs(const Core &core);
    CoreCodecs(const CoreCodecs &) = delete;
    CoreCodecs &operator=(const CoreCodecs &) = delete;

    std::list<std::shared_ptr<PayloadType>> audio() const { return {mAudio.begin(), mAudio.end()}; }
    std::list<std::shared_ptr<PayloadType>> video() const;
    std::list<std::shared_ptr<PayloadType>> text() const { return {mText.begin(), mText.end()}; }

    // Asks every plug-in in the process that this core's factory has not met yet to register its codecs, then
    // refreshes.
    void registerPlugins();
    // Lists the codecs registered with the factory since the last time.
    void refresh();

private:
    void adopt(std::vector<std::shared_ptr<PayloadType>> &list, const std::shared_ptr<PayloadType> &type,
               const char *media);
    void save(const PayloadType &type, const std::string &media) const;
    int freeDynamicNumber() const;

    const Core &mCore;
    std::vector<std::shared_ptr<PayloadType>> mAudio;
    std::vector<std::shared_ptr<PayloadType>> mVideo;
    std::vector<std::shared_ptr<PayloadType>> mText;
    std::set<const PayloadType *> mFromPlugins;
};

} // namespace parlovox::core
