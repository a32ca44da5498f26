/*
 * Translates between SIP status codes and the library's Reason values, in both directions and
 * without state. The two functions are not exact inverses, as several reasons share a status:
 * NotAnswered is sent as 480, which reads back as TemporarilyUnavailable.
 */
#include "address/sip_reason.hh"

#include <algorithm>

namespace parlovox::address {
namespace {

bool mentionsDoNotDisturb(std::string_view text) {
    constexpr std::string_view needle = "do not disturb";
    // Only the searched text is folded to lower case, so the needle itself must stay in lower
    // case.
    const auto found = std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
    return found != text.end();
}

} // namespace

Reason reasonFromSipStatus(int status, std::string_view phrase, std::string_view reasonHeader) {
    if (status < 0)
        return Reason::IOError;
    if (status == 0)
        return Reason::NoResponse;
    // Provisional and success answers carry no failure. A 3xx status passes on to the switch,
    // where 301 has a case of its own and the others end as Unknown.
    if (status < 300)
        return Reason::None;
    // Has to come before the switch, which would give TemporarilyUnavailable or Busy for these
    // codes whatever the text says.
    if ((status == 480 || status == 486) && (mentionsDoNotDisturb(phrase) || mentionsDoNotDisturb(reasonHeader)))
        return Reason::DoNotDisturb;
    switch (status) {
    case 301:
        return Reason::MovedPermanently;
    case 401:
    case 407:
        return Reason::Unauthorized;
    case 403:
        return Reason::Forbidden;
    case 404:
        return Reason::NotFound;
    case 408:
        return Reason::NotAnswered;
    case 410:
        return Reason::Gone;
    case 412:
        return Reason::ConditionalRequestFailed;
    case 415:
        return Reason::UnsupportedContent;
    case 422:
        return Reason::SessionIntervalTooSmall;
    case 480:
        return Reason::TemporarilyUnavailable;
    case 484:
        return Reason::AddressIncomplete;
    case 486:
    case 600:
        return Reason::Busy;
    case 488:
    case 606:
        return Reason::NotAcceptable;
    case 489:
        return Reason::BadEvent;
    case 501:
        return Reason::NotImplemented;
    case 502:
        return Reason::BadGateway;
    case 503:
        return Reason::IOError;
    case 504:
        return Reason::ServerTimeout;
    case 603:
        return Reason::Declined;
    default:
        return Reason::Unknown;
    }
}

std::pair<int, const char *> refusalFor(Reason reason) {
    switch (reason) {
    case Reason::Busy:
        return {486, "Busy Here"};
    case Reason::DoNotDisturb:
        // Shares 486 with Busy, so the phrase alone carries the difference; reasonFromSipStatus
        // looks for these words when the answer is read back.
        return {486, "Do Not Disturb"};
    case Reason::NotAnswered:
    case Reason::TemporarilyUnavailable:
        return {480, "Temporarily Unavailable"};
    case Reason::Forbidden:
        return {403, "Forbidden"};
    case Reason::NotFound:
        return {404, "Not Found"};
    case Reason::NotAcceptable:
        return {488, "Not Acceptable Here"};
    case Reason::Gone:
        return {410, "Gone"};
    case Reason::NotImplemented:
        return {501, "Not Implemented"};
    case Reason::Unknown:
        return {500, "Server Internal Error"};
    default:
        // Takes Declined and the other reasons without a case of their own, so a refusal has a
        // status whatever the reason.
        return {603, "Decline"};
    }
}

} // namespace parlovox::address
