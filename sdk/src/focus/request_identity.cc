/*
 * Reduces the parts of a SIP request to plain strings for the focus to compare and store. The
 * identity functions all end in identityOf, so a From header and a URI found in text give the same
 * spelling for the same user, host and port. Absent input gives an empty string throughout, which
 * callers must take as "none".
 */
#include "focus/request_identity.hh"

#include <random>

#include <sofia-sip/sip_header.h>
#include <sofia-sip/su_alloc.h>

namespace parlovox::focus {

std::string randomHex(std::size_t length) {
    // One generator per thread, so no lock is needed.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += Digits[generator() % 16];
    return text;
}

// Rebuilding from the parts is what drops parameters and headers:
// "sip:user@host:5070;transport=tcp" becomes "sip:user@host:5070". Any scheme other than sips
// comes out as "sip:".
std::string identityOf(const url_t *url) {
    if (!url || !url->url_host)
        return {};
    std::string text = url->url_type == url_sips ? "sips:" : "sip:";
    if (url->url_user)
        text += std::string(url->url_user) + "@";
    text += url->url_host;
    if (url->url_port && *url->url_port)
        text += std::string(":") + url->url_port;
    return text;
}

std::string identityOfText(const std::string &uri) {
    std::string text = uri;
    // CPIM headers carry "<uri>" or "Name <uri>".
    if (const auto open = text.find('<'); open != std::string::npos) {
        const auto close = text.find('>', open);
        // For "Bob <sip:bob@host>" open is 4 and close 17, so the 12 characters from 5 are kept.
        // Without a closing bracket the rest of the text is taken.
        text = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    url_t *url = url_hdup(nullptr, URL_STRING_MAKE(text.c_str())->us_url);
    std::string identity = identityOf(url);
    su_free(nullptr, url);
    return identity;
}

std::string senderOf(const sip_t *sip) {
    return identityOf(sip && sip->sip_from ? sip->sip_from->a_url : nullptr);
}

std::string displayNameOf(const char *display) {
    std::string text = display ? display : "";
    // Text that is not quoted at both ends is returned untouched, backslashes included.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return text;
    std::string name;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        // The bound keeps the closing quote out of the name: a backslash right before it is kept
        // as a character instead of escaping it.
        if (text[i] == '\\' && i + 2 < text.size())
            ++i;
        name += text[i];
    }
    return name;
}

std::string fullUri(const url_t *url) {
    if (!url)
        return {};
    char *text = url_as_string(nullptr, url);
    std::string uri = text ? text : "";
    su_free(nullptr, text);
    return uri;
}

std::string payloadOf(const sip_t *sip) {
    // Copied by length, so the body needs no terminating zero and may contain one.
    return sip && sip->sip_payload ? std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len) : std::string();
}

std::string contentTypeOf(const sip_t *sip) {
    return sip && sip->sip_content_type && sip->sip_content_type->c_type ? sip->sip_content_type->c_type : "";
}

} // namespace parlovox::focus
