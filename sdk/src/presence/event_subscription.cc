/*
 * Runs one SIP event subscription on a sofia-sip handle. subscribe sends a request without
 * credentials; a 401 or 407 comes back through onNuaEvent, which sends again with a digest answer,
 * and a 2xx marks the subscription active. mActive decides whether unsubscribe has to send a
 * request, and mUnsubscribing then stays set until a final answer arrives.
 */
#include "presence/event_subscription.hh"

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>

#include "logging/log.hh"
#include "presence/log_domain.hh"

namespace parlovox::presence {

EventSubscription::EventSubscription(sip::Stack &stack, sip::CredentialLookup lookup, std::string event,
                                     std::string accept, NotifyHandler onNotify)
    : mStack(stack), mLookup(std::move(lookup)), mEvent(std::move(event)), mAccept(std::move(accept)),
      mOnNotify(std::move(onNotify)) {}

EventSubscription::~EventSubscription() {
    // The handle was created with this object as its owner, so it must not outlive it.
    sip::Stack::destroyHandle(mHandle);
}

void EventSubscription::subscribe(const RequestTarget &target, int expires) {
    mTarget = target;
    // Zero in a SUBSCRIBE asks to end the subscription, so zero and negative values become an
    // hour.
    mExpires = expires > 0 ? expires : 3600;
    mUnsubscribing = false;
    send(std::nullopt);
}

void EventSubscription::send(const std::optional<sip::ChallengeAnswer> &authorization) {
    // A new dialogue each time: a challenged SUBSCRIBE would otherwise wait in the stack for its own
    // authenticator.
    sip::Stack::destroyHandle(mHandle);
    mHandle = mStack.createHandle(this);
    mActive = false;
    // Remembers that this request carried credentials: a second challenge then counts as a failure
    // and does not start an endless exchange.
    mAuthorized = authorization.has_value();
    const std::string expires = std::to_string(mExpires);
    // The angle brackets keep parameters such as ;lr part of the URI; without them they would be
    // read as parameters of the header.
    const std::string route = mTarget.route.empty() ? std::string() : "<" + mTarget.route + ">";
    const std::string auth = authorization ? authorization->value : std::string();
    const bool proxy = authorization && authorization->proxy;
    const std::string contact = mStack.registeredContacts().forSender(mTarget.identity);
    log(LogLevel::Debug, LogDomain, "SUBSCRIBE " + mEvent + " at " + mTarget.uri);
    nua_subscribe(mHandle, NUTAG_URL(URL_STRING_MAKE(mTarget.uri.c_str())), SIPTAG_FROM_STR(mTarget.identity.c_str()),
                  SIPTAG_TO_STR(mTarget.uri.c_str()), SIPTAG_EVENT_STR(mEvent.c_str()),
                  SIPTAG_ACCEPT_STR(mAccept.c_str()), SIPTAG_EXPIRES_STR(expires.c_str()),
                  TAG_IF(!route.empty(), NUTAG_INITIAL_ROUTE_STR(route.c_str())),
                  TAG_IF(!contact.empty(), SIPTAG_CONTACT_STR(contact.c_str())),
                  TAG_IF(!auth.empty() && !proxy, SIPTAG_AUTHORIZATION_STR(auth.c_str())),
                  TAG_IF(!auth.empty() && proxy, SIPTAG_PROXY_AUTHORIZATION_STR(auth.c_str())), TAG_END());
}

bool EventSubscription::unsubscribe() {
    if (!mHandle || !mActive) {
        sip::Stack::destroyHandle(mHandle);
        // Cleared so that the destructor or the next send does not destroy the same handle again.
        mHandle = nullptr;
        return false;
    }
    mUnsubscribing = true;
    mActive = false;
    nua_unsubscribe(mHandle, TAG_END());
    return true;
}

void EventSubscription::onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *, const sip_t *sip,
                                   tagi_t[]) {
    const std::string reason = phrase ? phrase : "";
    if (event == nua_i_notify) {
        // The state is updated before the body is delivered, because a terminating NOTIFY may
        // still carry a last document.
        if (sip && sip->sip_subscription_state && sip->sip_subscription_state->ss_substate &&
            std::string_view(sip->sip_subscription_state->ss_substate) == "terminated")
            mActive = false;
        // The payload is copied by its length, not up to a terminator. A NOTIFY without a body
        // does not reach the handler.
        if (sip && sip->sip_payload && sip->sip_payload->pl_data && sip->sip_payload->pl_len > 0)
            mOnNotify(std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len));
        return;
    }
    if (event == nua_r_unsubscribe) {
        // A provisional answer keeps the wait going; a final one ends it, whether it reports
        // success or an error.
        if (status >= 200)
            mUnsubscribing = false;
        return;
    }
    if (event != nua_r_subscribe || status < 200)
        return;
    if ((status == 401 || status == 407) && !mAuthorized) {
        if (auto answer = sip::answerChallenge(sip, status == 407, "SUBSCRIBE", mTarget.uri, mLookup)) {
            // send replaces the handle this event came from; without the return the answered
            // challenge would go on to be logged as a failure.
            send(answer);
            return;
        }
    }
    if (status < 300) {
        mActive = true;
        // Reset so that a challenge to a later refresh can be answered again.
        mAuthorized = false;
        return;
    }
    mActive = false;
    log(LogLevel::Warning, LogDomain,
        mEvent + " subscription at " + mTarget.uri + " failed: " + std::to_string(status) + " " + reason);
}

} // namespace parlovox::presence
