/*
 * Reads, checks and writes the session and audio parts of an SDP text, and settles one codec
 * between two sides. parseSdp pulls lines through nextSdpLine and fills an SdpSession with ports
 * and addresses as the peer wrote them, so checkAudio has to accept the session before they are
 * used. chooseFromOffer serves the side that received an offer and readAnswer the side that made
 * one; both match codecs by name and clock rate and keep the peer's payload numbers. formatSdp
 * goes the other way, from SdpSession to text.
 */
#include "call/sdp.hh"

#include <charconv>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "call/sdp_text.hh"
#include "text/blanks.hh"

namespace parlovox::call {

namespace {

constexpr int MaxPort = 65535;

// Starting values for a payload number of the m= line, before its rtpmap is seen. The four numbers
// named here work without an rtpmap; another number stays unnamed until one arrives, and until
// then it equals no named codec.
SdpCodec staticCodec(int number) {
    switch (number) {
    case 0:
        return {0, "PCMU", 8000, 1, {}};
    case 8:
        return {8, "PCMA", 8000, 1, {}};
    case 9:
        // G.722 samples at 16 kHz, but RFC 3551 fixes its RTP clock rate at 8000; with 16000 here
        // sameCodec would miss peers that write 8000.
        return {9, "G722", 8000, 1, {}};
    case 18:
        return {18, "G729", 8000, 1, {}};
    default:
        return {number, {}, 8000, 1, {}};
    }
}

// Payload numbers are left out because each side may number a dynamic codec its own way: 96
// opus/48000 and 111 opus/48000 are the same codec. Channels and fmtp do not count either.
bool sameCodec(const SdpCodec &a, const SdpCodec &b) {
    return sameText(a.name, b.name) && a.clockRate == b.clockRate;
}

const SdpCodec *telephoneEventAt(const std::vector<SdpCodec> &codecs, int clockRate) {
    for (const auto &codec : codecs)
        if (codec.isTelephoneEvent() && codec.clockRate == clockRate)
            return &codec;
    return nullptr;
}

// Their telephone-event to use beside a codec at clockRate: at that rate when both sides have it, else the first of
// theirs at a rate we have too (an Opus call with a peer that knows events only at 8000 Hz), else none.
const SdpCodec *sharedTelephoneEvent(const std::vector<SdpCodec> &theirs, const std::vector<SdpCodec> &ours,
                                     int clockRate) {
    // With a codec at 48000, ours at 48000 and 8000 and theirs at 8000 only, this step finds
    // nothing and the loop below returns their 8000 event. The result points into theirs, so it
    // carries the peer's number and holds only while that vector does.
    if (telephoneEventAt(ours, clockRate))
        if (const auto *event = telephoneEventAt(theirs, clockRate))
            return event;
    for (const auto &event : theirs)
        if (event.isTelephoneEvent() && telephoneEventAt(ours, event.clockRate))
            return &event;
    return nullptr;
}

// Without an event the agreement keeps its defaults, number -1 and rate 8000.
void takeTelephoneEvent(AudioAgreement &agreement, const SdpCodec *event) {
    if (!event)
        return;
    agreement.telephoneEvent = event->number;
    agreement.telephoneEventRate = event->clockRate;
}

} // namespace

bool SdpCodec::isTelephoneEvent() const {
    return sameText(name, "telephone-event");
}

std::optional<SdpLine> nextSdpLine(std::string_view text, std::size_t &at) {
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Moved on before the line is judged, so a skipped line is not read again. After a last
        // line without a line break, at is text.size() + 1, and the loop condition ends the next
        // call.
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() >= 2 && line[1] == '=')
            return SdpLine{line[0], line.substr(2)};
    }
    return std::nullopt;
}

