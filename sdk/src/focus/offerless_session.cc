/*
 * Builds and checks the session descriptions of calls that carry no media of their own, and sends
 * the ACK that ends such a handshake. The focus writes inactiveOffer on top of focusSession; the
 * asker's side replies through acknowledgeWithoutMedia, which gets its body from refusingAnswer;
 * answersOffer lets the focus check what came back. Both refusingAnswer and answersOffer work from
 * the m= lines of the raw text, because an answer must have one for each in the offer.
 */
#include "focus/offerless_session.hh"

#include <random>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_tag.h>

#include "call/sdp.hh"
#include "sip/stack.hh"

namespace parlovox::focus {

namespace {

// A colon occurs in IPv6 literals and not in IPv4 ones, so the address has to be numeric: a host
// name would count as IP4.
std::string addressType(const std::string &address) {
    return address.find(':') == std::string::npos ? "IP4" : "IP6";
}

std::size_t mediaLines(std::string_view text) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (const auto line = call::nextSdpLine(text, at))
        count += line->type == 'm';
    return count;
}

} // namespace

call::SdpSession focusSession(const std::string &address, int port) {
    call::SdpSession session;
    session.originAddress = address;
    session.connection = address;
    // A fresh random id marks each description as a new session, so its version starts at 1.
    session.sessionId = std::random_device{}();
    session.version = 1;
    call::SdpAudio audio;
    audio.address = address;
    audio.port = port;
    session.audio = audio;
    return session;
}

std::string inactiveOffer(const std::string &address, int port) {
    call::SdpSession session = focusSession(address, port);
    auto &audio = *session.audio;
    audio.direction = MediaDirection::Inactive;
    call::SdpCodec opus;
    // Opus has no fixed payload number, so it takes one from the dynamic range, and its RTP
    // mapping requires 48000/2 whatever is really sent. PCMU has the static number 0.
    opus.number = 96;
    opus.name = "opus";
    opus.clockRate = 48000;
    opus.channels = 2;
    call::SdpCodec pcmu;
    pcmu.number = 0;
    pcmu.name = "PCMU";
    audio.codecs = {opus, pcmu};
    return call::formatSdp(session);
}

std::optional<std::string> refusingAnswer(std::string_view offer, const std::string &address) {
    // The parse only validates. The loop below walks the text itself, so streams of any media type
    // get their refusing line, in the order offered.
    if (!call::parseSdp(offer))
        return std::nullopt;
    const std::string type = addressType(address);
    std::string answer = "v=0\r\no=- " + std::to_string(std::random_device{}()) + " 1 IN " + type + " " + address +
                         "\r\ns=-\r\nc=IN " + type + " " + address + "\r\nt=0 0\r\n";
    std::size_t at = 0;
    while (const auto line = call::nextSdpLine(offer, at)) {
        if (line->type != 'm')
            continue;
        // "media port proto fmt...": the port becomes 0 and one format stays, as a refused stream keeps it.
        const std::string value(line->value);
        // A missing space carries npos through to third, so one test covers all three. For "audio
        // 7078 RTP/AVP 96 0" the spaces are at 5, 10, 18 and 21, which gives "m=audio 0 RTP/AVP
        // 96". With a single format there is no fourth space, and the rest of the line is taken.
        const auto first = value.find(' ');
        const auto second = first == std::string::npos ? first : value.find(' ', first + 1);
        const auto third = second == std::string::npos ? second : value.find(' ', second + 1);
        if (third == std::string::npos)
            return std::nullopt;
        const auto fourth = value.find(' ', third + 1);
        answer += "m=" + value.substr(0, first) + " 0 " + value.substr(second + 1, third - second - 1) + " " +
                  value.substr(third + 1, fourth == std::string::npos ? std::string::npos : fourth - third - 1) +
                  "\r\n";
    }
    return answer;
}

bool answersOffer(std::string_view offer, std::string_view answer) {
    return call::parseSdp(answer).has_value() && mediaLines(answer) == mediaLines(offer);
}

void acknowledgeWithoutMedia(nua_handle_t *handle, const sip_t *answer, const sip::Stack &stack) {
    const std::string offer = answer && answer->sip_payload
                                  ? std::string(answer->sip_payload->pl_data, answer->sip_payload->pl_len)
                                  : std::string();
    const auto session = offer.empty() ? std::nullopt : call::parseSdp(offer);
    // The address the peer wants audio on decides which local address the answer names; the
    // session's connection stands in when the audio gives none.
    const std::string peer = session && session->audio && !session->audio->address.empty() ? session->audio->address
                             : session                                                     ? session->connection
                                                                                           : std::string();
    const auto body = session ? refusingAnswer(offer, stack.localAddressFor(peer)) : std::nullopt;
    // TAG_IF skips the tag but its value is still evaluated, hence the inner test before c_str().
    nua_ack(handle, TAG_IF(body, SIPTAG_CONTENT_TYPE_STR("application/sdp")),
            TAG_IF(body, SIPTAG_PAYLOAD_STR(body ? body->c_str() : "")), TAG_END());
}

} // namespace parlovox::focus
