// What a call's encryption settled: ZRTP's short authentication string, and the device of the peer it vouches
// for.
#include "call/call_impl.hh"

#include <algorithm>
#include <cctype>

#include <sofia-sip/sip_header.h>
#include <sofia-sip/url.h>

#include "call/call_host.hh"
#include "call/call_manager.hh"
#include "call/log_domain.hh"
#include "conference/identity.hh"
#include "core/core_impl.hh"
#include "e2e/device_trust.hh"
#include "e2e/identity_store.hh"
#include "logging/log.hh"

namespace parlovox::call {

// Takes the result of the media key exchange. Failure ends the call rather than letting it go on
// without encryption, and a result that comes after the end is ignored.
void CallImpl::encryptionSettled(bool ok, const std::string &why) {
    if (mEnded)
        return;
    if (!ok) {
        log(LogLevel::Warning, LogDomain, "call " + mCallId + ": media encryption failed, " + why);
        // Reason and error are set before terminate(), so that whatever the ending reports can
        // already show why.
        mReason = Reason::NotAcceptable;
        mError = true;
        mErrorMessage = why;
        terminate();
        return;
    }
    log(LogLevel::Message, LogDomain, "call " + mCallId + ": media encryption established");
    mToldEncrypted = true;
    // The token is empty when there is no ZRTP outcome, so listeners can be told of encryption
    // without a string to compare.
    mManager.encryptionChanged(shared_from_this(), true, getLocalAuthenticationToken());
}

// ZRTP's short authentication string: empty answers until its handshake settled.
bool CallImpl::getAuthenticationTokenVerified() const {
    // zrtp() can be null and its outcome unset; both come out as false, which therefore also means
    // "not known yet".
    const auto outcome = mMedia.zrtp() ? mMedia.zrtp()->outcome() : std::nullopt;
    return outcome && outcome->verified;
}

// True only once an outcome exists and reports the mismatch; false is no proof that the cache
// matched.
bool CallImpl::getZrtpCacheMismatchFlag() const {
    const auto outcome = mMedia.zrtp() ? mMedia.zrtp()->outcome() : std::nullopt;
    return outcome && outcome->cacheMismatch;
}

std::string CallImpl::getLocalAuthenticationToken() const {
    const auto outcome = mMedia.zrtp() ? mMedia.zrtp()->outcome() : std::nullopt;
    return outcome ? outcome->localToken : std::string();
}

std::list<std::string> CallImpl::getRemoteAuthenticationTokens() const {
    const auto outcome = mMedia.zrtp() ? mMedia.zrtp()->outcome() : std::nullopt;
    return outcome ? outcome->remoteTokens : std::list<std::string>();
}

// Checks the token the user picked. Without an outcome it only logs, and no listener is called;
// otherwise listeners hear of success and failure alike.
void CallImpl::checkAuthenticationTokenSelected(const std::string &token) {
    const auto &zrtp = mMedia.zrtp();
    if (!zrtp || !zrtp->outcome()) {
        log(LogLevel::Warning, LogDomain, "call " + mCallId + ": no authentication token to check yet");
        return;
    }
    const bool verified = zrtp->checkToken(token);
    log(LogLevel::Message, LogDomain,
        "call " + mCallId + ": authentication token " + (verified ? "verified" : "check failed"));
    if (verified) {
        if (auto core = std::dynamic_pointer_cast<core::CoreImpl>(getCore()); core && mRemote) {
            // The peer's end-to-end device when it named itself, else the place it answered from.
            const std::string user = conference::identityOf(*mRemote);
            // Only a verified token gets here. The device is recorded under the user's identity,
            // so the instance id taken by takeRemoteContact() decides which device is marked.
            core->deviceTrust().markCallVerified(
                user, mRemoteInstance.empty() ? mRemoteContact : e2e::deviceAddress(user, mRemoteInstance),
                mRemoteUserAgent);
        }
    }
    // Told at the next iterate, like every other event of the call.
    std::weak_ptr<CallImpl> weak = shared_from_this();
    // The task holds the call weakly: it does not prolong the call's life, and if the call is gone
    // by then nothing is told.
    mManager.host().postToCore([weak, verified] {
        if (auto self = weak.lock())
            self->mListeners.notify(
                [&](CallListener &listener) { listener.onAuthenticationTokenVerified(self, verified); });
    });
}

// Refreshes what is known of the peer from one message. Without a Contact header all the fields
// keep their earlier values.
void CallImpl::takeRemoteContact(const sip_t *sip) {
    if (!sip || !sip->sip_contact)
        return;
    // With a null home the text is allocated on its own, so it has to be given back with su_free()
    // after the copy.
    if (char *text = url_as_string(nullptr, sip->sip_contact->m_url)) {
        mRemoteContact = text;
        su_free(nullptr, text);
    }
    // The focus mark counts both as a parameter of the Contact header and as one inside its URI.
    mRemoteIsFocus =
        msg_params_find(sip->sip_contact->m_params, "isfocus") || url_has_param(sip->sip_contact->m_url, "isfocus");
    // Requests name the software in User-Agent, responses usually in Server, and this runs on
    // either kind of message.
    const auto *agent = sip->sip_user_agent ? sip->sip_user_agent : sip->sip_server;
    mRemoteUserAgent = agent && agent->g_string ? agent->g_string : "";
    // +sip.instance="<urn:uuid:ID>" (RFC 5626): the id the peer's end-to-end device goes by.
    mRemoteInstance.clear();
    if (const char *instance = msg_header_find_param(sip->sip_contact->m_common, "+sip.instance=")) {
        const std::string_view value(instance);
        constexpr std::string_view Prefix = "\"<urn:uuid:";
        // The prefix has 11 characters and the ending 2, so a value must be longer than 13 to hold
        // an id. For "<urn:uuid:ab-12>" with its quotes, 18 characters, the id is the 5 from
        // position 11: ab-12.
        if (value.size() > Prefix.size() + 2 && value.substr(0, Prefix.size()) == Prefix &&
            value.substr(value.size() - 2) == ">\"") {
            const auto id = value.substr(Prefix.size(), value.size() - Prefix.size() - 2);
            // Any character but hex digits and dashes leaves mRemoteInstance empty, and
            // verification then falls back to the contact address.
            if (std::all_of(id.begin(), id.end(),
                            [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == '-'; }))
                mRemoteInstance = std::string(id);
        }
    }
}

// Builds the parameter in the form takeRemoteContact() reads, with a leading semicolon so that it
// can follow a contact. It is empty without a core, an account or an id.
std::string CallImpl::deviceInstance() const {
    auto core = std::dynamic_pointer_cast<core::CoreImpl>(getCore());
    const std::string id = core && mAccount ? core->deviceInstanceId(*mAccount) : std::string();
    return id.empty() ? std::string() : ";+sip.instance=\"<urn:uuid:" + id + ">\"";
}

// Changes no state, so getAuthenticationTokenVerified() answers as it did before.
void CallImpl::skipZrtpAuthentication() {
    // The call goes on encrypted and unverified; the next call asks again.
    log(LogLevel::Message, LogDomain, "call " + mCallId + ": authentication token check skipped");
}

} // namespace parlovox::call
