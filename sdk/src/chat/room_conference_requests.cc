// The requests a room's conference side sends outside any dialogue: the creation at the chat factory and the
// subscription to the room's state, both through the account's proxy with the account's credentials.
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_tag.h>

#include <parlovox/address.hh>

#include "account/auth_store.hh"
#include "address/address_impl.hh"
#include "call/call_host.hh"
#include "chat/chat_manager.hh"
#include "chat/log_domain.hh"
#include "chat/room_conference.hh"
#include "focus/session_body.hh"
#include "logging/log.hh"
#include "sip/contact.hh"

namespace parlovox::chat {

namespace {

// Number 0 gives "", which makes both senders leave out the CSeq header so that the stack picks
// its own; cseqOf(2, "INVITE") gives "2 INVITE".
std::string cseqOf(std::uint32_t number, const char *method) {
    return number ? std::to_string(number) + " " + method : std::string();
}

} // namespace

// Serves both the first INVITE and the one repeated with an answer to a challenge. What must be
// the same both times (Call-ID, body, subject) is therefore kept in members, and only the
// authorization comes in as an argument.
void RoomConference::sendCreation(const std::optional<sip::ChallengeAnswer> &authorization) {
    sip::Stack *stack = mManager.host().sipStack();
    // Returns before the old handle is touched, so without a stack mCreation stays as it was.
    if (!stack)
        return;
    const auto &request = mCreationRequest;
    const std::string type(focus::ResourceListType);
    const std::string cseq = cseqOf(request.cseq, "INVITE");
    const std::string auth = authorization ? authorization->value : std::string();
    const bool proxy = authorization && authorization->proxy;
    // The challenged handle goes first; the new one takes the same Call-ID, which is why the next
    // CSeq has to be given explicitly.
    sip::Stack::destroyHandle(mCreation);
    mCreation = stack->createHandle(this, request.callId);
    // The focus answers this offerless INVITE with an offer: our ACK carries the answer (see onNuaEvent).
    nua_set_hparams(mCreation, NUTAG_AUTOACK(0), TAG_END());
    const std::string contact = stack->registeredContacts().forSender(mMeEntity);
    nua_invite(mCreation, NUTAG_URL(request.requestUri.c_str()), SIPTAG_FROM_STR(mMeEntity.c_str()),
               SIPTAG_TO_STR(request.to.c_str()), TAG_IF(!contact.empty(), SIPTAG_CONTACT_STR(contact.c_str())),
               TAG_IF(!request.route.empty(), NUTAG_INITIAL_ROUTE_STR(request.route.c_str())),
               TAG_IF(!cseq.empty(), SIPTAG_CSEQ_STR(cseq.c_str())),
               TAG_IF(!auth.empty() && !proxy, SIPTAG_AUTHORIZATION_STR(auth.c_str())),
               TAG_IF(!auth.empty() && proxy, SIPTAG_PROXY_AUTHORIZATION_STR(auth.c_str())),
               TAG_IF(!mCreationSubject.empty(), SIPTAG_SUBJECT_STR(mCreationSubject.c_str())),
               SIPTAG_CONTENT_TYPE_STR(type.c_str()), SIPTAG_PAYLOAD_STR(mCreationBody.c_str()), TAG_END());
}

// Works like sendCreation, on the subscription's own request and handle, but may replace the
// registered Contact with one that carries the device's id.
void RoomConference::sendSubscription(const std::optional<sip::ChallengeAnswer> &authorization) {
    sip::Stack *stack = mManager.host().sipStack();
    if (!stack)
        return;
    const auto &request = mSubscriptionRequest;
    const std::string accept(focus::ConferenceInfoType);
    const std::string cseq = cseqOf(request.cseq, "SUBSCRIBE");
    const std::string auth = authorization ? authorization->value : std::string();
    const bool proxy = authorization && authorization->proxy;
    // The registered Contact, unless the room names this device by its end-to-end id (RFC 5626 instance), so that
    // members seal for it.
    std::string contact = stack->registeredContacts().forSender(mMeEntity);
    const std::string device = mManager.endToEndDeviceId(mRoom.lock());
    // The Contact must be reachable from the first hop: the route when there is one, otherwise the
    // room's own URI. Its domain selects the local address and its URI the transport.
    const std::string hopUri = request.route.empty() ? request.requestUri : request.route;
    // If the hop cannot be parsed or the device id is empty, the registered Contact stays, and if
    // that is empty too the header is left out.
    if (const auto hop = address::AddressImpl::parse(hopUri); hop && !device.empty()) {
        const auto me = address::AddressImpl::parse(mMeEntity);
        contact = "<" +
                  sip::contactUri(*stack, me ? me->getUsername() : std::string(),
                                  stack->localAddressFor(hop->getDomain()), sip::hopTransport(hopUri)) +
                  ">;+sip.instance=\"<urn:uuid:" + device + ">\"";
    }
    sip::Stack::destroyHandle(mSubscription);
    mSubscription = stack->createHandle(this, request.callId);
    nua_subscribe(mSubscription, NUTAG_URL(request.requestUri.c_str()), SIPTAG_FROM_STR(mMeEntity.c_str()),
                  SIPTAG_TO_STR(request.to.c_str()), TAG_IF(!contact.empty(), SIPTAG_CONTACT_STR(contact.c_str())),
                  TAG_IF(!request.route.empty(), NUTAG_INITIAL_ROUTE_STR(request.route.c_str())),
                  TAG_IF(!cseq.empty(), SIPTAG_CSEQ_STR(cseq.c_str())),
                  TAG_IF(!auth.empty() && !proxy, SIPTAG_AUTHORIZATION_STR(auth.c_str())),
                  TAG_IF(!auth.empty() && proxy, SIPTAG_PROXY_AUTHORIZATION_STR(auth.c_str())),
                  SIPTAG_EVENT_STR("conference"), SIPTAG_EXPIRES_STR(SubscriptionExpires),
                  SIPTAG_ACCEPT_STR(accept.c_str()), TAG_END());
}

// On success request is changed as well: it is marked as authorized and gets its next CSeq. When
// no credentials fit it stays untouched.
std::optional<sip::ChallengeAnswer> RoomConference::challengeAnswer(Outgoing &request, const sip_t *sip, bool proxy,
                                                                    const char *method) {
    // A challenge of our answer means the credentials are wrong.
    if (request.authorized)
        return std::nullopt;
    const auto me = address::AddressImpl::parse(mMeEntity);
    const std::string username = me ? me->getUsername() : std::string();
    const std::string domain = me ? me->getDomain() : std::string();
    auto &store = mManager.host().authStore();
    // Captures locals by reference, so the lookup must not outlive this call.
    const auto lookup = [&](const std::string &realm, const std::string &algorithm) {
        return store.digestCredentials(username, domain, realm, algorithm);
    };
    // A digest covers the method and the request URI, so both must be exactly those of the request
    // sent again.
    auto answer = sip::answerChallenge(sip, proxy, method, request.requestUri, lookup);
    if (!answer) {
        log(LogLevel::Warning, LogDomain, std::string(method) + " to " + request.requestUri + ": no credentials fit");
        return std::nullopt;
    }
    request.authorized = true;
    // RFC 3261 8.1.3.5: the new request has a higher CSeq than the one challenged.
    request.cseq = sip && sip->sip_cseq ? sip->sip_cseq->cs_seq + 1 : 0;
    return answer;
}

} // namespace parlovox::chat
