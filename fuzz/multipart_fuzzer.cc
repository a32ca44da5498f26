#include "chat/multipart.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace parlovox::chat;

// The first line is the Content-Type, the rest the body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view type = input.substr(0, newline);
    const std::string_view body = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    const std::string boundary = contentTypeParameter(type, "boundary");
    const auto parts = readMultipart(body, boundary);
    if (!parts)
        return 0;
    // What we read we write again, and it reads back the same, unless a part holds the delimiter itself (the line
    // end before its first line counts).
    for (const auto &part : *parts)
        if (("\r\n" + part.body).find("\r\n--" + boundary) != std::string::npos)
            return 0;
    const auto again = readMultipart(writeMultipart(*parts, boundary), boundary);
    if (!again || again->size() != parts->size())
        std::abort();
    for (std::size_t i = 0; i < parts->size(); ++i)
        if ((*again)[i].contentType != (*parts)[i].contentType || (*again)[i].body != (*parts)[i].body)
            std::abort();
    return 0;
}
