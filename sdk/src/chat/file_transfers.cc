/*
 * Runs the uploads and downloads of files that chat messages carry. Each one is a Transfer owned
 * by mTransfers; HTTP callbacks look it up by serial, and whoever ends it takes it out of the list
 * first, so that it ends once. An upload sends the file or an encrypted temporary copy, may start
 * again with credentials, and reports through its uploadDone. A download writes to a part file,
 * checks its length, decrypts or seals it where needed, and only then publishes it at the target.
 * Temporary files belong to the Transfer and vanish with it.
 */
#include "chat/file_transfers.hh"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include <parlovox/config.hh>

#include "call/call_host.hh"
#include "chat/chat_manager.hh"
#include "chat/chat_message_impl.hh"
#include "chat/content_impl.hh"
#include "chat/file_name.hh"
#include "chat/file_transfer_info.hh"
#include "chat/log_domain.hh"
#include "e2e/file_cipher.hh"
#include "logging/log.hh"

namespace parlovox::chat {

namespace {

// The server's answer to an upload is a short description, never a file.
constexpr std::size_t LongestUploadAnswer = 64 * 1024;

} // namespace

// One running upload or download. Uploads use the callbacks, server and copy; downloads use the
// part file, the target and the byte counts.
struct FileTransfers::Transfer {
    // What the HTTP callbacks find it by: a callback told just before may have cancelled it.
    std::uint64_t serial = 0;
    // Held while the transfer runs, so that its callbacks have a message to tell.
    std::shared_ptr<ChatMessageImpl> message;
    std::shared_ptr<ContentImpl> content;
    // Names the current request for cancel; an upload repeated with credentials gets a new one,
    // while its serial stays.
    http::Client::Id id = 0;
    bool upload = false;
    UploadDone uploadDone;
    Authorize authorize;
    // Set once credentials have been asked for, which keeps a server that goes on answering 401
    // from causing endless uploads.
    bool authorized = false;
    std::string server;
    Limits limits;
    // The message's state before the download, to which cancel returns it.
    ChatMessage::State before = ChatMessage::State::Idle;
    int fd = -1;
    // What an upload sends: the content's file, or its encrypted copy, which goes with the transfer.
    std::string sendPath;
    std::string encryptedCopy;
    // The file that still has to be removed; cleared once publishPartFile has dealt with it.
    std::string part;
    std::string target;
    // Bytes the sink has put in the part file, against expected, the size the content announced.
    std::uint64_t written = 0;
    std::uint64_t expected = 0;