// One pass that files each c= and a= line by where it stands. Before the first m= line audio is
// null and inOtherMedia false; in the first audio section audio is set; in other sections audio is
// null and inOtherMedia true, and their lines are dropped.
std::optional<SdpSession> parseSdp(std::string_view text) {
    SdpSession session;
    bool sawVersion = false;
    // Attributes before the first m= line belong to the session; a direction there is the default of every stream.
    MediaDirection sessionDirection = MediaDirection::SendRecv;
    // Points into session.audio, which is emplaced at most once, so it stays good for the whole
    // loop.
    SdpAudio *audio = nullptr;
    bool inOtherMedia = false;
    std::size_t at = 0;
    while (const auto line = nextSdpLine(text, at)) {
        const char type = line->type;
        const std::string_view value = line->value;
        if (type == 'v') {
            sawVersion = true;
        } else if (type == 'o') {
            const auto parts = words(value);
            if (parts.size() >= 6) {
                std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), session.sessionId);
                std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), session.version);
                session.originAddress = std::string(parts[5]);
            }
        } else if (type == 'c') {
            const auto parts = words(value);
            if (parts.size() < 3)
                continue;
            std::string address(parts[2]);
            // Multicast TTL and count are not for us.
            address = address.substr(0, address.find('/'));
            // Only the Internet network type has address types we know; another leaves the type empty.
            const std::string type = sameText(parts[0], "IN") ? std::string(parts[1]) : std::string();
            if (audio) {
                audio->address = address;
                audio->addressType = type;
            } else if (!inOtherMedia) {
                session.connection = address;
                session.connectionType = type;
            }
        } else if (type == 'm') {
            const auto parts = words(value);
            if (parts.size() < 3)
                return std::nullopt;
            // "49170/2" carries a port count after the slash, so only 49170 is read. The media
            // kind is not looked at yet, so an unreadable port on any m= line rejects the whole
            // text. A number out of range, such as 70000, passes here and is left to checkAudio.
            const auto port = number(parts[1].substr(0, parts[1].find('/')));
            if (!port)
                return std::nullopt;
            // Closes the former section first, so that the attributes of a video or second audio
            // section cannot land in session.audio.
            audio = nullptr;
            inOtherMedia = true;
            if (parts[0] != "audio" || session.audio)
                continue;
            inOtherMedia = false;
            session.audio.emplace();
            audio = &*session.audio;
            audio->port = *port;
            audio->profile = std::string(parts[2]);
            audio->direction = sessionDirection;
            // The order is kept because it is the peer's preference, which chooseFromOffer and
            // readAnswer follow.
            for (std::size_t i = 3; i < parts.size(); ++i)
                if (const auto payload = number(parts[i]))
                    audio->codecs.push_back(staticCodec(*payload));
        } else if (type == 'a') {
            const std::size_t colon = value.find(':');
            const std::string_view name = value.substr(0, colon);
            const std::string_view rest =
                colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
            std::optional<MediaDirection> direction;
            if (name == "sendrecv")
                direction = MediaDirection::SendRecv;
            else if (name == "sendonly")
                direction = MediaDirection::SendOnly;
            else if (name == "recvonly")
                direction = MediaDirection::RecvOnly;
            else if (name == "inactive")
                direction = MediaDirection::Inactive;
            if (direction) {
                // A direction before the first m= line only sets the default, which is copied when
                // the audio section opens; one inside the section then overrides it.
                if (audio)
                    audio->direction = *direction;
                else if (!inOtherMedia)
                    sessionDirection = *direction;
                continue;
            }
            if (name == "fingerprint" && !audio && !inOtherMedia) {
                session.fingerprint = std::string(text::trimBlanks(rest));
                continue;
            }
            if (!audio)
                continue;
            if (name == "fingerprint") {
                audio->fingerprint = std::string(text::trimBlanks(rest));
            } else if (name == "setup") {
                audio->setup = std::string(text::trimBlanks(rest));
            } else if (name == "zrtp-hash") {
                audio->zrtpHash = std::string(text::trimBlanks(rest));
            } else if (name == "rtcp-mux") {
                audio->rtcpMux = true;
            } else if (name == "record") {
                audio->recording = rest == "on";
            } else if (name == "crypto") {
                // "1 SUITE inline:KEY|2^20|1:4" keeps tag 1, SUITE and KEY. A line of another form
                // is skipped alone, so the other a=crypto lines still count.
                const auto parts = words(rest);
                const auto tag = parts.size() >= 3 ? number(parts[0]) : std::nullopt;
                if (!tag || parts[2].substr(0, 7) != "inline:")
                    continue;
                std::string_view key = parts[2].substr(7);
                key = key.substr(0, key.find_first_of("|;"));
                audio->cryptos.push_back({*tag, std::string(parts[1]), std::string(key)});
            } else if (name == "rtcp") {
                const auto parts = words(rest);
                if (!parts.empty())
                    audio->rtcpPort = number(parts[0]).value_or(0);
            } else if (name == "rtpmap" || name == "fmtp") {
                const std::size_t space = rest.find(' ');
                if (space == std::string_view::npos)
                    continue;
                const auto payload = number(rest.substr(0, space));
                if (!payload)
                    continue;
                // "96 opus/48000/2" gives payload 96 the name opus, rate 48000 and 2 channels.
                // Only numbers listed on the m= line have an entry to fill. An unreadable rate
                // keeps the one already there, an unreadable channel count becomes 1.
                for (auto &codec : audio->codecs) {
                    if (codec.number != *payload)
                        continue;
                    const std::string_view description = text::trimBlanks(rest.substr(space + 1));
                    if (name == "fmtp") {
                        codec.fmtp = std::string(description);
                        continue;
                    }
                    const std::size_t slash = description.find('/');
                    codec.name = std::string(description.substr(0, slash));
                    if (slash == std::string_view::npos)
                        continue;
                    const std::string_view rateAndChannels = description.substr(slash + 1);
                    const std::size_t second = rateAndChannels.find('/');
                    codec.clockRate = number(rateAndChannels.substr(0, second)).value_or(codec.clockRate);
                    if (second != std::string_view::npos)
                        codec.channels = number(rateAndChannels.substr(second + 1)).value_or(1);
                }
            }
        }
    }
    if (!sawVersion)
        return std::nullopt;
    if (session.audio && session.audio->fingerprint.empty())
        session.audio->fingerprint = session.fingerprint;
    // Address and type are taken as a pair; mixed levels could make checkAudio test the address
    // against the wrong family.
    if (session.audio && session.audio->address.empty()) {
        session.audio->address = session.connection;
        session.audio->addressType = session.connectionType;
    }
    return session;
}

