#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

#include <parlovox/chat_room.hh>

#include "chat/chat_store.hh"
#include "core/listener_list.hh"
#include "focus/conference_document.hh"

namespace parlovox::chat {

class ChatManager;
class ChatMessageImpl;
class NoticeEventLog;
class RoomConference;

// A room over its row, keeping one object per history row: a basic one-to-one room, or a conference room with its
// conference side.
class ChatRoomImpl final : public ChatRoom, public std::enable_shared_from_this<ChatRoomImpl> {
public:
    ChatRoomImpl(std::weak_ptr<ChatManager> manager, RoomRow row, std::shared_ptr<const Address> local,
                 std::shared_ptr<const Address> peer);

    std::string getIdentifier() const override { return mRow.identifier; }
    std::shared_ptr<const Address> getPeerAddress() const override { return mPeer; }
    std::shared_ptr<const Address> getLocalAddress() const override { return mLocal; }
    State getState() const override { return mState; }
    unsigned getCapabilities() const override { return mRow.capabilities; }
    bool hasCapability(int capability) const override {
        return capability != 0 && (mRow.capabilities & static_cast<unsigned>(capability)) != 0;
    }
    std::shared_ptr<Account> getAccount() const override;
    std::shared_ptr<ConferenceInfo> getConferenceInfo() const override;
    bool isReadOnly() const override;
    std::string getSubject() const override { return mRow.subject; }
    void setSubject(const std::string &subject) override;
    std::list<std::shared_ptr<Participant>> getParticipants() const override;
    std::shared_ptr<Participant> getMe() const override;
    bool addParticipants(const std::list<std::shared_ptr<Address>> &addresses) override;
    void removeParticipant(std::shared_ptr<Participant> participant) override;
    void removeParticipants(const std::list<std::shared_ptr<Participant>> &participants) override;
    void setParticipantAdminStatus(std::shared_ptr<Participant> participant, bool admin) override;
    void leave() override;
    std::shared_ptr<ChatMessage> createMessageFromUtf8(const std::string &text) override;
    std::shared_ptr<ChatMessage> createEmptyMessage() override;
    std::shared_ptr<ChatMessage> createForwardMessage(std::shared_ptr<ChatMessage> message) override;
    std::shared_ptr<ChatMessage> createReplyMessage(std::shared_ptr<ChatMessage> message) override;
    std::shared_ptr<ChatMessage> createVoiceRecordingMessage(std::shared_ptr<Recorder> recorder) override;
    std::list<std::shared_ptr<Content>> getMediaContents() const override;
    std::list<std::shared_ptr<Content>> getDocumentContents() const override;
    std::list<std::shared_ptr<EventLog>> getHistory(int count, unsigned filters) override;
    std::list<std::shared_ptr<EventLog>> getHistoryEvents(int count) override { return getHistory(count, 0); }
    std::list<std::shared_ptr<EventLog>> getHistoryRangeEvents(int begin, int end) override;
    std::list<std::shared_ptr<EventLog>> getHistoryRangeNear(unsigned before, unsigned after,
                                                             std::shared_ptr<const EventLog> event,
                                                             unsigned filters) override;
    std::list<std::shared_ptr<EventLog>> getHistoryRangeBetween(std::shared_ptr<const EventLog> first,
                                                                std::shared_ptr<const EventLog> last,
                                                                unsigned filters) override;
    int getHistoryEventsSize() const override;
    std::shared_ptr<EventLog> searchChatMessageByText(const std::string &text, std::shared_ptr<const EventLog> from,
                                                      SearchDirection direction) override;
    std::shared_ptr<ChatMessage> getLastMessageInHistory() const override;
    int getUnreadMessagesCount() const override;
    void markAsRead() override;
    void compose() override;
    bool getMuted() const override { return mRow.muted; }
    void setMuted(bool muted) override;
    bool ephemeralEnabled() const override { return mRow.ephemeral; }
    long getEphemeralLifetime() const override { return mRow.ephemeralLifetime; }
    int activateEphemeral(long lifetimeSeconds) override;
    int deactivateEphemeral() override;
    void deleteMessage(std::shared_ptr<ChatMessage> message) override;
    void deleteHistory() override;
    time_t getLastUpdateTime() const override { return mRow.lastUpdateTime; }
    void addListener(std::shared_ptr<ChatRoomListener> listener) override { mListeners.add(std::move(listener)); }
    void removeListener(std::shared_ptr<ChatRoomListener> listener) override { mListeners.remove(listener); }

