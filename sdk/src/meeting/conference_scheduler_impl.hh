#pragma once

#include <list>
#include <memory>
#include <set>
#include <string>

#include <parlovox/conference_scheduler.hh>

#include "conference/server_request.hh"
#include "core/listener_list.hh"
#include "meeting/conference_info_impl.hh"
#include "sip/stack.hh"

namespace parlovox::meeting {

class MeetingManager;

// Talks to the account's audio-video conference factory for one meeting: an INVITE without an offer carries the
// meeting as an iCalendar request (create, or update when it has its address) or cancellation; the 200 names the
// conference's address. The stored meeting changes only when the server took the change.
class ConferenceSchedulerImpl final : public ConferenceScheduler,
                                      public sip::HandleOwner,
                                      public std::enable_shared_from_this<ConferenceSchedulerImpl> {
public:
    ConferenceSchedulerImpl(std::weak_ptr<MeetingManager> manager, std::shared_ptr<Account> account);
    ~ConferenceSchedulerImpl() override;
    ConferenceSchedulerImpl(const ConferenceSchedulerImpl &) = delete;
    ConferenceSchedulerImpl &operator=(const ConferenceSchedulerImpl &) = delete;

    void setAccount(std::shared_ptr<Account> account) override { mAccount = std::move(account); }
    std::shared_ptr<Account> getAccount() const override { return mAccount; }
    void setInfo(std::shared_ptr<ConferenceInfo> info) override;
    std::shared_ptr<ConferenceInfo> getInfo() const override { return mInfo; }
    void cancelConference(std::shared_ptr<ConferenceInfo> info) override;
    void sendInvitations(std::shared_ptr<ConferenceParams> params) override;
    State getState() const override { return mState; }
    void addListener(std::shared_ptr<ConferenceSchedulerListener> listener) override {
        mListeners.add(std::move(listener));
    }
    void removeListener(std::shared_ptr<ConferenceSchedulerListener> listener) override { mListeners.remove(listener); }

    void onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *handle, const sip_t *sip,
                    tagi_t tags[]) override;

    // The SIP stack is about to go: the sessions are dropped while it still exists.
    void abandon();
    // An invitation's message reached its end: delivered, or failed for address.
    void invitationDone(const std::shared_ptr<Address> &address, bool delivered);

private:
    enum class Operation { Create, Update, Cancel };

    void place(const std::shared_ptr<ConferenceInfo> &info, Operation operation);
    void setState(State state);
    void answered(nua_handle_t *handle, int status, const sip_t *sip);
    // Sends mRequest's next try.
    void send(sip::Stack &stack);

    std::weak_ptr<MeetingManager> mManager;
    std::shared_ptr<Account> mAccount;
    std::shared_ptr<ConferenceInfoImpl> mInfo;
    // What was sent and waits for the server's answer.
    std::shared_ptr<ConferenceInfoImpl> mPending;
    Operation mOperation = Operation::Create;
    nua_handle_t *mHandle = nullptr;
    conference::ServerRequest mRequest;
    std::string mFrom;
    std::string mType;
    std::string mBody;
    // Sessions of earlier requests, ending.
    std::set<nua_handle_t *> mClosing;
    State mState = State::Idle;
    core::ListenerList<ConferenceSchedulerListener> mListeners;
    // Invitations whose messages have not ended yet, and the addresses that failed so far.
    int mInvitationsLeft = 0;
    std::list<std::shared_ptr<Address>> mFailed;
};

} // namespace parlovox::meeting
