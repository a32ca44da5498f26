#include "media/payload_types.hh"

namespace parlovox::media {

std::vector<std::shared_ptr<PayloadType>> defaultAudioPayloadTypes() {
    std::vector<std::shared_ptr<PayloadType>> types{
        std::make_shared<PayloadType>("opus", 48000, 2, 96, "useinbandfec=1", "Opus, wideband speech and music"),
        std::make_shared<PayloadType>("PCMU", 8000, 1, 0, "", "G.711 mu-law"),
        std::make_shared<PayloadType>("PCMA", 8000, 1, 8, "", "G.711 A-law"),
        std::make_shared<PayloadType>("telephone-event", 48000, 1, 101, "0-15", "DTMF events"),
        std::make_shared<PayloadType>("telephone-event", 8000, 1, 100, "0-15", "DTMF events"),
    };
    for (size_t i = 0; i < types.size(); ++i)
        types[i]->setPriority(static_cast<int>(i));
    return types;
}

} // namespace parlovox::media

namespace parlovox::media {

std::vector<std::shared_ptr<PayloadType>> defaultVideoPayloadTypes() {
    return {std::make_shared<PayloadType>("VP8", 90000, 1, 97, "", "VP8 over libvpx")};
}

} // namespace parlovox::media
