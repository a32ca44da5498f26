// Files of messages: uploads before a message goes, downloads on request or by themselves.
#include "chat/chat_manager.hh"

#include <algorithm>
#include <filesystem>

#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/factory.hh>

#include "account/http_authorization.hh"
#include "call/call_host.hh"
#include "chat/chat_message_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/content_impl.hh"
#include "chat/log_domain.hh"
#include "http/client.hh"
#include "logging/log.hh"

namespace parlovox::chat {

namespace {

// The largest file sent by default (50 MB), and how long a transfer may stand still.
constexpr int LargestUpload = 52428800;
constexpr int StallSeconds = 30;

} // namespace

FileTransfers::Limits ChatManager::transferLimits() const {
    FileTransfers::Limits limits;
    limits.stall = std::chrono::seconds(
        std::max(1, mHost.callConfig().getInt("misc", "file_transfer_stall_timeout", StallSeconds)));
    return limits;
}

bool ChatManager::uploadNext(const std::shared_ptr<ChatMessageImpl> &message) {
    const auto &contents = message->contents();
    const auto next =
        std::find_if(contents.begin(), contents.end(), [](const auto &content) { return content->needsUpload(); });
    if (next == contents.end())
        return false;
    const auto content = *next;
    auto &row = content->row();
    const auto &config = mHost.callConfig();
    const std::string server = config.getString("misc", "file_transfer_server_url", "");
    const auto largest =
        static_cast<std::uint64_t>(std::max(0, config.getInt("misc", "max_file_transfer_size", LargestUpload)));
    std::error_code error;
    const auto size = row.filePath.empty() ? 0 : std::filesystem::file_size(row.filePath, error);
    std::string problem;
    if (server.empty())
        problem = "no file-transfer server is set";
    else if (row.filePath.empty() || error || !std::filesystem::is_regular_file(row.filePath, error))
        problem = "the file " + row.filePath + " cannot be read";
    else if (size > largest)
        problem =
            "the file has " + std::to_string(size) + " bytes, more than the " + std::to_string(largest) + " allowed";
    if (!problem.empty()) {
        log(LogLevel::Warning, LogDomain, "file not sent: " + problem);
        message->changeState(ChatMessage::State::FileTransferError);
        return true;
    }
    row.fileSize = size;
    message->changeState(ChatMessage::State::FileTransferInProgress);
    std::weak_ptr<ChatManager> weak = weak_from_this();
    const auto room = message->room();
    auto authorize = [weak, room, server](const http::Response &challenge) {
        const auto self = weak.lock();
        return self && room ? self->uploadAuthorization(room, challenge, server) : std::string();
    };
    // In an end-to-end encrypted room the server holds only ciphertext.
    const bool encrypt = room && room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted));
    if (!mFiles.upload(message, content, server, transferLimits(), encrypt, std::move(authorize),
                       [weak, message, content](const FileTransfers::Uploaded &result) {
                           if (auto self = weak.lock())
                               self->uploadFinished(message, content, result);
                       }))
        message->changeState(ChatMessage::State::FileTransferError);
    return true;
}

void ChatManager::uploadFinished(const std::shared_ptr<ChatMessageImpl> &message,
                                 const std::shared_ptr<ContentImpl> &content, const FileTransfers::Uploaded &result) {
    if (!result.ok) {
        message->changeState(ChatMessage::State::FileTransferError);
        return;
    }
    auto &row = content->row();
    row.url = result.url;
    row.expiry = result.until;
    mStore.updateContent(row);
    if (uploadNext(message))
        return;
    message->changeState(ChatMessage::State::FileTransferDone);
    dispatch(message);
}

std::string ChatManager::uploadAuthorization(const std::shared_ptr<ChatRoomImpl> &room, const http::Response &challenge,
                                             const std::string &url) {
    const auto local = room->getLocalAddress();
    auto authorization = account::httpDigestAuthorization(mHost.authStore(), local->getUsername(), local->getDomain(),
                                                          challenge, "POST", url);
    if (authorization.empty())
        log(LogLevel::Warning, LogDomain, "the file-transfer server asks for credentials the account does not have");
    return authorization;
}

bool ChatManager::download(const std::shared_ptr<ChatMessageImpl> &message, const std::shared_ptr<ContentImpl> &content,
                           const std::string &target) {
    return mFiles.download(message, content, target, transferLimits());
}

void ChatManager::cancelFileTransfer(const ChatMessageImpl &message) {
    mFiles.cancel(&message);
}

void ChatManager::autoDownload(const std::shared_ptr<ChatMessageImpl> &message) {
    const auto &config = mHost.callConfig();
    const int largest = config.getInt("app", "auto_download_incoming_files_max_size", -1);
    const std::string folder = Factory::get()->getDownloadDir();
    if (largest < 0 || folder.empty())
        return;
    std::error_code error;
    const auto canonicalFolder = std::filesystem::canonical(folder, error);
    if (error)
        return;
    // "No limit" is the user's: what a sender may make us fetch unasked stays within what we would send.
    const auto ceiling = static_cast<std::uint64_t>(
        largest > 0 ? largest : std::max(0, config.getInt("misc", "max_file_transfer_size", LargestUpload)));
    // Only files of our own file-transfer server come unasked: anyone may name any address, a local one too.
    const std::string server = http::originOf(config.getString("misc", "file_transfer_server_url", ""));
    auto limits = transferLimits();
    limits.automatic = true;
    for (const auto &content : message->contents()) {
        if (!content->isFileTransfer() || content->row().fileSize > ceiling)
            continue;
        if (server.rfind("https://", 0) != 0 || http::originOf(content->row().url) != server) {
            log(LogLevel::Message, LogDomain, "file not downloaded by itself: it is not on the file-transfer server");
            continue;
        }
        const auto target = canonicalFolder / content->getName();
        // The name is a base name already; the check holds whatever a later change to names lets through.
        if (target.parent_path() != canonicalFolder)
            continue;
        // One transfer at a time per message: the others wait for downloadContent.
        if (mFiles.download(message, content, target.string(), limits))
            return;
    }
}

} // namespace parlovox::chat
