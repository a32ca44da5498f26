// End-to-end encryption of what rooms send: the account's keys at its key server, and each request sealed for
// every device of the room.
#include "chat/chat_manager.hh"

#include <algorithm>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>

#include "call/call_host.hh"
#include "chat/chat_room_impl.hh"
#include "chat/log_domain.hh"
#include "conference/identity.hh"
#include "e2e/account_authorization.hh"
#include "e2e/envelope.hh"
#include "logging/log.hh"

namespace parlovox::chat {

// Publishes an account's keys and seals outgoing requests for the members of a room. It all rests
// on keyServerOf, which turns an account into a server URL, a user identity and an authorization;
// nullopt, for a null account, no identity or an empty URL, means no end-to-end encryption. A
// request for an encrypted room goes through startSealed: mE2e seals the content, and the callback
// puts the envelope into the CPIM body before start sends it.
std::optional<e2e::KeyServerClient::Target> ChatManager::keyServerOf(const std::shared_ptr<Account> &account) const {
    const auto params = account ? account->getParams() : nullptr;
    const auto identity = params ? bareAddress(params->getIdentityAddress()) : nullptr;
    if (!identity || params->getKestServerUrl().empty())
        return std::nullopt;
    return e2e::KeyServerClient::Target{
        params->getKestServerUrl(), conference::identityOf(*identity),
        e2e::accountAuthorization(mHost.authStore(), identity->getUsername(), identity->getDomain())};
}

// With no key server, done gets false before this returns, so a caller must be ready for an
// immediate callback. An empty done is accepted.
void ChatManager::publishKeys(const std::shared_ptr<Account> &account, std::function<void(bool)> done) {
    if (auto target = keyServerOf(account))
        mE2e.publish(*target, std::move(done));
    else if (done)
        done(false);
}

bool ChatManager::endToEndAvailable(const std::shared_ptr<Account> &account) const {
    const auto target = keyServerOf(account);
    return target && mE2e.available(target->user);
}

std::string ChatManager::endToEndDeviceId(const std::shared_ptr<ChatRoomImpl> &room) {
    const auto target = room ? keyServerOf(accountOf(room->getLocalAddress())) : std::nullopt;
    return target ? mE2e.identities().device(target->user).id : std::string();
}

// Fills in the body only: request.contentType goes out as the caller set it.
void ChatManager::sendEnveloped(const std::shared_ptr<ChatRoomImpl> &room, MessageTransmission::Request request,
                                CpimMessage cpim, MessageTransmission::Done done) {
    if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted))) {
        startSealed(room, std::move(request), std::move(cpim), std::move(done));
        return;
    }
    request.body = writeCpim(cpim);
    start(std::move(request), std::move(done));
}

void ChatManager::startSealed(const std::shared_ptr<ChatRoomImpl> &room, MessageTransmission::Request request,
                              CpimMessage cpim, MessageTransmission::Done done) {
    const auto target = keyServerOf(accountOf(room->getLocalAddress()));
    const auto members = endToEndMembers(room);
    // The members include the local user, so a non-empty list is not enough: with only the user's
    // own entry, others is false and the message fails.
    const bool others = std::any_of(members.begin(), members.end(),
                                    [&](const auto &member) { return target && member.user != target->user; });
    if (!target || !others) {
        log(LogLevel::Warning, LogDomain,
            "message of " + room->getIdentifier() + " not sent: nobody to encrypt it for, or no key server");
        done(false);
        return;
    }
    std::weak_ptr<ChatManager> weak = weak_from_this();
    // Taken out before the call to seal: its arguments may be evaluated in any order, and the
    // lambda's capture moves cpim, which could leaves these strings empty.
    const std::string messageId = cpim.messageId;
    const std::string contentType = cpim.contentType;
    const std::string content = std::move(cpim.content);
    const int maxAge = mHost.callConfig().getInt("e2e", "device_list_max_age",
                                                 static_cast<int>(e2e::DeviceDirectory::DefaultMaxAge.count()));
    // A negative setting, such as -5, becomes 0.
    mE2e.setDeviceListMaxAge(std::chrono::seconds(std::max(0, maxAge)));
    mE2e.seal(*target, members, messageId, contentType, content,
              [weak, request = std::move(request), cpim = std::move(cpim),
               done = std::move(done)](std::optional<std::string> envelope) mutable {
                  // If the manager is gone by now, nothing is sent and done is not called.
                  const auto self = weak.lock();
                  if (!self)
                      return;
                  if (!envelope) {
                      log(LogLevel::Warning, LogDomain, "message not sent: it cannot be encrypted for the room");
                      done(false);
                      return;
                  }
                  // seal was given the real content type; the wrapper now names the envelope's,
                  // and its other fields stay as the caller set them.
                  cpim.contentType = e2e::EnvelopeType;
                  cpim.content = std::move(*envelope);
                  request.body = writeCpim(cpim);
                  self->start(std::move(request), std::move(done));
              });
}

} // namespace parlovox::chat
