#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/database.hh"

namespace parlovox::chat {

struct ContentRow {
    std::string type;
    std::string subtype;
    // Text of a body part. For a file the server holds encrypted, its FileSecret text; empty for other files.
    std::string body;
    bool file = false;
    // A file's safe base name, its path here (empty while it is only on the server), its size in bytes.
    std::string name;
    std::string filePath;
    std::uint64_t fileSize = 0;
    // A voice message and its duration in milliseconds.
    bool voice = false;
    int duration = 0;
    // Where the file is on the file-transfer server, and until when (as the server said); empty before upload.
    std::string url;
    std::string expiry;
    std::int64_t id = 0;

    static ContentRow text(std::string body) {
        ContentRow row;
        row.type = "text";
        row.subtype = "plain";
        row.body = std::move(body);
        return row;
    }
};

struct RoomRow {
    std::int64_t id = 0;
    std::string identifier;
    std::string localAddress;
    std::string peerAddress;
    unsigned capabilities = 0;
    time_t creationTime = 0;
    time_t lastUpdateTime = 0;
    bool ephemeral = false;
    long ephemeralLifetime = 0;
    // Conference rooms: the subject, and the room's state (a ChatRoom::State number) once it left Created.
    std::string subject;
    int state = 3;
    bool muted = false;
    // The group call or meeting whose conversation the room is, as its server names it; empty for none.
    std::string conferenceAddress;
};

struct ParticipantRow {
    std::string address;
    bool admin = false;
};

// A participant's delivery state (a ChatMessage::State number) of an outgoing message, since when.
struct ImdnStateRow {
    std::string participant;
    int state = 0;
    time_t time = 0;
};

// Which rows of a history a query reads.
enum class HistoryPart { All, Messages, Notices };

struct MessageRow {
    std::int64_t id = 0;
    std::int64_t room = 0;
    std::string messageId;
    bool outgoing = false;
    int state = 0;
    time_t time = 0;
    std::string fromAddress;
    std::string toAddress;
    bool read = false;
    // Notices the sender of an incoming message asked for: ImdnDelivery, ImdnDisplay.
    int imdn = 0;
    // Message-ID of the message this one answers; empty when it answers none.
    std::string replyTo;
    bool forwarded = false;
    // Seconds; 0 for a message that is not ephemeral. The expiry is 0 until the countdown started.
    long ephemeralLifetime = 0;
    time_t ephemeralExpire = 0;
    // A notice of the history rather than a message: its EventLog::Type number; fromAddress is the participant it
    // is about, toAddress its device, noticeText a new subject or a security notice's SecurityEventType number.
    int notice = 0;
    std::string noticeText;
    std::vector<ContentRow> contents;
};

struct ReactionRow {
    std::string fromAddress;
    std::string body;
};

constexpr int ImdnDelivery = 1;
constexpr int ImdnDisplay = 2;

// The chat rooms and their messages in the engine's database. Plain rows: the objects over them are the
// rooms'. Used from the core's thread only.
class ChatStore {
public:
    static storage::Schema schema();

    explicit ChatStore(std::shared_ptr<storage::Database> db);
    ChatStore(const ChatStore &) = delete;
    ChatStore &operator=(const ChatStore &) = delete;

    std::vector<RoomRow> rooms();
    // Sets row.id; false when the write failed.
    bool insertRoom(RoomRow &row);
    void setLastUpdateTime(std::int64_t room, time_t when);
    void setEphemeral(std::int64_t room, bool enabled, long lifetime);
    void setEphemeralExpire(std::int64_t message, time_t when);
    // Messages whose countdown ran out by now, of every room.
    std::vector<MessageRow> expired(time_t now);
    // The earliest expiry of a started countdown; 0 when none runs.
    time_t nextExpiry();

