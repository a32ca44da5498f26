#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "sip/challenge_answer.hh"
#include "sip/stack.hh"

namespace parlovox::presence {

// Where a publication or subscription goes: request URI, From/To and the first hop.
struct RequestTarget {
    std::string identity; // From (name-addr or URI)
    std::string uri;      // request URI and To
    std::string route;    // outbound proxy or registrar, as a loose route; empty for none
};

// The presence state of one publisher at its presence agent (RFC 3903): initial PUBLISH, modifications and
// refreshes under the entity tag the server gave, removal with Expires 0. One request at a time; what is asked
// meanwhile goes out when the answer came.
class Publication final : public sip::HandleOwner {
public:
    using Clock = std::chrono::steady_clock;

    Publication(sip::Stack &stack, sip::CredentialLookup lookup);
    ~Publication() override;
    Publication(const Publication &) = delete;
    Publication &operator=(const Publication &) = delete;

    // Publishes document (PIDF) for expires seconds, as a modification when something is published already.
    void publish(const RequestTarget &target, const std::string &document, int expires);
    // Withdraws the published state; false when there is none (no answer will come).
    bool remove();
    // A request is out and its answer not come, or a removal is still to go.
    bool busy() const { return mInFlight.has_value(); }
    bool published() const { return !mEtag.empty(); }
    const std::string &document() const { return mDocument; }
    void tick(Clock::time_point now);
    // When tick() has something to do next; none while nothing is scheduled.
    std::optional<Clock::time_point> nextDue() const { return mInFlight ? std::nullopt : mRefreshAt; }

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

private:
    enum class Kind { Initial, Modify, Refresh, Remove };
    void send(Kind kind, const std::optional<sip::ChallengeAnswer> &authorization = std::nullopt);
    void sendDocument();
    void sendQueued();

    sip::Stack &mStack;
    sip::CredentialLookup mLookup;
    nua_handle_t *mHandle = nullptr;
    RequestTarget mTarget;
    std::string mDocument;
    int mExpires = 120;
    std::string mEtag;
    std::string mCallId;
    std::optional<Kind> mInFlight;
    bool mAuthorized = false;
    // What to send once the answer in flight came: the current document, or the removal.
    std::optional<Kind> mQueued;
    std::optional<Clock::time_point> mRefreshAt;
};

} // namespace parlovox::presence
