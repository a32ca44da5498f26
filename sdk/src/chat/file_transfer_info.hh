#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parlovox::chat {

// The description of a file on the file-transfer server that a message carries instead of the file, and that
// the server answers an upload with (format in sdk/docs/chat.md).
struct FileTransferInfo {
    std::string name;
    std::uint64_t size = 0;
    std::string type;
    std::string subtype;
    // http or https only.
    std::string url;
    // Until when the server keeps the file, as it wrote it; may be empty.
    std::string until;
    bool voice = false;
    // Milliseconds, voice messages only.
    int duration = 0;
    // The key, nonce and digest of a file the server holds encrypted (FileSecret text); empty for a plain file.
    // Written only into messages that are themselves end-to-end encrypted.
    std::string secret;
};

constexpr std::string_view FileTransferType = "application/vnd.gsma.rcs-ft-http+xml";

std::string writeFileTransferInfo(const FileTransferInfo &info);
// Nothing when the XML is no file description or its address is not http(s). A peer's values come back safe: the
// name reduced to a base name, the type to MIME tokens (else application/octet-stream), texts valid UTF-8.
std::optional<FileTransferInfo> readFileTransferInfo(std::string_view xml);

} // namespace parlovox::chat
