#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <parlovox/mwi.hh>
#include <parlovox/presence.hh>

#include "presence/mwi_subscription.hh"
#include "presence/publication.hh"
#include "sip/challenge_answer.hh"

namespace parlovox::presence {

// What an account publishes and subscribes to while registered.
struct PresenceSettings {
    std::string identity; // From
    std::string aor;      // entity of the document and request URI of PUBLISH
    std::string route;    // first hop (outbound proxy or registrar)
    std::string idSeed;   // stable per device: the registered Contact
    bool publish = false;
    int publishExpires = 120;
    std::string mwiServer; // empty: no subscription
    int mwiExpires = 3600;
};

// The presence side of one account: its publication and its message-waiting subscription.
class AccountPresence {
public:
    using Clock = std::chrono::steady_clock;
    using MwiHandler = std::function<void(const std::shared_ptr<const MessageWaitingIndication> &)>;

    AccountPresence(sip::Stack &stack, sip::CredentialLookup lookup, MwiHandler onMwi);

    // The account is registered (again) or its settings changed: publish model when publishing is on,
    // withdraw what was published when it is off, (re)subscribe when the voicemail server changed.
    void update(const PresenceSettings &settings, const std::shared_ptr<const PresenceModel> &model);
    // Withdraws the publication and ends the subscription; true when an answer is awaited.
    bool leave();
    bool leaving() const;
    void tick(Clock::time_point now);
    std::optional<Clock::time_point> nextDue() const { return mPublication.nextDue(); }

private:
    void notified(const std::string &body);

    Publication mPublication;
    MwiSubscription mSubscription;
    MwiHandler mOnMwi;
    PresenceSettings mSettings;
    bool mSubscribed = false;
};

} // namespace parlovox::presence
