#pragma once

#include <cstddef>
#include <cstdint>

namespace parlovox {

// Bytes of a file being sent or received, for ChatMessageListener's file-transfer callbacks.
class Buffer {
public:
    virtual ~Buffer() = default;
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;

    virtual const std::uint8_t *getContent() const = 0;
    virtual std::size_t getSize() const = 0;

protected:
    Buffer() = default;
};

} // namespace parlovox