bool isFeedbackProfile(std::string_view profile) {
    return profile == "RTP/AVPF" || profile == "RTP/SAVPF" || profile == "UDP/TLS/RTP/SAVPF";
}

// "RTP/SAVP" becomes "RTP/SAVPF" with feedback and the reverse without. The last character is cut
// only after isFeedbackProfile has matched, so it is the F.
std::string withFeedback(std::string_view profile, bool feedback) {
    const bool has = isFeedbackProfile(profile);
    if (has == feedback)
        return std::string(profile);
    return feedback ? std::string(profile) + "F" : std::string(profile.substr(0, profile.size() - 1));
}

std::string checkAudio(const SdpSession &session) {
    if (!session.audio)
        return "no audio stream";
    const SdpAudio &audio = *session.audio;
    if (audio.port < 0 || audio.port > MaxPort)
        return "audio port " + std::to_string(audio.port) + " out of range";
    // A disabled stream names no destination.
    if (audio.port == 0)
        return {};
    // The range check above has to come first, as it keeps port + 1 from overflowing. Port 65535
    // without an RTCP port of its own gives 65536 and is refused.
    const int rtcpPort = audio.rtcpPort != 0 ? audio.rtcpPort : audio.port + 1;
    if (rtcpPort < 1 || rtcpPort > MaxPort)
        return "RTCP port " + std::to_string(rtcpPort) + " out of range";
    if (audio.address.empty())
        return "no connection address";
    int family = AF_UNSPEC;
    if (sameText(audio.addressType, "IP4"))
        family = AF_INET;
    else if (sameText(audio.addressType, "IP6"))
        family = AF_INET6;
    else
        return "connection of unknown type";
    // in6_addr is the larger of the two binary forms, so inet_pton has room for either family. It
    // accepts numeric addresses only, and an IPv6 one under IP4 fails.
    in6_addr parsed{};
    if (inet_pton(family, audio.address.c_str(), &parsed) != 1)
        return std::string("connection address is not an IP") + (family == AF_INET ? "v4" : "v6") + " address";
    return {};
}

