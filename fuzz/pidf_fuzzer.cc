#include "presence/pidf.hh"

#include <parlovox/presence.hh>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace parlovox;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (const auto model = presence::readPidf(text)) {
        // What a peer published can be published again, as a document we read back.
        const std::string written = presence::writePidf(*model, "sip:fuzz@example.org", "seed");
        if (!presence::readPidf(written))
            std::abort();
    }
    return 0;
}
