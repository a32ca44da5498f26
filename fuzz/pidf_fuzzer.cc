#include "presence/pidf.hh"

#include <parlovox/presence.hh>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace parlovox;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (const auto model = presence::readPidf(text)) {
        // A document read from a peer can be published again.
        presence::writePidf(*model, "sip:fuzz@example.org", "seed");
    }
    return 0;
}
