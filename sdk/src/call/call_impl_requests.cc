// Requests inside a call's dialog: DTMF, INFO, and the REFER and NOTIFY of transfers.
#include "call/call_impl.hh"

#include <cctype>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/su_string.h>

#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/headers.hh>
#include <parlovox/info_message.hh>

#include "address/address_impl.hh"
#include "call/call_host.hh"
#include "call/call_manager.hh"
#include "call/sip_body.hh"

namespace parlovox::call {

namespace {

// "Signal=5" of application/dtmf-relay, or the bare digit of application/dtmf.
int dtmfOfInfo(const std::string &type, const std::string &body) {
    // Answers the upper-case character code of the key, or -1 when the type is neither of the two
    // or the body holds no key. onInfo() still has to check the character, since this only picks
    // it out.
    std::string digits;
    if (su_casematch(type.c_str(), "application/dtmf-relay")) {
        const auto at = body.find("Signal");
        if (at == std::string::npos)
            return -1;
        // Searching from "Signal" skips equals signs before it: in "Duration=160\r\nSignal=5\r\n"
        // the digits start at "5", not at "160".
        const auto equals = body.find('=', at);
        if (equals == std::string::npos)
            return -1;
        digits = body.substr(equals + 1);
    } else if (su_casematch(type.c_str(), "application/dtmf")) {
        digits = body;
    } else {
        return -1;
    }
    // Only the first character that is neither space nor tab counts: " 5\r\n" gives 53, the code
    // of '5', and "d" gives 68, the code of 'D'.
    for (char c : digits)
        if (c != ' ' && c != '\t')
            return std::toupper(static_cast<unsigned char>(c));
    return -1;
}

// Takes capital letters only. dtmfOfInfo() raises its result first, but sendDtmf() passes its
// digit on as given, so 'a' is refused there.
bool isDtmf(char c) {
    return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D');
}

} // namespace

// Sends one key either as an INFO request or through the media session. With INFO, 0 means that
// the request was handed to the stack, not that the peer took it.
int CallImpl::sendDtmf(char digit) {
    if (!isDtmf(digit) || mEnded || !mHandle || !answered())
        return -1;
    if (mManager.host().callConfig().getBool("sip", "use_info_dtmf", false)) {
        const std::string body = std::string("Signal=") + digit + "\r\nDuration=160\r\n";
        nua_info(mHandle, SIPTAG_CONTENT_TYPE_STR("application/dtmf-relay"), SIPTAG_PAYLOAD_STR(body.c_str()),
                 TAG_END());
        return 0;
    }
    return mMedia.sendDtmf(digit);
}

// Listeners get each INFO as a message, whatever its type; a body that also names a key is then
// reported as DTMF through the manager.
void CallImpl::onInfo(const sip_t *sip) {
    Headers headers;
    // sip_unknown holds just the headers the SIP parser has no field for, so the common ones are
    // not among those copied.
    for (const sip_unknown_t *unknown = sip ? sip->sip_unknown : nullptr; unknown; unknown = unknown->un_next)
        if (unknown->un_name && unknown->un_value)
            headers.addHeader(unknown->un_name, unknown->un_value);
    const std::string type = contentTypeOf(sip);
    const std::string body = bodyOf(sip);
    auto message = std::make_shared<const InfoMessage>(std::move(headers), type, body);
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onInfoMessageReceived(self, message); });
    const int dtmf = dtmfOfInfo(type, body);
    // The first test drops -1, the second drops characters that are no key, such as the '\r' found
    // in "Signal=\r\n".
    if (dtmf > 0 && isDtmf(static_cast<char>(dtmf)))
        mManager.dtmfReceived(self, dtmf);
}

// Sends a ringing call elsewhere with a redirect and an answered one with a REFER; in other states
// it answers -1 and sends nothing.
int CallImpl::transferTo(std::shared_ptr<Address> target) {
    if (!target || mEnded || !mHandle)
        return -1;
    const std::string uri = target->asStringUriOnly();
    if (ringing()) {
        // Forwarding a ringing call (to voicemail, say) is a redirect, not a transfer.
        mReason = Reason::MovedPermanently;
        mOutcome.endedLocally = true;
        // The angle brackets keep parameters such as ";transport=tcp" part of the URI; without
        // them they would be read as parameters of the Contact header.
        const std::string contact = "<" + uri + ">";
        nua_respond(mHandle, SIP_302_MOVED_TEMPORARILY, SIPTAG_CONTACT_STR(contact.c_str()), TAG_END());
        return 0;
    }
    if (!answered())
        return -1;
    mTransfer.refer(mHandle, uri, mLocal ? address::headerText(*mLocal) : std::string());
    mManager.transferStateChanged(shared_from_this(), mTransfer.state());
    return 0;
}

// Both calls must be answered, alive and different from each other, and the destination must be a
// CallImpl, as its dialog handle is needed.
int CallImpl::transferToAnother(std::shared_ptr<Call> dest) {
    auto other = std::dynamic_pointer_cast<CallImpl>(dest);
    if (!other || other.get() == this || mEnded || !mHandle || !answered() || !other->answered() || other->mEnded ||
        !other->mHandle)
        return -1;
    const std::string target = CallTransfer::replacingTarget(other->mRemote->asStringUriOnly(), other->mHandle);
    if (target.empty())
        return -1;
    // The other call goes along so that onNotify() can get it back from replaced() and end it once
    // the transfer succeeds.
    mTransfer.referReplacing(mHandle, target, mLocal ? address::headerText(*mLocal) : std::string(), other);
    mManager.transferStateChanged(shared_from_this(), mTransfer.state());
    return 0;
}

// Listeners are told only when the NOTIFY changed the transfer's state, and only Connected ends
// this call; after another state it goes on.
void CallImpl::onNotify(const sip_t *sip) {
    const auto changed = mTransfer.onNotify(sip);
    if (!changed)
        return;
    const State state = *changed;
    mManager.transferStateChanged(shared_from_this(), state);
    if (state == State::Connected) {
        // The transfer took: our part in the call is over.
        mReason = Reason::Transferred;
        mOutcome.endedLocally = true;
        nua_bye(mHandle, TAG_END());
        if (auto other = mTransfer.replaced())
            other->terminate();
    }
}

// Places the call the peer asked for while this one shows Referred. A request that readRefer()
// makes nothing of is dropped before listeners hear of it.
void CallImpl::onRefer(const sip_t *sip) {
    auto referral = CallTransfer::readRefer(sip);
    if (!referral)
        return;
    const std::shared_ptr<const Address> address = referral->target;
    const std::string &replaces = referral->replaces;
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onReferRequested(self, address); });
    // Referred is a passing state: this call goes on as it was until the referrer ends it.
    const State before = mState;
    setState(State::Referred, "Referred");
    mManager.referred(self, address, replaces);
    // Listeners run in between and may end the call or move it on; the former state is put back
    // only if neither happened, or it would overwrite the newer one.
    if (!mEnded && mState == State::Referred)
        setState(before, "Call resumed after the transfer request");
}

} // namespace parlovox::call
