// What a conference's admins ask of it inside their session: subject, roles, muting, members removed or called in.
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>

#include "focus/focus_server.hh"
#include "focus/log_domain.hh"
#include "focus/request_identity.hh"
#include "logging/log.hh"

namespace parlovox::focus {

// All checks come before any change: sender, content type, body and named users are settled first,
// and a failed check answers and leaves the conference as it was. Once the 200 is sent, the
// changes go out through publish.
void FocusServer::onAdminRequest(FocusConference &conference, nua_handle_t *handle, const sip_t *sip) {
    // The sender is whoever holds the session the request came in, never what its From claims: outside a
    // member's session nobody may change the conference. Nothing of the body is read before that is known.
    FocusUser *asking = nullptr;
    conference.findDevice(handle, &asking);
    if (!asking || !asking->admin) {
        nua_respond(handle, 403, "Not an admin", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        return;
    }
    if (contentTypeOf(sip) != ConferenceInfoType) {
        nua_respond(handle, 415, "Unsupported Media Type", NUTAG_WITH_THIS(mStack->nua()),
                    SIPTAG_ACCEPT_STR(std::string(ConferenceInfoType).c_str()), TAG_END());
        return;
    }
    const auto request = readConferenceDocument(payloadOf(sip));
    if (!request) {
        nua_respond(handle, 400, "Malformed conference-info", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        return;
    }
    // A copy, because an admin may remove himself: removeUser then erases the FocusUser that
    // asking points to, while a later entry's log line still needs the address.
    const std::string sender = asking->entity;
    // The whole list is checked before anything is applied: with A present and X unknown, a
    // request to delete A and change X gets 400 and A stays. An unknown address with state "full"
    // passes, since that is how someone new is asked for.
    for (const auto &wanted : request->users)
        if (!conference.findUser(wanted.entity) && wanted.state != "full") {
            // Not 404: a member's stack may take that answer inside its session as the end of the session.
            nua_respond(handle, 400, "No such participant", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
            return;
        }
    nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(mStack->nua()), TAG_END());

    if (request->subject && *request->subject != conference.subject()) {
        conference.setSubject(*request->subject);
        publish(conference, conference.subjectChange());
    }
    for (const auto &wanted : request->users) {
        if (wanted.state == "deleted") {
            log(LogLevel::Message, LogDomain, sender + " removes " + wanted.entity + " from " + conference.uri());
            removeUser(conference, wanted.entity);
            continue;
        }
        // Looked up afresh for each entry, as an earlier one may have erased users. A known user
        // without devices is called like an unknown one.
        FocusUser *user = conference.findUser(wanted.entity);
        if (!user || user->devices.empty()) {
            // Someone new: the focus calls him in.
            dialOut(conference, wanted.entity);
            continue;
        }
        bool changed = false;
        // Absent roles leave the admin flag alone, while a list without "admin", even an empty
        // one, takes it away.
        if (wanted.roles && wanted.hasRole("admin") != user->admin) {
            user->admin = wanted.hasRole("admin");
            changed = true;
        }
        for (const auto &endpoint : wanted.endpoints) {
            if (!endpoint.muted)
                continue;
            for (auto &device : user->devices) {
                // A held device keeps "on-hold", which the mute status would overwrite; without a
                // leg there is nothing to mute.
                if (device.endpoint != endpoint.entity || !device.leg || device.status == "on-hold")
                    continue;
                device.leg->mutedByFocus = *endpoint.muted;
                // FocusConference::entry derives the muted flag from this status, so it has to
                // change along with the leg. Muting a "connected" device publishes
                // "muted-via-focus"; the same request again finds the status equal and publishes
                // nothing.
                const std::string status = *endpoint.muted ? "muted-via-focus" : "connected";
                if (device.status != status) {
                    device.status = status;
                    if (*endpoint.muted)
                        device.speaking = false;
                    changed = true;
                }
            }
        }
        if (changed)
            publish(conference, conference.userChange(*user, false));
    }
}

void FocusServer::onRefer(FocusConference &conference, nua_handle_t *handle, const sip_t *sip) {
    // Like every admin request: only an admin, inside his own session, has the focus call someone.
    FocusUser *asking = nullptr;
    conference.findDevice(handle, &asking);
    if (!asking || !asking->admin) {
        nua_respond(handle, 403, "Not an admin", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        return;
    }
    if (!sip || !sip->sip_refer_to) {
        nua_respond(handle, 400, "No Refer-To", NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        return;
    }
    nua_respond(handle, SIP_202_ACCEPTED, NUTAG_WITH_THIS(mStack->nua()), TAG_END());
    const std::string target = identityOf(sip->sip_refer_to->r_url);
    // The subscription implied by the REFER ends with this single NOTIFY, which says whether the
    // focus goes on to call, not how the call turns out. An address that yields no identity is
    // reported here, as the 202 has already gone out.
    nua_notify(handle, SIPTAG_EVENT_STR("refer"), NUTAG_SUBSTATE(nua_substate_terminated),
               SIPTAG_CONTENT_TYPE_STR("message/sipfrag;version=2.0"),
               SIPTAG_PAYLOAD_STR(target.empty() ? "SIP/2.0 400 Bad Request\r\n" : "SIP/2.0 100 Trying\r\n"),
               TAG_END());
    if (!target.empty())
        dialOut(conference, target);
}

void FocusServer::removeUser(FocusConference &conference, const std::string &entity) {
    FocusUser *user = conference.findUser(entity);
    if (!user)
        return;
    for (auto &device : user->devices) {
        if (device.leg)
            conference.mixer().remove(device.leg->id());
        if (device.video)
            conference.router().remove(device.video->id());
        if (device.handle) {
            // An unanswered call is ended with CANCEL, an established session with BYE.
            if (device.status == "dialing-out")
                nua_cancel(device.handle, TAG_END());
            else
                nua_bye(device.handle, TAG_END());
        }
    }
    // Built while user still points to a live entry: the next line destroys it with its devices,
    // and findDevice no longer matches their handles.
    const auto gone = conference.userChange(*user, true);
    conference.removeUser(entity);
    publish(conference, gone);
}

} // namespace parlovox::focus
