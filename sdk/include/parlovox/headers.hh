#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace parlovox {

// SIP header fields of a received request, in arrival order. Names ignore case.
class Headers {
public:
    // Value of the first field of that name, "" when absent.
    std::string getHeader(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
    std::list<std::string> getHeaderValues(const std::string &name) const;
    // Names in first-seen order, each once.
    std::list<std::string> getHeaderNames() const;

    // -1 when the name is not a SIP token or the value holds NUL, CR or LF.
    int addHeader(const std::string &name, const std::string &value);
    void removeHeader(const std::string &name);

private:
    std::vector<std::pair<std::string, std::string>> mFields;
};

} // namespace parlovox