    // For the engine.
    ~ChatRoomImpl() override;
    std::int64_t storageId() const { return mRow.id; }
    // Null for a basic room.
    RoomConference *conference() const { return mConference.get(); }
    void attachConference(std::unique_ptr<RoomConference> conference);
    // The conference room moved to its address at the server.
    void setPeer(std::shared_ptr<const Address> peer) { mPeer = std::move(peer); }
    // The live object of a stored notice (or of one told only, id 0), made when there is none.
    std::shared_ptr<NoticeEventLog> noticeOf(const MessageRow &row);
    RoomRow &row() { return mRow; }
    // The message is gone from the store: no object of it is handed out any more.
    void forget(std::int64_t message) { mMessages.erase(message); }
    std::shared_ptr<ChatManager> manager() const { return mManager.lock(); }
    // The live object of a stored message, made when there is none.
    std::shared_ptr<ChatMessageImpl> messageOf(MessageRow row);
    // The stored message of either direction with that Message-ID; null when none.
    std::shared_ptr<ChatMessageImpl> messageWithId(const std::string &messageId);
    // A message just written: from now on the one object of its row.
    void adopt(const std::shared_ptr<ChatMessageImpl> &message);
    void touch(time_t when);
    // Incoming messages up to that row are read (already so in the store).
    void readUpTo(std::int64_t message);
    void setState(State state);
    template <typename F> void notify(F &&call) { mListeners.notify(std::forward<F>(call)); }

    // Who is typing in this room.
    struct Composing {
        using Clock = std::chrono::steady_clock;
        // The local user's last keystroke while announced as typing.
        std::optional<Clock::time_point> lastKeystroke;
        // When "active" last went out.
        Clock::time_point activeSent;
        // The peer is typing until then, unless it refreshes or says it stopped.
        std::optional<Clock::time_point> remoteUntil;
    };
    Composing &composing() { return mComposing; }

    // Messages sent before a conference room could carry them, oldest first, and the one of them on its way: once
    // the room is Created they go one after the other, so that they arrive in the order they were sent.
    struct Outbox {
        std::deque<std::shared_ptr<ChatMessageImpl>> waiting;
        std::shared_ptr<ChatMessageImpl> sending;
    };
    Outbox &outbox() { return mOutbox; }
    // Created, or a conference room on its way there: it takes messages.
    bool takesMessages() const;

private:
    // The stored message behind an entry of this room; 0 for anything else.
    std::int64_t rowOf(const std::shared_ptr<const EventLog> &event) const;
    std::list<std::shared_ptr<EventLog>> eventsOf(std::vector<MessageRow> rows);
    // A change asked of the conference server; false when there is no server to ask.
    bool request(const focus::ConferenceDocument &change);
    // The room's files that are (media) or are not (documents) pictures and videos; voice messages neither.
    std::list<std::shared_ptr<Content>> filesOf(bool media) const;

    std::weak_ptr<ChatManager> mManager;
    RoomRow mRow;
    std::shared_ptr<const Address> mLocal;
    std::shared_ptr<const Address> mPeer;
    State mState = State::Instantiated;
    core::ListenerList<ChatRoomListener> mListeners;
    std::unordered_map<std::int64_t, std::weak_ptr<ChatMessageImpl>> mMessages;
    static constexpr std::size_t FirstMessagesSweep = 64;
    std::size_t mSweepMessagesAt = FirstMessagesSweep;
    std::unordered_map<std::int64_t, std::weak_ptr<NoticeEventLog>> mNotices;
    Composing mComposing;
    Outbox mOutbox;
    std::unique_ptr<RoomConference> mConference;
};

} // namespace parlovox::chat
