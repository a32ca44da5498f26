#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/conference_params.hh>

#include "chat/chat_manager.hh"
#include "chat/chat_room_impl.hh"
#include "core/core_impl.hh"
#include "e2e/end_to_end.hh"
#include "logging/log.hh"
#include "sip/stack.hh"
#include "storage/database.hh"

namespace parlovox::core {

chat::ChatManager &CoreImpl::chats() const {
    if (!mChats) {
        std::vector<storage::Schema> schemas{chat::ChatStore::schema()};
        for (auto &schema : e2e::EndToEnd::schemas())
            schemas.push_back(std::move(schema));
        auto db = areaDatabase(schemas);
        auto *self = const_cast<CoreImpl *>(this);
        call::CallHost &host = *self;
        // Files travel over the core's HTTP client, which iterate polls.
        mChats = std::make_shared<chat::ChatManager>(
            host, std::move(db), [self]() -> http::Client & { return self->httpClient(); }, partFileFolder());
        mChats->load();
        mChats->watchTrust();
    }
    return *mChats;
}

void CoreImpl::attachChatToStack() {
    mStack->setMessageHandler([this](nua_handle_t *handle, const sip_t *sip) { chats().takeMessage(handle, sip); });
}

void CoreImpl::chatStackStopping() {
    if (mChats)
        mChats->stackStopping();
}

void CoreImpl::chatAccountRegistered(const std::shared_ptr<Account> &account) {
    // The store is opened if need be: messages may wait from an earlier run.
    chats().accountRegistered(account);
}

void CoreImpl::chatTick() {
    if (mChats)
        mChats->tick(std::chrono::steady_clock::now());
}

std::optional<std::chrono::steady_clock::time_point> CoreImpl::chatNextDue() const {
    return mChats ? mChats->nextDue() : std::nullopt;
}

std::list<std::shared_ptr<ChatRoom>> CoreImpl::chatRoomsOf(const std::shared_ptr<const Address> &identity) const {
    return chats().roomsOf(identity);
}

std::list<std::shared_ptr<ChatRoom>> CoreImpl::chatRoomsOf(const std::shared_ptr<const Address> &identity,
                                                           const std::string &text) const {
    return chats().roomsOf(identity, text);
}

int CoreImpl::getUnreadChatMessageCountFromActiveLocals() const {
    int unread = 0;
    for (const auto &account : getAccountList())
        unread += account->getUnreadChatMessageCount();
    return unread;
}

std::shared_ptr<ConferenceParams> CoreImpl::createConferenceParams(std::shared_ptr<Conference> conference) {
    (void)conference;
    return std::make_shared<ConferenceParams>();
}

namespace {

// Only what SIP MESSAGE can carry: one peer, no group, no end-to-end encryption.
bool asksForBasicChat(const std::shared_ptr<const ConferenceParams> &params) {
    if (!params)
        return true;
    const auto chat = params->getChatParams();
    return chat && chat->getBackend() == static_cast<int>(ChatRoom::Backend::Basic) && !params->groupEnabled() &&
           params->getSecurityLevel() < 2;
}

// A room at the account's chat conference server, end-to-end encrypted when its security level says so.
bool asksForConferenceChat(const std::shared_ptr<const ConferenceParams> &params) {
    const auto chat = params ? params->getChatParams() : nullptr;
    return chat && chat->getBackend() == static_cast<int>(ChatRoom::Backend::Conference);
}

// Whether a room asked for at security level 2 is sealed. A group of an account without a key server is made in
// clear, and says so (no Encrypted capability): nobody could ever open what it sealed. An account that has a key
// server keeps its groups sealed, also while that server does not answer.
bool asksForEncryption(const std::shared_ptr<const ConferenceParams> &params, const std::shared_ptr<Account> &account) {
    if (params->getSecurityLevel() < 2)
        return false;
    const auto accountParams = account ? account->getParams() : nullptr;
    return !params->groupEnabled() || (accountParams && !accountParams->getKestServerUrl().empty());
}

std::shared_ptr<const Address> identityOf(const std::shared_ptr<Account> &account) {
    const auto params = account ? account->getParams() : nullptr;
    return params ? params->getIdentityAddress() : nullptr;
}

} // namespace

std::shared_ptr<ChatRoom> CoreImpl::createChatRoom(std::shared_ptr<ConferenceParams> params,
                                                   const std::list<std::shared_ptr<Address>> &participants) {
    if (asksForConferenceChat(params))
        return createConferenceChatRoom(params, participants);
    if (!params || !asksForBasicChat(params) || participants.size() != 1 || !participants.front())
        return nullptr;
    const auto local = identityOf(params->getAccount() ? params->getAccount() : getDefaultAccount());
    if (!local)
        return nullptr;
    return chats().obtain(local, participants.front(), chat::ChatManager::Announce::NextIterate);
}

std::shared_ptr<ChatRoom> CoreImpl::createConferenceChatRoom(std::shared_ptr<ConferenceParams> params,
                                                             const std::list<std::shared_ptr<Address>> &participants) {
    const auto account = params->getAccount() ? params->getAccount() : getDefaultAccount();
    const bool encrypted = asksForEncryption(params, account);
    const bool oneToOne = !params->groupEnabled();
    if (!encrypted && params->getSecurityLevel() >= 2)
        log(LogLevel::Message, "chat",
            "the account has no key server: the group is made without end-to-end encryption");
    if (encrypted && oneToOne && !chats().endToEndAvailable(account)) {
        // Interop mode: a two-party room still works as a basic one, which sends nothing the user took as sealed.
        log(LogLevel::Message, "chat", "end-to-end encryption is not available: a basic room is made instead");
        const auto local = identityOf(account);
        if (!local || participants.size() != 1 || !participants.front())
            return nullptr;
        return chats().obtain(local, participants.front(), chat::ChatManager::Announce::NextIterate);
    }
    // The room asked for again is the one made before, also while it is still being made.
    const auto existing = chats().findConferenceRoom(identityOf(account), participants, oneToOne, encrypted);
    if (existing && existing->takesMessages())
        return existing;
    return chats().createConferenceRoom(account, params->getSubject(), participants, oneToOne, encrypted);
}

std::shared_ptr<ChatRoom> CoreImpl::searchChatRoom(std::shared_ptr<ConferenceParams> params,
                                                   std::shared_ptr<const Address> local,
                                                   std::shared_ptr<const Address> remote,
                                                   const std::list<std::shared_ptr<Address>> &participants) const {
    if (asksForConferenceChat(params) && !participants.empty())
        return chats().findConferenceRoom(
            local ? local : identityOf(getDefaultAccount()), participants, !params->groupEnabled(),
            asksForEncryption(params, params->getAccount() ? params->getAccount() : getDefaultAccount()));
    if (!asksForBasicChat(params))
        return nullptr;
    if (!remote && participants.size() == 1)
        remote = participants.front();
    if (!local)
        local = identityOf(getDefaultAccount());
    return chats().find(chat::bareAddress(local), chat::bareAddress(remote));
}

void CoreImpl::deleteChatRoom(std::shared_ptr<ChatRoom> room) {
    if (auto impl = std::dynamic_pointer_cast<chat::ChatRoomImpl>(room))
        chats().remove(impl);
}

bool CoreImpl::kestX3DhAvailable() const {
    const auto account = getDefaultAccount();
    return account && chats().endToEndAvailable(account);
}

bool CoreImpl::kestX3DhEnabled() const {
    return getConfig()->getBool("e2e", "enabled", true) && kestX3DhAvailable();
}

} // namespace parlovox::core
