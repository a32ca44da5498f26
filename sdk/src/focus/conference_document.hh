#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlovox::focus {

// The conference event package's document (RFC 4575, "application/conference-info+xml"), the part of it the focus
// and the engine's clients use, with our extension for talk and mute flags and the active speaker. The same type
// carries full states, partial changes ("partial", "deleted") and the changes an admin asks of the focus.
struct MediaEntry {
    std::string id;
    // "audio", "video", "text"
    std::string type;
    // Names the stream for the device it comes from.
    std::string label;
    // "sendrecv", "sendonly", "recvonly", "inactive"
    std::string status;
    // "main", "slides" (screen sharing), "thumbnail"
    std::string content;
    // The RTP SSRC the focus forwards this stream under: one video line of a session carries the streams of every
    // other device, told apart by it (RFC 4575 src-id).
    std::optional<std::uint32_t> srcId;
};

struct EndpointEntry {
    // The device's address.
    std::string entity;
    // "full", "partial", "deleted"
    std::string state = "full";
    std::optional<std::string> displayText;
    // RFC 4575 status: "connected", "on-hold", "muted-via-focus", "dialing-in", "dialing-out", "alerting",
    // "pending", "disconnecting", "disconnected".
    std::optional<std::string> status;
    std::optional<std::time_t> joiningTime;
    std::optional<bool> speaking;
    std::optional<bool> muted;
    // The device records the conference (it said so with a=record:on, RFC 7866-style indication).
    std::optional<bool> recording;
    // Nothing: the media are not told (a partial change); present and empty: the device has none.
    std::optional<std::vector<MediaEntry>> media;
};

struct UserEntry {
    std::string entity;
    std::string state = "full";
    std::optional<std::string> displayText;
    // "admin", "participant", "focus"; nothing in a partial change that leaves them.
    std::optional<std::vector<std::string>> roles;
    std::vector<EndpointEntry> endpoints;

    bool hasRole(std::string_view role) const;
};

// An RFC 4575 <conf-uris> entry: another way into the same conference. Purpose "chat" names the conversation of a
// group call or meeting (in the call's document), "participation" the call a conversation belongs to (in the room's).
struct ConferenceUri {
    std::string uri;
    std::string purpose;
};

struct ConferenceDocument {
    std::string entity;
    std::string state = "full";
    std::uint32_t version = 0;
    std::optional<std::string> subject;
    // RFC 4575 <keywords>, separated by spaces: "one-to-one" marks a chat room of two, "encrypted" a chat room
    // whose messages are end-to-end encrypted.
    std::optional<std::string> keywords;
    // Nothing in a partial change that leaves them.
    std::optional<std::vector<ConferenceUri>> confUris;
    std::vector<UserEntry> users;
    // Endpoint entity of the device heard most; present and empty when nobody speaks.
    std::optional<std::string> activeSpeaker;
};

constexpr std::string_view ConferenceInfoType = "application/conference-info+xml";
// A MESSAGE of this type (empty body) to the chat factory asks it to invite the sender again into every room it
// belongs to: how a user's device that registers for the first time comes into the rooms made before it.
constexpr std::string_view ChatRoomsRequestType = "application/vnd.parlovox.chat-rooms-request";

std::string writeConferenceDocument(const ConferenceDocument &document);
// Nothing for text that is not a conference-info document: not XML, another root, no entity, a version that is
// not a number, a state or user without the attributes the package requires.
std::optional<ConferenceDocument> readConferenceDocument(std::string_view text);

// Brings state up to date with a received document: a full one replaces it, a partial one changes what it names.
// False, leaving state as it was, for a partial document that does not follow state's version (one was lost: ask
// for the full state again).
bool applyConferenceChange(ConferenceDocument &state, const ConferenceDocument &change);

// RFC 3339 in UTC, as <when> carries it; nothing for another form.
std::string formatUtcTime(std::time_t time);
std::optional<std::time_t> parseUtcTime(std::string_view text);

// The first of the document's conference URIs with that purpose; "" for none.
std::string conferenceUriFor(const ConferenceDocument &document, std::string_view purpose);

// Whether the document's keywords name word.
bool hasKeyword(const ConferenceDocument &document, std::string_view word);

} // namespace parlovox::focus
