#include "presence/publication.hh"

#include <algorithm>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>

#include "logging/log.hh"
#include "presence/log_domain.hh"

namespace parlovox::presence {

namespace {

const char *kindName(int kind) {
    static constexpr const char *Names[] = {"initial", "modify", "refresh", "remove"};
    return Names[kind];
}

} // namespace

Publication::Publication(sip::Stack &stack, sip::CredentialLookup lookup) : mStack(stack), mLookup(std::move(lookup)) {}

Publication::~Publication() {
    sip::Stack::destroyHandle(mHandle);
}

void Publication::publish(const RequestTarget &target, const std::string &document, int expires) {
    if (target.uri != mTarget.uri)
        mEtag.clear();
    mTarget = target;
    mDocument = document;
    mExpires = expires > 0 ? expires : 120;
    if (mInFlight) {
        mQueued = Kind::Modify;
        return;
    }
    sendDocument();
}

bool Publication::remove() {
    mRefreshAt.reset();
    if (mInFlight) {
        mQueued = Kind::Remove;
        return true;
    }
    if (mEtag.empty())
        return false;
    send(Kind::Remove);
    return true;
}

void Publication::tick(Clock::time_point now) {
    if (mRefreshAt && now >= *mRefreshAt && !mInFlight) {
        mRefreshAt.reset();
        send(Kind::Refresh);
    }
}

void Publication::sendDocument() {
    send(mEtag.empty() ? Kind::Initial : Kind::Modify);
}

void Publication::sendQueued() {
    const auto queued = mQueued;
    mQueued.reset();
    if (!queued)
        return;
    if (*queued != Kind::Remove) {
        sendDocument();
    } else if (!mEtag.empty()) {
        send(Kind::Remove);
    }
}

void Publication::send(Kind kind, const std::optional<sip::ChallengeAnswer> &authorization) {
    // A fresh handle per request: each PUBLISH stands alone, and a challenged one would otherwise stay queued
    // in the stack waiting for its own authenticator.
    sip::Stack::destroyHandle(mHandle);
    // The same Call-ID throughout: to the agent this stays one publisher.
    mHandle = mStack.createHandle(this, mCallId);
    mInFlight = kind;
    mAuthorized = authorization.has_value();
    const bool withBody = kind == Kind::Initial || kind == Kind::Modify;
    const std::string expires = std::to_string(kind == Kind::Remove ? 0 : mExpires);
    const std::string route = mTarget.route.empty() ? std::string() : "<" + mTarget.route + ">";
    const std::string auth = authorization ? authorization->value : std::string();
    const bool proxy = authorization && authorization->proxy;
    log(LogLevel::Debug, LogDomain,
        std::string("PUBLISH (") + kindName(static_cast<int>(kind)) + ") for " + mTarget.uri);
    nua_method(mHandle, NUTAG_METHOD("PUBLISH"), NUTAG_URL(URL_STRING_MAKE(mTarget.uri.c_str())),
               SIPTAG_FROM_STR(mTarget.identity.c_str()), SIPTAG_TO_STR(mTarget.uri.c_str()),
               SIPTAG_EVENT_STR("presence"), SIPTAG_EXPIRES_STR(expires.c_str()),
               TAG_IF(!route.empty(), NUTAG_INITIAL_ROUTE_STR(route.c_str())),
               TAG_IF(kind != Kind::Initial && !mEtag.empty(), SIPTAG_IF_MATCH_STR(mEtag.c_str())),
               TAG_IF(withBody, SIPTAG_CONTENT_TYPE_STR("application/pidf+xml")),
               TAG_IF(withBody, SIPTAG_PAYLOAD_STR(mDocument.c_str())),
               TAG_IF(!auth.empty() && !proxy, SIPTAG_AUTHORIZATION_STR(auth.c_str())),
               TAG_IF(!auth.empty() && proxy, SIPTAG_PROXY_AUTHORIZATION_STR(auth.c_str())), TAG_END());
}

void Publication::onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *, const sip_t *sip,
                             tagi_t[]) {
    if (event != nua_r_method || status < 200 || !mInFlight)
        return;
    const Kind kind = *mInFlight;
    if (sip && sip->sip_call_id && sip->sip_call_id->i_id)
        mCallId = sip->sip_call_id->i_id;
    const std::string reason = phrase ? phrase : "";
    if ((status == 401 || status == 407) && !mAuthorized) {
        if (auto answer = sip::answerChallenge(sip, status == 407, "PUBLISH", mTarget.uri, mLookup)) {
            send(kind, answer);
            return;
        }
    }
    mInFlight.reset();
    mAuthorized = false;
    if (status < 300) {
        if (kind == Kind::Remove) {
            mEtag.clear();
        } else {
            if (sip && sip->sip_etag && sip->sip_etag->g_string)
                mEtag = sip->sip_etag->g_string;
            const int granted = sip && sip->sip_expires ? static_cast<int>(sip->sip_expires->ex_delta) : mExpires;
            // Well before the agent lets the state go.
            mRefreshAt = Clock::now() + std::chrono::milliseconds(std::max(granted * 800, 500));
        }
        log(LogLevel::Debug, LogDomain, "PUBLISH answered " + std::to_string(status));
    } else if (status == 412 && kind != Kind::Remove) {
        // The agent forgot our state: start over with the whole document.
        mEtag.clear();
        if (!mQueued)
            mQueued = Kind::Initial;
    } else if (status == 423 && sip && sip->sip_min_expires && kind != Kind::Remove) {
        mExpires = static_cast<int>(sip->sip_min_expires->me_delta);
        if (!mQueued)
            mQueued = kind == Kind::Refresh ? Kind::Modify : kind;
    } else {
        log(LogLevel::Warning, LogDomain,
            "PUBLISH for " + mTarget.uri + " failed: " + std::to_string(status) + " " + reason);
        if (kind == Kind::Remove)
            mEtag.clear();
    }
    sendQueued();
}

} // namespace parlovox::presence
