#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <parlovox/chat_message.hh>

#include "e2e/file_cipher.hh"
#include "http/client.hh"

namespace parlovox::chat {

class ChatManager;
class ChatMessageImpl;
class ContentImpl;

// The uploads and downloads of one core's chat files over HTTP(S), streamed between disk and network: a download
// is written to a part file in the engine's own folder, which takes the target's place only once complete, and
// which goes away on failure or cancel.
class FileTransfers {
public:
    struct Limits {
        // Fails a transfer when nothing moved for that long.
        std::chrono::seconds stall{30};
        // A download nobody asked for: https only, and no redirect off the file's host.
        bool automatic = false;
    };
    // What an upload ended with: the file's server address and expiry on success.
    struct Uploaded {
        bool ok = false;
        std::string url;
        std::string until;
    };
    using UploadDone = std::function<void(const Uploaded &)>;
    // The Authorization value answering a server's 401, "" when there is none.
    using Authorize = std::function<std::string(const http::Response &challenge)>;

    // Part files go to partFolder ("": the temporary folder).
    FileTransfers(ChatManager &manager, std::function<http::Client &()> http, std::string partFolder);
    ~FileTransfers();
    FileTransfers(const FileTransfers &) = delete;
    FileTransfers &operator=(const FileTransfers &) = delete;

    // Uploads content; a 401 is answered once with what authorize gives. With encrypt, the server gets the file
    // encrypted under a fresh key, which the content keeps; false when it could not be encrypted (nothing sent).
    bool upload(const std::shared_ptr<ChatMessageImpl> &message, const std::shared_ptr<ContentImpl> &content,
                const std::string &server, Limits limits, bool encrypt, Authorize authorize, UploadDone done);
    // Downloads content of message to target (or a free name beside it); the message tells how it goes. A file
    // the server holds encrypted is decrypted on its way: only a file that matches its digest is published. With
    // the encrypted store on ("files", "encrypted_store"), the file is kept sealed.
    bool download(const std::shared_ptr<ChatMessageImpl> &message, const std::shared_ptr<ContentImpl> &content,
                  const std::string &target, Limits limits);
    bool running(const ChatMessageImpl *message) const;
    // Stops the message's transfer; false when none runs.
    bool cancel(const ChatMessageImpl *message);
    void cancelAll();

private:
    struct Transfer;
    void progress(Transfer &transfer, std::uint64_t done, std::uint64_t total);
    void downloaded(Transfer *transfer, const http::Response &response);
    void uploaded(Transfer *transfer, const http::Response &response);
    void startUpload(Transfer *transfer, const std::string &authorization);
    // An encrypted copy of the file in the temporary folder, its path in copy; nothing on failure.
    static std::optional<e2e::FileSecret> encryptForUpload(const std::string &plainPath, std::string &copy);
    // Replaces the downloaded bytes by what is kept: the plain text of a file the server held encrypted, or with
    // sealing the file sealed for the encrypted store. The problem, or "".
    std::string finishPart(Transfer &transfer, bool sealing);
    std::unique_ptr<Transfer> take(Transfer *transfer);
    Transfer *find(std::uint64_t serial) const;

    ChatManager &mManager;
    std::function<http::Client &()> mHttp;
    std::string mPartFolder;
    std::vector<std::unique_ptr<Transfer>> mTransfers;
    std::uint64_t mSerial = 0;
};

} // namespace parlovox::chat
