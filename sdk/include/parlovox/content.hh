#pragma once

#include <cstddef>
#include <string>

namespace parlovox {

// One part of a message's body, or a file on this machine: its MIME type and, for text, the text itself.
class Content {
public:
    virtual ~Content();

    Content(const Content &) = delete;
    Content &operator=(const Content &) = delete;

    // "text" and "plain" for text/plain; parameters such as charset are not part of either.
    virtual std::string getType() const = 0;
    virtual std::string getSubtype() const = 0;
    // The body as UTF-8 text.
    virtual std::string getUtf8Text() const = 0;
    virtual bool isText() const = 0;

    // Files. A text part is no file: no name, no path, size 0.
    virtual bool isFile() const = 0;
    // The file's base name.
    virtual std::string getName() const = 0;
    // Where the file is on this machine; empty while it is not there.
    virtual std::string getFilePath() const = 0;
    virtual std::size_t getFileSize() const = 0;
    // Whether the file is kept encrypted by the engine and so unreadable as is.
    virtual bool isFileEncrypted() const = 0;
    // The path of a decrypted copy, which the caller deletes; empty when the file is not encrypted or the copy
    // cannot be made.
    virtual std::string exportPlainFile() const = 0;

protected:
    Content() = default;
};

} // namespace parlovox
