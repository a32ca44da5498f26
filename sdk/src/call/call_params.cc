/*
 * Keeps a call's custom headers as an ordered list, checked on entry and looked up without regard
 * to case.
 */
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/headers.hh>

#include <strings.h>

namespace parlovox {

Call::~Call() = default;

int CallParams::addCustomHeader(const std::string &name, const std::string &value) {
    // Headers holds the rules of what a header may be.
    Headers check;
    // The temporary only validates. Repeated names are kept, and getCustomHeader() returns the
    // first one added.
    if (check.addHeader(name, value) != 0)
        return -1;
    mHeaders.emplace_back(name, value);
    return 0;
}

std::string CallParams::getCustomHeader(const std::string &name) const {
    for (const auto &[key, value] : mHeaders)
        if (::strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return {};
}

} // namespace parlovox
