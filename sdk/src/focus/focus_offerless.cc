#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>

#include "focus/focus_server.hh"
#include "focus/offerless_session.hh"
#include "logging/log.hh"

namespace parlovox::focus {

bool FocusServer::acceptWithoutOffer(FocusConference &conference, nua_handle_t *handle) {
    // The port is bound, never read: the stream stays inactive, yet the offer names a port of ours.
    auto leg = MixerLeg::create("offer-" + conference.id(), mediaAddress());
    if (!leg) {
        nua_respond(handle, 503, "Service Unavailable", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        nua_handle_destroy(handle);
        return false;
    }
    const std::string offer = inactiveOffer(mediaAddress(), leg->port());
    nua_handle_bind(handle, this);
    mHandles[handle] = conference.id();
    mOfferless[handle] = {offer, std::move(leg)};
    const std::string contact = "<" + conference.uri() + ">;isfocus";
    nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(mStack->nua()), SIPTAG_CONTACT_STR(contact.c_str()),
                SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(offer.c_str()), TAG_END());
    return true;
}

void FocusServer::onOfferlessAck(nua_handle_t *handle, const sip_t *sip) {
    const auto found = mOfferless.find(handle);
    if (found == mOfferless.end())
        return;
    const std::string answer =
        sip && sip->sip_payload ? std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len) : std::string();
    if (answersOffer(found->second.offer, answer))
        return;
    // An ACK without the answer leaves the session without media terms: it ends (RFC 3261 13.3.1.4).
    log(LogLevel::Message, "focus", "ACK without an answer to our offer: the session ends");
    nua_bye(handle, TAG_END());
}

} // namespace parlovox::focus
