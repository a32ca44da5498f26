/*
 * Keeps a chat message as a live object over its stored row and builds the history entries made
 * from such rows. A message holds its room weakly; work on the store or the network goes through
 * the room to its manager and is skipped, or gives an empty result, once either is gone. A row id
 * of 0 means not stored yet: parts can be added just then, and state and read marks stay in
 * memory. A state change goes to the row, the store, the listeners and last the manager.
 */
#include "chat/chat_message_impl.hh"

#include <algorithm>

#include <parlovox/address.hh>
#include <parlovox/participant.hh>

#include "address/address_impl.hh"
#include "chat/chat_manager.hh"
#include "chat/chat_message_reaction_impl.hh"
#include "chat/chat_room_impl.hh"
#include "chat/content_impl.hh"
#include "chat/log_domain.hh"
#include "chat/room_conference.hh"
#include "logging/log.hh"
#include "text/numbers.hh"

namespace parlovox {

ChatMessage::~ChatMessage() = default;
Content::~Content() = default;
EventLog::~EventLog() = default;

namespace chat {

namespace {

// The room's own address when the stored text names it, as it does for both ends of most messages of a room: a
// loaded history then holds no copy of them per message.
std::shared_ptr<const Address> addressOf(const std::string &text, const std::shared_ptr<ChatRoomImpl> &room) {
    if (text.empty())
        return nullptr;
    // The match is on the exact text asString() gives, the same form setAddresses writes. Anyone
    // who is neither end of the room, such as another member of a conference, gets an address
    // parsed from the text.
    if (room)
        for (auto end : {room->getLocalAddress(), room->getPeerAddress()})
            if (end && end->asString() == text)
                return end;
    return address::AddressImpl::parse(text);
}

} // namespace

ChatMessageImpl::ChatMessageImpl(std::weak_ptr<ChatRoomImpl> room, MessageRow row)
    : mRoom(std::move(room)), mRow(std::move(row)) {
    mContents.reserve(mRow.contents.size());
    // Each part's row moves into its ContentImpl, which owns it from here on; contentRows()
    // collects the rows again when they are needed.
    for (auto &content : mRow.contents)
        mContents.push_back(std::make_shared<ContentImpl>(std::move(content)));
    // Without a room the addresses are still parsed, just not shared. A message from
    // createEmptyMessage has both texts empty, so both addresses stay null until setAddresses is
    // called.
    const auto owner = mRoom.lock();
    mFrom = addressOf(mRow.fromAddress, owner);
    mTo = addressOf(mRow.toAddress, owner);
    // The addresses answer from here on; a row is written again only by setAddresses, which gives it the texts back.
    // Swapped out, as the parts' rows: cleared or assigned, they would keep their buffers for the message's life.
    std::string().swap(mRow.fromAddress);
    std::string().swap(mRow.toAddress);
    std::vector<ContentRow>().swap(mRow.contents);
}

// Sets the objects the getters return and the row's texts together, so the two cannot disagree. A
// null address becomes an empty text, which addressOf reads back as null.
void ChatMessageImpl::setAddresses(std::shared_ptr<const Address> from, std::shared_ptr<const Address> to) {
    mFrom = std::move(from);
    mTo = std::move(to);
    mRow.fromAddress = mFrom ? mFrom->asString() : std::string();
    mRow.toAddress = mTo ? mTo->asString() : std::string();
}

std::list<std::shared_ptr<Content>> ChatMessageImpl::getContents() const {
    return {mContents.begin(), mContents.end()};
}

// The parts are fixed once the message has a row: with a non-zero id the call is dropped and the
// caller is not told.
void ChatMessageImpl::addUtf8TextContent(const std::string &text) {
    if (mRow.id != 0)
        return;
    mContents.push_back(std::make_shared<ContentImpl>(ContentRow::text(text)));
}

// Refused are a stored message, a content that is not a ContentImpl, and an object already
// attached. The search compares pointers, so two objects naming the same path both go in. All
// checks come before the first write to the content's row, which leaves a refused content as it
// was.
void ChatMessageImpl::addFileContent(std::shared_ptr<Content> content) {
    auto file = std::dynamic_pointer_cast<ContentImpl>(content);
    if (mRow.id != 0 || !file || std::find(mContents.begin(), mContents.end(), file) != mContents.end())
        return;
    auto &row = file->row();
    // An empty path passes, so a file known by its description alone can be attached.
    if (!row.filePath.empty() && !ContentImpl::isRegularFile(row.filePath)) {
        log(LogLevel::Warning, LogDomain, "file not attached: " + row.filePath + " is not a regular file");
        return;
    }
    row.file = true;
    // What the composer left open comes from the file itself.
    if (!row.filePath.empty()) {
        const auto described = ContentImpl::ofFile(row.filePath);
        if (row.name.empty())
            row.name = described->row().name;
        if (row.fileSize == 0)
            row.fileSize = described->row().fileSize;
        // Type and subtype are replaced as a pair: with type "image" and no subtype, both come
        // from the file, so the two sources are not mixed.
        if (row.type.empty() || row.subtype.empty()) {
            row.type = described->row().type;
            row.subtype = described->row().subtype;
        }
    }
    // The caller's own object is kept, not a copy; what was filled in above shows through the
    // caller's pointer too.
    mContents.push_back(std::move(file));
}

// Joined in part order with nothing between them: "ab" and "cd" give "abcd". A message of files
// alone gives an empty string.
std::string ChatMessageImpl::body() const {
    std::string text;
    for (const auto &content : mContents)
        if (content->isText())
            text += content->row().body;
    return text;
}

std::vector<ContentRow> ChatMessageImpl::contentRows() const {
    std::vector<ContentRow> rows;
    for (const auto &content : mContents)
        rows.push_back(content->row());
    return rows;
}

// Ids are matched by position, so the rows must come in the order contentRows() gave them, with no
// part added or removed in between.
void ChatMessageImpl::stored(const std::vector<ContentRow> &rows) {
    for (std::size_t i = 0; i < rows.size() && i < mContents.size(); ++i)
        mContents[i]->row().id = rows[i].id;
}

// The content must be one of this message's own part objects, compared by pointer. A content
// describing the same file but made elsewhere, such as those ChatRoomImpl::filesOf lists, gives
// false.
bool ChatMessageImpl::downloadContent(std::shared_ptr<Content> content) {
    const auto file = std::dynamic_pointer_cast<ContentImpl>(content);
    const auto room = mRoom.lock();
    const auto manager = room ? room->manager() : nullptr;
    if (!manager || !file || std::find(mContents.begin(), mContents.end(), file) == mContents.end() ||
        !file->isFileTransfer())
        return false;
    return manager->download(shared_from_this(), file, file->downloadTarget());
}

void ChatMessageImpl::cancelFileTransfer() {
    const auto room = mRoom.lock();
    if (const auto manager = room ? room->manager() : nullptr)
        manager->cancelFileTransfer(*this);
}

// With several files, the first in part order is the one reported.
std::shared_ptr<Content> ChatMessageImpl::getFileTransferInformation() const {
    for (const auto &content : mContents)
        if (content->row().file)
            return content;
    return nullptr;
}

bool ChatMessageImpl::hasConferenceInvitationContent() const {
    return std::any_of(mContents.begin(), mContents.end(), [](const auto &content) { return content->isIcalendar(); });
}

std::string ChatMessageImpl::getUtf8Text() const {
    return body();
}

void ChatMessageImpl::send() {
    const auto room = mRoom.lock();
    const auto manager = room ? room->manager() : nullptr;
    if (!manager || !mRow.outgoing)
        return;
    manager->send(shared_from_this());
}

// Outgoing messages count as read from the start, and a second call returns here, so the notice
// and the countdown below are not repeated.
void ChatMessageImpl::markAsRead() {
    if (mRow.outgoing || mRow.read)
        return;
    // Set before the manager is looked up: a message without a row or a living room still turns
    // read in memory.
    mRow.read = true;
    const auto room = mRoom.lock();
    const auto manager = room ? room->manager() : nullptr;
    if (!manager || mRow.id == 0)
        return;
    manager->store().markRead(mRow.id);
    if (mRow.imdn & ImdnDisplay)
        manager->sendNotice(room, mRow.messageId, ImdnNotice::Kind::Displayed);
    manager->startCountdown(shared_from_this());
}

// Nothing is stored or sent until send() is called on the result, which holds this message weakly.
std::shared_ptr<ChatMessageReaction> ChatMessageImpl::createReaction(const std::string &utf8Body) {
    const auto room = mRoom.lock();
    std::shared_ptr<const Address> me = room ? room->getLocalAddress() : mFrom;
    return std::make_shared<ChatMessageReactionImpl>(weak_from_this(), utf8Body, std::move(me));
}

// Read from the store at each call, with new objects each time. A row whose address does not parse
// is left out.
std::list<std::shared_ptr<const ChatMessageReaction>> ChatMessageImpl::getReactions() const {
    std::list<std::shared_ptr<const ChatMessageReaction>> reactions;
    const auto room = mRoom.lock();
    const auto manager = room ? room->manager() : nullptr;
    if (!manager || mRow.id == 0)
        return reactions;
    // In a const method shared_from_this() gives a pointer to const, but a reaction needs a
    // mutable message to send through.
    auto self = std::const_pointer_cast<ChatMessageImpl>(shared_from_this());
    for (auto &row : manager->store().reactions(mRow.id))
        if (auto from = address::AddressImpl::parse(row.fromAddress))
            reactions.push_back(std::make_shared<ChatMessageReactionImpl>(self, std::move(row.body), std::move(from)));
    return reactions;
}

std::shared_ptr<const ChatMessageReaction> ChatMessageImpl::getOwnReaction() const {
    const auto room = mRoom.lock();
    if (!room)
        return nullptr;
    for (auto &reaction : getReactions())
        if (reaction->getFromAddress()->weakEqual(room->getLocalAddress()))
            return reaction;
    return nullptr;
}

std::shared_ptr<ChatMessage> ChatMessageImpl::getReplyMessage() const {
    const auto room = mRoom.lock();
    return room && !mRow.replyTo.empty() ? room->messageWithId(mRow.replyTo) : nullptr;
}

std::shared_ptr<ChatRoom> ChatMessageImpl::getChatRoom() const {
    return mRoom.lock();
}

// Setting the present state again does nothing, so listeners hear of real changes. The store is
// written before they run: a listener that reads a stored message's state back finds the new one.
void ChatMessageImpl::changeState(State state) {
    if (static_cast<State>(mRow.state) == state)
        return;
    mRow.state = static_cast<int>(state);
    const auto room = mRoom.lock();
    if (const auto manager = room ? room->manager() : nullptr; manager && mRow.id != 0)
        manager->store().setState(mRow.id, mRow.state);
    // Also keeps the message alive should a listener drop the last other pointer to it.
    auto self = shared_from_this();
    std::shared_ptr<ChatMessage> handle = self;
    mListeners.notify([&](ChatMessageListener &listener) { listener.onMsgStateChanged(handle, state); });
    // The manager is asked for again after the listeners have run, as they may have changed what
    // is still there.
    if (const auto manager = room ? room->manager() : nullptr)
        manager->messageStateChanged(self, state);
}

// A notice row uses the message fields in its own way: fromAddress is the participant, toAddress
// the device and noticeText the subject.
NoticeEventLog::NoticeEventLog(std::int64_t room, const MessageRow &row)
    : mRoom(room), mRowId(row.id), mType(static_cast<Type>(row.notice)), mTime(row.time),
      mLifetime(row.ephemeralLifetime), mSubject(row.noticeText) {
    if (!row.fromAddress.empty())
        mParticipant = address::AddressImpl::parse(row.fromAddress);
    if (!row.toAddress.empty())
        mDevice = address::AddressImpl::parse(row.toAddress);
    // Here the text is a number, not a subject: "3" gives event type 3 and an empty subject. Text
    // that does not parse gives 0, for which no faulty device is reported.
    if (mType == Type::ConferenceSecurityEvent) {
        mSecurityEvent = text::parseNumber<int>(row.noticeText).value_or(0);
        mSubject.clear();
    }
}

// A higher rank is further along, so progress can be compared with <. States not listed, such as
// Idle, rank 0; a rank of 2 or more means the server took the message.
int deliveryRank(ChatMessage::State state) {
    switch (state) {
    case ChatMessage::State::NotDelivered:
        return 1;
    case ChatMessage::State::Delivered:
        return 2;
    case ChatMessage::State::DeliveredToUser:
        return 3;
    case ChatMessage::State::Displayed:
        return 4;
    default:
        return 0;
    }
}

// A participant without a stored state counts as Delivered since the message's own time. With
// members A and B and one stored row, A at Displayed, asking for Displayed finds A, and asking for
// Delivered finds B.
std::list<std::shared_ptr<const ParticipantImdnState>> ChatMessageImpl::getParticipantsByImdnState(State state) const {
    std::list<std::shared_ptr<const ParticipantImdnState>> found;
    const auto room = mRoom.lock();
    const auto manager = room ? room->manager() : nullptr;
    const auto *conference = room ? room->conference() : nullptr;
    // Only what the server took has participants' states.
    if (!manager || !conference || !mRow.outgoing || mRow.id == 0 || deliveryRank(getState()) < 2)
        return found;
    const auto told = manager->store().imdnStates(mRow.id);
    // Goes by the present members, so a stored state of someone no longer in the room is not
    // listed.
    for (const auto &participant : conference->participants()) {
        const std::string entity = conference->entityOf(participant);
        auto mine = std::find_if(told.begin(), told.end(), [&](const auto &row) { return row.participant == entity; });
        const auto now = mine == told.end() ? State::Delivered : static_cast<State>(mine->state);
        if (now == state)
            found.push_back(std::make_shared<ParticipantImdnStateImpl>(participant, now,
                                                                       mine == told.end() ? mRow.time : mine->time));
    }
    return found;
}

// Held weakly because the entry holds the message strongly: a strong pointer back would keep both
// alive for good.
std::shared_ptr<EventLog> ChatMessageImpl::event() {
    if (auto existing = mEvent.lock())
        return existing;
    auto made = std::make_shared<MessageEventLog>(shared_from_this());
    mEvent = made;
    return made;
}

} // namespace chat
} // namespace parlovox
