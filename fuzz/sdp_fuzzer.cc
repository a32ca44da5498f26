/*
 * Parses a session description and requires its printed form to parse too, though the two sessions
 * aren't compared.
 */
#include "call/sdp.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace parlovox::call;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto session = parseSdp(text);
    if (!session)
        return 0;
    // Whatever we read can be printed, and what we print reads again.
    if (!parseSdp(formatSdp(*session)))
        std::abort();
    // Offer and answer handling run on the same audio section against two fixed codecs; their
    // results are ignored.
    if (session->audio) {
        const std::vector<SdpCodec> ours = {{0, "PCMU", 8000, 1, {}}, {101, "telephone-event", 8000, 1, "0-15"}};
        chooseFromOffer(*session->audio, ours);
        readAnswer(*session->audio, ours);
    }
    return 0;
}
