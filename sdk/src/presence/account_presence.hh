#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/mwi.hh>
#include <parlovox/presence.hh>

#include "presence/event_subscription.hh"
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
    // Addresses (URI only) whose presence is watched, one subscription each.
    std::vector<std::string> watched;
    int watchExpires = 600;
};

// The presence side of one account: its publication, its message-waiting subscription and its subscriptions to the
// presence of the addresses it watches.
class AccountPresence {
public:
    using Clock = std::chrono::steady_clock;
    using MwiHandler = std::function<void(const std::shared_ptr<const MessageWaitingIndication> &)>;
    // A NOTIFY of a watched address changed its presence.
    using PresenceHandler = std::function<void(const std::string &uri, const std::shared_ptr<PresenceModel> &)>;

    AccountPresence(sip::Stack &stack, sip::CredentialLookup lookup, MwiHandler onMwi, PresenceHandler onPresence);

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
    void watch(const std::vector<std::string> &uris);

    sip::Stack &mStack;
    sip::CredentialLookup mLookup;
    Publication mPublication;
    EventSubscription mSubscription;
    MwiHandler mOnMwi;
    PresenceHandler mOnPresence;
    std::map<std::string, std::unique_ptr<EventSubscription>> mWatched;
    // Unsubscriptions waiting for their answer.
    std::vector<std::unique_ptr<EventSubscription>> mEnding;
    PresenceSettings mSettings;
    bool mSubscribed = false;
};

} // namespace parlovox::presence
