#include "chat/imdn.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace parlovox::chat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto notice = readImdn(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!notice)
        return 0;
    // A notice we read we can send: it reads back as the same notice.
    const auto again = readImdn(writeImdn(*notice));
    if (!again || again->messageId != notice->messageId || again->kind != notice->kind)
        std::abort();
    return 0;
}
