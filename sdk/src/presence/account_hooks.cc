// The presence side of AccountImpl, kept next to the presence code it drives.
#include "account/account_impl.hh"

#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>

#include "account/auth_store.hh"
#include "address/address_impl.hh"
#include "presence/account_presence.hh"
#include "sip/stack.hh"

namespace parlovox::account {

// Does nothing without a host or a SIP stack, and mPresence then stays null, which updatePresence
// checks for. The three callbacks capture this, and the object that holds them is owned by the
// account.
void AccountImpl::startPresence() {
    auto *stack = mHost ? mHost->sipStack() : nullptr;
    if (!stack)
        return;
    auto lookup = [this](const std::string &realm,
                         const std::string &algorithm) -> std::optional<sip::DigestCredentials> {
        // The host is looked up at each call, not captured, since it may be gone by the time a
        // challenge arrives.
        if (!mHost)
            return std::nullopt;
        return mHost->authStore().digestCredentials(username(), domain(), realm, algorithm);
    };
    auto notify = [this](const std::shared_ptr<const MessageWaitingIndication> &indication) {
        // The local shared pointer keeps the account alive while listeners run, even if one of
        // them drops its last other reference. It requires that the account is owned by a
        // shared_ptr.
        auto self = shared_from_this();
        mListeners.notify(
            [&](AccountListener &listener) { listener.onMessageWaitingIndicationChanged(self, indication); });
    };
    auto presenceOfWatched = [this](const std::string &uri, const std::shared_ptr<PresenceModel> &model) {
        if (mHost)
            mHost->presenceNotified(uri, model);
    };
    mPresence = std::make_unique<presence::AccountPresence>(*stack, lookup, notify, presenceOfWatched);
}

// Needs startPresence first and an account that is added and registered; otherwise nothing is sent
// and the earlier settings stay in force.
void AccountImpl::updatePresence() {
    const auto identity = mParams->getIdentityAddress();
    if (!mPresence || !mHost || !mAdded || mState != RegistrationState::Ok || !identity)
        return;
    presence::PresenceSettings settings;
    settings.identity = address::headerText(*identity);
    // Edits a copy, so the account's own identity keeps its display name for the From header.
    auto aor = identity->clone();
    aor->clean();
    aor->setDisplayName("");
    settings.aor = aor->asStringUriOnly();
    // Through the outbound proxy when there is one; otherwise the request URI's domain routes the request.
    const auto routes = mParams->getRoutesAddresses();
    if (!routes.empty())
        settings.route = routes.front()->asStringUriOnly();
    // Without lr a proxy counts as a strict router, which changes the request URI. For example
    // sip:proxy;transport=tls becomes sip:proxy;transport=tls;lr.
    if (!settings.route.empty() && settings.route.find(";lr") == std::string::npos)
        settings.route += ";lr";
    // Our listening ports tell this instance from the account's others and stay put across refreshes.
    if (auto *stack = mHost->sipStack())
        settings.idSeed =
            settings.aor + ":" + std::to_string(stack->sipPort()) + ":" + std::to_string(stack->tlsPort());
    settings.publish = mParams->publishEnabled();
    settings.publishExpires = mParams->getPublishExpires();
    if (const auto mwi = mParams->getMwiServerAddress())
        settings.mwiServer = mwi->asStringUriOnly();
    settings.watched = mHost->watchedPresences(*this);
    // A null model counts like publishing switched off: update withdraws what was published.
    mPresence->update(settings, mHost->presenceModel());
}

} // namespace parlovox::account
