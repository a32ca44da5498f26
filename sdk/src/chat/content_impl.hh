#pragma once

#include <string>

#include <parlovox/content.hh>

#include "chat/chat_store.hh"

namespace parlovox::chat {

// A part of a message over its row: text, or a file here or on the file-transfer server. A message keeps one
// object per part, so the same object comes back from getContents and the file-transfer callbacks.
class ContentImpl final : public Content {
public:
    explicit ContentImpl(ContentRow row) : mRow(std::move(row)) {}
    // A file on this machine, typed after its extension.
    static std::shared_ptr<ContentImpl> ofFile(const std::string &path);
    // Only a regular file can be sent: reading a named pipe or a device would wait, or never end.
    static bool isRegularFile(const std::string &path);

    std::string getType() const override { return mRow.type; }
    std::string getSubtype() const override { return mRow.subtype; }
    std::string getUtf8Text() const override { return mRow.file ? std::string() : mRow.body; }
    // A meeting invitation is text/calendar, a kind of its own: its iCalendar is never shown or read as a text.
    bool isText() const override { return !mRow.file && mRow.type == "text" && !isIcalendar(); }
    void setType(const std::string &type) override { mRow.type = type; }
    void setSubtype(const std::string &subtype) override { mRow.subtype = subtype; }
    void setName(const std::string &name) override;
    void setFilePath(const std::string &path) override;
    void setSize(std::size_t size) override { mRow.fileSize = size; }
    bool isFile() const override { return mRow.file && !mRow.filePath.empty(); }
    bool isFileTransfer() const override { return mRow.file && !mRow.url.empty() && mRow.filePath.empty(); }
    bool isVoiceRecording() const override { return mRow.file && mRow.voice; }
    bool isIcalendar() const override { return mRow.type == "text" && mRow.subtype == "calendar"; }
    bool isMultipart() const override { return mRow.type == "multipart"; }
    std::list<std::shared_ptr<Content>> getParts() const override { return {}; }
    std::string getName() const override { return mRow.name; }
    std::string getFilePath() const override { return mRow.filePath; }
    std::size_t getFileSize() const override { return static_cast<std::size_t>(mRow.fileSize); }
    int getFileDuration() const override { return mRow.duration; }
    // A file of the encrypted store: sealed on disk, read through a plain copy.
    bool isFileEncrypted() const override;
    std::string exportPlainFile() const override;

    // For the engine.
    ContentRow &row() { return mRow; }
    const ContentRow &row() const { return mRow; }
    // Where a download of this received file goes, as setFilePath asked.
    const std::string &downloadTarget() const { return mTarget; }
    // A file sent from here that is not on the server yet.
    bool needsUpload() const { return mRow.file && mRow.url.empty(); }

private:
    ContentRow mRow;
    std::string mTarget;
};

} // namespace parlovox::chat
