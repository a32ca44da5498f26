#pragma once

#include <string>

#include <parlovox/content.hh>

namespace parlovox::chat {

// A part of a message's body held in memory.
class ContentImpl final : public Content {
public:
    ContentImpl(std::string type, std::string subtype, std::string body)
        : mType(std::move(type)), mSubtype(std::move(subtype)), mBody(std::move(body)) {}

    std::string getType() const override { return mType; }
    std::string getSubtype() const override { return mSubtype; }
    std::string getUtf8Text() const override { return isText() ? mBody : std::string(); }
    bool isText() const override { return mType == "text"; }
    bool isFile() const override { return false; }
    std::string getName() const override { return {}; }
    std::string getFilePath() const override { return {}; }
    std::size_t getFileSize() const override { return 0; }
    bool isFileEncrypted() const override { return false; }
    std::string exportPlainFile() const override { return {}; }

private:
    std::string mType;
    std::string mSubtype;
    std::string mBody;
};

} // namespace parlovox::chat

namespace parlovox::chat {

// A file on this machine. The engine keeps no encrypted store, so the file is always readable as it is.
class FileContent final : public Content {
public:
    explicit FileContent(std::string path);

    std::string getType() const override { return mType; }
    std::string getSubtype() const override { return mSubtype; }
    std::string getUtf8Text() const override { return {}; }
    bool isText() const override { return false; }
    bool isFile() const override { return true; }
    std::string getName() const override { return mName; }
    std::string getFilePath() const override { return mPath; }
    std::size_t getFileSize() const override;
    bool isFileEncrypted() const override { return false; }
    std::string exportPlainFile() const override { return {}; }

private:
    std::string mPath;
    std::string mName;
    std::string mType;
    std::string mSubtype;
};

} // namespace parlovox::chat
