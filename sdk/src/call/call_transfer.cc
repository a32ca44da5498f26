/*
 * Runs both ends of a call transfer over the stack's REFER and NOTIFY. On the sending side refer
 * stores OutgoingInit, and onNotify then moves that state along from the status line in each
 * NOTIFY body. On the receiving side readRefer splits a REFER into an address and the dialog to
 * replace, and tellReferrer reports the new call's progress back until a final status. Other calls
 * are held by weak pointers, so a transfer keeps none of them alive.
 */
#include "call/call_transfer.hh"

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/su_string.h>
#include <sofia-sip/url.h>

#include "address/address_impl.hh"
#include "address/sip_reason.hh"
#include "call/call_impl.hh"
#include "call/sip_body.hh"
#include "text/numbers.hh"
#include "text/percent_coding.hh"

namespace parlovox::call {

namespace {

// The status line of a message/sipfrag body.
int sipfragStatus(const std::string &body) {
    // "SIP/2.0 " takes 8 characters and the code 3, hence the least size of 11: "SIP/2.0 180
    // Ringing" gives 180. Anything else gives 0, which onNotify ignores.
    if (body.rfind("SIP/2.0 ", 0) != 0 || body.size() < 11)
        return 0;
    return text::parseNumber<int>(std::string_view(body).substr(8, 3)).value_or(0);
}

} // namespace

std::string CallTransfer::replacingTarget(const std::string &uri, nua_handle_t *handle) {
    // The stack knows the dialog's tags whichever side placed the call; ours is the from-tag, since the receiver of
    // Replaces reads its own tag as the to-tag (RFC 3891).
    su_home_t home[1] = {SU_HOME_INIT(home)};
    // Both the header and its text are allocated from home, so the target has to be built before
    // su_home_deinit frees them.
    const sip_replaces_t *replaces = handle ? nua_handle_make_replaces(handle, home, 0) : nullptr;
    char *text = replaces ? sip_header_as_string(home, reinterpret_cast<const sip_header_t *>(replaces)) : nullptr;
    std::string target = text ? uri + "?Replaces=" + text::percentEncode(text) : std::string();
    su_home_deinit(home);
    return target;
}

void CallTransfer::refer(nua_handle_t *handle, const std::string &target, const std::string &referrer) {
    // Set before sending, so that the first NOTIFY, usually a 100, counts as a change.
    mState = State::OutgoingInit;
    nua_refer(handle, SIPTAG_REFER_TO_STR(("<" + target + ">").c_str()),
              TAG_IF(!referrer.empty(), SIPTAG_REFERRED_BY_STR(referrer.c_str())), TAG_END());
}

void CallTransfer::referReplacing(nua_handle_t *handle, const std::string &target, const std::string &referrer,
                                  const std::weak_ptr<CallImpl> &replaced) {
    mReplaced = replaced;
    refer(handle, target, referrer);
}

void CallTransfer::referRefused() {
    mState = State::Error;
}

std::optional<CallTransfer::State> CallTransfer::onNotify(const sip_t *sip) {
    if (!sip || !sip->sip_event || !su_casematch(sip->sip_event->o_type, "refer"))
        return std::nullopt;
    const int status = sipfragStatus(bodyOf(sip));
    if (status == 0)
        return std::nullopt;
    State state = mState;
    // 100 is progress, 180 and 183 are ringing, 202 is connected, and 300 or above is an error. A
    // repeated state is not reported again.
    if (status < 180)
        state = State::OutgoingProgress;
    else if (status < 200)
        state = State::OutgoingRinging;
    else if (status < 300)
        state = State::Connected;
    else
        state = State::Error;
    if (state == mState)
        return std::nullopt;
    mState = state;
    return state;
}

std::optional<CallTransfer::Referral> CallTransfer::readRefer(const sip_t *sip) {
    if (!sip || !sip->sip_refer_to)
        return std::nullopt;
    // A shallow copy: clearing its headers below leaves the received message as it was.
    url_t target = *sip->sip_refer_to->r_url;
    std::string replaces;
    if (target.url_headers) {
        const std::string headers = text::percentDecode(target.url_headers);
        const auto at = headers.find("Replaces=");
        // Without a following '&', find gives npos, and substr cuts the huge length to the end of
        // the string.
        if (at != std::string::npos)
            replaces = headers.substr(at + 9, headers.find('&', at) - (at + 9));
        target.url_headers = nullptr;
    }
    char *text = url_as_string(nullptr, &target);
    auto address = address::AddressImpl::parse(text ? text : "");
    // The text was allocated without a home, so it is freed the same way, after parse has read it.
    su_free(nullptr, text);
    if (!address)
        return std::nullopt;
    return Referral{std::move(address), std::move(replaces)};
}

// The call that sent us a REFER hears how the call it asked for goes (RFC 3515 NOTIFY with a sipfrag).
void CallTransfer::tellReferrer(State state, Reason reason) {
    auto referrer = mReferrer.lock();
    if (!referrer || !referrer->nuaHandle() || referrer->ended())
        return;
    std::string fragment;
    bool final = false;
    switch (state) {
    case State::OutgoingProgress:
        fragment = "SIP/2.0 100 Trying";
        break;
    case State::OutgoingRinging:
    case State::OutgoingEarlyMedia:
        fragment = "SIP/2.0 180 Ringing";
        break;
    case State::Connected:
        fragment = "SIP/2.0 200 OK";
        final = true;
        break;
    case State::Error:
    case State::End: {
        const auto [status, phrase] = address::refusalFor(reason == Reason::None ? Reason::Unknown : reason);
        fragment = "SIP/2.0 " + std::to_string(status) + " " + phrase;
        final = true;
        break;
    }
    default:
        return;
    }
    // Ringing and early media share one fragment, so moving between them sends a single NOTIFY.
    // The comparison is made before the line end is added.
    if (fragment == mLastFragment)
        return;
    mLastFragment = fragment;
    fragment += "\r\n";
    nua_notify(referrer->nuaHandle(), SIPTAG_EVENT_STR("refer"),
               NUTAG_SUBSTATE(final ? nua_substate_terminated : nua_substate_active),
               SIPTAG_CONTENT_TYPE_STR("message/sipfrag;version=2.0"), SIPTAG_PAYLOAD_STR(fragment.c_str()), TAG_END());
    // A final status terminates the subscription; dropping the referrer keeps later states from
    // sending more.
    if (final)
        mReferrer.reset();
}

} // namespace parlovox::call