    // The message with its contents, in one transaction; sets row.id and the contents' ids.
    bool insertMessage(MessageRow &row);
    // What changed of a stored file content: its path, size, server address.
    void updateContent(const ContentRow &content);
    // The file contents of the room's messages, oldest first.
    std::vector<ContentRow> fileContents(std::int64_t room);
    void setState(std::int64_t message, int state);
    // Transfers that a stopped engine left running: a download is offered again (Delivered), an upload can be
    // sent again (FileTransferError).
    void recoverInterruptedTransfers();
    // With their contents and reactions.
    void deleteMessage(std::int64_t message);
    void deleteMessages(std::int64_t room);
    void deleteRoom(std::int64_t room);
    void markRead(std::int64_t message);
    void markRoomRead(std::int64_t room);
    // The room's incoming messages up to the row message, included.
    void markReadUpTo(std::int64_t room, std::int64_t message);
    int unreadCount(std::int64_t room);
    int messageCount(std::int64_t room);
    // The newest count messages of the room (0: all), oldest first.
    std::vector<MessageRow> newestMessages(std::int64_t room, int count, HistoryPart part = HistoryPart::All);
    // Ranges of the history, all oldest first. Positions count from the newest entry (0); a count < 0 means all.
    std::vector<MessageRow> range(std::int64_t room, int skip, int count, HistoryPart part = HistoryPart::All);
    std::vector<MessageRow> olderThan(std::int64_t room, std::int64_t message, int count,
                                      HistoryPart part = HistoryPart::All);
    std::vector<MessageRow> newerThan(std::int64_t room, std::int64_t message, int count,
                                      HistoryPart part = HistoryPart::All);
    // From first (included) to last (excluded); last 0: to the newest, included.
    std::vector<MessageRow> between(std::int64_t room, std::int64_t first, std::int64_t last,
                                    HistoryPart part = HistoryPart::All);
    // The nearest message past from (0: from the end the direction starts at) whose text holds text, ignoring
    // case (Unicode case folding). The text is cut and its LIKE wildcards escaped, so it is matched literally.
    // The room's message with that Message-ID in that direction.
    std::optional<MessageRow> findByMessageId(std::int64_t room, const std::string &messageId, bool outgoing);
    // Message-IDs of the room's unread incoming messages whose sender asked to be told when they are displayed.
    std::vector<std::string> unreadWantingDisplay(std::int64_t room);
    // The room's unread incoming ephemeral messages.
    std::vector<MessageRow> unreadEphemeral(std::int64_t room);
    // Outgoing messages of the room waiting for their account to register, oldest first.
    std::vector<MessageRow> pending(std::int64_t room);
    // One reaction per participant and message: a new one replaces, none removes.
    bool setReaction(std::int64_t message, const std::string &fromAddress, const std::string &body);
    bool removeReaction(std::int64_t message, const std::string &fromAddress);
    std::vector<ReactionRow> reactions(std::int64_t message);
    std::optional<MessageRow> search(std::int64_t room, std::string_view text, std::int64_t from, bool backward);
    // The rooms whose subject, peer (basic rooms) or other participants contain text, as the history search
    // compares.
    std::vector<std::int64_t> roomsMatching(std::string_view text);

    // Conference rooms.
    void setSubject(std::int64_t room, const std::string &subject);
    void setRoomState(std::int64_t room, int state);
    void setConferenceAddress(std::int64_t room, const std::string &address);
    void setMuted(std::int64_t room, bool muted);
    std::vector<ParticipantRow> participants(std::int64_t room);
    void setParticipants(std::int64_t room, const std::vector<ParticipantRow> &participants);
    bool setImdnState(std::int64_t message, const std::string &participant, int state, time_t when);
    std::vector<ImdnStateRow> imdnStates(std::int64_t message);

private:
    std::vector<ContentRow> contentsOf(std::int64_t message);
    std::vector<MessageRow> collect(storage::Statement &query, bool newestFirst);

    // Messages read or deleted, a row each of their room and whether they were unread incoming ones: the rooms'
    // counts fall by them, their message counts too when they were deleted.
    void forget(storage::Statement &changed, bool deleted);

    std::shared_ptr<storage::Database> mDb;
    // Unread incoming messages per room, counted from the table once, then kept as messages arrive, are read and
    // are deleted: a flood of messages must not have every room recounted for each one.
    std::unordered_map<std::int64_t, int> mUnread;
    // Messages per room, kept the same way: a conversation's view reads it at each page, and counting a long
    // history walks its whole index.
    std::unordered_map<std::int64_t, int> mMessages;
};

} // namespace parlovox::chat
