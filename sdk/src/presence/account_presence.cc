#include "presence/account_presence.hh"

#include "logging/log.hh"
#include "presence/message_summary.hh"
#include "presence/pidf.hh"

namespace parlovox::presence {

AccountPresence::AccountPresence(sip::Stack &stack, sip::CredentialLookup lookup, MwiHandler onMwi)
    : mPublication(stack, lookup), mSubscription(stack, lookup, [this](const std::string &body) { notified(body); }),
      mOnMwi(std::move(onMwi)) {}

void AccountPresence::update(const PresenceSettings &settings, const std::shared_ptr<const PresenceModel> &model) {
    mSettings = settings;
    if (settings.publish && model) {
        const std::string document = writePidf(*model, settings.aor, settings.idSeed);
        // A registration refresh must not republish an unchanged document: the publication refreshes itself.
        if (document != mPublication.document() || (!mPublication.published() && !mPublication.busy()))
            mPublication.publish({settings.identity, settings.aor, settings.route}, document, settings.publishExpires);
    } else if (mPublication.published() || mPublication.busy()) {
        mPublication.remove();
    }
    const RequestTarget mwi{settings.identity, settings.mwiServer, settings.route};
    if (mSubscribed && (settings.mwiServer != mSubscription.target().uri)) {
        mSubscription.unsubscribe();
        mSubscribed = false;
    }
    if (!mSubscribed && !settings.mwiServer.empty()) {
        mSubscription.subscribe(mwi, settings.mwiExpires);
        mSubscribed = true;
    }
}

bool AccountPresence::leave() {
    bool awaited = mPublication.remove();
    if (mSubscribed)
        awaited = mSubscription.unsubscribe() || awaited;
    mSubscribed = false;
    return awaited;
}

bool AccountPresence::leaving() const {
    return mPublication.busy() || mSubscription.unsubscribing();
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
