/*
 * Turns a file on disk into a content, and lets its name and path change later. The factory
 * refuses an empty path or one that names no regular file before ofFile fills the row with a
 * cleaned name, a MIME type chosen by extension, and the size of the plain bytes even when the
 * file is sealed. Later calls work on that row, where a path set on a file transfer is kept apart
 * as the destination.
 */
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include "chat/content_impl.hh"
#include "chat/file_name.hh"
#include "chat/log_domain.hh"
#include "e2e/file_cipher.hh"
#include "logging/log.hh"
#include "text/ascii.hh"

namespace parlovox {

namespace chat {

namespace {

struct MimeType {
    // Lower case and with its dot, because ofFile compares it with a lowered extension.
    const char *extension;
    const char *type;
    const char *subtype;
};

// Enough to tell images, sound, video and text apart; anything else is plain bytes.
constexpr MimeType KnownTypes[] = {
    {".png", "image", "png"},  {".jpg", "image", "jpeg"},       {".jpeg", "image", "jpeg"},
    {".gif", "image", "gif"},  {".webp", "image", "webp"},      {".svg", "image", "svg+xml"},
    {".wav", "audio", "wav"},  {".mka", "audio", "x-matroska"}, {".ogg", "audio", "ogg"},
    {".mp3", "audio", "mpeg"}, {".mkv", "video", "x-matroska"}, {".mp4", "video", "mp4"},
    {".txt", "text", "plain"}, {".pdf", "application", "pdf"},  {".ics", "text", "calendar"},
};

} // namespace

// stat follows links, so a link to a regular file passes, while a folder, a pipe, a device or a
// missing path does not.
bool ContentImpl::isRegularFile(const std::string &path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::shared_ptr<ContentImpl> ContentImpl::ofFile(const std::string &path) {
    ContentRow row;
    row.file = true;
    row.filePath = path;
    // Stays in force when no extension matches: "notes.xyz" is sent as plain bytes, "Photo.JPG"
    // becomes image/jpeg.
    row.type = "application";
    row.subtype = "octet-stream";
    const std::filesystem::path file(path);
    row.name = safeFileName(file.filename().string());
    const std::string extension = text::asciiLower(file.extension().string());
    for (const auto &known : KnownTypes)
        if (extension == known.extension) {
            row.type = known.type;
            row.subtype = known.subtype;
            break;
        }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // On failure file_size returns the largest value of its type, which must not pass for a size.
    row.fileSize = error ? 0 : static_cast<std::uint64_t>(size);
    // A file of the encrypted store tells the size of what it holds.
    if (!error && e2e::FileStore::isSealed(path))
        row.fileSize = e2e::FileStore::plainSize(row.fileSize);
    return std::make_shared<ContentImpl>(std::move(row));
}

bool ContentImpl::isFileEncrypted() const {
    return mRow.file && !mRow.filePath.empty() && e2e::FileStore::isSealed(mRow.filePath);
}

// An empty result also stands for a file that is not sealed, whose own path can be read directly.
std::string ContentImpl::exportPlainFile() const {
    return isFileEncrypted() ? e2e::FileStore::exportPlain(mRow.filePath) : std::string();
}

void ContentImpl::setName(const std::string &name) {
    mRow.name = safeFileName(name);
}

void ContentImpl::setFilePath(const std::string &path) {
    // A received file stays on the server until downloaded: the path is where it will go.
    if (isFileTransfer()) {
        mTarget = path;
        return;
    }
    // Name, type and size keep their earlier values; only ofFile derives them from the file.
    mRow.filePath = path;
    mRow.file = true;
}

} // namespace chat

std::shared_ptr<Content> Factory::createContentFromFile(const std::string &path) {
    if (path.empty())
        return nullptr;
    if (!chat::ContentImpl::isRegularFile(path)) {
        log(LogLevel::Warning, chat::LogDomain, "no content made of " + path + ": not a regular file");
        return nullptr;
    }
    return chat::ContentImpl::ofFile(path);
}

std::shared_ptr<Content> Core::createContent() {
    chat::ContentRow row;
    row.file = true;
    return std::make_shared<chat::ContentImpl>(std::move(row));
}

} // namespace parlovox
