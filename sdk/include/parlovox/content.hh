#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>

namespace parlovox {

// One part of a message's body, or a file: its MIME type and, for text, the text itself. A file is either on this
// machine (a path) or, received and not downloaded yet, only on the file-transfer server (isFileTransfer).
class Content {
public:
    virtual ~Content();

    Content(const Content &) = delete;
    Content &operator=(const Content &) = delete;

    // "text" and "plain" for text/plain; parameters such as charset are not part of either. For a file, the
    // file's own type.
    virtual std::string getType() const = 0;
    virtual std::string getSubtype() const = 0;
    // The body as UTF-8 text.
    virtual std::string getUtf8Text() const = 0;
    virtual bool isText() const = 0;

    // Fill a new file content for a message not sent yet, or, for a received file, say where downloadContent
    // writes it. A name loses everything up to its last path separator and its control characters.
    virtual void setType(const std::string &type) = 0;
    virtual void setSubtype(const std::string &subtype) = 0;
    virtual void setName(const std::string &name) = 0;
    virtual void setFilePath(const std::string &path) = 0;
    virtual void setSize(std::size_t size) = 0;

    // Files. A text part is no file: no name, no path, size 0.
    virtual bool isFile() const = 0;
    // Received and only on the file-transfer server so far.
    virtual bool isFileTransfer() const = 0;
    // A voice message: Matroska audio with its duration.
    virtual bool isVoiceRecording() const = 0;
    // A text/calendar part (a meeting invitation).
    virtual bool isIcalendar() const = 0;
    // A multipart body kept as one part; the parts of a message are its contents instead.
    virtual bool isMultipart() const = 0;
    virtual std::list<std::shared_ptr<Content>> getParts() const = 0;
    // The file's base name, safe to put in a folder.
    virtual std::string getName() const = 0;
    // Where the file is on this machine; empty while it is not there.
    virtual std::string getFilePath() const = 0;
    virtual std::size_t getFileSize() const = 0;
    // Playing time of a voice message in milliseconds; 0 for anything else.
    virtual int getFileDuration() const = 0;
    // Whether the file is kept encrypted by the engine and so unreadable as is.
    virtual bool isFileEncrypted() const = 0;
    // The path of a decrypted copy, which the caller deletes; empty when the file is not encrypted or the copy
    // cannot be made.
    virtual std::string exportPlainFile() const = 0;

protected:
    Content() = default;
};

} // namespace parlovox
