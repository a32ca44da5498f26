// Subscriptions to the conference event package: who may follow a conference, its full state and each change.
#include <algorithm>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>

#include "focus/focus_server.hh"
#include "focus/log_domain.hh"
#include "focus/request_identity.hh"
#include "logging/log.hh"

namespace parlovox::focus {

namespace {

// Seconds granted to every accepted subscription, whatever the subscriber asked for: a SUBSCRIBE
// with Expires 3600 is told 600 as well. Only a request with Expires 0 is answered with 0.
constexpr const char *SubscriptionExpires = "600";

} // namespace

// Walks every conference because the limit is per user, not per conference: two subscriptions here
// and three in another conference count as five. Entities are compared as exact strings, in the
// form onSubscribe stored them.
std::size_t FocusServer::subscriptionsOf(const std::string &entity) const {
    std::size_t count = 0;
    for (const auto &[id, conference] : mConferences)
        count += static_cast<std::size_t>(
            std::count_if(conference->subscriptions().begin(), conference->subscriptions().end(),
                          [&](const FocusSubscription &s) { return s.entity == entity; }));
    return count;
}

void FocusServer::onSubscribe(FocusConference &conference, nua_handle_t *handle, const sip_t *sip) {
    if (!sip->sip_event || std::string_view(sip->sip_event->o_type) != "conference") {
        nua_respond(handle, 489, "Bad Event", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        nua_handle_destroy(handle);
        return;
    }
    auto &subscriptions = conference.subscriptions();
    // The handle tells a refresh from a new subscription. A refresh skips the membership and limit
    // checks below, so it is not refused for the place it already takes.
    auto known = std::find_if(subscriptions.begin(), subscriptions.end(),
                              [&](const FocusSubscription &s) { return s.handle == handle; });
    const std::string entity = senderOf(sip);
    if (known == subscriptions.end()) {
        // Only members see who is in, and each only so often: every subscription costs a NOTIFY per change.
        const bool member = conference.findUser(entity) != nullptr;
        // The count leaves out the subscription being asked for, hence >=: with a limit of 16, a
        // user holding 15 gets one more and a user holding 16 is refused.
        if (!member || subscriptionsOf(entity) >= mSettings.maxSubscriptionsPerUser) {
            log(LogLevel::Warning, LogDomain,
                "subscription of " + entity + " to " + conference.uri() +
                    " refused: " + (member ? "too many of that user" : "not a member"));
            nua_respond(handle, 403, member ? "Too Many Subscriptions" : "Not A Member", NUTAG_WITH_THIS(mStack->nua()),
                        TAG_END());
            nua_handle_destroy(handle);
            return;
        }
    }
    // A missing Expires header does not end anything; it counts as a normal subscription or
    // refresh.
    const bool ending = sip->sip_expires && sip->sip_expires->ex_delta == 0;
    nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(mStack->nua()),
                SIPTAG_EXPIRES_STR(ending ? "0" : SubscriptionExpires), TAG_END());
    if (ending) {
        nua_notify(handle, SIPTAG_EVENT_STR("conference"), NUTAG_SUBSTATE(nua_substate_terminated), TAG_END());
        // An ending request may come on a handle that was never listed, and erasing end() would be
        // undefined.
        if (known != subscriptions.end())
            subscriptions.erase(known);
        mHandles.erase(handle);
        return;
    }
    // A member called out whose answer named nobody is named by his subscription.
    if (FocusUser *user = conference.findUser(entity);
        user && user->takeDisplayName(displayNameOf(sip->sip_from ? sip->sip_from->a_display : nullptr)))
        publish(conference, conference.userChange(*user, false));
    // Listed only after the publish above, so a new subscriber does not get the name change on its
    // own: the full state below already holds it. A refreshing subscriber gets both, the change
    // first.
    if (known == subscriptions.end()) {
        nua_handle_bind(handle, this);
        mHandles[handle] = conference.id();
        subscriptions.push_back({handle, 0, entity});
        // The old iterator was end() and cannot be used after the insertion; the new entry is the
        // last one.
        known = std::prev(subscriptions.end());
    }
    // A new subscription, or a refresh, gets the whole state.
    notifyFull(conference, *known);
}

// The version belongs to the subscription, not the conference, and is raised before use: one
// stored with 0 gets its first document as version 1, the next notification, full or partial, as
// 2.
void FocusServer::notifyFull(FocusConference &conference, FocusSubscription &subscription) {
    auto document = conference.fullState();
    document.version = ++subscription.version;
    const std::string body = writeConferenceDocument(document);
    nua_notify(subscription.handle, SIPTAG_EVENT_STR("conference"), NUTAG_SUBSTATE(nua_substate_active),
               SIPTAG_CONTENT_TYPE_STR(std::string(ConferenceInfoType).c_str()), SIPTAG_PAYLOAD_STR(body.c_str()),
               TAG_END());
}

void FocusServer::publish(FocusConference &conference, const ConferenceDocument &change) {
    for (auto &subscription : conference.subscriptions()) {
        // Copied and written out anew for each subscriber, as the same change can be version 2 for
        // one and 7 for another.
        auto document = change;
        document.version = ++subscription.version;
        const std::string body = writeConferenceDocument(document);
        nua_notify(subscription.handle, SIPTAG_EVENT_STR("conference"), NUTAG_SUBSTATE(nua_substate_active),
                   SIPTAG_CONTENT_TYPE_STR(std::string(ConferenceInfoType).c_str()), SIPTAG_PAYLOAD_STR(body.c_str()),
                   TAG_END());
    }
}

} // namespace parlovox::focus
