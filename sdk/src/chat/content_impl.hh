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

private:
    std::string mType;
    std::string mSubtype;
    std::string mBody;
};

} // namespace parlovox::chat
