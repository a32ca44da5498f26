#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sofia-sip/nua.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>

#include <testpeers/kamailio.hh>

#include "focus/conference_document.hh"
#include "sip/stack.hh"

namespace parlovox::test {

// A bare SIP user agent the focus tests drive by hand: it creates conferences, subscribes to their event
// package, sends admin requests and crafted bodies, and keeps every answer and NOTIFY it gets.
class FocusController final : public sip::HandleOwner {
public:
    explicit FocusController(const std::string &identity) : mIdentity(identity) {
        sip::StackSettings settings;
        settings.bindAddress = "127.0.0.1";
        settings.tlsPort = -1;
        std::string error;
        mStack = sip::Stack::create(settings, error);
    }
    ~FocusController() override {
        for (auto &[handle, answer] : mAnswers)
            sip::Stack::destroyHandle(handle);
        mStack.reset();
    }

    bool valid() const { return mStack != nullptr; }
    void step() { mStack->step(std::chrono::milliseconds(0)); }
    std::string contact() const { return "<sip:controller@127.0.0.1:" + std::to_string(mStack->sipPort()) + ">"; }
    // From now on the controller is user at its own port, where what the focus sends that user arrives: it takes
    // every MESSAGE and keeps their content types.
    std::string becomeReachable(const std::string &user) {
        mIdentity = "sip:" + user + "@127.0.0.1:" + std::to_string(mStack->sipPort());
        nua_set_params(mStack->nua(), NUTAG_APPL_METHOD("MESSAGE"), NUTAG_ALLOW("MESSAGE"), TAG_END());
        mStack->setMessageHandler([this](nua_handle_t *handle, const sip_t *sip) {
            received.emplace_back(
                sip && sip->sip_content_type && sip->sip_content_type->c_type ? sip->sip_content_type->c_type : "");
            nua_respond(handle, SIP_200_OK, NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        });
        return mIdentity;
    }

    // From now on the controller is user of proxy: its requests outside a dialog go through the proxy, which
    // vouches for them to the focus, and answer its challenges with the password.
    void throughProxy(const testpeers::Kamailio &proxy, const std::string &user, const std::string &password) {
        mIdentity = "<sip:" + user + "@" + proxy.domain() + ">";
        mRoute = "<sip:" + proxy.address(testpeers::Transport::Udp) + ";lr>";
        mCredentials = "Digest:\"" + proxy.realm() + "\":" + user + ":" + password;
    }

    // From now on the controller's From carries that display name, as given (quoted or not).
    void nameItself(const std::string &display) {
        const auto open = mIdentity.find('<');
        mIdentity = display + " " + (open == std::string::npos ? "<" + mIdentity + ">" : mIdentity.substr(open));
    }

    // Sends a request on a new handle (or on the dialog of an earlier one) and returns the handle.
    nua_handle_t *invite(const std::string &uri, const std::string &contentType, const std::string &body,
                         const std::string &subject = {}) {
        nua_handle_t *handle = fresh();
        nua_invite(handle, NUTAG_URL(uri.c_str()), TAG_IF(!mRoute.empty(), NUTAG_INITIAL_ROUTE_STR(mRoute.c_str())),
                   SIPTAG_FROM_STR(mIdentity.c_str()), SIPTAG_TO_STR(uri.c_str()),
                   SIPTAG_CONTACT_STR(contact().c_str()), TAG_IF(!subject.empty(), SIPTAG_SUBJECT_STR(subject.c_str())),
                   TAG_IF(!contentType.empty(), SIPTAG_CONTENT_TYPE_STR(contentType.c_str())),
                   TAG_IF(!body.empty(), SIPTAG_PAYLOAD_STR(body.c_str())), TAG_END());
        return handle;
    }
    nua_handle_t *subscribe(const std::string &uri, const std::string &event = "conference") {
        nua_handle_t *handle = fresh();
        nua_subscribe(handle, NUTAG_URL(uri.c_str()), TAG_IF(!mRoute.empty(), NUTAG_INITIAL_ROUTE_STR(mRoute.c_str())),
                      SIPTAG_FROM_STR(mIdentity.c_str()), SIPTAG_TO_STR(uri.c_str()),
                      SIPTAG_CONTACT_STR(contact().c_str()), SIPTAG_EVENT_STR(event.c_str()), SIPTAG_EXPIRES_STR("600"),
                      TAG_END());
        return handle;
    }
    nua_handle_t *info(const std::string &uri, const std::string &contentType, const std::string &body) {
        nua_handle_t *handle = fresh();
        nua_info(handle, NUTAG_URL(uri.c_str()), TAG_IF(!mRoute.empty(), NUTAG_INITIAL_ROUTE_STR(mRoute.c_str())),
                 SIPTAG_FROM_STR(mIdentity.c_str()), SIPTAG_TO_STR(uri.c_str()),
                 SIPTAG_CONTENT_TYPE_STR(contentType.c_str()), SIPTAG_PAYLOAD_STR(body.c_str()), TAG_END());
        return handle;
    }
    // to: the To header when it is not the request URI.
    nua_handle_t *message(const std::string &uri, const std::string &contentType, const std::string &body,
                          const std::string &to = {}) {
        nua_handle_t *handle = fresh();
        const std::string toHeader = to.empty() ? uri : to;
        nua_message(handle, NUTAG_URL(uri.c_str()), TAG_IF(!mRoute.empty(), NUTAG_INITIAL_ROUTE_STR(mRoute.c_str())),
                    SIPTAG_FROM_STR(mIdentity.c_str()), SIPTAG_TO_STR(toHeader.c_str()),
                    SIPTAG_CONTENT_TYPE_STR(contentType.c_str()), SIPTAG_PAYLOAD_STR(body.c_str()), TAG_END());
        return handle;
    }
    // An INFO inside the session of an earlier INVITE; its answer is infoAnswer(session).
    void infoIn(nua_handle_t *session, const std::string &contentType, const std::string &body) {
        mInfoAnswers[session] = std::nullopt;
        nua_info(session, SIPTAG_CONTENT_TYPE_STR(contentType.c_str()), SIPTAG_PAYLOAD_STR(body.c_str()), TAG_END());
    }
    // A REFER inside the session of an earlier INVITE; its answer is infoAnswer(session) too.
    void referIn(nua_handle_t *session, const std::string &target) {
        mInfoAnswers[session] = std::nullopt;
        nua_refer(session, SIPTAG_REFER_TO_STR(target.c_str()), TAG_END());
    }
    std::optional<int> infoAnswer(nua_handle_t *session) const {
        const auto found = mInfoAnswers.find(session);
        return found == mInfoAnswers.end() ? std::nullopt : found->second;
    }
    void bye(nua_handle_t *handle) { nua_bye(handle, TAG_END()); }

    // The final status of the last request on handle; nothing yet.
    std::optional<int> answer(nua_handle_t *handle) const {
        const auto found = mAnswers.find(handle);
        return found == mAnswers.end() ? std::nullopt : found->second;
    }
    // The Contact of the 2xx to an INVITE: the conference's address.
    std::string focusContact(nua_handle_t *handle) const {
        const auto found = mContacts.find(handle);
        return found == mContacts.end() ? std::string() : found->second;
    }

    // The Contact of that 2xx carried the isfocus parameter.
    bool contactIsFocus(nua_handle_t *handle) const { return mFocusFlagged.contains(handle); }

    // Every conference document received, in order, and the state they add up to.
    std::vector<focus::ConferenceDocument> notifications;
    bool terminated = false;
    // Content types of the MESSAGEs received once reachable.
    std::vector<std::string> received;

    void onNuaEvent(nua_event_t event, int status, const char *, nua_handle_t *handle, const sip_t *sip,
                    tagi_t[]) override {
        const bool request =
            event == nua_r_invite || event == nua_r_message || event == nua_r_subscribe || event == nua_r_info;
        if (request && (status == 401 || status == 407) && !mCredentials.empty() && mChallenged.insert(handle).second) {
            nua_authenticate(handle, NUTAG_AUTH(mCredentials.c_str()), TAG_END());
            return;
        }
        switch (event) {
        case nua_r_invite:
            if (status >= 200)
                mAnswers[handle] = status;
            if (status >= 200 && status < 300 && sip && sip->sip_contact) {
                // Without the parameters a proxy on the way may add (its alias).
                url_t bare = *sip->sip_contact->m_url;
                bare.url_params = nullptr;
                char *text = url_as_string(nullptr, &bare);
                mContacts[handle] = text;
                su_free(nullptr, text);
                if (msg_params_find(sip->sip_contact->m_params, "isfocus"))
                    mFocusFlagged.insert(handle);
            }
            break;
        case nua_r_message:
            if (status >= 200)
                mAnswers[handle] = status;
            break;
        case nua_r_subscribe:
            if (status >= 200)
                mAnswers[handle] = status;
            break;
        case nua_r_refer:
            if (status >= 200 && mInfoAnswers.contains(handle))
                mInfoAnswers[handle] = status;
            break;
        case nua_r_info:
            if (status >= 200) {
                if (mInfoAnswers.contains(handle))
                    mInfoAnswers[handle] = status;
                else
                    mAnswers[handle] = status;
            }
            break;
        case nua_i_notify:
            if (sip && sip->sip_payload) {
                if (auto document =
                        focus::readConferenceDocument(std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len)))
                    notifications.push_back(std::move(*document));
            }
            if (sip && sip->sip_subscription_state &&
                std::string_view(sip->sip_subscription_state->ss_substate) == "terminated")
                terminated = true;
            break;
        default:
            break;
        }
    }

private:
    nua_handle_t *fresh() {
        nua_handle_t *handle = mStack->createHandle(this);
        mAnswers[handle] = std::nullopt;
        return handle;
    }

    std::string mIdentity;
    std::string mRoute;
    std::string mCredentials;
    // Handles whose challenge was answered: a second one means the password is wrong.
    std::set<nua_handle_t *> mChallenged;
    std::unique_ptr<sip::Stack> mStack;
    std::map<nua_handle_t *, std::optional<int>> mAnswers;
    std::map<nua_handle_t *, std::string> mContacts;
    std::set<nua_handle_t *> mFocusFlagged;
    std::map<nua_handle_t *, std::optional<int>> mInfoAnswers;
};

} // namespace parlovox::test
