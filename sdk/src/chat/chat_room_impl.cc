/*
 * Runs a chat room over its stored row: it makes messages, reads the history and asks for changes
 * of its conference. Rows read from the store become objects through messageOf and noticeOf, whose
 * weak maps give a row one live object at a time. Conference changes are not applied here; each is
 * built as a partial document and passed by request() to the manager. The manager is held weakly,
 * and without it calls give an empty, null or failing result. A row id of 0 means the room is not
 * stored yet.
 */
#include "chat/chat_room_impl.hh"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>
#include <parlovox/recorder.hh>

#include "call/call_host.hh"
#include "chat/chat_manager.hh"
#include "chat/chat_message_impl.hh"
#include "chat/content_impl.hh"
#include "chat/room_conference.hh"
#include "conference/identity.hh"

namespace parlovox {

ChatRoom::~ChatRoom() = default;

namespace chat {

ChatRoomImpl::ChatRoomImpl(std::weak_ptr<ChatManager> manager, RoomRow row, std::shared_ptr<const Address> local,
                           std::shared_ptr<const Address> peer)
    : mManager(std::move(manager)), mRow(std::move(row)), mLocal(std::move(local)), mPeer(std::move(peer)) {}

// Defaulted here, where RoomConference is a complete type, as the unique_ptr to it needs in order
// to delete it.
ChatRoomImpl::~ChatRoomImpl() = default;

// Takes ownership. Whether mConference is set is what tells a conference room from a plain one in
// the rest of the class.
void ChatRoomImpl::attachConference(std::unique_ptr<RoomConference> conference) {
    mConference = std::move(conference);
}

// A plain room must be Created. A conference room also takes messages while it is being made; they
// wait in the outbox.
bool ChatRoomImpl::takesMessages() const {
    return mState == State::Created ||
           (mConference && (mState == State::Instantiated || mState == State::CreationPending));
}

// A plain room is not read-only by this test, even in a state in which it takes no messages.
bool ChatRoomImpl::isReadOnly() const {
    return mConference && !takesMessages();
}

std::list<std::shared_ptr<Participant>> ChatRoomImpl::getParticipants() const {
    return mConference ? mConference->participants() : std::list<std::shared_ptr<Participant>>{};
}

std::shared_ptr<Participant> ChatRoomImpl::getMe() const {
    return mConference ? mConference->meParticipant() : nullptr;
}

// The common gate for conference changes: they pass just in the Created state. Beyond that the
// result is the manager's own answer.
bool ChatRoomImpl::request(const focus::ConferenceDocument &change) {
    const auto manager = mManager.lock();
    if (!manager || !mConference || mState != State::Created)
        return false;
    return manager->conferenceRequest(shared_from_this(), change);
}

namespace {

// The document is "partial": it names the room and carries what is to change. For a user entry,
// "full" adds the user, "deleted" removes them and "partial" alters what the entry lists.
focus::ConferenceDocument changeOf(const Address &room) {
    focus::ConferenceDocument change;
    change.entity = room.asStringUriOnly();
    change.state = "partial";
    return change;
}

focus::UserEntry userEntry(const std::string &entity, const char *state) {
    focus::UserEntry user;
    user.entity = entity;
    user.state = state;
    return user;
}

} // namespace

// The room's own data is not touched here, and a refused request is not reported. A conference
// room needs a non-null mPeer for this and the other changes below.
void ChatRoomImpl::setSubject(const std::string &subject) {
    if (!mConference)
        return;
    auto change = changeOf(*mPeer);
    change.subject = subject;
    request(change);
}

// Null and invalid addresses are skipped and the rest still go: a valid one and a null one make a
// request for one user. With nothing valid left, no request is made and the result is false.
bool ChatRoomImpl::addParticipants(const std::list<std::shared_ptr<Address>> &addresses) {
    if (!mConference)
        return false;
    auto change = changeOf(*mPeer);
    for (const auto &address : addresses)
        if (address && address->isValid())
            change.users.push_back(userEntry(conference::identityOf(*address), "full"));
    return !change.users.empty() && request(change);
}

// A participant the conference does not know has an empty entity and is skipped. An empty list of
// users is not sent.
void ChatRoomImpl::removeParticipants(const std::list<std::shared_ptr<Participant>> &participants) {
    if (!mConference)
        return;
    auto change = changeOf(*mPeer);
    for (const auto &participant : participants)
        if (const auto entity = mConference->entityOf(participant); !entity.empty())
            change.users.push_back(userEntry(entity, "deleted"));
    if (!change.users.empty())
        request(change);
}

void ChatRoomImpl::removeParticipant(std::shared_ptr<Participant> participant) {
    removeParticipants({std::move(participant)});
}

// The entry carries one role, "admin" or "participant", so taking the admin status away is also a
// role that is set, not an empty list.
void ChatRoomImpl::setParticipantAdminStatus(std::shared_ptr<Participant> participant, bool admin) {
    if (!mConference)
        return;
    const auto entity = mConference->entityOf(participant);
    if (entity.empty())
        return;
    auto change = changeOf(*mPeer);
    auto user = userEntry(entity, "partial");
    user.roles = std::vector<std::string>{admin ? "admin" : "participant"};
    change.users.push_back(std::move(user));
    request(change);
}

// Leaving is the removal of one's own entry.
void ChatRoomImpl::leave() {
    if (!mConference || mState != State::Created)
        return;
    auto change = changeOf(*mPeer);
    change.users.push_back(userEntry(mConference->me(), "deleted"));
    // The request comes first because request() refuses once the state is no longer Created. If it
    // is refused, the room stays as it was.
    if (request(change))
        if (const auto manager = mManager.lock())
            manager->changeRoomState(shared_from_this(), State::TerminationPending);
}

// Notices that are not kept all have id 0, so they are neither looked up nor remembered: they
// would be taken for one another.
std::shared_ptr<NoticeEventLog> ChatRoomImpl::noticeOf(const MessageRow &row) {
    if (row.id != 0)
        if (const auto found = mNotices.find(row.id); found != mNotices.end())
            if (auto live = found->second.lock())
                return live;
    auto notice = std::make_shared<NoticeEventLog>(mRow.id, row);
    if (row.id != 0) {
        // Dead entries go at each insertion, so the map holds little more than the notices still
        // in use.
        std::erase_if(mNotices, [](const auto &entry) { return entry.second.expired(); });
        mNotices[row.id] = notice;
    }
    return notice;
}

std::shared_ptr<Account> ChatRoomImpl::getAccount() const {
    const auto manager = mManager.lock();
    return manager ? manager->accountOf(mLocal) : nullptr;
}

// Null for a plain room, for a conference without an address yet, and when the manager or its core
// is gone.
std::shared_ptr<ConferenceInfo> ChatRoomImpl::getConferenceInfo() const {
    const auto manager = mManager.lock();
    const auto core =
        manager && mConference && !mRow.conferenceAddress.empty() ? manager->host().coreHandle() : nullptr;
    return core ? core->findConferenceInformationFromUri(Factory::get()->createAddress(mRow.conferenceAddress))
                : nullptr;
}

// A plain room must be stored first, since the message's row names its room by id. A conference
// room may still have id 0, and the row then carries that 0.
std::shared_ptr<ChatMessage> ChatRoomImpl::createEmptyMessage() {
    // A conference room still being made keeps what is sent until it is Created.
    if (!takesMessages() || (!mConference && mRow.id == 0) || !mManager.lock())
        return nullptr;
    MessageRow row;
    row.room = mRow.id;
    row.outgoing = true;
    row.state = static_cast<int>(ChatMessage::State::Idle);
    row.read = true;
    // The message is not entered in mMessages, as it has no id to be found by; adopt() does that
    // once it has one.
    auto message = std::make_shared<ChatMessageImpl>(weak_from_this(), std::move(row));
    // The constructor found empty texts in the new row, so the addresses are given here. They are
    // the room's own objects, not copies.
    message->setAddresses(mLocal, mPeer);
    return message;
}

std::shared_ptr<ChatMessage> ChatRoomImpl::createMessageFromUtf8(const std::string &text) {
    auto message = createEmptyMessage();
    if (message)
        message->addUtf8TextContent(text);
    return message;
}

// When a live object exists it is returned and the row just read is dropped, so listeners and
// unsaved state stay on the one object the application holds.
std::shared_ptr<ChatMessageImpl> ChatRoomImpl::messageOf(MessageRow row) {
    if (const auto found = mMessages.find(row.id); found != mMessages.end())
        if (auto live = found->second.lock())
            return live;
    // A dead entry keeps its message's whole block (made with make_shared): the dead ones go once the map doubled
    // since they last went, so a history scrolled through gives back what nobody holds any more.
    if (mMessages.size() >= mSweepMessagesAt) {
        std::erase_if(mMessages, [](const auto &entry) { return entry.second.expired(); });
        // With 500 live messages left, the next sweep comes at 1000 entries, or at
        // FirstMessagesSweep if that is larger. The lower bound keeps a nearly empty map from
        // being swept at almost every insertion.
        mSweepMessagesAt = std::max(2 * mMessages.size(), FirstMessagesSweep);
    }
    // Taken out first, because the row is moved away on the next line.
    const std::int64_t id = row.id;
    auto message = std::make_shared<ChatMessageImpl>(weak_from_this(), std::move(row));
    mMessages[id] = message;
    return message;
}

// Call it once the message has its id. Later reads of the history then find this object instead of
// making a second one for the same row.
void ChatRoomImpl::adopt(const std::shared_ptr<ChatMessageImpl> &message) {
    std::erase_if(mMessages, [](const auto &entry) { return entry.second.expired(); });
    mMessages[message->row().id] = message;
}

namespace {

// A room's history holds messages and notices; calls are never kept in it.
std::optional<HistoryPart> partOf(unsigned filters) {
    const bool messages = (filters & static_cast<unsigned>(ChatRoom::HistoryFilter::ChatMessage)) != 0;
    const bool notices = (filters & static_cast<unsigned>(ChatRoom::HistoryFilter::Notice)) != 0;
    // No filter at all means everything, as do both bits together. Filters that name neither
    // messages nor notices give nullopt, which callers answer with an empty list.
    if (filters == 0 || (messages && notices))
        return HistoryPart::All;
    if (messages)
        return HistoryPart::Messages;
    if (notices)
        return HistoryPart::Notices;
    return std::nullopt;
}

} // namespace

// Keeps the order of the rows. A non-zero notice marks a notice row; the others are messages, and
// their rows are moved into messageOf.
std::list<std::shared_ptr<EventLog>> ChatRoomImpl::eventsOf(std::vector<MessageRow> rows) {
    std::list<std::shared_ptr<EventLog>> events;
    for (auto &row : rows) {
        if (row.notice != 0)
            events.push_back(noticeOf(row));
        else
            events.push_back(messageOf(std::move(row))->event());
    }
    return events;
}

// Gives 0 for a null event, an event of another room, or one without a row. Notices are matched by
// the room's stored id, messages by the room object itself.
std::int64_t ChatRoomImpl::rowOf(const std::shared_ptr<const EventLog> &event) const {
    if (const auto notice = std::dynamic_pointer_cast<const NoticeEventLog>(event))
        return notice->room() == mRow.id ? notice->rowId() : 0;
    const auto message = event ? std::dynamic_pointer_cast<ChatMessageImpl>(event->getChatMessage()) : nullptr;
    if (!message || message->room().get() != this)
        return 0;
    return message->row().id;
}

std::list<std::shared_ptr<EventLog>> ChatRoomImpl::getHistory(int count, unsigned filters) {
    const auto manager = mManager.lock();
    const auto part = partOf(filters);
    if (!manager || !part)
        return {};
    return eventsOf(manager->store().newestMessages(mRow.id, count, *part));
}

// The range is half open: 10 to 30 skips 10 events and reads 20. A negative begin becomes 0 before
// the comparison, so -5 to 10 reads the first 10, and end - begin cannot overflow.
std::list<std::shared_ptr<EventLog>> ChatRoomImpl::getHistoryRangeEvents(int begin, int end) {
    const auto manager = mManager.lock();
    begin = std::max(0, begin);
    if (!manager || end <= begin)
        return {};
    return eventsOf(manager->store().range(mRow.id, begin, end - begin));
}

std::list<std::shared_ptr<EventLog>> ChatRoomImpl::getHistoryRangeNear(unsigned before, unsigned after,
                                                                       std::shared_ptr<const EventLog> event,
                                                                       unsigned filters) {
    const auto manager = mManager.lock();
    const std::int64_t id = rowOf(event);
    const auto part = partOf(filters);
    if (!manager || id == 0 || !part)
        return {};
    // The store takes an int: a count of 4294967295 becomes 2147483647 here, where a plain cast
    // would make it negative.
    const auto limit = [](unsigned count) { return static_cast<int>(std::min<unsigned>(count, INT32_MAX)); };
    auto events = eventsOf(manager->store().olderThan(mRow.id, id, limit(before), *part));
    // The older events come first and the newer ones are joined on behind them, without copying.
    events.splice(events.end(), eventsOf(manager->store().newerThan(mRow.id, id, limit(after), *part)));
    return events;
}

std::list<std::shared_ptr<EventLog>> ChatRoomImpl::getHistoryRangeBetween(std::shared_ptr<const EventLog> first,
                                                                          std::shared_ptr<const EventLog> last,
                                                                          unsigned filters) {
    const auto manager = mManager.lock();
    const std::int64_t from = rowOf(first);
    // A null last leaves the range open, passed on as 0. A last that was given but has no row in
    // this room also comes out as 0, so the check below tells the two apart and returns nothing
    // for the second.
    const std::int64_t to = last ? rowOf(last) : 0;
    const auto part = partOf(filters);
    if (!manager || from == 0 || (last && to == 0) || !part)
        return {};
    return eventsOf(manager->store().between(mRow.id, from, to, *part));
}

// A null from searches with start 0, while a from that does not belong to this room finds nothing.
// An empty text is not searched for.
std::shared_ptr<EventLog> ChatRoomImpl::searchChatMessageByText(const std::string &text,
                                                                std::shared_ptr<const EventLog> from,
                                                                SearchDirection direction) {
    const auto manager = mManager.lock();
    const std::int64_t start = rowOf(from);
    if (!manager || text.empty() || (from && start == 0))
        return nullptr;
    auto row = manager->store().search(mRow.id, text, start, direction == SearchDirection::Backward);
    return row ? messageOf(std::move(*row))->event() : nullptr;
}

int ChatRoomImpl::getHistoryEventsSize() const {
    const auto manager = mManager.lock();
    return manager ? manager->store().messageCount(mRow.id) : 0;
}

std::shared_ptr<ChatMessage> ChatRoomImpl::getLastMessageInHistory() const {
    const auto manager = mManager.lock();
    if (!manager)
        return nullptr;
    auto rows = manager->store().newestMessages(mRow.id, 1, HistoryPart::Messages);
    if (rows.empty())
        return nullptr;
    // messageOf may add to the map of live objects, so it is not const. Going through it gives the
    // caller the same object the history would.
    return const_cast<ChatRoomImpl *>(this)->messageOf(std::move(rows.front()));
}

int ChatRoomImpl::getUnreadMessagesCount() const {
    const auto manager = mManager.lock();
    return manager ? manager->store().unreadCount(mRow.id) : 0;
}

void ChatRoomImpl::markAsRead() {
    const auto manager = mManager.lock();
    if (!manager)
        return;
    auto &store = manager->store();
    // These three reads must come before markRoomRead, which would leave them nothing unread to
    // find.
    const bool unread = store.unreadCount(mRow.id) > 0;
    const auto notices = store.unreadWantingDisplay(mRow.id);
    auto ephemeral = store.unreadEphemeral(mRow.id);
    store.markRoomRead(mRow.id);
    // Live messages keep their own read flag, which the store's update does not reach. INT64_MAX
    // covers every id.
    readUpTo(INT64_MAX);
    auto self = shared_from_this();
    for (auto &row : ephemeral)
        manager->startCountdown(messageOf(std::move(row)));
    manager->sendDisplayNotices(self, notices);
    // Told just when something was unread, so marking a read room again stays quiet.
    if (unread)
        manager->roomRead(self);
}

void ChatRoomImpl::setMuted(bool muted) {
    if (mRow.muted == muted)
        return;
    mRow.muted = muted;
    // A room not stored yet keeps the choice in its row until it is.
    if (const auto manager = mManager.lock(); manager && mRow.id != 0)
        manager->store().setMuted(mRow.id, muted);
}

// Gives 0 when the change was handed on and -1 when it was refused; the shortest lifetime is one
// second.
int ChatRoomImpl::activateEphemeral(long lifetimeSeconds) {
    const auto manager = mManager.lock();
    // Plain messages carry no lifetime: the peer would keep them.
    if (!manager || mState != State::Created || lifetimeSeconds < 1 || !manager->usesCpim(shared_from_this()))
        return -1;
    manager->setEphemeral(shared_from_this(), true, lifetimeSeconds, true);
    return 0;
}

int ChatRoomImpl::deactivateEphemeral() {
    const auto manager = mManager.lock();
    if (!manager || mState != State::Created)
        return -1;
    // The present lifetime is passed along with the switch to off, not a 0.
    manager->setEphemeral(shared_from_this(), false, mRow.ephemeralLifetime, true);
    return 0;
}

void ChatRoomImpl::deleteMessage(std::shared_ptr<ChatMessage> message) {
    const auto impl = std::dynamic_pointer_cast<ChatMessageImpl>(message);
    const auto manager = mManager.lock();
    // One still waiting for the room is not sent.
    std::erase(mOutbox.waiting, impl);
    // The outbox was handled first because a waiting message may have no row yet and would stop
    // here. Messages of other rooms are left alone.
    if (!impl || !manager || impl->room().get() != this || impl->row().id == 0)
        return;
    // A deleted message neither sends nor receives its files any more.
    manager->cancelFileTransfer(*impl);
    manager->store().deleteMessage(impl->row().id);
    // The room forgets the object, but a pointer held elsewhere stays valid and keeps its old id.
    mMessages.erase(impl->row().id);
}

void ChatRoomImpl::deleteHistory() {
    mOutbox.waiting.clear();
    if (const auto manager = mManager.lock()) {
        // Cancelling calls out to the manager, which may come back and change mMessages. The
        // separate list keeps the loop valid, and its strong pointers keep the messages alive
        // until all are cancelled.
        std::vector<std::shared_ptr<ChatMessageImpl>> live;
        for (const auto &[id, weak] : mMessages)
            if (auto message = weak.lock())
                live.push_back(std::move(message));
        for (const auto &message : live)
            manager->cancelFileTransfer(*message);
        manager->store().deleteMessages(mRow.id);
    }
    // Cleared even without a manager, so that later reads do not hand out objects of the deleted
    // history.
    mMessages.clear();
    mNotices.clear();
}

void ChatRoomImpl::compose() {
    if (const auto manager = mManager.lock(); manager && mState == State::Created)
        manager->compose(shared_from_this());
}

// Changes live objects alone; the store is marked by the caller. The limit is included: with
// incoming ids 4, 7 and 9 and a limit of 7, messages 4 and 7 turn read.
void ChatRoomImpl::readUpTo(std::int64_t message) {
    for (auto &[id, weak] : mMessages)
        if (auto live = weak.lock(); live && !live->isOutgoing() && id <= message)
            live->row().read = true;
}

std::shared_ptr<ChatMessageImpl> ChatRoomImpl::messageWithId(const std::string &messageId) {
    const auto manager = mManager.lock();
    if (!manager || messageId.empty())
        return nullptr;
    // Incoming messages are looked up first, so they win if the same id is stored in both
    // directions.
    for (const bool outgoing : {false, true})
        if (auto row = manager->store().findByMessageId(mRow.id, messageId, outgoing))
            return messageOf(std::move(*row));
    return nullptr;
}

std::shared_ptr<ChatMessage> ChatRoomImpl::createForwardMessage(std::shared_ptr<ChatMessage> message) {
    // The original may belong to another room; it is just read from, and its parts are copied.
    const auto original = std::dynamic_pointer_cast<ChatMessageImpl>(message);
    if (!original)
        return nullptr;
    auto forward = std::dynamic_pointer_cast<ChatMessageImpl>(createEmptyMessage());
    if (!forward)
        return nullptr;
    // A mark that only this side would show is left off.
    const auto manager = mManager.lock();
    forward->row().forwarded = manager && manager->usesCpim(shared_from_this());
    // Files already on the server travel as their description again; nothing is uploaded twice.
    for (const auto &content : original->contents())
        if (content->row().file) {
            // A copy of the row, so the original's part is not touched. The id is cleared because
            // the copy is a new part that the store has yet to number.
            auto row = content->row();
            row.id = 0;
            forward->addFileContent(std::make_shared<ContentImpl>(std::move(row)));
        }
    // The original's text parts arrive joined into one part, placed after the files.
    forward->addUtf8TextContent(original->getUtf8Text());
    return forward;
}

std::shared_ptr<ChatMessage> ChatRoomImpl::createVoiceRecordingMessage(std::shared_ptr<Recorder> recorder) {
    // The recorder must be closed, so that the size and duration read below are those of the
    // finished recording.
    if (!recorder || recorder->getState() != Recorder::State::Closed || recorder->getFile().empty())
        return nullptr;
    auto message = createEmptyMessage();
    if (!message)
        return nullptr;
    auto voice = ContentImpl::ofFile(recorder->getFile());
    // The voice mark also keeps the recording out of filesOf.
    voice->row().voice = true;
    voice->row().duration = recorder->getDuration();
    message->addFileContent(voice);
    return message;
}

// Builds new objects from the store at each call; they are not the part objects of live messages.
// Voice recordings belong to neither list.
std::list<std::shared_ptr<Content>> ChatRoomImpl::filesOf(bool media) const {
    std::list<std::shared_ptr<Content>> files;
    const auto manager = mManager.lock();
    if (!manager)
        return files;
    for (auto &row : manager->store().fileContents(mRow.id)) {
        if (row.voice)
            continue;
        // One comparison serves both lists: an "image" part is taken when media is true and passed
        // over when it is false, and an "application" part the other way round.
        if ((row.type == "image" || row.type == "video") == media)
            files.push_back(std::make_shared<ContentImpl>(std::move(row)));
    }
    return files;
}

std::list<std::shared_ptr<Content>> ChatRoomImpl::getMediaContents() const {
    return filesOf(true);
}

std::list<std::shared_ptr<Content>> ChatRoomImpl::getDocumentContents() const {
    return filesOf(false);
}

// A reply is tied to its original by message id alone, which getReplyMessage later looks up in the
// room, so a message without an id cannot be replied to.
std::shared_ptr<ChatMessage> ChatRoomImpl::createReplyMessage(std::shared_ptr<ChatMessage> message) {
    if (!message || message->getMessageId().empty())
        return nullptr;
    // A quote that only this side would show is no reply.
    if (const auto manager = mManager.lock(); !manager || !manager->usesCpim(shared_from_this()))
        return nullptr;
    auto reply = std::dynamic_pointer_cast<ChatMessageImpl>(createEmptyMessage());
    if (reply)
        reply->row().replyTo = message->getMessageId();
    return reply;
}

// The time moves forward only: with 100 stored, 90 and 100 are ignored and 130 is written. An old
// message arriving late does not set the room back.
void ChatRoomImpl::touch(time_t when) {
    if (when <= mRow.lastUpdateTime)
        return;
    mRow.lastUpdateTime = when;
    if (const auto manager = mManager.lock())
        manager->store().setLastUpdateTime(mRow.id, when);
}

// The new state is in place before the listeners run, so one that asks the room sees it. The
// pointer held here keeps the room alive should a listener let go of it.
void ChatRoomImpl::setState(State state) {
    if (mState == state)
        return;
    mState = state;
    auto self = shared_from_this();
    std::shared_ptr<ChatRoom> handle = self;
    mListeners.notify([&](ChatRoomListener &listener) { listener.onStateChanged(handle, state); });
}

} // namespace chat
} // namespace parlovox
