/*
 * Keeps an account's presence traffic in step with its settings. update compares new settings with
 * what is already published and subscribed, then starts or ends what differs, handing the watched
 * addresses to watch. leave takes everything down, and leaving tells whether answers are still
 * outstanding. Received bodies come back through callbacks and reach the owner once they have
 * parsed.
 */
#include "presence/account_presence.hh"

#include <algorithm>

#include "logging/log.hh"
#include "presence/message_summary.hh"
#include "presence/pidf.hh"

namespace parlovox::presence {

// The lookup is copied rather than moved because the publication, the message-waiting subscription
// and later watched subscriptions need it too.
AccountPresence::AccountPresence(sip::Stack &stack, sip::CredentialLookup lookup, MwiHandler onMwi,
                                 PresenceHandler onPresence)
    : mStack(stack), mLookup(lookup), mPublication(stack, lookup),
      mSubscription(stack, lookup, "message-summary", "application/simple-message-summary",
                    [this](const std::string &body) { notified(body); }),
      mOnMwi(std::move(onMwi)), mOnPresence(std::move(onPresence)) {}

void AccountPresence::update(const PresenceSettings &settings, const std::shared_ptr<const PresenceModel> &model) {
    // Stored before anything else because watch takes the identity, route and expiry from
    // mSettings.
    mSettings = settings;
    if (settings.publish && model) {
        // Compared as text below, so idSeed must stay the same between calls: another seed gives
        // other ids and looks like a new document.
        const std::string document = writePidf(*model, settings.aor, settings.idSeed);
        // A registration refresh must not republish an unchanged document: the publication refreshes itself.
        if (document != mPublication.document() || (!mPublication.published() && !mPublication.busy()))
            mPublication.publish({settings.identity, settings.aor, settings.route}, document, settings.publishExpires);
    } else if (mPublication.published() || mPublication.busy()) {
        mPublication.remove();
    }
    const RequestTarget mwi{settings.identity, settings.mwiServer, settings.route};
    // An emptied server address counts as a change too: the subscription ends here and the next
    // block starts none.
    if (mSubscribed && (settings.mwiServer != mSubscription.target().uri)) {
        mSubscription.unsubscribe();
        mSubscribed = false;
    }
    if (!mSubscribed && !settings.mwiServer.empty()) {
        mSubscription.subscribe(mwi, settings.mwiExpires);
        mSubscribed = true;
    }
    watch(settings.watched);
}

void AccountPresence::watch(const std::vector<std::string> &uris) {
    for (auto it = mWatched.begin(); it != mWatched.end();) {
        if (std::find(uris.begin(), uris.end(), it->first) != uris.end()) {
            ++it;
            continue;
        }
        // Ended, or dropped at once when it never got going: no NOTIFY of it is wanted any more.
        it->second->unsubscribe();
        // Moved out before the erase, since destroying the subscription would destroy its handle
        // while the answer is still due.
        mEnding.push_back(std::move(it->second));
        it = mWatched.erase(it);
    }
    for (const auto &uri : uris) {
        // Also covers an address listed twice: the second one finds the subscription just made for
        // the first.
        if (mWatched.count(uri))
            continue;
        auto subscription = std::make_unique<EventSubscription>(
            mStack, mLookup, "presence", "application/pidf+xml", [this, uri](const std::string &body) {
                auto model = readPidf(body);
                if (!model) {
                    log(LogLevel::Warning, "presence", "presence NOTIFY of " + uri + " ignored: not a PIDF document");
                    return;
                }
                mOnPresence(uri, model);
            });
        subscription->subscribe({mSettings.identity, uri, mSettings.route}, mSettings.watchExpires);
        mWatched.emplace(uri, std::move(subscription));
    }
    // Finished subscriptions are destroyed here, outside their own event callback. One that was
    // never active is not unsubscribing, so it goes in the same call that put it there.
    std::erase_if(mEnding, [](const auto &subscription) { return !subscription->unsubscribing(); });
}

bool AccountPresence::leave() {
    bool awaited = mPublication.remove();
    // unsubscribe stands first in the condition; after a true awaited it would be skipped.
    if (mSubscribed)
        awaited = mSubscription.unsubscribe() || awaited;
    mSubscribed = false;
    // An empty list ends the watched subscriptions, and the clean-up in watch leaves in mEnding
    // those that await an answer.
    watch({});
    return awaited || !mEnding.empty();
}

bool AccountPresence::leaving() const {
    return mPublication.busy() || mSubscription.unsubscribing() ||
           std::any_of(mEnding.begin(), mEnding.end(), [](const auto &ending) { return ending->unsubscribing(); });
}

void AccountPresence::tick(Clock::time_point now) {
    mPublication.tick(now);
}

void AccountPresence::notified(const std::string &body) {
    std::string why;
    auto indication = parseMessageSummary(body, why);
    if (!indication) {
        log(LogLevel::Warning, "presence", "message-summary NOTIFY ignored: " + why);
        return;
    }
    mOnMwi(indication);
}

} // namespace parlovox::presence
