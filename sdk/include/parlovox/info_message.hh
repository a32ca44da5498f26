#pragma once

#include <memory>
#include <string>

#include <parlovox/headers.hh>

namespace parlovox {

// A SIP INFO received within a call: its header fields and body.
class InfoMessage {
public:
    InfoMessage(Headers headers, std::string contentType, std::string content)
        : mHeaders(std::move(headers)), mContentType(std::move(contentType)), mContent(std::move(content)) {}

    std::string getHeader(const std::string &name) const { return mHeaders.getHeader(name); }
    const Headers &getHeaders() const { return mHeaders; }
    // "type/subtype", "" without a body.
    std::string getContentType() const { return mContentType; }
    std::string getContent() const { return mContent; }

private:
    Headers mHeaders;
    std::string mContentType;
    std::string mContent;
};

} // namespace parlovox