std::string formatSdp(const SdpSession &session) {
    // A colon marks IPv6. This one family goes on both the o= and the c= line, so
    // session.connection, when set, has to be of the origin's family.
    const bool ipv6 = session.originAddress.find(':') != std::string::npos;
    const char *family = ipv6 ? "IP6" : "IP4";
    std::ostringstream out;
    out << "v=0\r\n"
        << "o=- " << session.sessionId << ' ' << session.version << " IN " << family << ' ' << session.originAddress
        << "\r\n"
        << "s=Talk\r\n";
    const std::string &connection = session.connection.empty() ? session.originAddress : session.connection;
    out << "c=IN " << family << ' ' << connection << "\r\n"
        << "t=0 0\r\n";
    if (const auto &audio = session.audio) {
        out << "m=audio " << audio->port << ' ' << audio->profile;
        for (const auto &codec : audio->codecs)
            out << ' ' << codec.number;
        out << "\r\n";
        // For a refused stream port + 1 would announce port 1, so no RTCP line is written.
        if (audio->port != 0)
            out << "a=rtcp:" << (audio->rtcpPort ? audio->rtcpPort : audio->port + 1) << "\r\n";
        if (audio->port != 0 && audio->rtcpMux)
            out << "a=rtcp-mux\r\n";
        for (const auto &codec : audio->codecs) {
            out << "a=rtpmap:" << codec.number << ' ' << codec.name << '/' << codec.clockRate;
            if (codec.channels > 1)
                out << '/' << codec.channels;
            out << "\r\n";
            if (!codec.fmtp.empty())
                out << "a=fmtp:" << codec.number << ' ' << codec.fmtp << "\r\n";
        }
        for (const auto &crypto : audio->cryptos)
            out << "a=crypto:" << crypto.tag << ' ' << crypto.suite << " inline:" << crypto.key << "\r\n";
        if (!audio->fingerprint.empty())
            out << "a=fingerprint:" << audio->fingerprint << "\r\n";
        if (!audio->setup.empty())
            out << "a=setup:" << audio->setup << "\r\n";
        if (!audio->zrtpHash.empty())
            out << "a=zrtp-hash:" << audio->zrtpHash << "\r\n";
        if (audio->recording)
            out << "a=record:on\r\n";
        out << "a=" << directionAttribute(audio->direction) << "\r\n";
    }
    return out.str();
}

MediaDirection reverse(MediaDirection direction) {
    switch (direction) {
    case MediaDirection::SendOnly:
        return MediaDirection::RecvOnly;
    case MediaDirection::RecvOnly:
        return MediaDirection::SendOnly;
    default:
        return direction;
    }
}

MediaDirection intersect(MediaDirection a, MediaDirection b) {
    if (a == MediaDirection::Invalid || b == MediaDirection::Invalid)
        return MediaDirection::Invalid;
    // Treats the enum values as sets of bits, so what remains is what both sides have. Invalid is
    // caught above because it is no such set.
    const int bits = static_cast<int>(a) & static_cast<int>(b);
    return static_cast<MediaDirection>(bits);
}

// The offer is the outer loop, so the peer's order decides and ours does not: 8, 0 offered against
// our 0, 8 picks 8.
std::optional<AudioAgreement> chooseFromOffer(const SdpAudio &offer, const std::vector<SdpCodec> &ours) {
    for (const auto &offered : offer.codecs) {
        if (offered.isTelephoneEvent())
            continue;
        for (const auto &mine : ours) {
            if (mine.isTelephoneEvent() || !sameCodec(mine, offered))
                continue;
            AudioAgreement agreement;
            // Starts from the offered entry to keep the peer's number: 111 opus/48000/2 against
            // our 96 opus/48000/1 gives 111 with 2 channels. Our fmtp fills in only when the offer
            // has none.
            agreement.codec = offered;
            agreement.codec.channels = std::max(offered.channels, mine.channels);
            if (agreement.codec.fmtp.empty())
                agreement.codec.fmtp = mine.fmtp;
            takeTelephoneEvent(agreement, sharedTelephoneEvent(offer.codecs, ours, offered.clockRate));
            return agreement;
        }
    }
    return std::nullopt;
}

std::optional<AudioAgreement> readAnswer(const SdpAudio &answer, const std::vector<SdpCodec> &offered) {
    for (const auto &answered : answer.codecs) {
        if (answered.isTelephoneEvent())
            continue;
        for (const auto &mine : offered) {
            if (mine.isTelephoneEvent() || !sameCodec(mine, answered))
                continue;
            AudioAgreement agreement;
            agreement.codec = answered;
            takeTelephoneEvent(agreement, sharedTelephoneEvent(answer.codecs, offered, answered.clockRate));
            // With 0 and 8 offered and 8 answered, alsoReceived holds 0. Numbers are compared, not
            // names: if the peer answers 111 for the codec we offered as 96, our 96 is listed too.
            for (const auto &other : offered)
                if (!other.isTelephoneEvent() && other.number != answered.number)
                    agreement.alsoReceived.push_back(other);
            return agreement;
        }
    }
    return std::nullopt;
}

} // namespace parlovox::call
