#pragma once

#include <functional>
#include <string>

#include "presence/publication.hh"
#include "sip/challenge_answer.hh"
#include "sip/stack.hh"

namespace parlovox::presence {

// One subscription of an account to an event package: message-summary (RFC 3842) at its voicemail server, or the
// presence of a friend (RFC 3856). The stack refreshes it and answers the NOTIFYs, whose bodies go to onNotify.
class EventSubscription final : public sip::HandleOwner {
public:
    using NotifyHandler = std::function<void(const std::string &body)>;

    EventSubscription(sip::Stack &stack, sip::CredentialLookup lookup, std::string event, std::string accept,
                      NotifyHandler onNotify);
    ~EventSubscription() override;
    EventSubscription(const EventSubscription &) = delete;
    EventSubscription &operator=(const EventSubscription &) = delete;

    void subscribe(const RequestTarget &target, int expires);
    // Ends the subscription; false when none is running (no answer will come).
    bool unsubscribe();
    bool unsubscribing() const { return mUnsubscribing; }
    const RequestTarget &target() const { return mTarget; }

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

private:
    void send(const std::optional<sip::ChallengeAnswer> &authorization);

    sip::Stack &mStack;
    sip::CredentialLookup mLookup;
    std::string mEvent;
    std::string mAccept;
    NotifyHandler mOnNotify;
    nua_handle_t *mHandle = nullptr;
    RequestTarget mTarget;
    int mExpires = 3600;
    bool mAuthorized = false;
    bool mActive = false;
    bool mUnsubscribing = false;
};

} // namespace parlovox::presence
