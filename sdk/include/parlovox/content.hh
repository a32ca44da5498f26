#pragma once

#include <string>

namespace parlovox {

// One part of a message's body: its MIME type and, for text, the text itself.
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

protected:
    Content() = default;
};

} // namespace parlovox
