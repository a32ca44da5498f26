#include <filesystem>
#include <system_error>

#include <parlovox/factory.hh>

#include "chat/content_impl.hh"

namespace parlovox {

namespace chat {

namespace {

struct MimeType {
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

std::string lowered(std::string text) {
    for (auto &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

FileContent::FileContent(std::string path) : mPath(std::move(path)), mType("application"), mSubtype("octet-stream") {
    const std::filesystem::path file(mPath);
    mName = file.filename().string();
    const std::string extension = lowered(file.extension().string());
    for (const auto &known : KnownTypes)
        if (extension == known.extension) {
            mType = known.type;
            mSubtype = known.subtype;
            break;
        }
}

std::size_t FileContent::getFileSize() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(mPath, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

} // namespace chat

std::shared_ptr<Content> Factory::createContentFromFile(const std::string &path) {
    if (path.empty())
        return nullptr;
    return std::make_shared<chat::FileContent>(path);
}

} // namespace parlovox