    // Early returns rely on this for their cleanup. Whoever closes fd or hands a file on must
    // reset the member first, or this would close a reused descriptor or remove a file that is no
    // longer ours.
    ~Transfer() {
        if (fd >= 0)
            ::close(fd);
        // Nothing of an unfinished download stays behind.
        if (!part.empty())
            ::unlink(part.c_str());
        if (!encryptedCopy.empty())
            ::unlink(encryptedCopy.c_str());
    }
};

FileTransfers::FileTransfers(ChatManager &manager, std::function<http::Client &()> http, std::string partFolder)
    : mManager(manager), mHttp(std::move(http)), mPartFolder(std::move(partFolder)) {
    std::error_code error;
    if (mPartFolder.empty())
        mPartFolder = std::filesystem::temp_directory_path(error).string();
    if (mPartFolder.empty())
        mPartFolder = "/tmp";
}

// The callbacks hold this, so the requests are cancelled before the object goes; mHttp must still
// give a client here if transfers remain. Messages are not told and change no state.
FileTransfers::~FileTransfers() {
    for (const auto &transfer : mTransfers)
        mHttp().cancel(transfer->id);
}

bool FileTransfers::running(const ChatMessageImpl *message) const {
    return std::any_of(mTransfers.begin(), mTransfers.end(),
                       [&](const auto &transfer) { return transfer->message.get() == message; });
}

// By serial and not by address, since a new Transfer could be allocated where a finished one was.
// Null means that the transfer has ended and the callback has nothing to do.
FileTransfers::Transfer *FileTransfers::find(std::uint64_t serial) const {
    const auto found = std::find_if(mTransfers.begin(), mTransfers.end(),
                                    [&](const auto &transfer) { return transfer->serial == serial; });
    return found == mTransfers.end() ? nullptr : found->get();
}

// Moves ownership to the caller. From then on find and cancel no longer see the transfer, so
// listeners called while it is being finished cannot end it a second time.
std::unique_ptr<FileTransfers::Transfer> FileTransfers::take(Transfer *transfer) {
    const auto found =
        std::find_if(mTransfers.begin(), mTransfers.end(), [&](const auto &held) { return held.get() == transfer; });
    if (found == mTransfers.end())
        return nullptr;
    auto taken = std::move(*found);
    mTransfers.erase(found);
    return taken;
}

void FileTransfers::progress(Transfer &transfer, std::uint64_t done, std::uint64_t total) {
    // Uploads count the multipart framing as well: what the listeners hear is bytes of the file.
    const std::uint64_t size = transfer.content->row().fileSize;
    // For a file of 1000 bytes sent as a form of 1300, a report of 1180 becomes 1000 of 1000. A
    // download whose total is still 0 is measured against the announced size.
    const std::uint64_t offset = transfer.upload ? std::min(done, size) : done;
    const std::uint64_t whole = transfer.upload || total == 0 ? size : total;
    // Copies keep both alive for all listeners, even if one of them cancels the transfer.
    std::shared_ptr<ChatMessage> handle = transfer.message;
    std::shared_ptr<Content> content = transfer.content;
    transfer.message->notify([&](ChatMessageListener &listener) {
        listener.onFileTransferProgressIndication(handle, content, static_cast<std::size_t>(offset),
                                                  static_cast<std::size_t>(whole));
    });
}

// False means that nothing was started and done will not be called. After true, the outcome comes
// through done, from uploaded or from cancel.
bool FileTransfers::upload(const std::shared_ptr<ChatMessageImpl> &message, const std::shared_ptr<ContentImpl> &content,
                           const std::string &server, Limits limits, bool encrypt, Authorize authorize,
                           UploadDone done) {
    // Replaced since it was attached, the file would hold the transfer at its first read.
    if (!ContentImpl::isRegularFile(content->row().filePath)) {
        log(LogLevel::Warning, LogDomain, "file not sent: " + content->row().filePath + " is not a regular file");
        return false;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->sendPath = content->row().filePath;
    if (encrypt) {
        // Fills encryptedCopy on success, and the Transfer then removes that file whatever becomes
        // of the upload.
        auto secret = encryptForUpload(content->row().filePath, transfer->encryptedCopy);
        if (!secret)
            return false;
        transfer->sendPath = transfer->encryptedCopy;
        // The row's body holds the secret of an encrypted file; finishPart reads it from the same
        // place.
        content->row().body = secret->toText();
    } else {
        // A secret left from an earlier encrypted upload would not fit the plain file sent now.
        content->row().body.clear();
    }
    transfer->serial = ++mSerial;
    transfer->message = message;
    transfer->content = content;
    transfer->upload = true;
    transfer->uploadDone = std::move(done);
    transfer->authorize = std::move(authorize);
    transfer->server = server;
    transfer->limits = limits;
    // Moving the owning pointer into the list leaves the Transfer at its address, so raw stays
    // good.
    Transfer *raw = transfer.get();
    mTransfers.push_back(std::move(transfer));
    log(LogLevel::Message, LogDomain,
        std::string(encrypt ? "uploading encrypted " : "uploading ") + std::to_string(content->row().fileSize) +
            " bytes to " + server);
    startUpload(raw, {});
    return true;
}

// Called a second time for the same Transfer when the server asks for credentials: the whole form
// is built and sent again under the same serial.
void FileTransfers::startUpload(Transfer *raw, const std::string &authorization) {
    const auto &row = raw->content->row();
    http::Request request;
    request.url = raw->server;
    request.method = "POST";
    request.schemes = "http,https";
    // An encrypted file tells the server neither its name nor its type.
    if (raw->encryptedCopy.empty())
        request.form.push_back({"File", row.name, row.type + "/" + row.subtype, raw->sendPath, {}});
    else
        request.form.push_back({"File", "file.bin", "application/octet-stream", raw->sendPath, {}});
    if (!authorization.empty())
        request.headers.push_back("Authorization: " + authorization);
    request.maxBodySize = LongestUploadAnswer;
    request.timeout = std::chrono::milliseconds(0);
    request.stallTimeout = raw->limits.stall;
    const auto serial = raw->serial;
    request.progress = [this, serial](std::uint64_t sent, std::uint64_t total) {
        if (auto *transfer = find(serial))
            progress(*transfer, sent, total);
    };
    raw->id = mHttp().start(std::move(request), [this, serial](const http::Response &response) {
        if (auto *transfer = find(serial))
            uploaded(transfer, response);
    });
}

void FileTransfers::uploaded(Transfer *raw, const http::Response &response) {
    // A challenge is answered once with the account's credentials; a second one means they do not fit.
    if (response.status == 401 && !raw->authorized && raw->authorize) {
        raw->authorized = true;
        // Without credentials to offer, the 401 itself is handled as the final answer below.
        if (const auto authorization = raw->authorize(response); !authorization.empty()) {
            startUpload(raw, authorization);
            return;
        }
    }
    auto transfer = take(raw);
    if (!transfer)
        return;
    Uploaded result;
    if (const auto problem = response.problem(); !problem.empty()) {
        log(LogLevel::Warning, LogDomain, "file upload failed: " + problem);
    } else if (const auto info = readFileTransferInfo(response.body)) {
        // Only the address and the expiry come from the server; name, type and size remain those
        // of the content.
        result = {true, info->url, info->until};
    } else {
        log(LogLevel::Warning, LogDomain, "file upload failed: the server's answer describes no file");
    }
    if (result.ok)
        progress(*transfer, transfer->content->row().fileSize, transfer->content->row().fileSize);
    transfer->uploadDone(result);
}

// Starts nothing and leaves the message's state alone when it returns false: for a message that
// already has a transfer, a missing target or address, or a part file that cannot be made.
bool FileTransfers::download(const std::shared_ptr<ChatMessageImpl> &message,
                             const std::shared_ptr<ContentImpl> &content, const std::string &target, Limits limits) {
    if (running(message.get()) || target.empty() || content->row().url.empty())
        return false;
    auto transfer = std::make_unique<Transfer>();
    transfer->serial = ++mSerial;
    transfer->message = message;
    transfer->content = content;
    transfer->target = target;
    transfer->expected = content->row().fileSize;
    transfer->before = message->getState();
    transfer->fd = createPartFile(mPartFolder, transfer->part);
    if (transfer->fd < 0) {
        log(LogLevel::Warning, LogDomain, "cannot write a file in " + mPartFolder);
        return false;
    }
    http::Request request;
    request.url = content->row().url;
    // A download nobody asked for by hand is held to tighter rules: https only, and no redirect to
    // another host.
    request.schemes = limits.automatic ? "https" : "http,https";
    request.redirectsStayOnHost = limits.automatic;
    request.timeout = std::chrono::milliseconds(0);
    request.stallTimeout = limits.stall;
    Transfer *raw = transfer.get();
    // Uses raw directly, so the request must be over or cancelled before the Transfer is
    // destroyed. With 1000 bytes expected and 900 written, a chunk of 200 is refused whole.
    request.sink = [raw](std::string_view chunk) {
        // Never more than the sender announced: a server cannot fill the disk.
        if (raw->written + chunk.size() > raw->expected || !writeAll(raw->fd, chunk))
            return false;
        raw->written += chunk.size();
        return true;
    };
    const auto serial = raw->serial;
    request.progress = [this, serial](std::uint64_t received, std::uint64_t total) {
        if (auto *transfer = find(serial))
            progress(*transfer, received, total);
    };
    mTransfers.push_back(std::move(transfer));
    message->changeState(ChatMessage::State::FileTransferInProgress);
    raw->id = mHttp().start(std::move(request), [this, serial](const http::Response &response) {
        if (auto *transfer = find(serial))
            downloaded(transfer, response);
    });
    return true;
}

void FileTransfers::downloaded(Transfer *raw, const http::Response &response) {
    auto transfer = take(raw);
    if (!transfer)
        return;
    ::close(transfer->fd);
    // Tells the destructor that there is nothing left to close.
    transfer->fd = -1;
    std::string problem = response.problem();
    // The sink stops a file that is too long; this catches one that is too short, such as 4096 of
    // 5000 bytes.
    if (problem.empty() && transfer->written != transfer->expected)
        problem = "the server sent " + std::to_string(transfer->written) + " of " + std::to_string(transfer->expected) +
                  " bytes";
    // With the encrypted store on, what is kept here is sealed; a file the server held encrypted is opened.
    const bool sealing = mManager.host().callConfig().getInt("files", "encrypted_store", 0) != 0;
    // A plain file with the store off needs no second pass and is published as it came.
    if (problem.empty() && (sealing || !transfer->content->row().body.empty()))
        problem = finishPart(*transfer, sealing);
    std::string path;
    if (problem.empty()) {
        path = publishPartFile(transfer->part, transfer->target);
        // publishPartFile has moved or removed the part file even when it failed, so the
        // destructor must leave that path alone.
        transfer->part.clear();
        if (path.empty())
            problem = "cannot put the file at " + transfer->target;
    }
    const auto &message = transfer->message;
    if (!problem.empty()) {
        log(LogLevel::Warning, LogDomain, "file download failed: " + problem);
        message->changeState(ChatMessage::State::FileTransferError);
        // Dropping the transfer here removes whatever part file is left.
        return;
    }
    auto &row = transfer->content->row();
    // May differ from the target asked for, as publishPartFile picks "name (1).ext" when the name
    // is taken.
    row.filePath = path;
    row.fileSize = transfer->written;
    // Stored before the state changes, so that listeners told of the end find the new path in the
    // store.
    mManager.store().updateContent(row);
    log(LogLevel::Message, LogDomain, "file of " + std::to_string(row.fileSize) + " bytes downloaded");
    message->changeState(ChatMessage::State::FileTransferDone);
    std::shared_ptr<ChatMessage> handle = message;
    std::shared_ptr<Content> content = transfer->content;
    message->notify([&](ChatMessageListener &listener) { listener.onFileTransferTerminated(handle, content); });
}

// Returns the fresh secret and the path of the encrypted copy. On failure copy is left empty or
// untouched and no file remains.
std::optional<e2e::FileSecret> FileTransfers::encryptForUpload(const std::string &plainPath, std::string &copy) {
    // Beside nothing of the user's: the system's temporary folder, user-only.
    std::string pattern = (std::filesystem::temp_directory_path() / "parlovox-upload-XXXXXX").string();
    // mkostemp writes the name it chose into pattern, which is why copy is taken from it
    // afterwards.
    const int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    const int in = ::open(plainPath.c_str(), O_RDONLY | O_CLOEXEC);
    auto secret = e2e::FileSecret::fresh();
    const bool ok = secret && out >= 0 && in >= 0 && e2e::FileCipher::encrypt(in, out, *secret);
    if (in >= 0)
        ::close(in);
    if (out >= 0) {
        copy = pattern;
        // A failed close can mean that written data was lost, so it counts as a failed encryption.
        if (::close(out) == 0 && ok)
            return secret;
        ::unlink(copy.c_str());
        copy.clear();
    }
    log(LogLevel::Warning, LogDomain, "file not sent: it cannot be encrypted");
    return std::nullopt;
}

// Replaces the downloaded part file by a second one in the form to be kept, and returns "" or the
// reason for the failure. Called only when sealing is on or the row holds a secret.
std::string FileTransfers::finishPart(Transfer &transfer, bool sealing) {
    std::optional<e2e::FileSecret> secret;
    if (const auto &text = transfer.content->row().body; !text.empty()) {
        secret = e2e::FileSecret::fromText(text);
        if (!secret)
            return "the file's key cannot be read";
    }
    if (sealing && !e2e::FileStore::available())
        return "the encrypted store has no key";
    std::string next;
    const int out = createPartFile(mPartFolder, next);
    if (out < 0)
        return "cannot write a file in " + mPartFolder;
    const int in = ::open(transfer.part.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = in >= 0;
    // With the store on, a file that came encrypted goes through sealReceived with its secret, and
    // a plain one through seal. With it off, the caller has made sure that there is a secret to
    // decrypt with.
    if (ok && sealing)
        ok = secret ? e2e::FileStore::sealReceived(in, out, *secret) : e2e::FileStore::seal(in, out);
    else if (ok)
        ok = e2e::FileCipher::decrypt(in, out, *secret);
    if (in >= 0)
        ::close(in);
    ok = ::close(out) == 0 && ok;
    // The downloaded bytes go; what was made of them goes with the transfer unless it is published.
    ::unlink(transfer.part.c_str());
    // Set before ok is looked at, so that a half-made file is removed with the transfer too.
    transfer.part = next;
    if (ok)
        return {};
    return secret ? "the file does not match its digest" : "the file cannot be stored encrypted";
}

// False when the message has no running transfer. The entry leaves the list before anyone is told,
// so a listener that calls cancel again finds nothing.
bool FileTransfers::cancel(const ChatMessageImpl *message) {
    const auto found = std::find_if(mTransfers.begin(), mTransfers.end(),
                                    [&](const auto &transfer) { return transfer->message.get() == message; });
    if (found == mTransfers.end())
        return false;
    auto transfer = std::move(*found);
    mTransfers.erase(found);
    // Must come before the Transfer is destroyed, as the download's sink writes through a bare
    // pointer to it.
    mHttp().cancel(transfer->id);
    transfer->message->changeState(ChatMessage::State::FileTransferCancelling);
    if (transfer->upload) {
        // The message's next state is left to the owner of the callback; a download instead goes
        // back to its earlier state below.
        transfer->uploadDone({});
        return true;
    }
    // Copied out because reset destroys the Transfer, and the message is told only after the part
    // file is gone.
    const auto cancelled = transfer->message;
    const auto before = transfer->before;
    // The part file goes with the transfer.
    transfer.reset();
    cancelled->changeState(before);
    return true;
}

void FileTransfers::cancelAll() {
    // Starts from the front each time instead of walking the list, because cancel erases entries
    // and its listeners may change the list as well.
    while (!mTransfers.empty())
        cancel(mTransfers.front()->message.get());
}

} // namespace parlovox::chat
