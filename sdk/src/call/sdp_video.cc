/*
 * Reads, writes and checks the first video section of an SDP text. parseSdpVideo makes its own
 * pass over the whole text with nextSdpLine, independent of parseSdp, and collects session-level
 * defaults on the way to the section. The SdpVideo it returns holds ports and addresses as
 * written, so checkVideo, which hands them to checkAudio, belongs before their use. formatSdpVideo
 * writes one section without the v= and o= lines, so its output has to follow a session part such
 * as formatSdp's.
 */
#include "call/sdp_video.hh"

#include <charconv>
#include <sstream>

#include "call/sdp_text.hh"
#include "text/blanks.hh"

namespace parlovox::call {

namespace {

std::optional<MediaDirection> directionNamed(std::string_view name) {
    if (name == "sendrecv")
        return MediaDirection::SendRecv;
    if (name == "sendonly")
        return MediaDirection::SendOnly;
    if (name == "recvonly")
        return MediaDirection::RecvOnly;
    if (name == "inactive")
        return MediaDirection::Inactive;
    return std::nullopt;
}

} // namespace

// Walks the pairs between semicolons, and the first match wins: in "a=1; b=2" the name "B" gives
// "2". A parameter without an equals sign gives an empty string, which differs from the nothing
// returned when it is absent.
std::optional<std::string> fmtpParameter(std::string_view fmtp, std::string_view name) {
    std::size_t at = 0;
    while (at <= fmtp.size()) {
        const std::size_t end = std::min(fmtp.find(';', at), fmtp.size());
        const std::string_view pair = text::trimBlanks(fmtp.substr(at, end - at));
        const std::size_t equals = pair.find('=');
        if (sameText(text::trimBlanks(pair.substr(0, equals)), name))
            return std::string(equals == std::string_view::npos ? std::string_view()
                                                                : text::trimBlanks(pair.substr(equals + 1)));
        // Without a further semicolon end is fmtp.size(), so at passes the size and the loop ends.
        at = end + 1;
    }
    return std::nullopt;
}

// The result points into codecs and is good only while that vector is unchanged. An entry whose
// rtpmap gave another clock rate is not found, even if the name fits.
const SdpCodec *SdpVideo::codec(std::string_view name) const {
    for (const auto &candidate : codecs)
        if (sameText(candidate.name, name) && candidate.clockRate == 90000)
            return &candidate;
    return nullptr;
}

std::optional<SdpVideo> parseSdpVideo(std::string_view text) {
    // Video reads the session's connection and direction itself, so that the audio parser stays as it is.
    std::string sessionAddress, sessionType, sessionFingerprint;
    MediaDirection sessionDirection = MediaDirection::SendRecv;
    std::optional<SdpVideo> video;
    // Three states: neither flag set is the session part before the first m= line, both set is the
    // chosen video section, and inMedia alone is a section to ignore.
    bool inMedia = false, inVideo = false;
    std::size_t at = 0;
    while (const auto line = nextSdpLine(text, at)) {
        const char type = line->type;
        const std::string_view value = line->value;
        if (type == 'm') {
            inMedia = true;
            const auto parts = words(value);
            // Only the first usable video line opens a section; once video is set, later ones
            // count as other media. A line with fewer than three words is ignored too.
            inVideo = !video && parts.size() >= 3 && parts[0] == "video";
            if (!inVideo)
                continue;
            // Only the video line's port is read here, so a bad port in an audio section does not
            // matter to this parser. A bad video port gives the same result as no video at all.
            const auto port = number(parts[1].substr(0, parts[1].find('/')));
            if (!port)
                return std::nullopt;
            video.emplace();
            video->port = *port;
            video->profile = std::string(parts[2]);
            video->direction = sessionDirection;
            // There is no table of static numbers as for audio: entries start unnamed at 90000,
            // the usual RTP clock rate for video, and rtpmap names them.
            for (std::size_t i = 3; i < parts.size(); ++i)
                if (const auto payload = number(parts[i]))
                    video->codecs.push_back({*payload, {}, 90000, 1, {}});
            continue;
        }
        // Past this line the text is either in the session part or in the chosen section, so below
        // !inVideo means session level.
        if (inMedia && !inVideo)
            continue;
        if (type == 'c') {
            const auto parts = words(value);
            if (parts.size() < 3)
                continue;
            std::string address(parts[2].substr(0, parts[2].find('/')));
            std::string family = sameText(parts[0], "IN") ? std::string(parts[1]) : std::string();
            if (inVideo) {
                video->address = std::move(address);
                video->addressType = std::move(family);
            } else {
                sessionAddress = std::move(address);
                sessionType = std::move(family);
            }
        } else if (type == 'a') {
            const std::size_t colon = value.find(':');
            const std::string_view name = value.substr(0, colon);
            const std::string_view rest =
                colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
            if (const auto direction = directionNamed(name)) {
                (inVideo ? video->direction : sessionDirection) = *direction;
                continue;
            }
            if (!inVideo) {
                if (!inMedia && name == "fingerprint")
                    sessionFingerprint = std::string(text::trimBlanks(rest));
                continue;
            }
            if (name == "fingerprint") {
                video->fingerprint = std::string(text::trimBlanks(rest));
            } else if (name == "setup") {
                video->setup = std::string(text::trimBlanks(rest));
            } else if (name == "rtcp-mux") {
                video->rtcpMux = true;
            } else if (name == "content") {
                video->content = std::string(text::trimBlanks(rest));
            } else if (name == "conference-layout") {
                video->layout = std::string(text::trimBlanks(rest));
            } else if (name == "rtcp-fb") {
                // "96 nack" has two words and sets the flag, "96 nack pli" has three and does not.
                // The payload is not looked at: one such line turns NACK on for the whole stream.
                const auto parts = words(rest);
                // "nack" alone is the generic NACK; "nack pli" is a key-frame request.
                if (parts.size() == 2 && parts[1] == "nack")
                    video->nack = true;
            } else if (name == "rtcp") {
                const auto parts = words(rest);
                if (!parts.empty())
                    video->rtcpPort = number(parts[0]).value_or(0);
            } else if (name == "crypto") {
                // As in the audio parser, the key ends at the first '|' or ';', and a line that
                // does not fit is skipped without losing the others.
                const auto parts = words(rest);
                const auto tag = parts.size() >= 3 ? number(parts[0]) : std::nullopt;
                if (!tag || parts[2].substr(0, 7) != "inline:")
                    continue;
                std::string_view key = parts[2].substr(7);
                key = key.substr(0, key.find_first_of("|;"));
                video->cryptos.push_back({*tag, std::string(parts[1]), std::string(key)});
            } else if (name == "fmtp") {
                const std::string_view trimmed = text::trimBlanks(rest);
                const std::size_t space = trimmed.find(' ');
                const auto payload = space == std::string_view::npos ? std::nullopt : number(trimmed.substr(0, space));
                if (!payload)
                    continue;
                for (auto &codec : video->codecs)
                    if (codec.number == *payload)
                        codec.fmtp = std::string(text::trimBlanks(trimmed.substr(space + 1)));
            } else if (name == "rtpmap") {
                const auto parts = words(rest);
                const auto payload = parts.size() >= 2 ? number(parts[0]) : std::nullopt;
                if (!payload)
                    continue;
                // "97 H264/90000" names payload 97 and sets its rate. Without a slash the rate
                // stays 90000; an unreadable one becomes 0, so codec() will not return that entry.
                for (auto &codec : video->codecs) {
                    if (codec.number != *payload)
                        continue;
                    const std::size_t slash = parts[1].find('/');
                    codec.name = std::string(parts[1].substr(0, slash));
                    if (slash != std::string_view::npos)
                        codec.clockRate = number(parts[1].substr(slash + 1)).value_or(0);
                }
            }
        }
    }
    // Applied after the loop, when it is known whether the section had a c= line of its own.
    // Address and type move together so that checkVideo tests the address against its own type.
    if (video && video->address.empty()) {
        video->address = sessionAddress;
        video->addressType = sessionType;
    }
    if (video && video->fingerprint.empty())
        video->fingerprint = sessionFingerprint;
    return video;
}

std::string formatSdpVideo(const SdpVideo &video) {
    std::ostringstream out;
    out << "m=video " << video.port << ' ' << video.profile;
    for (const auto &codec : video.codecs)
        out << ' ' << codec.number;
    out << "\r\n";
    // Without an address no c= line is written, and the session's connection then holds for this
    // section. The family comes from the address, a colon meaning IPv6; addressType is not
    // consulted.
    if (!video.address.empty()) {
        const bool ipv6 = video.address.find(':') != std::string::npos;
        out << "c=IN " << (ipv6 ? "IP6 " : "IP4 ") << video.address << "\r\n";
    }
    if (video.port != 0)
        out << "a=rtcp:" << (video.rtcpPort ? video.rtcpPort : video.port + 1) << "\r\n";
    if (video.port != 0 && video.rtcpMux)
        out << "a=rtcp-mux\r\n";
    for (const auto &codec : video.codecs) {
        out << "a=rtpmap:" << codec.number << ' ' << codec.name << '/' << codec.clockRate << "\r\n";
        if (!codec.fmtp.empty())
            out << "a=fmtp:" << codec.number << ' ' << codec.fmtp << "\r\n";
        // Each payload announces generic NACK and two ways to ask for a key frame, PLI and FIR.
        // They are written whatever video.nack says, as that flag records what a parsed
        // description offered.
        if (video.port != 0) {
            out << "a=rtcp-fb:" << codec.number << " nack\r\n";
            out << "a=rtcp-fb:" << codec.number << " nack pli\r\n";
            out << "a=rtcp-fb:" << codec.number << " ccm fir\r\n";
        }
    }
    for (const auto &crypto : video.cryptos)
        out << "a=crypto:" << crypto.tag << ' ' << crypto.suite << " inline:" << crypto.key << "\r\n";
    if (!video.fingerprint.empty())
        out << "a=fingerprint:" << video.fingerprint << "\r\n";
    if (!video.setup.empty())
        out << "a=setup:" << video.setup << "\r\n";
    // Content and layout describe a running stream, so a refused one goes without them.
    if (video.port != 0 && !video.content.empty())
        out << "a=content:" << video.content << "\r\n";
    if (video.port != 0 && !video.layout.empty())
        out << "a=conference-layout:" << video.layout << "\r\n";
    out << "a=" << directionAttribute(video.direction) << "\r\n";
    return out.str();
}

std::string checkVideo(const SdpVideo &video) {
    // The audio stream's rules hold for every stream: the same check, on a session that has only this one.
    SdpSession session;
    // These four fields are the ones checkAudio reads; the rest keep their defaults. If checkAudio
    // comes to depend on another field, it must be copied here as well, or video would be judged
    // by a default.
    session.audio.emplace();
    session.audio->address = video.address;
    session.audio->addressType = video.addressType;
    session.audio->port = video.port;
    session.audio->rtcpPort = video.rtcpPort;
    return checkAudio(session);
}

} // namespace parlovox::call
