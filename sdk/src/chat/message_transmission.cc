/*
 * Sends one SIP MESSAGE and reports its outcome through a callback. start() picks a Call-ID and
 * transmits; the final answer arrives in onNuaEvent, which either transmits again with credentials
 * or finishes. mDone also marks the request as pending: finishing and abandon() both empty it, and
 * events that come later are ignored.
 */
#include "chat/message_transmission.hh"

#include <utility>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_tag.h>

#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>

#include "account/auth_store.hh"
#include "address/address_impl.hh"
#include "call/call_host.hh"
#include "chat/chat_manager.hh"
#include "chat/log_domain.hh"
#include "logging/log.hh"
#include "sip/challenge_answer.hh"
#include "sip/digest.hh"

namespace parlovox::chat {

namespace {
// A second challenge after our answer means the credentials are wrong: give up then.
constexpr int MaxChallenges = 2;
} // namespace

MessageTransmission::MessageTransmission(ChatManager &manager, Request request, Done done)
    : mManager(manager), mRequest(std::move(request)), mDone(std::move(done)) {}

MessageTransmission::~MessageTransmission() {
    sip::Stack::destroyHandle(mHandle);
}

void MessageTransmission::start() {
    mCallId = sip::makeCnonce() + "@parlovox";
    transmit({}, false);
}

// Empties mDone while handing it out, so a second call returns null and a late event has nothing
// to tell.
MessageTransmission::Done MessageTransmission::abandon() {
    sip::Stack::destroyHandle(mHandle);
    mHandle = nullptr;
    return std::exchange(mDone, nullptr);
}

// An empty authorization sends the request bare; otherwise proxyAuthorization chooses which of the
// two headers carries the value.
void MessageTransmission::transmit(const std::string &authorization, bool proxyAuthorization) {
    auto *stack = mManager.host().sipStack();
    if (!stack)
        return;
    // A fresh handle per attempt: a challenged request would otherwise wait in the stack for its own
    // authenticator. The same Call-ID keeps it one conversation to the proxy.
    sip::Stack::destroyHandle(mHandle);
    mHandle = stack->createHandle(this, mCallId);
    // TAG_IF leaves a header out altogether when its condition is false, so an empty route puts no
    // Route into the request.
    nua_message(
        mHandle, NUTAG_URL(mRequest.requestUri.c_str()), SIPTAG_FROM_STR(mRequest.from.c_str()),
        SIPTAG_TO_STR(mRequest.to.c_str()),
        TAG_IF(!mRequest.route.empty(), NUTAG_INITIAL_ROUTE_STR(mRequest.route.c_str())),
        SIPTAG_CONTENT_TYPE_STR(mRequest.contentType.c_str()), SIPTAG_PAYLOAD_STR(mRequest.body.c_str()),
        TAG_IF(!authorization.empty() && !proxyAuthorization, SIPTAG_AUTHORIZATION_STR(authorization.c_str())),
        TAG_IF(!authorization.empty() && proxyAuthorization, SIPTAG_PROXY_AUTHORIZATION_STR(authorization.c_str())),
        TAG_END());
}

bool MessageTransmission::answerChallenge(const sip_t *sip, bool proxy) {
    // The count goes up before the comparison: a first and a second challenge are answered, such
    // as one from the proxy and one from the peer, and a third ends the transmission as failed.
    if (++mChallenges > MaxChallenges)
        return false;
    // Credentials are looked up for the sender's user and domain. A From value that does not parse
    // leaves both empty, and the lookup still gets the realm.
    const std::shared_ptr<const Address> from = address::AddressImpl::parse(mRequest.from);
    const std::string username = from ? from->getUsername() : std::string();
    const std::string domain = from ? from->getDomain() : std::string();
    auto &store = mManager.host().authStore();
    auto lookup = [&](const std::string &realm, const std::string &algorithm) {
        return store.digestCredentials(username, domain, realm, algorithm);
    };
    const auto answer = sip::answerChallenge(sip, proxy, "MESSAGE", mRequest.requestUri, lookup);
    if (!answer)
        return false;
    transmit(answer->value, answer->proxy);
    return true;
}

void MessageTransmission::onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *,
                                     const sip_t *sip, tagi_t[]) {
    // Provisional answers below 200 are skipped, as the final one is still to come.
    if (event != nua_r_message || status < 200 || !mDone)
        return;
    // When the challenge cannot be answered, the 401 or 407 falls through and is reported like any
    // other refusal.
    if ((status == 401 || status == 407) && answerChallenge(sip, status == 407))
        return;
    log(status < 300 ? LogLevel::Debug : LogLevel::Warning, LogDomain,
        "MESSAGE to " + mRequest.requestUri + " answered " + std::to_string(status) + " " + (phrase ? phrase : ""));
    // The callback is moved to a local before finished() runs, so the last step touches no member
    // and works even if the manager has let go of this object by then.
    const auto done = std::exchange(mDone, nullptr);
    mManager.finished(this);
    done(status < 300);
}

} // namespace parlovox::chat
