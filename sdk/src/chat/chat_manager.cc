// The chat manager's rooms, the accounts they belong to and the requests that carry what they send; its other jobs
// each have a file of their own beside this one.
#include "chat/chat_manager.hh"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <utility>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>

#include "address/address_impl.hh"
#include "call/call_host.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "chat/message_transmission.hh"
#include "chat/room_conference.hh"
#include "logging/log.hh"
#include "sip/contact.hh"

namespace parlovox::chat {

namespace {

// obtain() gives these bits to the rooms it creates. They leave out Conference, which is the bit
// load() tests, so after a restart such a row goes back through make() and not makeConference().
unsigned basicCapabilities() {
    return static_cast<unsigned>(ChatRoom::Capabilities::Basic) |
           static_cast<unsigned>(ChatRoom::Capabilities::OneToOne);
}

} // namespace

// Goes through text and back, so the result is a new object and clean() never touches the caller's
// address. Null comes back for a null address and for one whose text does not parse, so callers
// test the result.
std::shared_ptr<Address> bareAddress(const std::shared_ptr<const Address> &address) {
    if (!address)
        return nullptr;
    auto bare = address::AddressImpl::parse(address->asStringUriOnly());
    if (bare)
        bare->clean();
    return bare;
}

// Members are initialised in the order the header declares them: mDb takes over db before mStore
// and mE2e read mDb. http is copied into mFiles because mE2e needs it as well.
ChatManager::ChatManager(call::CallHost &host, std::shared_ptr<storage::Database> db,
                         std::function<http::Client &()> http, std::string partFolder)
    : mHost(host), mDb(std::move(db)), mStore(mDb), mFiles(*this, http, std::move(partFolder)), mE2e(mDb, http) {}

// Requests still waiting are answered with false while the members exist. weak_from_this() no
// longer locks at this point, so tasks posted earlier through it do nothing.
ChatManager::~ChatManager() {
    stackStopping();
}

// Cannot move into the constructor: make() hands weak_from_this() to each room, and that is empty
// until a shared_ptr owns the manager.
void ChatManager::load() {
    // Before any message is read: none may stay in a transfer that no longer runs.
    mStore.recoverInterruptedTransfers();
    // The Conference bit decides which maker takes the row. A row that yields no room is logged
    // and skipped, and the rest still load.
    for (auto &row : mStore.rooms())
        if (!(row.capabilities & static_cast<unsigned>(ChatRoom::Capabilities::Conference)
                  ? makeConference(std::move(row))
                  : make(std::move(row))))
            log(LogLevel::Warning, LogDomain, "a stored chat room has unreadable addresses");
    // tick() and nextDue() look only at this value, so countdowns begun in an earlier run would go
    // unnoticed without it.
    mNextExpiry = mStore.nextExpiry();
}

std::shared_ptr<ChatRoomImpl> ChatManager::roomById(std::int64_t id) const {
    for (const auto &room : mRooms)
        if (room->storageId() == id)
            return room;
    return nullptr;
}

// Shared by load() and obtain(): it only builds the object and adds it to mRooms. Storing the row
// and telling the listeners is left to the caller.
std::shared_ptr<ChatRoomImpl> ChatManager::make(RoomRow row) {
    auto local = address::AddressImpl::parse(row.localAddress);
    auto peer = address::AddressImpl::parse(row.peerAddress);
    if (!local || !peer)
        return nullptr;
    // Read before the row is moved into the room below.
    const auto state = static_cast<ChatRoom::State>(row.state);
    auto room = std::make_shared<ChatRoomImpl>(weak_from_this(), std::move(row), std::move(local), std::move(peer));
    room->setState(state);
    mRooms.push_back(room);
    return room;
}

std::shared_ptr<ChatRoomImpl> ChatManager::find(const std::shared_ptr<const Address> &local,
                                                const std::shared_ptr<const Address> &peer) const {
    if (!local || !peer)
        return nullptr;
    for (const auto &room : mRooms)
        if (room->getLocalAddress()->weakEqual(local) && room->getPeerAddress()->weakEqual(peer))
            return room;
    return nullptr;
}

std::list<std::shared_ptr<ChatRoom>> ChatManager::roomsOf(const std::shared_ptr<const Address> &local) const {
    std::vector<std::shared_ptr<ChatRoomImpl>> found;
    // An address that is null or does not parse gives an empty list, not an error.
    if (const auto bare = bareAddress(local))
        std::copy_if(mRooms.begin(), mRooms.end(), std::back_inserter(found),
                     [&](const auto &room) { return room->getLocalAddress()->weakEqual(bare); });
    // Stable, so rooms with equal update times keep their order in mRooms.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a->getLastUpdateTime() > b->getLastUpdateTime(); });
    return {found.begin(), found.end()};
}

std::list<std::shared_ptr<ChatRoom>> ChatManager::roomsOf(const std::shared_ptr<const Address> &local,
                                                          std::string_view text) {
    auto rooms = roomsOf(local);
    if (text.empty())
        return rooms;
    const auto matching = mStore.roomsMatching(text);
    // The store is searched by text alone, so its ids may belong to other local addresses; only
    // rooms in both sets stay. Erasing in place keeps the newest-first order.
    std::erase_if(rooms, [&](const auto &room) {
        const auto id = std::static_pointer_cast<ChatRoomImpl>(room)->storageId();
        return std::find(matching.begin(), matching.end(), id) == matching.end();
    });
    return rooms;
}

std::shared_ptr<ChatRoomImpl> ChatManager::obtain(const std::shared_ptr<const Address> &local,
                                                  const std::shared_ptr<const Address> &peer, Announce announce) {
    const auto bareLocal = bareAddress(local);
    const auto barePeer = bareAddress(peer);
    if (!bareLocal || !barePeer || !bareLocal->isValid() || !barePeer->isValid())
        return nullptr;
    if (auto existing = find(bareLocal, barePeer))
        return existing;
    RoomRow row;
    row.localAddress = bareLocal->asString();
    row.peerAddress = barePeer->asString();
    // Local first, then peer: swapping the two addresses names a different room.
    row.identifier = row.localAddress + "~" + row.peerAddress;
    row.capabilities = basicCapabilities();
    row.creationTime = std::time(nullptr);
    row.lastUpdateTime = row.creationTime;
    // Stored before the object is made, so a failed insert leaves nothing in mRooms and no
    // listener hears of a room.
    if (!mStore.insertRoom(row)) {
        log(LogLevel::Error, LogDomain, "cannot store the chat room " + row.identifier);
        return nullptr;
    }
    auto room = make(std::move(row));
    if (!room)
        return nullptr;
    log(LogLevel::Message, LogDomain, "chat room " + room->getIdentifier() + " created");
    auto tell = [this, room] {
        auto core = mHost.coreHandle();
        std::shared_ptr<ChatRoom> handle = room;
        mHost.notifyCoreListeners(
            [&](CoreListener &listener) { listener.onChatRoomStateChanged(core, handle, ChatRoom::State::Created); });
    };
    if (announce == Announce::Now) {
        tell();
    } else {
        // Later, so that whoever asked for the room holds it before it is told as created.
        std::weak_ptr<ChatManager> weak = weak_from_this();
        // tell uses this, so it is skipped when the manager has gone by then. Its own copy of room
        // keeps the room alive until it runs.
        mHost.postToCore([weak, tell] {
            if (weak.lock())
                tell();
        });
    }
    return room;
}

void ChatManager::remove(const std::shared_ptr<ChatRoomImpl> &room) {
    // A room that is not held here, such as one already removed, is left alone, so Deleted is not
    // reported a second time.
    if (std::find(mRooms.begin(), mRooms.end(), room) == mRooms.end())
        return;
    // A conference room's server would go on relaying to a room that is no more: the user leaves it first.
    if (auto *conference = room->conference()) {
        room->leave();
        conference->abandon();
    }
    // Its messages go first, so that none of them still sends or receives a file.
    room->deleteHistory();
    mStore.deleteRoom(room->storageId());
    // Taken out before the core's listeners are told below, so a lookup made from one of them no
    // longer finds the room.
    std::erase(mRooms, room);
    log(LogLevel::Message, LogDomain, "chat room " + room->getIdentifier() + " deleted");
    room->setState(ChatRoom::State::Deleted);
    dropHeld(room);
    mEarly.erase(room->storageId());
    auto core = mHost.coreHandle();
    std::shared_ptr<ChatRoom> handle = room;
    mHost.notifyCoreListeners(
        [&](CoreListener &listener) { listener.onChatRoomStateChanged(core, handle, ChatRoom::State::Deleted); });
}

std::shared_ptr<Account> ChatManager::accountOf(const std::shared_ptr<const Address> &local) const {
    if (!local)
        return nullptr;
    for (const auto &account : mHost.callAccounts()) {
        const auto params = account->getParams();
        const auto identity = params ? params->getIdentityAddress() : nullptr;
        // The user name must match in any case; after that the same domain is enough where weak
        // equality fails. An identity with port 5070 thus still matches a local address without a
        // port. The first match in account order wins.
        if (identity && identity->getUsername() == local->getUsername() &&
            (identity->weakEqual(local) || identity->getDomain() == local->getDomain()))
            return account;
    }
    return nullptr;
}

std::shared_ptr<Account> ChatManager::defaultAccount() const {
    return mHost.callDefaultAccount();
}

void ChatManager::tick(std::chrono::steady_clock::time_point now) {
    // Whole seconds: a message goes once the second of its expiry is over, never before its lifetime.
    if (const time_t seconds = std::time(nullptr); mNextExpiry != 0 && seconds > mNextExpiry)
        deleteExpired(seconds - 1);
    const auto idle = composingTimes().idle;
    // A copy, because the calls in the loop can reach code that adds or removes rooms, which would
    // invalidate iterators into mRooms.
    const auto rooms = mRooms;
    for (const auto &room : rooms) {
        auto &composing = room->composing();
        if (composing.lastKeystroke && now - *composing.lastKeystroke >= idle) {
            // Cleared before sending, so one pause in typing is announced once and not again at
            // the next tick.
            composing.lastKeystroke.reset();
            sendComposing(room, false, 0);
        }
        if (composing.remoteUntil && now >= *composing.remoteUntil)
            remoteComposing(room, false);
    }
}

std::optional<std::chrono::steady_clock::time_point> ChatManager::nextDue() const {
    std::optional<std::chrono::steady_clock::time_point> due;
    const auto consider = [&due](std::optional<std::chrono::steady_clock::time_point> when) {
        if (when && (!due || *when < *due))
            due = when;
    };
    if (mNextExpiry != 0) {
        // The extra second matches the strict comparison in tick(): with an expiry of 100 and a
        // clock at 98, 3 seconds are left, which leads to 101. An expiry already past gives 0, so
        // it is due at once.
        const auto left = std::chrono::seconds(std::max<time_t>(0, mNextExpiry + 1 - std::time(nullptr)));
        consider(std::chrono::steady_clock::now() + left);
    }
    const auto idle = composingTimes().idle;
    for (const auto &room : mRooms) {
        const auto &composing = room->composing();
        if (composing.lastKeystroke)
            consider(*composing.lastKeystroke + idle);
        consider(composing.remoteUntil);
    }
    return due;
}

// False also for no account or one that does not register, since waiting would never end.
// Refreshing counts as registered.
bool ChatManager::waitsForRegistration(const std::shared_ptr<Account> &account) const {
    const auto params = account ? account->getParams() : nullptr;
    if (!params || !params->registerEnabled())
        return false;
    const auto state = account->getState();
    return state != RegistrationState::Ok && state != RegistrationState::Refreshing;
}

MessageTransmission::Request ChatManager::requestTo(const std::shared_ptr<ChatRoomImpl> &room) const {
    MessageTransmission::Request request;
    request.requestUri = room->getPeerAddress()->asStringUriOnly();
    request.from = address::headerText(*room->getLocalAddress());
    request.to = address::headerText(*room->getPeerAddress());
    auto account = accountOf(room->getLocalAddress());
    // The default account lends only its route; From stays the room's own local address.
    if (!account)
        account = defaultAccount();
    if (const auto params = account ? account->getParams() : nullptr) {
        // The first configured route wins, then the server address; with neither, route stays
        // unset.
        const auto routes = params->getRoutesAddresses();
        if (!routes.empty())
            request.route = sip::routeHeader(routes.front()->asStringUriOnly());
        else if (const auto server = params->getServerAddress())
            request.route = sip::routeHeader(server->asStringUriOnly());
    }
    return request;
}

void ChatManager::askForRooms(const std::shared_ptr<Account> &account) {
    const auto params = account->getParams();
    const auto identity = params ? bareAddress(params->getIdentityAddress()) : nullptr;
    const std::string factory = params ? params->getConferenceFactoryUri() : std::string();
    // The insert comes last on purpose: an account without identity or factory is not marked as
    // asked, so it can still ask once it has both. The key is the bare identity, so two accounts
    // sharing one ask once.
    if (!identity || factory.empty() || !mRoomsAsked.insert(identity->asStringUriOnly()).second)
        return;
    MessageTransmission::Request request;
    request.requestUri = factory;
    request.from = address::headerText(*identity);
    request.to = factory;
    const auto routes = params->getRoutesAddresses();
    if (!routes.empty())
        request.route = sip::routeHeader(routes.front()->asStringUriOnly());
    else if (const auto server = params->getServerAddress())
        request.route = sip::routeHeader(server->asStringUriOnly());
    request.contentType = std::string(focus::ChatRoomsRequestType);
    const std::string user = identity->asStringUriOnly();
    start(std::move(request), [user](bool success) {
        if (!success)
            log(LogLevel::Message, LogDomain, "the chat factory did not list the rooms of " + user);
    });
}

bool ChatManager::usesCpim(const std::shared_ptr<const ChatRoomImpl> &room) const {
    if (room->conference())
        return true;
    // Unlike requestTo(), there is no fallback to the default account: a basic room without an
    // account of its own sends plain bodies.
    const auto account = accountOf(room->getLocalAddress());
    const auto params = account ? account->getParams() : nullptr;
    return params && params->cpimInBasicChatRoomEnabled();
}

void ChatManager::start(MessageTransmission::Request request, MessageTransmission::Done done) {
    if (!mHost.sipStack()) {
        log(LogLevel::Warning, LogDomain, "MESSAGE not sent: the SIP stack is not running");
        // done runs inside this call here, so a caller must be ready for its answer before start()
        // returns.
        done(false);
        return;
    }
    auto transmission = std::make_unique<MessageTransmission>(*this, std::move(request), std::move(done));
    // Taken before ownership moves into mSending; the object itself stays put when the vector
    // grows.
    auto *started = transmission.get();
    mSending.push_back(std::move(transmission));
    started->start();
}

void ChatManager::finished(MessageTransmission *transmission) {
    // Not now: the transmission is still inside its own event.
    std::weak_ptr<ChatManager> weak = weak_from_this();
    // The pointer is only compared, never followed, because stackStopping() may have destroyed the
    // transmission by then.
    mHost.postToCore([weak, transmission] {
        if (auto self = weak.lock())
            std::erase_if(self->mSending, [&](const auto &held) { return held.get() == transmission; });
    });
}

void ChatManager::stackStopping() {
    mFiles.cancelAll();
    for (const auto &room : mRooms)
        if (auto *conference = room->conference()) {
            conference->abandon();
            dropHeld(room);
        }
    mEarly.clear();
    // Moved out first, so a done callback that changes mSending cannot disturb this loop. The
    // destructor comes through here too and then finds the list already emptied.
    auto sending = std::exchange(mSending, {});
    std::vector<MessageTransmission::Done> unanswered;
    for (auto &transmission : sending)
        if (auto done = transmission->abandon())
            unanswered.push_back(std::move(done));
    // Answered only after every transmission is abandoned, so no callback runs while another is
    // still active. The transmissions themselves live until the function returns.
    for (auto &done : unanswered)
        done(false);
}

} // namespace parlovox::chat
